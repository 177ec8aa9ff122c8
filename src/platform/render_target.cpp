/*
 * Keeps one process-wide backend and hands it PNG writes once a writer exists and the pixel buffer
 * matches the stated size.
 */
#include "platform/render_target.h"

namespace rf::RenderTargets {
namespace {

std::optional<Backend>& Current() {
  static std::optional<Backend> backend;
  return backend;
}

}  // namespace

void SetBackend(std::optional<Backend> backend) {
  Current() = std::move(backend);
}

bool Available() {
  return Current().has_value();
}

bool WritePng(const RenderTarget& target, const std::string& path, std::string& error) {
  // A backend that is set may still have an empty writePng, and calling that would throw.
  if (!Current() || !Current()->writePng) {
    error = "no renderer to encode pictures in this run";
    return false;
  }
  // Signs are tested before the casts, which would turn a negative size huge; 4 x 2 needs exactly
  // 24 bytes.
  if (target.width <= 0 || target.height <= 0 ||
      target.pixels.size() != static_cast<size_t>(target.width) * static_cast<size_t>(target.height) * 3) {
    error = target.name + " holds no picture of " + std::to_string(target.width) + " x " +
            std::to_string(target.height);
    return false;
  }
  return Current()->writePng(target, path, error);
}

}  // namespace rf::RenderTargets
