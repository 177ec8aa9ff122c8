/*
 * Watches the counter's text after the frame's updates, takes text it did not write as a new
 * target, and overwrites it with the rolling value until the target is reached. Burst lifts the
 * counter into the flight layer and starts one Flight coroutine per coin; each landing adds to the
 * bump that LateUpdate lets decay. LateUpdate also puts the counter back once the roll is over and
 * no pooled coin is active.
 */
#include "screens/coin_burst.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "screens/screen_motion.h"

namespace {

bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

float EaseOutCubic(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}

}  // namespace

void CoinCounterRoll::LateUpdate() {
  const float dt = rf::Time::unscaledDeltaTime;
  // The exact float comparison works because a finished roll assigns the target itself. Coins
  // still waiting to launch are active at zero scale, so they hold the counter in the layer too.
  if (home_ && shown_ == static_cast<float>(target_) &&
      std::none_of(coins_.begin(), coins_.end(),
                   [](const auto& c) { return c && c->gameObject()->activeSelf(); }))
    PutBack();
  if (icon) {
    // The resting scale is taken once, before any bump; taking it each frame would make the bumps
    // multiply.
    if (!iconTaken_) iconScale_ = icon->transform().localScale;
    iconTaken_ = true;
    bump_ = std::max(0.0f, bump_ - dt * 2.5f);
    icon->transform().localScale = iconScale_ * (1.0f + bump_);
  }
  if (!text) return;
  if (text->text != written_) {
    int value = 0;
    if (!ParseInt(text->text, value)) {  // not a number (yet): leave it as written
      written_ = text->text;
      known_ = false;
      return;
    }
    // The first value, or one set while the counter was hidden, shows at once.
    if (!known_ || !gameObject()->activeInHierarchy()) {
      shown_ = from_ = static_cast<float>(value);
      target_ = value;
      known_ = true;
      written_ = text->text;
      return;
    }
    if (value != target_) {
      // A change during a roll starts from the number on show: rolling from 100 to 200 and now at
      // 150, a new 300 rolls from 150 to 300.
      from_ = shown_;
      target_ = value;
      t_ = 0;
    }
  }
  if (shown_ != static_cast<float>(target_)) {
    t_ += dt;
    // Halfway through the time k is 0.5 and the easing gives 0.875, so a roll from 100 to 200
    // already stands at 187.5, written as 188.
    const float k = seconds > 0 ? std::clamp(t_ / seconds, 0.0f, 1.0f) : 1.0f;
    shown_ = k >= 1 ? static_cast<float>(target_)
                    : from_ + (static_cast<float>(target_) - from_) * EaseOutCubic(k);
  }
  written_ = std::to_string(static_cast<int>(std::lround(shown_)));
  text->text = written_;
}

// Reuses an inactive coin before making one, so the pool grows only to the largest number in
// flight together.
rf::RectTransform* CoinCounterRoll::SpareCoin() {
  for (const rf::Ref<rf::RectTransform>& c : coins_)
    if (c && !c->gameObject()->activeSelf()) return c.get();
  if (!flightLayer) return nullptr;
  rf::GameObject* go = flightLayer->gameObject()->CreateChild("flyingCoin");
  auto* rect = go->AddComponent<rf::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->sizeDelta = {56, 56};
  auto* image = go->AddComponent<rf::Image>();
  image->sprite = "coin";
  image->raycastTarget = false;
  go->SetActive(false);
  coins_.emplace_back(rect);
  return rect;
}

void CoinCounterRoll::Lift() {
  rf::Transform& self = gameObject()->transform;
  // A second burst during a lift stops here, which keeps the original parent and index for
  // PutBack.
  if (home_ || !flightLayer || !self.parent() || self.IsChildOf(&flightLayer->transform())) return;
  home_ = self.parent()->gameObject();
  homeIndex_ = self.GetSiblingIndex();
  // Both layers cover the screen, so the same local values keep the counter in place.
  self.SetParent(&flightLayer->transform(), false);
  self.SetSiblingIndex(0);
}

void CoinCounterRoll::PutBack() {
  if (!home_) return;
  rf::Transform& self = gameObject()->transform;
  self.SetParent(&home_->transform, false);
  self.SetSiblingIndex(homeIndex_);
  home_ = nullptr;
}

void CoinCounterRoll::Burst(glm::vec2 screenFrom, int coins) {
  const int n = std::clamp(coins, 0, maxCoins);
  if (n > 0) Lift();
  for (int i = 0; i < n; ++i) {
    rf::RectTransform* coin = SpareCoin();
    if (!coin) return;
    // Activated before the next round, or SpareCoin would hand out the same coin again.
    coin->gameObject()->SetActive(true);
    coin->transform().localScale = {0, 0, 1};  // shown from its launch on
    StartCoroutine(Flight(coin, screenFrom, launchGap * static_cast<float>(i), i));
  }
}

rf::Co CoinCounterRoll::Flight(rf::Ref<rf::RectTransform> coin, glm::vec2 from, float delay, int index) {
  for (float waited = 0; waited < delay; waited += rf::Time::unscaledDeltaTime) co_await rf::NextFrame{};
  // Each coin bursts out a little way in its own direction, then curves onto the counter.
  const float angle = 6.2831853f * FixedSpread(index, 0.7f);
  const float reach = 90.0f + 90.0f * FixedSpread(index, 1.1f);
  for (float t = 0;; t += rf::Time::unscaledDeltaTime) {
    // Checked anew each frame, since either object may be gone after a wait.
    if (!coin || !flightLayer) co_return;
    const rf::Canvas* canvas = rf::CanvasOf(*flightLayer->gameObject());
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    const glm::vec2 origin = rf::ScreenRectOf(*flightLayer).min;
    // Screen pixels become layer units: with a scale factor of 2, a point 300 pixels from the
    // layer's corner lies at 150. Worked out every frame, so the flight follows an icon that
    // moves.
    const glm::vec2 a = (from - origin) / scale;
    const glm::vec2 end = icon ? (rf::ScreenRectOf(*icon).center() - origin) / scale : a;
    const glm::vec2 out = a + reach * glm::vec2(std::cos(angle), std::sin(angle));
    // At k = 0.5 the second part is a third done, and squaring puts the coin one ninth of the way
    // from the burst point to the icon, so it speeds up towards the end.
    const float k = std::clamp(t / std::max(flightSeconds, 0.01f), 0.0f, 1.0f);
    // The first quarter flies out; the rest is a curve through the burst point to the counter.
    const glm::vec2 p = k < 0.25f ? a + (out - a) * EaseOutCubic(k / 0.25f)
                                  : out + (end - out) * ((k - 0.25f) / 0.75f) * ((k - 0.25f) / 0.75f);
    coin->anchoredPosition = p;
    // Grows from 0 to full size in the first quarter, then shrinks to 0.7 at landing.
    const float size = k < 0.25f ? EaseOutCubic(k / 0.25f) : 1.0f - 0.3f * (k - 0.25f) / 0.75f;
    coin->transform().localScale = {size, size, 1};
    if (k >= 1) break;
    co_await rf::NextFrame{};
  }
  if (coin) coin->gameObject()->SetActive(false);
  // Landings close together add up, 0.15 then 0.30, and stop at 0.35.
  bump_ = std::min(0.35f, bump_ + 0.15f);
}
