#pragma once
// A picture of the screen's size that the renderer draws into and copies to the window each frame,
// so that a frame may redraw only what changed over the one before (the window's own back buffer
// is not kept across a swap). Colour and depth of its own. Needs the renderer's current GLES 3.0
// context for its whole life. Main thread.
#include "platform/window/gles.h"

namespace rf::window {

class KeptFrame {
 public:
  KeptFrame() = default;
  ~KeptFrame();
  KeptFrame(const KeptFrame&) = delete;
  KeptFrame& operator=(const KeptFrame&) = delete;

  // Makes (or remakes, for a new size) the width x height picture; true when it is ready, and
  // fresh set when its contents are new (undefined until drawn whole). False (logged once) when the
  // driver cannot draw into it: the caller then draws straight to its target.
  bool Ensure(int width, int height, bool& fresh);
  GLuint framebuffer() const { return fbo_; }
  // Copies the whole picture into framebuffer target (the same size), leaving target bound.
  void CopyTo(GLuint target) const;

 private:
  // Makes the framebuffer with a BGRA texture or an RGBA8 renderbuffer for colour; false (and
  // nothing made) when the driver cannot draw into that.
  bool Make(int width, int height, bool bgra);
  void Release();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  bool colorIsTexture_ = false;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
};

}  // namespace rf::window
