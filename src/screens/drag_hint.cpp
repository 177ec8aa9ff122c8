/*
 * Sweeps a hand sideways until the first drag, then records that in the store. Start decides
 * whether the hint shows; Update watches the pointer and sets the flag that IsDone reads.
 */
#include "screens/drag_hint.h"

#include <cmath>

#include "core/base.h"
#include "screens/localization_manager.h"
#include "state/saved_keys.h"

bool DragHint::IsDone() {
  return rf::Store::GetInt(Keys::dragHintDone, 0) != 0;
}

void DragHint::Start() {
  const bool teach = !IsDone() && Base::currentLevel == 0;
  if (label) label->text = LocalizationManager::Text("DRAG_TO_TURN");
  gameObject()->SetActive(teach);
  FollowMargins();
}

void DragHint::FollowMargins() {
  auto* rect = gameObject()->GetComponent<rf::RectTransform>();
  if (!rect || !margins) return;
  rect->SetOffsetMin(margins->offsetMin());
  rect->SetOffsetMax(margins->offsetMax());
}

void DragHint::Update() {
  // A drag is what the hint asks for: a held pointer moved far enough sideways. A tap is not.
  const glm::vec2 pointer = rf::Input::MousePosition();
  if (rf::Input::GetMouseButtonDown(0)) {
    pointerHeld = true;
    pointerDownAt = pointer;
  } else if (!rf::Input::GetMouseButton(0)) {
    pointerHeld = false;
  }
  // Distance is taken from the press point, not summed over frames: with 24, a press at x 100
  // counts at 76 or 124.
  if (pointerHeld && std::abs(pointer.x - pointerDownAt.x) >= dismissDistance) {
    rf::Store::SetInt(Keys::dragHintDone, 1);
    gameObject()->SetActive(false);
    return;
  }
  FollowMargins();  // the screen may have been resized
  elapsed += rf::Time::unscaledDeltaTime;
  if (hand && period > 0) {
    // One sine cycle per period: with 1.6 s and travel 100, the hand is 100 right of centre at 0.4
    // s, 100 left at 1.2 s.
    const float phase = std::sin(elapsed / period * 6.2831853f);
    hand->anchoredPosition.x = handCentreX + travel * phase;
  }
}
