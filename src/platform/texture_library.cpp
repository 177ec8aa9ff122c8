#include "platform/texture_library.h"

#include <map>

#include "platform/assert.h"

namespace rf::Textures {

namespace {

std::map<std::string, TextureImage, std::less<>>& Images() {
  static std::map<std::string, TextureImage, std::less<>> images;
  return images;
}

uint64_t version = 0;

}  // namespace

void Add(std::string name, TextureImage image) {
  RF_ASSERT(image.width > 0 && image.height > 0 &&
                image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4,
            "texture image size does not match its pixels");
  Images()[std::move(name)] = std::move(image);
  ++version;
}

const TextureImage* Find(std::string_view name) {
  auto it = Images().find(name);
  return it == Images().end() ? nullptr : &it->second;
}

bool Has(std::string_view name) {
  return Find(name) != nullptr;
}

void Clear() {
  Images().clear();
  ++version;
}

uint64_t Version() {
  return version;
}

}  // namespace rf::Textures
