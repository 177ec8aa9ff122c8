#pragma once
// A picture widget: a sprite tinted by a colour, stretched, nine-sliced (panels and buttons keep
// their corners at any size) or drawn only in part (a fill bar, a countdown ring).
#include <string>

#include "platform/color.h"
#include "platform/component.h"

namespace rf {

enum class ImageType { Simple, Filled, Sliced };
// How a Filled image grows: from the left edge, from the bottom edge, or clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
  RF_COMPONENT(Image)
 public:
  std::string sprite;  // sprite asset name; "" draws a plain rectangle
  Color color = Colors::white;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool raycastTarget = true;  // takes pointer events

  // Share of the image drawn when type is Filled, in [0, 1].
  float fillAmount() const { return fillAmount_; }
  // Sets the drawn share, clamped to [0, 1]; NaN counts as 0.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace rf
