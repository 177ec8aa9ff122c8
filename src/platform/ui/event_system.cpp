#include "platform/ui/event_system.h"

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout.h"
#include "platform/world.h"

namespace rf {

Button* EventSystem::ButtonAt(glm::vec2 point) {
  Button* best = nullptr;
  int bestOrder = 0;
  // Later buttons in creation order draw later, so they win ties within one canvas.
  for (Button* b : World::Current().FindObjectsOfType<Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable) continue;
    auto* rect = b->gameObject()->GetComponent<RectTransform>();
    if (!rect) continue;
    const UiRect r = ScreenRectOf(*rect);
    if (point.x < r.min.x || point.x > r.max.x || point.y < r.min.y || point.y > r.max.y) continue;
    const Canvas* canvas = CanvasOf(*b->gameObject());
    const int order = canvas ? canvas->sortingOrder : 0;
    if (!best || order >= bestOrder) {
      best = b;
      bestOrder = order;
    }
  }
  return best;
}

void EventSystem::Update() {
  if (Input::GetMouseButtonDown(0)) pressed_ = ButtonAt(Input::MousePosition());
  if (Input::GetMouseButtonUp(0)) {
    Button* under = ButtonAt(Input::MousePosition());
    if (under && under == pressed_.get()) under->Click();
    pressed_ = nullptr;
  }
}

}  // namespace rf
