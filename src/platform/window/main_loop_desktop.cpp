/*
 * Blocks the caller, running frames back to back until one returns false; an empty finished is
 * skipped.
 */
#include "platform/window/main_loop.h"

namespace rf::window {

void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
  while (frame()) {
  }
  if (finished) finished();
}

}  // namespace rf::window
