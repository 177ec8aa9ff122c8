#pragma once
// An off-screen image a camera can draw into instead of the screen (store screenshots).
// Shared asset, held by std::shared_ptr. The window's renderer draws every camera that has one
// after the frame's updates and reads the picture back into pixels; headless runs have no
// renderer (RenderTargets::Available() is false) and leave it empty.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rf {

struct RenderTarget {
  std::string name;
  int width = 0;   // pixels
  int height = 0;  // pixels
  // Written by the renderer: width x height RGB pixels, 8 bits a channel, rows top-down.
  std::vector<uint8_t> pixels;
  int drawnFrame = -1;  // Time::frameCount of the frame last drawn into it; -1: never
};

namespace RenderTargets {

// What the window's renderer offers for targets: it draws them, and encodes pictures as PNG.
struct Backend {
  // Writes target's pixels to path as a 24-bit RGB PNG, replacing any file; false with error.
  std::function<bool(const RenderTarget& target, const std::string& path, std::string& error)> writePng;
};

// Set by the window while it runs (nullopt when it closes). Main thread.
void SetBackend(std::optional<Backend> backend);
// True while a renderer draws render targets.
bool Available();
// Writes target as a PNG through the renderer; false with error (also when there is none).
bool WritePng(const RenderTarget& target, const std::string& path, std::string& error);

}  // namespace RenderTargets

}  // namespace rf
