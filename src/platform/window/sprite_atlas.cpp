#include "platform/window/sprite_atlas.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include <stb_image.h>
#include <stb_rect_pack.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace rf::window {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 2;  // pixels between sprites; the edge pixels are repeated into it
constexpr int kSolidSize = 4;

struct Loaded {
  std::string name;
  Sprite sprite;
  std::unique_ptr<uint8_t, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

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

bool SpriteAtlas::Load(const std::string& dir, std::string& error) {
  sprites_.clear();
  pixels_.clear();
  width_ = height_ = 0;
  loaded_ = false;
  const std::string listPath = dir + "/sprites.json";
  std::ifstream in(listPath);
  if (!in) {
    error = listPath + ": cannot be read (the art is rasterised at build time; is rsvg-convert installed?)";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("sprites") || !root["sprites"].is_object()) {
    error = listPath + ": expected an object with a \"sprites\" object";
    return false;
  }
  std::vector<Loaded> loaded;
  for (const auto& [name, entry] : root["sprites"].items()) {
    if (!entry.is_object()) {
      error = fmt::format("{}: sprites.{}: expected an object", listPath, name);
      return false;
    }
    Loaded l;
    l.name = name;
    if (entry.contains("border") && !ReadBorder(entry["border"], l.sprite)) {
      error = fmt::format("{}: sprites.{}.border: expected a number or four numbers, none negative", listPath,
                          name);
      return false;
    }
    const std::string png = dir + "/" + name + ".png";
    int w = 0, h = 0, channels = 0;
    l.pixels.reset(stbi_load(png.c_str(), &w, &h, &channels, 4));
    if (!l.pixels) {
      error = fmt::format("{}: sprites.{}: cannot read {} ({})", listPath, name, png, stbi_failure_reason());
      return false;
    }
    if (l.sprite.borderLeft + l.sprite.borderRight > static_cast<float>(w) ||
        l.sprite.borderBottom + l.sprite.borderTop > static_cast<float>(h)) {
      error = fmt::format("{}: sprites.{}.border: wider than the {} x {} picture", listPath, name, w, h);
      return false;
    }
    l.sprite.width = w;
    l.sprite.height = h;
    loaded.push_back(std::move(l));
  }

  // A white block of our own, last: plain rectangles sample it, so they draw with the pictures.
  std::vector<stbrp_rect> rects(loaded.size() + 1);
  for (size_t i = 0; i < rects.size(); ++i) {
    rects[i].id = static_cast<int>(i);
    rects[i].w = (i < loaded.size() ? loaded[i].sprite.width : kSolidSize) + 2 * kPadding;
    rects[i].h = (i < loaded.size() ? loaded[i].sprite.height : kSolidSize) + 2 * kPadding;
  }
  std::vector<stbrp_node> nodes(kAtlasWidth);
  stbrp_context context;
  stbrp_init_target(&context, kAtlasWidth, kAtlasMaxHeight, nodes.data(), static_cast<int>(nodes.size()));
  if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) {
    error = fmt::format("{}: the pictures do not fit into {} x {} pixels", listPath, kAtlasWidth,
                        kAtlasMaxHeight);
    return false;
  }
  int used = 1;
  for (const stbrp_rect& r : rects) used = std::max(used, r.y + r.h);
  width_ = kAtlasWidth;
  height_ = used;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  for (const stbrp_rect& r : rects) {
    if (static_cast<size_t>(r.id) == loaded.size()) {
      solid_ = {r.x + kPadding, r.y + kPadding, kSolidSize, kSolidSize};
      for (int y = r.y; y < r.y + r.h; ++y)
        std::fill_n(pixels_.begin() + (static_cast<std::ptrdiff_t>(y) * width_ + r.x) * 4, r.w * 4,
                    uint8_t{255});
      continue;
    }
    Loaded& l = loaded[static_cast<size_t>(r.id)];
    l.sprite.x = r.x + kPadding;
    l.sprite.y = r.y + kPadding;
    const int w = l.sprite.width, h = l.sprite.height;
    // Copies with the edge repeated into the padding, so linear filtering never blends a neighbour in.
    for (int y = -kPadding; y < h + kPadding; ++y)
      for (int x = -kPadding; x < w + kPadding; ++x) {
        const int sx = std::clamp(x, 0, w - 1), sy = std::clamp(y, 0, h - 1);
        const uint8_t* src = l.pixels.get() + (static_cast<size_t>(sy) * static_cast<size_t>(w) + sx) * 4;
        uint8_t* dst =
            pixels_.data() +
            (static_cast<size_t>(l.sprite.y + y) * static_cast<size_t>(width_) + l.sprite.x + x) * 4;
        std::copy(src, src + 4, dst);
      }
    sprites_.emplace(l.name, l.sprite);
  }
  loaded_ = true;
  return true;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace rf::window
