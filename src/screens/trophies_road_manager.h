#pragma once
// The trophies road shown on the win screen in the trophies-road variants: a panel slides in,
// a pointer steps to the next point, and before a bonus level a gift opens and a cover grows.
#include <array>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"

class TrophiesRoadManager : public rf::Component {
  RF_COMPONENT(TrophiesRoadManager)

  static inline rf::Ref<TrophiesRoadManager> instance;
  rf::Ref<rf::RectTransform> panelTransform;
  rf::Ref<rf::RectTransform> pointerTransform;
  rf::Ref<rf::Animator> pointerAnimator;
  rf::Ref<rf::Animator> giftAnimator;
  rf::Ref<rf::RectTransform> transitionOverlayRect;
  std::array<float, 6> pointCoordsX = {-700, -340, -208, -76, 61, 230};
  bool isPresentationFinished = false;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  // Starts the presentation.
  void ShowBanner();

 private:
  rf::Co Presentation();
};
