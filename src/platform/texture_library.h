#pragma once
// Images the game draws at start-up (skins, splash marks, column patterns), kept by name for the
// renderer, which uploads each on first use. Pixels are 8-bit RGBA, rows top to bottom. Main thread;
// records live until Clear or the process ends.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

struct TextureImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  bool repeat = false;        // sampled with wrap-around (column patterns) rather than clamped

  // Pixel (x, y) as four bytes; x, y must be inside.
  uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

namespace Textures {

// Adds or replaces the image of that name; bumps Version().
void Add(std::string name, TextureImage image);
// The image of that name, or nullptr; valid until the next Add of that name or Clear.
const TextureImage* Find(std::string_view name);
bool Has(std::string_view name);
// Drops every image; bumps Version().
void Clear();
// Grows on every change, so a renderer's uploads know when to look again.
uint64_t Version();

}  // namespace Textures

}  // namespace rf
