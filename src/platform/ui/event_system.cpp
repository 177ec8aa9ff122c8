#include "platform/ui/event_system.h"

#include <vector>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout.h"
#include "platform/world.h"

namespace rf {

namespace {

// Where go stands in the interface walk: its root's place among the world's roots, then the
// sibling index at every level down. What is drawn later compares greater.
std::vector<int> DrawPath(const GameObject& go) {
  std::vector<int> path;
  const Transform* t = &go.transform;
  for (; t->parent(); t = t->parent()) path.push_back(t->GetSiblingIndex());
  const auto& roots = World::Current().Roots();
  int root = 0;
  while (root < static_cast<int>(roots.size()) && &roots[static_cast<size_t>(root)]->transform != t) ++root;
  path.push_back(root);
  return {path.rbegin(), path.rend()};
}

}  // namespace

Button* EventSystem::ButtonAt(glm::vec2 point) {
  Button* best = nullptr;
  int bestOrder = 0;
  std::vector<int> bestPath;
  // The button drawn last (canvas order, then place in the hierarchy) is the one on top, whatever
  // the order the buttons were made in.
  // Button and RectTransform have no subclasses: matched by name, without dynamic casts.
  for (Button* b : World::Current().FindObjectsOfExactType<Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable) continue;
    auto* rect = b->gameObject()->GetComponentExact<RectTransform>();
    if (!rect) continue;
    const UiRect r = ScreenRectOf(*rect);
    if (point.x < r.min.x || point.x > r.max.x || point.y < r.min.y || point.y > r.max.y) continue;
    const Canvas* canvas = CanvasOf(*b->gameObject());
    const int order = canvas ? canvas->sortingOrder : 0;
    if (best && order < bestOrder) continue;
    std::vector<int> path = DrawPath(*b->gameObject());
    if (best && order == bestOrder && path < bestPath) continue;
    best = b;
    bestOrder = order;
    bestPath = std::move(path);
  }
  return best;
}

namespace {

bool Contains(const UiRect& r, glm::vec2 p) {
  return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
}

}  // namespace

PointerEvents* EventSystem::PointerEventsAt(glm::vec2 point) {
  PointerEvents* best = nullptr;
  int bestOrder = 0;
  for (PointerEvents* p : World::Current().FindObjectsOfType<PointerEvents>()) {
    if (!p->isActiveAndEnabled()) continue;
    auto* rect = p->gameObject()->GetComponent<RectTransform>();
    if (!rect || !Contains(ScreenRectOf(*rect), point)) continue;
    const Canvas* canvas = CanvasOf(*p->gameObject());
    const int order = canvas ? canvas->sortingOrder : 0;
    if (!best || order >= bestOrder) {
      best = p;
      bestOrder = order;
    }
  }
  return best;
}

void EventSystem::DeliverPointer() {
  const glm::vec2 at = Input::MousePosition();
  if (Input::GetMouseButtonDown(0)) {
    pointerTarget_ = PointerEventsAt(at);
    pointerExited_ = false;
    if (PointerEvents* p = pointerTarget_.get(); p && p->onPointerDown) p->onPointerDown();
  }
  PointerEvents* target = pointerTarget_.get();
  if (target && !pointerExited_ && Input::GetMouseButton(0)) {
    auto* rect = target->gameObject()->GetComponent<RectTransform>();
    if (!target->isActiveAndEnabled() || !rect || !Contains(ScreenRectOf(*rect), at)) {
      pointerExited_ = true;
      if (target->onPointerExit) target->onPointerExit();
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    pointerTarget_ = nullptr;
    if (target && target->onPointerUp) target->onPointerUp();
  }
}

void EventSystem::Update() {
  DeliverPointer();
  if (Input::GetMouseButtonDown(0)) pressed_ = ButtonAt(Input::MousePosition());
  if (Input::GetMouseButtonUp(0)) {
    Button* under = ButtonAt(Input::MousePosition());
    if (under && under == pressed_.get()) under->Click();
    pressed_ = nullptr;
  }
}

}  // namespace rf
