#include "platform/window/main_loop.h"

#include <emscripten.h>

#include <utility>

namespace rf::window {

namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> finished;
};

void Step(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  if (loop->finished) loop->finished();
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
  // Lives as long as the page: the loop may call it until the tab closes.
  auto* loop = new Loop{std::move(frame), std::move(finished)};
  // 0 frames per second: the browser's animation frames. Never returns (simulated infinite loop).
  emscripten_set_main_loop_arg(Step, loop, 0, 1);
}

}  // namespace rf::window
