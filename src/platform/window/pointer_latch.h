#pragma once
// The pointer as the game's frames see it, from the device's press, move and release events.
// Events arrive between frames, as many as the system queued; a frame reads one state. So that a
// press and its release inside one frame (a quick tap, or a drag on a slow frame) still reach the
// game as the player made them, the first frame of a press sees the pointer where it went down,
// the next one where it is now, and a release waits until both have seen it. Main thread; plain
// data, no window needed.
#include <glm/vec2.hpp>

namespace rf {

struct PointerLatch {
  // What a frame reads.
  struct View {
    bool down = false;
    glm::vec2 at{0, 0};      // framebuffer pixels, origin bottom-left
    glm::vec2 window{0, 0};  // window coordinates, origin top-left
  };

  // The pointer moved to `at` (framebuffer) / `window` (window coordinates).
  void Move(glm::vec2 at, glm::vec2 window);
  // The button went down where the pointer is now.
  void Press();
  // The button came up. Applied at once unless the press has not been seen by two frames.
  void Release();
  // The state for the frame about to run; advances the latch (call once per frame).
  View Frame();

 private:
  glm::vec2 at_{0, 0}, window_{0, 0};
  glm::vec2 pressAt_{0, 0}, pressWindow_{0, 0};
  bool down_ = false;         // as the frames will see it
  bool releaseLate_ = false;  // the device is up; the frames have not seen the whole press yet
  int framesDown_ = 0;        // frames that saw this press
};

}  // namespace rf
