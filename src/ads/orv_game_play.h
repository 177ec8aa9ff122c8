#pragma once
// Developer panel of the "GameScene": two columns of buttons driving the mediation wrapper by hand.
#include <string>

#include "platform/engine.h"
#include "platform/ui/dev_panel_state.h"

class Orv_GamePlay : public rf::Component {
  RF_COMPONENT(Orv_GamePlay)
 public:
  float deltaTime = 0;  // smoothed frame time, seconds
  static inline std::string outputMessage;
  rf::DevPanelState frame;  // rebuilt every frame

  void Update() override;
  // The panel for the current screen size (also what Update stores in frame).
  rf::DevPanelState BuildFrame() const;
};
