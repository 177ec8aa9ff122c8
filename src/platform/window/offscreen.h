#pragma once
// A GLES 3.0 context with no window and no display server (EGL surfaceless), drawing into a
// framebuffer object of a fixed size: pictures of the game on machines with no screen (CI, the
// `shots` command). Main thread; the context stays current on the thread that opened it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/gles.h"

namespace rf::window {

class OffscreenContext {
 public:
  OffscreenContext() = default;
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Opens the context and a width x height framebuffer and binds it. False with a one-line error
  // when the driver offers no surfaceless GLES 3.0 context.
  bool Open(int width, int height, std::string& error);
  GLuint framebuffer() const { return fbo_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace rf::window
