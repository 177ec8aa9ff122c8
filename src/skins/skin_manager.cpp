#include "skins/skin_manager.h"

#include "core/color_schemen.h"
#include "state/saved_keys.h"

void SkinManager::Start() {
  SetSkin(rf::Store::HasKey(Keys::currentSkin) ? rf::Store::GetInt(Keys::currentSkin) : 0);
  SetSkinPlatform(rf::Store::HasKey(Keys::currentSkinPlatform) ? rf::Store::GetInt(Keys::currentSkinPlatform)
                                                               : 0);
  SetSkinColumn(rf::Store::HasKey(Keys::currentSkinColumn) ? rf::Store::GetInt(Keys::currentSkinColumn) : 0);
}

void SkinManager::PreviewSkin(int id) {
  for (size_t i = 0; i < skins.size(); ++i)
    if (skins[i]) skins[i]->SetActive(static_cast<int>(i) == id);
}

void SkinManager::SetSkin(int skinId) {
  currentSkin = skinId;
  PreviewSkin(skinId);
  rf::Store::SetInt(Keys::currentSkin, skinId);
}

void SkinManager::PreviewSplash(int id) {
  currentSkinPlatform = id;
  if (colorSchemen* colors = colorSchemen::Instance()) colors->SwitchSpot();
}

void SkinManager::SetSkinPlatform(int skinId) {
  PreviewSplash(skinId);
  rf::Store::SetInt(Keys::currentSkinPlatform, skinId);
}

void SkinManager::SetSkinColumn(int skinId) {
  currentSkinColumn = skinId;
  if (columnMat) {
    if (skinId != 0) {
      columnMat->shader = rf::Shader::Find("CustomMaterialNormal");
      const int t = skinId - 12;
      if (t >= 0 && t < static_cast<int>(textures.size()))
        columnMat->SetTexture("_Texture", textures[static_cast<size_t>(t)]);
      else
        rf::Debug::LogError("No column texture for skin " + std::to_string(skinId));
    } else {
      columnMat->shader = rf::Shader::Find("CustomMaterial");
    }
  }
  rf::Store::SetInt(Keys::currentSkinColumn, skinId);
}

rf::GameObject* SkinManager::ActiveSkin() const {
  if (currentSkin < 0 || currentSkin >= static_cast<int>(skins.size())) return nullptr;
  return skins[static_cast<size_t>(currentSkin)].get();
}
