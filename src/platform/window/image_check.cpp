#include "platform/window/image_check.h"

#include <cmath>
#include <memory>
#include <unordered_set>

#include <stb_image.h>

namespace rf::window {

bool MeasurePng(const std::string& path, const std::vector<Color>& colours, float tolerance,
                ImageColours& out) {
  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(path.c_str(), &w, &h, &n, 3),
                                                         stbi_image_free);
  if (!pixels) return false;
  out = ImageColours{};
  out.width = w;
  out.height = h;
  std::vector<long> near(colours.size(), 0);
  std::unordered_set<uint32_t> distinct;
  const long count = static_cast<long>(w) * h;
  for (long i = 0; i < count; ++i) {
    const unsigned char* p = pixels.get() + i * 3;
    distinct.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
    for (size_t k = 0; k < colours.size(); ++k) {
      const Color& c = colours[k];
      if (std::fabs(p[0] / 255.0f - c.r) <= tolerance && std::fabs(p[1] / 255.0f - c.g) <= tolerance &&
          std::fabs(p[2] / 255.0f - c.b) <= tolerance)
        ++near[k];
    }
  }
  out.distinctColours = static_cast<int>(distinct.size());
  for (long k : near)
    out.shares.push_back(count > 0 ? static_cast<float>(k) / static_cast<float>(count) : 0.0f);
  return true;
}

}  // namespace rf::window
