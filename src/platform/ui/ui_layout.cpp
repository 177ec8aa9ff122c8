#include "platform/ui/ui_layout.h"

#include <vector>

#include "platform/game_object.h"
#include "platform/input.h"

namespace rf {

Canvas* CanvasOf(const GameObject& object) {
  for (const Transform* t = &object.transform; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
  return nullptr;
}

UiRect ScreenRectOf(const RectTransform& rect) {
  const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  // The chain of rectangles from the canvas down to this one; asked every frame, so it lives on
  // the stack unless the interface is nested deeper than any screen of ours.
  constexpr size_t kShallow = 32;
  const RectTransform* shallow[kShallow];
  std::vector<const RectTransform*> deep;
  size_t depth = 0;
  const Canvas* canvas = nullptr;
  for (const Transform* t = &rect.transform(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    // Neither class has subclasses, so an exact match finds the same component.
    if (auto* c = go->GetComponentExact<Canvas>()) {
      canvas = c;
      break;
    }
    if (auto* r = go->GetComponentExact<RectTransform>()) {
      if (depth == kShallow) deep.assign(shallow, shallow + kShallow);
      if (depth >= kShallow) {
        deep.push_back(r);
      } else {
        shallow[depth] = r;
      }
      ++depth;
    }
  }
  const RectTransform* const* chain = depth > kShallow ? deep.data() : shallow;
  const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
  UiRect r{{0, 0}, screen / scale};
  for (size_t i = depth; i-- > 0;) r = chain[i]->RectIn(r);
  return {r.min * scale, r.max * scale};
}

}  // namespace rf
