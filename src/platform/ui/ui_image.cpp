/*
 * Holds the drawn share of an Image within [0, 1].
 */
#include "platform/ui/ui_image.h"

namespace rf {

void Image::SetFillAmount(float amount) {
  if (!(amount > 0.0f))  // also NaN
    fillAmount_ = 0.0f;
  else
    fillAmount_ = amount < 1.0f ? amount : 1.0f;
}

}  // namespace rf
