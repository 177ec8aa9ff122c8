#pragma once
// Press, release and exit of the primary pointer on a widget, for controls that need more than a
// click (lists that scroll, buttons that tell a tap from a drag). The EventSystem delivers them.
#include <functional>

#include "platform/component.h"

namespace rf {

class PointerEvents : public Component {
  RF_COMPONENT(PointerEvents)
 public:
  // Each runs on the main thread, from the EventSystem's step. Copies (Instantiate) keep the
  // functions as they are: handlers that must act on the copy are set after copying.
  std::function<void()> onPointerDown;  // pressed over this widget (the topmost one under the pointer)
  std::function<void()> onPointerExit;  // the press left the widget's rectangle (once per press)
  std::function<void()> onPointerUp;    // the press that began here ended, wherever the pointer is
};

}  // namespace rf
