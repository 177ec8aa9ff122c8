#pragma once
// Shows a frame by copying the rectangles it changed from the window's back buffer to the window
// (GLX_MESA_copy_sub_buffer) instead of swapping. The back buffer is then never swapped and keeps
// every frame, so the renderer may redraw only what changed; after a swap its contents would be
// undefined. Used only where a swap could not wait for the display anyway (the driver has no swap
// control, as a software rasteriser under X has none): there the copy loses nothing and costs only
// the changed pixels. Desktop (GLX) only; main thread, the window's context current.
#include <span>

#include "platform/window/frame_damage.h"

namespace rf::window {

class SubBufferPresent {
 public:
  // Looks at the current context: true (and active() from now on) when frames can be shown this
  // way, false to keep swapping. The context and its window must outlive the use.
  bool Open();
  bool active() const { return copy_ != nullptr; }
  // Copies the smallest rectangle holding rects (pixels, origin bottom-left), within a width x
  // height back buffer, to the window, after the draws so far; nothing when rects is empty. One
  // copy: each costs a flush of the driver and a round trip to the X server, more than the pixels
  // between the rects (measured: 560 against 490 frames/s at level 90). False when the server
  // refused it (the window changed size under it): the next frame should be drawn and shown whole.
  bool Present(std::span<const PixelRect> rects, int width, int height);

 private:
  void (*copy_)() = nullptr;  // glXCopySubBufferMESA, its type in the .cpp
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  static inline bool refused_ = false;  // set by the error handler during a copy
};

}  // namespace rf::window
