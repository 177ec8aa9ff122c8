/*
 * Picks the layout's top and bottom insets by screen shape: 1080x2400 (ratio 2.22) counts as tall,
 * 1080x1920 does not.
 */
#include "screens/ui_scaler.h"

#include "platform/input.h"

void UIScaler::UpdateMargins() {
  if (!uiMargins) return;
  const float w = static_cast<float>(rf::Screen::Width());
  const float h = static_cast<float>(rf::Screen::Height());
  const bool tall = w > 0 && h / w > 2.0f;
  uiMargins->SetOffsetMax({0, tall ? -100.0f : 0.0f});
  uiMargins->SetOffsetMin({0, tall ? 250.0f : 170.0f});
}
