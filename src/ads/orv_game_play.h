#pragma once
// Developer panel of the "GameScene": two columns of buttons driving the mediation wrapper by hand.
#include <string>

#include "ads/orv_test_panel.h"
#include "platform/engine.h"

class Orv_GamePlay : public rf::Component {
  RF_COMPONENT(Orv_GamePlay)
 public:
  float deltaTime = 0;  // smoothed frame time, seconds
  static inline std::string outputMessage;
  Orv_PanelFrame frame;  // rebuilt every frame

  void Update() override;
  // The panel for the current screen size (also what Update stores in frame).
  Orv_PanelFrame BuildFrame() const;
};
