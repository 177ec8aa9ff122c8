#pragma once
// The tab strip of the grid shop: shows the ball, platform or column grid and moves the highlight
// under the chosen tab.
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"

class SkinChoose : public rf::Component {
  RF_COMPONENT(SkinChoose)

  rf::Ref<rf::GameObject> menuBalls, menuPlatforms, menuBranches;  // the three grids
  rf::Ref<rf::RectTransform> selector;                             // highlight under the active tab
  rf::Ref<rf::RectTransform> branchesTransform, platformsTransform, ballsTransform;  // the tabs

  void Start() override;
  void OpenBalls();
  void OpenPlatforms();
  void OpenBranches();

 private:
  void Open(rf::GameObject* grid, rf::RectTransform* tab);
};
