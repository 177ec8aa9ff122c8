#pragma once
// Images the game draws itself (skins, splash marks, column patterns), kept by name for the
// renderer, which uploads each on first use. An image may be registered as a drawing to make on
// first use, so a run that never shows it (a headless one) never pays for it. Pixels are 8-bit RGBA,
// rows top to bottom. Main thread; records live until Clear or the process ends.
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
// Registers the image of that name as draw's result, made at its first Find (not now); replaces
// any image of that name and bumps Version(). draw must return a valid image; it is called once.
void AddDeferred(std::string name, std::function<TextureImage()> draw);
// The image of that name (drawn now if it was deferred), or nullptr; valid until the next Add or
// AddDeferred of that name or Clear.
const TextureImage* Find(std::string_view name);
// Whether an image of that name is registered, drawn or not (never draws).
bool Has(std::string_view name);
// Drops every image; bumps Version().
void Clear();
// Grows on every change, so a renderer's uploads know when to look again.
uint64_t Version();

}  // namespace Textures

}  // namespace rf
