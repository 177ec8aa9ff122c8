#pragma once
// Layout of screen widgets: a RectTransform places a widget's rectangle inside its parent's,
// a Canvas is the root of a widget tree and a CanvasScaler sizes it for the screen.
// Units are canvas units: screen pixels divided by the canvas scale factor. Main thread only.
#include <glm/vec2.hpp>

#include "platform/component.h"

namespace rf {

// Axis-aligned rectangle, min corner and max corner.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
};

class RectTransform : public Component {
  RF_COMPONENT(RectTransform)
 public:
  glm::vec2 anchorMin{0.5f};  // fractions of the parent's rectangle
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};             // fraction of this rectangle that anchoredPosition places
  glm::vec2 anchoredPosition{0.0f};  // pivot relative to the anchors' reference point
  glm::vec2 sizeDelta{100.0f};       // size beyond the distance between the anchors

  // This rectangle inside parent (both in the parent's coordinates).
  UiRect RectIn(const UiRect& parent) const;

  // The lower-left and upper-right corners relative to their anchors. Setting one moves that
  // corner alone (anchoredPosition and sizeDelta change together); for a rectangle stretched
  // over its parent these are its margins.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2{1.0f} - pivot); }
  void SetOffsetMin(glm::vec2 value) {
    const glm::vec2 d = value - offsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (glm::vec2{1.0f} - pivot);
  }
  void SetOffsetMax(glm::vec2 value) {
    const glm::vec2 d = value - offsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
  }
};

class Canvas : public Component {
  RF_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;      // higher canvases draw over lower ones
  float scaleFactor = 1.0f;  // screen pixels per canvas unit (a CanvasScaler sets it)
};

class CanvasScaler : public Component {
  RF_COMPONENT(CanvasScaler)
 public:
  glm::vec2 referenceResolution{800.0f, 600.0f};  // pixels the layout was made for
  float matchWidthOrHeight = 0.0f;                // 0 follows the width, 1 the height

  // Scale factor for a screen of this many pixels: a log-scale blend of the width and height
  // ratios by matchWidthOrHeight; 1 for a degenerate screen or reference.
  float ScaleFactorFor(float screenWidth, float screenHeight) const;
  // Sets the Canvas on the same object (when there is one) for the current screen size.
  void Apply();
};

}  // namespace rf
