// Cameras with a render target: drawn into an off-screen framebuffer of the target's size and
// read back, so the game can write the picture (store screenshots) whatever the window's size.
// Afterwards the frame's own framebuffer (the window's, or a capture's) is bound again.
#include <stb_image_write.h>

#include <cstring>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/window/renderer.h"

namespace rf::window {

void Renderer::RenderToTarget(const FrameScene& scene, const ParticleField& particles, RenderTarget& target) {
  const int w = target.width, h = target.height;
  if (w <= 0 || h <= 0) return;
  Target& t = offscreen_;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (t.width != w || t.height != h) {
    t.width = w;
    t.height = h;
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Debug::LogError("window: the render target " + target.name + " (" + std::to_string(w) + " x " +
                    std::to_string(h) + ") cannot be drawn");
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    return;
  }
  DrawWorld(scene, particles, w, h);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  // GL rows run bottom-up; the target's rows top-down, RGB.
  target.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = rgba.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
    uint8_t* dst = target.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
    for (int x = 0; x < w; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
  target.drawnFrame = Time::frameCount;
}

bool Renderer::WriteTargetPng(const RenderTarget& target, const std::string& path, std::string& error) {
  if (!stbi_write_png(path.c_str(), target.width, target.height, 3, target.pixels.data(), target.width * 3)) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace rf::window
