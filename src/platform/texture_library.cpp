#include "platform/texture_library.h"

#include <map>
#include <utility>

#include "platform/assert.h"

namespace rf::Textures {

namespace {

struct Entry {
  TextureImage image;
  std::function<TextureImage()> draw;  // set until the image is drawn
};

std::map<std::string, Entry, std::less<>>& Images() {
  static std::map<std::string, Entry, std::less<>> images;
  return images;
}

uint64_t version = 0;

void Check(const TextureImage& image) {
  RF_ASSERT(image.width > 0 && image.height > 0 &&
                image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4,
            "texture image size does not match its pixels");
}

}  // namespace

void Add(std::string name, TextureImage image) {
  Check(image);
  Images()[std::move(name)] = Entry{std::move(image), nullptr};
  ++version;
}

void AddDeferred(std::string name, std::function<TextureImage()> draw) {
  RF_ASSERT(draw != nullptr, "deferred texture without a drawing");
  Images()[std::move(name)] = Entry{TextureImage{}, std::move(draw)};
  ++version;
}

const TextureImage* Find(std::string_view name) {
  auto it = Images().find(name);
  if (it == Images().end()) return nullptr;
  Entry& e = it->second;
  if (e.draw) {
    // Moved out first: the drawing runs once even if it looks itself up.
    auto draw = std::move(e.draw);
    e.draw = nullptr;
    e.image = draw();
    Check(e.image);
    ++version;
  }
  return &e.image;
}

bool Has(std::string_view name) {
  return Images().find(name) != Images().end();
}

void Clear() {
  Images().clear();
  ++version;
}

uint64_t Version() {
  return version;
}

}  // namespace rf::Textures
