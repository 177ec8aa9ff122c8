/*
 * Polls the active state of the registered screens and plays a short coroutine whenever one
 * changes. LateUpdate compares each screen with the state remembered in shown_, stops the motion
 * still running for it and starts In or Out. Both write the group's alpha and the scale of the
 * parts each frame, and both end in Settle. The vectors screens, shown_ and running_ share one
 * index, so a screen's place must not change.
 */
#include "screens/screen_transitions.h"

#include <algorithm>

namespace {

// Ease-out with a small overshoot (parts settle onto their size), and a plain ease-out.
float EaseOutBack(float t) {
  // With t = 0, u is -1 and the result is 1 - 2.7 + 1.7 = 0; t = 0.6 gives about 1.10, the
  // overshoot; t = 1 gives exactly 1.
  constexpr float c = 1.7f;
  const float u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}
float EaseOut(float t) {
  return 1.0f - (1.0f - t) * (1.0f - t);
}

void ScaleParts(const ScreenTransitions::Screen& s, float scale) {
  for (const rf::Ref<rf::GameObject>& part : s.pop)
    if (part) part->transform.localScale = {scale, scale, 1};
}

}  // namespace

ScreenTransitions::Screen& ScreenTransitions::Add(rf::GameObject* screen, std::vector<rf::GameObject*> pop,
                                                  float fromScale) {
  RF_ASSERT(screen != nullptr, "a screen transition needs its screen");
  if (!screen->GetComponent<rf::CanvasGroup>()) screen->AddComponent<rf::CanvasGroup>();
  Screen s;
  s.screen = screen;
  for (rf::GameObject* part : pop)
    if (part) s.pop.emplace_back(part);
  s.fromScale = fromScale;
  screens.push_back(std::move(s));
  // The reference points into the vector, so it is good only until a later Add makes the vector
  // grow.
  return screens.back();
}

rf::CanvasGroup* ScreenTransitions::GroupOf(const Screen& s) {
  return s.screen ? s.screen->GetComponent<rf::CanvasGroup>() : nullptr;
}

void ScreenTransitions::Start() {
  // All screens are remembered as hidden, so the LateUpdate call below takes those already active
  // for newly shown ones.
  shown_.assign(screens.size(), 0);
  running_.assign(screens.size(), {});
  LateUpdate();
}

void ScreenTransitions::LateUpdate() {
  // A screen is shown or hidden only through a change of the world's structure.
  const uint64_t version = rf::World::Current().StructureVersion();
  if (version == seenVersion_) return;
  seenVersion_ = version;
  if (shown_.size() < screens.size()) {  // screens added since Start (made on first show)
    shown_.resize(screens.size(), 0);
    running_.resize(screens.size());
  }
  for (size_t i = 0; i < screens.size() && i < shown_.size(); ++i) {
    const bool shown = screens[i].screen && screens[i].screen->activeSelf();
    if (shown == static_cast<bool>(shown_[i])) continue;
    shown_[i] = shown;
    // Without this, a screen hidden while still coming in would have two coroutines writing its
    // alpha and scale. The new motion starts from its own first value, not from where the old one
    // stopped.
    StopCoroutine(running_[i]);
    running_[i] = StartCoroutine(shown ? In(i) : Out(i));
  }
}

void ScreenTransitions::Settle(size_t i) {
  if (rf::CanvasGroup* group = GroupOf(screens[i])) {
    group->alpha = 1;
    group->drawnWhileInactive = false;
  }
  ScaleParts(screens[i], 1);
}

rf::Co ScreenTransitions::In(size_t i) {
  if (rf::CanvasGroup* group = GroupOf(screens[i])) group->drawnWhileInactive = false;
  for (float t = 0; t < inSeconds; t += rf::Time::unscaledDeltaTime) {
    const float k = std::clamp(t / inSeconds, 0.0f, 1.0f);
    // The factor 1.6 finishes the fade at k = 0.625, while the parts are still growing; at k = 0.5
    // alpha is already EaseOut(0.8) = 0.96.
    if (rf::CanvasGroup* group = GroupOf(screens[i])) group->alpha = EaseOut(std::min(1.0f, k * 1.6f));
    // Fetched again each frame: a reference kept across the co_await would dangle if Add moved the
    // vector meanwhile.
    const Screen& s = screens[i];
    ScaleParts(s, s.fromScale + (1.0f - s.fromScale) * EaseOutBack(k));
    co_await rf::NextFrame{};
  }
  Settle(i);
}

rf::Co ScreenTransitions::Out(size_t i) {
  // The screen is already inactive when this runs, so the fade depends on this flag; Settle clears
  // it, and In does so too in case Out was stopped halfway.
  if (rf::CanvasGroup* group = GroupOf(screens[i])) group->drawnWhileInactive = true;
  for (float t = 0; t < outSeconds; t += rf::Time::unscaledDeltaTime) {
    const float k = std::clamp(t / outSeconds, 0.0f, 1.0f);
    if (rf::CanvasGroup* group = GroupOf(screens[i])) group->alpha = 1.0f - EaseOut(k);
    ScaleParts(screens[i], 1.0f - 0.06f * k);
    co_await rf::NextFrame{};
  }
  Settle(i);
}
