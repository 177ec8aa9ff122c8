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
  // The chain of rectangles from the canvas down to this one.
  std::vector<const RectTransform*> chain;
  const Canvas* canvas = nullptr;
  for (const Transform* t = &rect.transform(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    if (auto* c = go->GetComponent<Canvas>()) {
      canvas = c;
      break;
    }
    if (auto* r = go->GetComponent<RectTransform>()) chain.push_back(r);
  }
  const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
  UiRect r{{0, 0}, screen / scale};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = (*it)->RectIn(r);
  return {r.min * scale, r.max * scale};
}

}  // namespace rf
