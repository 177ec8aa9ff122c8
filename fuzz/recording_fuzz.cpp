// Fuzz target: the recording reader. Recordings are shared as bug reports, so any bytes must give
// a recording or one error line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/simulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SimConfig config;
  std::vector<rf::InputEvent> events;
  int frames = 0;
  std::string digest, error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (ParseRecording(text, "input", config, events, frames, digest, error)) {
    // What the replay relies on: frames in order and inside the run.
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].frame < 0 || events[i].frame > frames || (i > 0 && events[i].frame < events[i - 1].frame))
        __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  return 0;
}
