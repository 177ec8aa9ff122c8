/*
 * Packs pictures into one atlas as they are first needed and queues their pixels for the texture.
 * Load checks the whole list and reads just the sizes; Place reserves room and has Queue decode
 * the file into an Upload, which the texture's owner collects with TakeUploads. Positions stay
 * fixed until the next Load, so RequeueAll can fill a new texture without moving anything.
 */
#include "platform/window/sprite_atlas.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include <stb_image.h>
#include <stb_rect_pack.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace rf::window {

namespace {

constexpr int kPadding = 2;  // pixels between sprites; the edge pixels are repeated into it
constexpr int kSolidSize = 4;
constexpr int kGrowRows = 64;  // the atlas grows by whole steps of this many rows

// A single number sets all four sides; an array is left, bottom, right, top. All values are
// checked before the first is stored, so a refused border leaves the sprite as it was.
bool ReadBorder(const nlohmann::json& value, Sprite& s) {
  if (value.is_number()) {
    const float b = value.get<float>();
    if (b < 0) return false;
    s.borderLeft = s.borderBottom = s.borderRight = s.borderTop = b;
    return true;
  }
  if (!value.is_array() || value.size() != 4) return false;
  for (const auto& v : value)
    if (!v.is_number() || v.get<float>() < 0) return false;
  s.borderLeft = value[0].get<float>();
  s.borderBottom = value[1].get<float>();
  s.borderRight = value[2].get<float>();
  s.borderTop = value[3].get<float>();
  return true;
}

}  // namespace

// The context holds pointers into nodes and into itself, so neither may be moved or resized after
// stbrp_init_target.
struct SpriteAtlas::Packer {
  stbrp_context context{};
  std::vector<stbrp_node> nodes;
};

SpriteAtlas::SpriteAtlas() : packer_(std::make_unique<Packer>()) {}
SpriteAtlas::~SpriteAtlas() = default;

bool SpriteAtlas::Load(const std::string& dir, std::string& error) {
  // Everything is reset before the list is read, so a failed Load leaves an empty atlas, and
  // sprite pointers from an earlier one are no longer valid.
  sprites_.clear();
  placed_.clear();
  uploads_.clear();
  height_ = 0;
  // With at least one node per pixel of width, stb_rect_pack does not need to round widths up.
  packer_->nodes.assign(kWidth, stbrp_node{});
  stbrp_init_target(&packer_->context, kWidth, kMaxHeight, packer_->nodes.data(),
                    static_cast<int>(packer_->nodes.size()));
  loaded_ = full_ = false;
  const std::string listPath = dir + "/sprites.json";
  std::ifstream in(listPath);
  if (!in) {
    error = listPath + ": cannot be read (the art is rasterised at build time; is rsvg-convert installed?)";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
  // catches.
  const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("sprites") || !root["sprites"].is_object()) {
    error = listPath + ": expected an object with a \"sprites\" object";
    return false;
  }
  // Collected apart from sprites_, so one bad entry cannot leave half a list behind.
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> read;
  for (const auto& [name, entry] : root["sprites"].items()) {
    if (!entry.is_object()) {
      error = fmt::format("{}: sprites.{}: expected an object", listPath, name);
      return false;
    }
    Entry e;
    if (entry.contains("border") && !ReadBorder(entry["border"], e.sprite)) {
      error = fmt::format("{}: sprites.{}.border: expected a number or four numbers, none negative", listPath,
                          name);
      return false;
    }
    // Only the size now: the pixels are read when the picture is first drawn.
    e.path = dir + "/" + name + ".png";
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(e.path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
      error =
          fmt::format("{}: sprites.{}: cannot read {} ({})", listPath, name, e.path, stbi_failure_reason());
      return false;
    }
    // Opposite borders may meet but not overlap: 10 and 10 fit a picture 20 wide, 10 and 11 do
    // not.
    if (e.sprite.borderLeft + e.sprite.borderRight > static_cast<float>(w) ||
        e.sprite.borderBottom + e.sprite.borderTop > static_cast<float>(h)) {
      error = fmt::format("{}: sprites.{}.border: wider than the {} x {} picture", listPath, name, w, h);
      return false;
    }
    if (w + 2 * kPadding > kWidth || h + 2 * kPadding > kMaxHeight) {
      error = fmt::format("{}: sprites.{}: the {} x {} picture does not fit into the {} x {} atlas", listPath,
                          name, w, h, kWidth, kMaxHeight);
      return false;
    }
    e.sprite.width = w;
    e.sprite.height = h;
    read.emplace(name, std::move(e));
  }
  // From here on the entries must stay where they are: placed_ and the callers of Place hold
  // pointers into this map.
  sprites_ = std::move(read);
  loaded_ = true;
  int x = 0, y = 0;
  Reserve(kSolidSize + 2 * kPadding, kSolidSize + 2 * kPadding, x, y);
  // The usable 4 x 4 block sits inside a reserved 8 x 8 one, 2 pixels in from each side.
  solid_ = {x + kPadding, y + kPadding, kSolidSize, kSolidSize};
  QueueSolid();
  return true;
}

