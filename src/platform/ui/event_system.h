#pragma once
// Pointer events on interface controls: a press and release over the same interactable Button
// clicks it, as a tap or a mouse click does; PointerEvents widgets hear the press, its exit and its
// release. One per scene; it runs before every other step so
// a click's effects are seen by the same frame.
#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/object.h"

namespace rf {

class Button;
class PointerEvents;

class EventSystem : public Component {
  RF_COMPONENT(EventSystem)
 public:
  int ExecutionOrder() const override { return -2000; }
  void Update() override;
  // The topmost clickable Button under the screen point (pixels), or nullptr. Later canvases
  // (higher sorting order) and later siblings (at any level, as drawn) lie on top.
  static Button* ButtonAt(glm::vec2 point);
  // The topmost active PointerEvents under the screen point, by the same rule, or nullptr.
  static PointerEvents* PointerEventsAt(glm::vec2 point);

 private:
  void DeliverPointer();

  Ref<Button> pressed_;
  Ref<PointerEvents> pointerTarget_;
  bool pointerExited_ = false;
};

}  // namespace rf
