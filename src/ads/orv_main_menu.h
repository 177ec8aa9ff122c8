#pragma once
// Developer panel of the "MainScene": one scrolling list of buttons driving the mediation wrapper
// by hand, with screen and display sizes in the lower right corner.
#include <string>

#include "platform/engine.h"
#include "platform/ui/dev_panel_state.h"

class Orv_MainMenu : public rf::Component {
  RF_COMPONENT(Orv_MainMenu)
 public:
  float deltaTime = 0;  // smoothed frame time, seconds
  static inline std::string outputMessage;
  float buttonDimensions = 0;  // button width, pixels (half the screen width)
  float scrollPosition = 0;    // pixels scrolled down
  float scrollBarWidth = 17.5f;
  float buttonStylePaddingRight = 0;
  rf::DevPanelState frame;  // rebuilt every frame
  float scrollViewWidth = 0, scrollViewHeight = 0, scrollContentHeight = 0;

  void Update() override;
  rf::DevPanelState BuildFrame();
};
