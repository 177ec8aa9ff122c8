/*
 * Keeps finished images and not yet run painters in two maps under the same names. Find moves a
 * name from the second map to the first by running its painter, and changes to either map raise a
 * shared version counter.
 */
#include "platform/texture_library.h"

#include <map>

#include "platform/assert.h"

namespace rf::Textures {

namespace {

std::map<std::string, TextureImage, std::less<>>& Images() {
  static std::map<std::string, TextureImage, std::less<>> images;
  return images;
}

std::map<std::string, std::function<TextureImage()>, std::less<>>& Painters() {
  static std::map<std::string, std::function<TextureImage()>, std::less<>> painters;
  return painters;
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
  // Add and AddPainter each clear the name from the other map, so the latest registration wins.
  if (auto p = Painters().find(name); p != Painters().end()) Painters().erase(p);
  Images()[std::move(name)] = std::move(image);
  ++version;
}

void AddPainter(std::string name, std::function<TextureImage()> paint) {
  RF_ASSERT(static_cast<bool>(paint), "texture painter is empty");
  if (auto it = Images().find(name); it != Images().end()) Images().erase(it);
  Painters()[std::move(name)] = std::move(paint);
  ++version;
}

const TextureImage* Find(std::string_view name) {
  if (auto it = Images().find(name); it != Images().end()) return &it->second;
  auto p = Painters().find(name);
  if (p == Painters().end()) return nullptr;
  // Taken out first: the painter's own Find of another name must not see it half-run.
  std::function<TextureImage()> paint = std::move(p->second);
  // Copied because the erase below destroys the node that holds the key.
  std::string key = p->first;
  Painters().erase(p);
  TextureImage image = paint();
  Check(image);
  ++version;
  // The painter may itself have added this name; its returned image then replaces that one. Map
  // nodes do not move, so the returned pointer survives insertions of other names.
  return &Images().insert_or_assign(std::move(key), std::move(image)).first->second;
}

bool Has(std::string_view name) {
  return Images().find(name) != Images().end() || Painters().find(name) != Painters().end();
}

void Clear() {
  Images().clear();
  Painters().clear();
  ++version;
}

uint64_t Version() {
  return version;
}

}  // namespace rf::Textures
