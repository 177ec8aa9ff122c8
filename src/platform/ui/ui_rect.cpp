/*
 * Resolves a widget's anchors, pivot and size against its parent's rectangle, and derives the
 * canvas scale from the screen size.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/input.h"

namespace rf {

UiRect RectTransform::RectIn(const UiRect& parent) const {
  const glm::vec2 parentSize = parent.size();
  const glm::vec2 anchorLo = parent.min + parentSize * anchorMin;
  const glm::vec2 anchorHi = parent.min + parentSize * anchorMax;
  // Centre anchors in a parent 800 wide add no width: sizeDelta 100 gives size 100, pivotAt 400
  // and edges 350 and 450 at pivot 0.5.
  const glm::vec2 size = (anchorHi - anchorLo) + sizeDelta;
  const glm::vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
  UiRect out;
  out.min = pivotAt - size * pivot;
  out.max = out.min + size;
  return out;
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
  if (!(screenWidth > 0 && screenHeight > 0 && referenceResolution.x > 0 && referenceResolution.y > 0))
    return 1.0f;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logs lets doubling and halving cancel: ratios 2 and 0.5 at match 0.5 give logs 1 and
  // -1, so the factor is 1.
  const float logWidth = std::log2(screenWidth / referenceResolution.x);
  const float logHeight = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Apply() {
  if (Canvas* canvas = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr)
    canvas->scaleFactor =
        ScaleFactorFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

}  // namespace rf