// The size includes the padding on both sides. When there is no room, x, y and the height are left
// unchanged.
bool SpriteAtlas::Reserve(int w, int h, int& x, int& y) {
  // One rectangle at a time, in the order pictures are first drawn: the packer keeps its skyline
  // between calls.
  stbrp_rect r{};
  r.w = w;
  r.h = h;
  if (!stbrp_pack_rects(&packer_->context, &r, 1) || !r.was_packed) return false;
  x = r.x;
  y = r.y;
  // Rounds the lowest used row up to a whole step: 64 stays 64, and 70 gives 133 / 64 = 2 steps,
  // so 128. The maximum keeps the atlas from shrinking when a later picture lands higher up.
  height_ = std::max(height_, (r.y + r.h + kGrowRows - 1) / kGrowRows * kGrowRows);
  return true;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second.sprite;
}

// Gives null for an unknown name or when there is no room. A picture whose file can no longer be
// read still gets its place and a valid pointer.
const Sprite* SpriteAtlas::Place(std::string_view name) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) return nullptr;
  Entry& e = it->second;
  if (e.placed) return &e.sprite;
  if (e.failed) return nullptr;
  int x = 0, y = 0;
  if (!Reserve(e.sprite.width + 2 * kPadding, e.sprite.height + 2 * kPadding, x, y)) {
    // Remembered so that the packer is not asked again each time the picture is drawn. Other
    // pictures are still tried, as a smaller one may fit; full_ limits the warning to one per
    // Load.
    e.failed = true;
    if (!full_) Debug::LogWarning("window: the picture atlas is full; further pictures are drawn plain");
    full_ = true;
    return nullptr;
  }
  e.sprite.x = x + kPadding;
  e.sprite.y = y + kPadding;
  e.placed = true;
  placed_.push_back(&e);
  Queue(e);
  return &e.sprite;
}

void SpriteAtlas::Queue(const Entry& e) {
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<uint8_t, void (*)(void*)> pixels(stbi_load(e.path.c_str(), &w, &h, &channels, 4),
                                                   stbi_image_free);
  // The place was reserved from the size read in Load, so a picture that has grown since would
  // overwrite its neighbours.
  if (!pixels || w != e.sprite.width || h != e.sprite.height) {
    // Changed or gone since the list was read: its place stays empty (transparent).
    Debug::LogWarning("window: cannot read the picture " + e.path + "; it is left out");
    return;
  }
  Upload u;
  u.x = e.sprite.x - kPadding;
  u.y = e.sprite.y - kPadding;
  u.width = w + 2 * kPadding;
  u.height = h + 2 * kPadding;
  u.rgba.resize(static_cast<size_t>(u.width) * static_cast<size_t>(u.height) * 4);
  // Copies with the edge repeated into the padding, so linear filtering never blends a neighbour in.
  for (int y = 0; y < u.height; ++y)
    for (int x = 0; x < u.width; ++x) {
      // For a picture 10 wide, columns 0 to 2 of the copy all read source column 0, and columns 11
      // to 13 read column 9.
      const int sx = std::clamp(x - kPadding, 0, w - 1), sy = std::clamp(y - kPadding, 0, h - 1);
      const uint8_t* src = pixels.get() + (static_cast<size_t>(sy) * static_cast<size_t>(w) + sx) * 4;
      std::copy(src, src + 4,
                u.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(u.width) + x) * 4);
    }
  uploads_.push_back(std::move(u));
}

void SpriteAtlas::QueueSolid() {
  Upload u;
  u.x = solid_.x - kPadding;
  u.y = solid_.y - kPadding;
  u.width = u.height = kSolidSize + 2 * kPadding;
  // Opaque white, padding included, so multiplying by a colour gives that plain colour and
  // filtering at the edge changes nothing.
  u.rgba.assign(static_cast<size_t>(u.width) * static_cast<size_t>(u.height) * 4, 255);
  uploads_.push_back(std::move(u));
}

std::vector<SpriteAtlas::Upload> SpriteAtlas::TakeUploads() {
  std::vector<Upload> out;
  // The swap empties the queue, so an upload is handed over once; a texture that loses its
  // contents needs RequeueAll.
  out.swap(uploads_);
  return out;
}

void SpriteAtlas::RequeueAll() {
  // Uploads still waiting are dropped first, or their pictures would be queued twice. The pixels
  // are not kept in memory, so each placed file is decoded again.
  uploads_.clear();
  if (!loaded_) return;
  QueueSolid();
  for (const Entry* e : placed_) Queue(*e);
}

}  // namespace rf::window
