#pragma once
// The player's three skin choices (ball, splash, column): applied at scene start, stored, and
// previewed by the shop. One per game scene. A number without content (stored by another build,
// say) falls back to the kind's default with a logged line, so the ball never disappears.
#include <memory>
#include <string>
#include <vector>

#include "managers/base_scene_manager.h"
#include "platform/engine.h"
#include "platform/material.h"

class SkinManager : public BaseSceneManager<SkinManager> {
  RF_COMPONENT(SkinManager)

  std::vector<rf::Ref<rf::GameObject>> skins;  // one object per ball skin
  std::shared_ptr<rf::Material> platformMat;
  std::shared_ptr<rf::Material> columnMat;
  std::vector<std::string> textures;  // column skin n uses entry n - 12
  int32_t currentSkin = 0;
  int32_t currentSkinPlatform = 0;
  int32_t currentSkinColumn = 0;

  void Start() override;
  void SetSkin(int skinId);
  void SetSkinPlatform(int skinId);
  void SetSkinColumn(int skinId);
  void PreviewSkin(int id);
  void PreviewSplash(int id);
  rf::GameObject* ActiveSkin() const;

  // Whether a skin number has content here: a ball skin object, a splash sprite, a column texture.
  bool HasBallSkin(int skinId) const;
  bool HasSplashSkin(int skinId) const;
  bool HasColumnSkin(int skinId) const;

 private:
  // skinId when present, else 0 and one logged line naming the kind and the number.
  static int OrDefault(bool present, const char* kind, int skinId);
};
