#pragma once
// The first-run hint: on a fresh store's first level a hand sweeps sideways over the tower, with a
// line saying what to do, until the player's first drag; once dismissed it is never shown again.
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

class DragHint : public rf::Component {
  RF_COMPONENT(DragHint)
 public:
  rf::Ref<rf::RectTransform> hand;  // the sweeping hand; its x is animated about handCentreX
  rf::Ref<rf::Text> label;          // the line with it, from the string table's "DRAG_TO_TURN"
  // The start screen's margins rectangle (may be null): the hint's own rectangle keeps its
  // offsets, so the two lay out alike on every screen shape.
  rf::Ref<rf::RectTransform> margins;
  float handCentreX = 0;       // anchored x of the hand at the middle of its sweep, pixels
  float travel = 150;          // pixels either side of the centre
  float period = 1.6f;         // seconds for one sweep there and back
  float dismissDistance = 24;  // pixels the held pointer must move sideways to count as a drag
  float elapsed = 0;
  bool pointerHeld = false;
  glm::vec2 pointerDownAt{0, 0};

  void Start() override;   // shows the hint only where it teaches: fresh store, first level
  void Update() override;  // sweeps the hand; the first drag hides it for good

  // Whether the player has already dragged once on this store (the hint is done).
  static bool IsDone();

 private:
  void FollowMargins();
};
