#pragma once
// Fades a widget and everything under it together: alpha multiplies the colours of every picture
// and text of the subtree. drawnWhileInactive lets a hidden subtree still be drawn (a screen
// fading out after it was hidden); only drawing sees it, never the pointer or the game. Data
// only; the renderer reads it.
#include "platform/component.h"

namespace rf {

class CanvasGroup : public Component {
  RF_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.0f;               // in [0, 1]; 0 draws nothing of the subtree
  bool drawnWhileInactive = false;  // drawn even while its object is inactive
};

}  // namespace rf
