#pragma once
// The interface's pictures: PNGs rasterised at build time from the SVG sources in data/art/
// (one file per sprite, listed with their nine-slice borders in sprites.json next to them), packed
// into one RGBA image with stb_rect_pack. No GL here: the renderer uploads the image. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rf::window {

struct Sprite {
  int x = 0, y = 0;           // top-left corner in the atlas, pixels
  int width = 0, height = 0;  // pixels
  // Nine-slice borders in sprite pixels (left, bottom, right, top); all 0 for a plain picture.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  bool sliced() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

class SpriteAtlas {
 public:
  // Reads dir/sprites.json and every PNG it names, and packs them. False with one error naming the
  // file and the problem (the atlas stays empty then; pictures draw as their tint colour).
  bool Load(const std::string& dir, std::string& error);
  // The sprite of that name, or nullptr. The pointer lives as long as the atlas.
  const Sprite* Find(std::string_view name) const;
  // A white block (once loaded): plain rectangles sample its middle.
  const Sprite& solid() const { return solid_; }
  bool loaded() const { return loaded_; }
  // RGBA pixels, width() x height(), rows top-down; empty after ReleasePixels.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Frees the pixels once the renderer has sent them to its texture; the layout stays.
  void ReleasePixels() { std::vector<uint8_t>().swap(pixels_); }
  int width() const { return width_; }
  int height() const { return height_; }
  int count() const { return static_cast<int>(sprites_.size()); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Sprite, Hash, std::equal_to<>> sprites_;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  Sprite solid_;
  bool loaded_ = false;
};

}  // namespace rf::window
