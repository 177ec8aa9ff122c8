#pragma once
// Images the game draws by code (skins, splash marks, column patterns), kept by name for the
// renderer, which uploads each on first use. An image may be registered as a painter that runs on
// the first Find of its name, so pictures nobody draws (every one, in a headless run) cost nothing.
// Pixels are 8-bit RGBA, rows top to bottom. Main thread; records live until Clear or the process ends.
#include <cstdint>
#include <functional>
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
// Registers paint for the image of that name (replacing any image or painter of that name); it runs
// once, inside the first Find of the name, and must return a well-formed image.
void AddPainter(std::string name, std::function<TextureImage()> paint);
// The image of that name (painted now if only its painter is registered), or nullptr; valid until
// the next Add or AddPainter of that name or Clear.
const TextureImage* Find(std::string_view name);
// True when an image or a painter of that name is registered; never paints.
bool Has(std::string_view name);
// Drops every image and painter; bumps Version().
void Clear();
// Grows on every change, so a renderer's uploads know when to look again.
uint64_t Version();

}  // namespace Textures

}  // namespace rf
