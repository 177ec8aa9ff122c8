/*
 * Waits until the store reports a failure, then runs one fade in, hold and fade out on unscaled
 * time and disables itself. The sign of elapsed tells waiting from showing, and the static flag
 * limits the notice to one showing per run.
 */
#include "screens/store_notice.h"

#include <algorithm>

#include "screens/localization_manager.h"

void StoreNotice::Start() {
  if (label) label->text = LocalizationManager::Text("STORE_NOT_SAVED");
  // The alphas set in the scene are kept because SetAlpha overwrites them; it multiplies these
  // originals, so a half-transparent background stays in proportion.
  if (background) backgroundAlpha_ = background->color.a;
  if (icon) iconAlpha_ = icon->color.a;
  if (label) labelAlpha_ = label->color.a, outlineAlpha_ = label->outlineColor.a;
  if (box) box->SetActive(false);
}

void StoreNotice::Update() {
  if (elapsed < 0) {
    if (shownThisRun || !rf::Store::Failing()) return;
    shownThisRun = true;
    elapsed = 0;
    if (box) box->SetActive(true);
  }
  elapsed += rf::Time::unscaledDeltaTime;
  // Negative until the fade-out begins at 0.3 + 4.0 = 4.3 seconds; at 4.6 seconds it is 0.3, which
  // gives an alpha of 1 - 0.3 / 0.6 = 0.5.
  const float out = elapsed - fadeIn - hold;
  float a = 1;
  if (elapsed < fadeIn)
    a = elapsed / fadeIn;
  else if (out > 0)
    a = 1 - out / fadeOut;
  a = std::clamp(a, 0.0f, 1.0f);
  SetAlpha(a);
  if (out >= fadeOut) {
    if (box) box->SetActive(false);
    SetEnabled(false);  // done; the run's flag keeps later scenes from showing it again
  }
}

void StoreNotice::SetAlpha(float a) {
  if (background) background->color.a = backgroundAlpha_ * a;
  if (icon) icon->color.a = iconAlpha_ * a;
  if (label) label->color.a = labelAlpha_ * a, label->outlineColor.a = outlineAlpha_ * a;
}
