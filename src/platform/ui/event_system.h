#pragma once
// Pointer events on interface controls: a press and release over the same interactable Button
// clicks it, as a tap or a mouse click does. One per scene; it runs before every other step so
// a click's effects are seen by the same frame.
#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/object.h"

namespace rf {

class Button;

class EventSystem : public Component {
  RF_COMPONENT(EventSystem)
 public:
  int ExecutionOrder() const override { return -2000; }
  void Update() override;
  // The topmost clickable Button under the screen point (pixels), or nullptr. Later canvases
  // (higher sorting order) and later siblings (at any level, as drawn) lie on top.
  static Button* ButtonAt(glm::vec2 point);

 private:
  Ref<Button> pressed_;
};

}  // namespace rf
