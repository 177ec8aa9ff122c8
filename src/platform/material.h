#pragma once
// Materials: the shared colour and texture settings that renderers draw with, and the shader
// registry they name. Materials are assets held by std::shared_ptr: every renderer pointing at
// one material sees its changes. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/color.h"

namespace rf {

// A shader known to the renderer, by name. Records live for the whole process.
class Shader {
 public:
  std::string name;

  explicit Shader(std::string shaderName) : name(std::move(shaderName)) {}

  // Makes name known (idempotent); the record lives for the process.
  static const Shader* Register(std::string_view name);
  // The registered shader of that name, or nullptr (and a logged warning) when none is.
  static const Shader* Find(std::string_view name);
};

class Material {
 public:
  std::string name;
  const Shader* shader = nullptr;  // registry record; nullptr draws with the renderer's fallback

  Material() = default;
  explicit Material(std::string materialName, const Shader* materialShader = nullptr)
      : name(std::move(materialName)), shader(materialShader) {}
  // Copies the name, shader and every property: the basis of per-renderer instances.
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  // Sets (or adds) the colour property.
  void SetColor(std::string_view property, const Color& color);
  // The colour property; transparent black and a logged warning when it was never set.
  Color GetColor(std::string_view property) const;
  // Sets (or adds) the texture property to a texture asset name.
  void SetTexture(std::string_view property, std::string textureName);
  // The texture name of the property, or "" when it was never set.
  std::string GetTexture(std::string_view property) const;
  // True when a colour or texture property of that name was set.
  bool HasProperty(std::string_view property) const;

  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::string, std::less<>> textures_;
};

}  // namespace rf
