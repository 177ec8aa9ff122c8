#pragma once
// Safe margins of the screen layout from the screen's aspect ratio: very tall phones get more
// room at the top and bottom. One per game scene.
#include "managers/base_scene_manager.h"
#include "platform/ui/ui_rect.h"

class UIScaler : public BaseSceneManager<UIScaler> {
  RF_COMPONENT(UIScaler)

  rf::Ref<rf::RectTransform> uiMargins;  // stretched over its parent: its offsets are the margins

  void Awake() override { UpdateMargins(); }
  // Taller than 2:1: 100 units off the top and 250 off the bottom; else 0 and 170.
  void UpdateMargins();
};
