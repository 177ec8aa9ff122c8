/*
 * Keeps shaders in one process-wide map and each material's colours and textures in two maps of
 * its own. Register adds a record or returns the existing one, while Find only looks up. Nothing
 * here removes a record, so the shader pointers handed out stay valid until static destruction.
 */
#include "platform/material.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace rf {

namespace {
// Built on the first call, so static initialisers elsewhere can already register shaders;
// std::less<> lets find take a string_view without building a string.
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& ShaderRegistry() {
  static std::map<std::string, std::unique_ptr<Shader>, std::less<>> registry;
  return registry;
}
}  // namespace

const Shader* Shader::Register(std::string_view name) {
  auto& registry = ShaderRegistry();
  auto it = registry.find(name);
  if (it == registry.end())
    it = registry.emplace(std::string(name), std::make_unique<Shader>(std::string(name))).first;
  return it->second.get();
}

const Shader* Shader::Find(std::string_view name) {
  const auto& registry = ShaderRegistry();
  auto it = registry.find(name);
  if (it == registry.end()) {
    Debug::LogWarning(fmt::format("Shader '{}' not found", name));
    return nullptr;
  }
  return it->second.get();
}

void Material::SetColor(std::string_view property, const Color& color) {
  auto it = colors_.find(property);
  if (it == colors_.end())
    colors_.emplace(std::string(property), color);
  else
    it->second = color;
}

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  // A miss does not add the property, so every further read of it logs again.
  if (it == colors_.end()) {
    Debug::LogWarning(fmt::format("Material '{}' has no colour property '{}'", name, property));
    return Color();
  }
  return it->second;
}

void Material::SetTexture(std::string_view property, std::string textureName) {
  auto it = textures_.find(property);
  if (it == textures_.end())
    textures_.emplace(std::string(property), std::move(textureName));
  else
    it->second = std::move(textureName);
}

std::string Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? std::string() : it->second;
}

// A name set only as a texture also gives true, yet GetColor still warns for it.
bool Material::HasProperty(std::string_view property) const {
  return colors_.find(property) != colors_.end() || textures_.find(property) != textures_.end();
}

}  // namespace rf
