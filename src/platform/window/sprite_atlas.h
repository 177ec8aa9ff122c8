#pragma once
// The interface's pictures: PNGs rasterised at build time from the SVG sources in data/art/
// (one file per sprite, listed with their nine-slice borders in sprites.json next to them), packed
// into one RGBA atlas the first time each is drawn, so the atlas holds what the screens shown so
// far use (a level's screens a few hundred kilobytes, every picture four megabytes). No GL here:
// the renderer sends the pixels of newly placed pictures to its texture. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rf::window {

struct Sprite {
  int x = 0, y = 0;           // top-left corner in the atlas, pixels (once placed)
  int width = 0, height = 0;  // pixels
  // Nine-slice borders in sprite pixels (left, bottom, right, top); all 0 for a plain picture.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  bool sliced() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

class SpriteAtlas {
 public:
  SpriteAtlas();
  ~SpriteAtlas();
  static constexpr int kWidth = 1024;
  static constexpr int kMaxHeight = 4096;

  // Reads dir/sprites.json and the size of every PNG it names. False with one error naming the
  // file and the problem (the atlas stays empty then; pictures draw as their tint colour).
  bool Load(const std::string& dir, std::string& error);
  // The sprite of that name (its size and borders; its place only once Place ran), or nullptr. The
  // pointer lives as long as the atlas.
  const Sprite* Find(std::string_view name) const;
  // The sprite of that name in its place in the atlas: the first call reads its picture and queues
  // its pixels for the texture. nullptr when there is none of that name, or when its file cannot be
  // read now or the atlas is full (both logged once).
  const Sprite* Place(std::string_view name);
  // A white block, placed at Load: plain rectangles sample its middle.
  const Sprite& solid() const { return solid_; }
  bool loaded() const { return loaded_; }
  // The atlas's size in pixels: kWidth wide, as tall as the pictures placed so far need.
  int width() const { return kWidth; }
  int height() const { return height_; }
  int count() const { return static_cast<int>(sprites_.size()); }

  // Pixels to send to the texture: a placed picture with its padding, rows top-down, RGBA.
  struct Upload {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  // The pictures placed since the last call (all placed ones after RequeueAll), handed over.
  std::vector<Upload> TakeUploads();
  // Queues every placed picture again (reading their files again): a taller texture starts empty.
  void RequeueAll();

 private:
  struct Entry {
    Sprite sprite;
    std::string path;
    bool placed = false, failed = false;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  bool Reserve(int w, int h, int& x, int& y);
  void Queue(const Entry& e);
  void QueueSolid();
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> sprites_;
  std::vector<const Entry*> placed_;  // in placing order
  std::vector<Upload> uploads_;
  Sprite solid_;
  int height_ = 0;
  struct Packer;  // the rectangle packer's state, kept between placements
  std::unique_ptr<Packer> packer_;
  bool loaded_ = false;
  bool full_ = false;
};

}  // namespace rf::window
