/*
 * Brings up EGL without a window system, makes a GLES 3.0 context current with no surface, and
 * builds a framebuffer of renderbuffers to draw into. The steps of Open depend on each other in
 * order, and the first to fail ends it with a message in error. The members display_ and context_
 * then tell the destructor how far it got, so a half-opened object is taken down the same way as a
 * whole one.
 */
#include "platform/window/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace rf::window {

OffscreenContext::~OffscreenContext() {
  // GL calls need a current context, so the names are deleted before it is let go, and not at all
  // when none was made.
  if (context_) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    // A context that is still current would only be marked for deletion by eglDestroyContext.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  if (display_) eglTerminate(display_);
}

bool OffscreenContext::Open(int width, int height, std::string& error) {
  // Asked without a display, this lists the client extensions; it gives null where EGL has no such
  // list, hence the null test.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    error = "no surfaceless EGL platform (EGL_MESA_platform_surfaceless); install libegl-mesa0";
    return false;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error = "EGL has no eglGetPlatformDisplayEXT";
    return false;
  }
  display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (!display_ || !eglInitialize(display_, &major, &minor)) {
    error = "cannot initialise the surfaceless EGL display";
    return false;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
  if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count == 0) {
    // Surfaceless displays may list configs with no surface type at all.
    const EGLint any[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    if (!eglChooseConfig(display_, any, &config, 1, &count) || count == 0) {
      error = "no EGL config for OpenGL ES 3.0";
      return false;
    }
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
  // With no surface there is no default framebuffer to draw into, which is why one is built below.
  if (!context_ || !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    error = "cannot make a surfaceless OpenGL ES 3.0 context current";
    // Cleared so that the destructor makes no GL calls without a current context.
    context_ = nullptr;
    return false;
  }
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // On failure the context stays current and the objects stay in the members until the destructor
  // runs.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the off-screen framebuffer is incomplete";
    return false;
  }
  return true;
}

}  // namespace rf::window
