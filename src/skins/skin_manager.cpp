/*
 * Start feeds the three stored numbers through the setters, which check them, apply them and write
 * them back, so a number without content becomes 0 in the store as well. The previews apply a skin
 * without storing it.
 */
#include "skins/skin_manager.h"

#include "core/color_schemen.h"
#include "state/saved_keys.h"

namespace {

int Stored(std::string_view key) {
  return rf::Store::HasKey(key) ? rf::Store::GetInt(key) : 0;
}

}  // namespace

void SkinManager::Start() {
  SetSkin(Stored(Keys::currentSkin));
  SetSkinPlatform(Stored(Keys::currentSkinPlatform));
  SetSkinColumn(Stored(Keys::currentSkinColumn));
}

bool SkinManager::HasBallSkin(int skinId) const {
  return skinId >= 0 && skinId < static_cast<int>(skins.size()) && skins[static_cast<size_t>(skinId)];
}

// Entry 0 is the default, so skin 12 maps to entry 1; with 9 materials, 19 passes and 20 fails.
// Without a colorSchemen only 0 passes, so it must exist before Start runs.
bool SkinManager::HasSplashSkin(int skinId) const {
  if (skinId == 0) return true;
  const colorSchemen* colors = colorSchemen::Instance();
  const int entry = skinId - 11;
  return skinId >= 12 && colors && entry < static_cast<int>(colors->spotMaterials.size());
}

bool SkinManager::HasColumnSkin(int skinId) const {
  return skinId == 0 || (skinId >= 12 && skinId - 12 < static_cast<int>(textures.size()));
}

int SkinManager::OrDefault(bool present, const char* kind, int skinId) {
  if (present) return skinId;
  // Stored data from another build, or a slot with no picture: the default keeps the ball visible.
  rf::Debug::LogError(std::string(kind) + " skin " + std::to_string(skinId) +
                      " has no content; the default is used");
  return 0;
}

// Leaves currentSkin alone, so ActiveSkin still returns the chosen ball during a preview.
void SkinManager::PreviewSkin(int id) {
  const int shown = OrDefault(HasBallSkin(id), "Ball", id);
  for (size_t i = 0; i < skins.size(); ++i)
    if (skins[i]) skins[i]->SetActive(static_cast<int>(i) == shown);
}

void SkinManager::SetSkin(int skinId) {
  skinId = OrDefault(HasBallSkin(skinId), "Ball", skinId);
  currentSkin = skinId;
  PreviewSkin(skinId);
  rf::Store::SetInt(Keys::currentSkin, skinId);
}

// Unlike PreviewSkin, this changes the current number, so ending a preview takes another call with
// the chosen skin.
void SkinManager::PreviewSplash(int id) {
  currentSkinPlatform = OrDefault(HasSplashSkin(id), "Splash", id);
  if (colorSchemen* colors = colorSchemen::Instance()) colors->SwitchSpot();
}

void SkinManager::SetSkinPlatform(int skinId) {
  PreviewSplash(skinId);
  // Stores the field, not the argument, because PreviewSplash may have replaced it with 0.
  rf::Store::SetInt(Keys::currentSkinPlatform, currentSkinPlatform);
}

void SkinManager::SetSkinColumn(int skinId) {
  skinId = OrDefault(HasColumnSkin(skinId), "Column", skinId);
  currentSkinColumn = skinId;
  if (columnMat) {
    // Skin 0 has no texture entry; 12 uses textures[0].
    if (skinId != 0) {
      columnMat->shader = rf::Shader::Find("CustomMaterialNormal");
      columnMat->SetTexture("_Texture", textures[static_cast<size_t>(skinId - 12)]);
    } else {
      columnMat->shader = rf::Shader::Find("CustomMaterial");
    }
  }
  rf::Store::SetInt(Keys::currentSkinColumn, skinId);
}

rf::GameObject* SkinManager::ActiveSkin() const {
  // With an empty skins list currentSkin is still 0, hence the upper bound check.
  if (currentSkin < 0 || currentSkin >= static_cast<int>(skins.size())) return nullptr;
  return skins[static_cast<size_t>(currentSkin)].get();
}
