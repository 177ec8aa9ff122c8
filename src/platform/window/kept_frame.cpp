/*
 * Keeps one off-screen framebuffer across frames and blits it into another on request. Ensure is
 * the way in: it returns at once while the size is unchanged, and otherwise has Make build the
 * objects, with a BGRA texture first where the driver lists that format, then with an RGBA8
 * renderbuffer. Make and the destructor both go through Release, so one set of GL objects exists
 * at a time. CopyTo reads what Ensure last built, so it needs an Ensure that returned true.
 */
#include "platform/window/kept_frame.h"

#include <cstring>
#include <string_view>

#include <EGL/egl.h>

#include "platform/log.h"

namespace rf::window {

namespace {

constexpr GLenum kBgra = 0x80E1;              // GL_BGRA_EXT (EXT_texture_format_BGRA8888)
constexpr GLenum kFramebufferFlipY = 0x8BBB;  // GL_FRAMEBUFFER_FLIP_Y_MESA
using FramebufferParameteri = void (*)(GLenum, GLenum, GLint);

// Compares whole names, so an extension whose name merely begins with the one asked for does not
// match.
bool HasExtension(std::string_view name) {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i)
    if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))))
      if (name == e) return true;
  return false;
}

}  // namespace

KeptFrame::~KeptFrame() {
  Release();
}

// Works on an object that never built anything, because GL's delete calls ignore the name 0.
void KeptFrame::Release() {
  glDeleteFramebuffers(1, &fbo_);
  // The flag must still describe the old color_ here, which is why Make releases before it sets
  // the new kind.
  if (colorIsTexture_)
    glDeleteTextures(1, &color_);
  else
    glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool KeptFrame::Ensure(int width, int height, bool& fresh) {
  fresh = false;
  // One failure is final, whatever size is asked for later: a retry would rebuild and log on every
  // frame.
  if (failed_) return false;
  if (fbo_ && width == width_ && height == height_) return true;
  // Set before the attempts, so it carries meaning only when the result is true.
  fresh = true;
  // Stored like a software driver's window (BGRA, rows top-down), the copy to the window is a plain
  // copy of memory; in any other layout it is a draw over the whole screen, which costs a software
  // rasteriser more than redrawing the frame saves. RGBA8 with 24-bit depth, which every GLES 3.0
  // driver draws into, where BGRA is not offered.
  if (Make(width, height, HasExtension("GL_EXT_texture_format_BGRA8888")) || Make(width, height, false))
    return true;
  Debug::LogError("window: the kept frame's framebuffer is incomplete; every frame is drawn whole");
  failed_ = true;
  return false;
}

bool KeptFrame::Make(int width, int height, bool bgra) {
  Release();
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  colorIsTexture_ = bgra;
  if (bgra) {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, kBgra, width, height, 0, kBgra, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  } else {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  }
  // Changes the order of rows in memory, not GL's coordinates: drawing and the blit come out the
  // same way up without it.
  if (HasExtension("GL_MESA_framebuffer_flip_y"))
    if (const auto flipY =
            reinterpret_cast<FramebufferParameteri>(eglGetProcAddress("glFramebufferParameteriMESA")))
      flipY(GL_FRAMEBUFFER, kFramebufferFlipY, 1);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  Release();
  // A refused format leaves errors queued; drained here, they are not taken for the fault of a
  // later call that reads glGetError.
  while (glGetError() != GL_NO_ERROR) {
  }
  return false;
}

void KeptFrame::CopyTo(GLuint target) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  // Equal rectangles mean no scaling. A scissor test left on would clip this copy.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Rebinds both the read and the draw side, since reading was still pointed at fbo_.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace rf::window
