#include "screens/screen_motion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/input.h"

namespace {

constexpr float kTwoPi = 6.28318531f;

}  // namespace

float FixedSpread(int i, float salt) {
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt * 1000.0f) * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void UiPulse::Update() {
  t_ += rf::Time::unscaledDeltaTime;
  const float s = 1.0f + amplitude * std::sin(t_ / std::max(period, 0.05f) * kTwoPi);
  transform().localScale = {s, s, 1};
}

void UiSpinner::Update() {
  angle_ = std::fmod(angle_ + degreesPerSecond * rf::Time::unscaledDeltaTime, 360.0f);
  transform().localRotation = rf::AngleAxis(angle_, {0, 0, 1});
}

void ScorePopUpMotion::Start() {
  auto* rect = gameObject()->GetComponent<rf::RectTransform>();
  base_ = rect ? rect->anchoredPosition : glm::vec2(0.0f);
  // The pop-ups already up at the same place move one slot higher. They are asked of the world
  // rather than kept in a list of our own, which would outlive them when a scene or world ends.
  for (ScorePopUpMotion* other : rf::World::Current().FindObjectsOfType<ScorePopUpMotion>())
    if (other != this && other->placed_ && other->base_.x == base_.x) other->stacked_ += slot;
  placed_ = true;
  Place();
}

void ScorePopUpMotion::Update() {
  t_ += rf::Time::deltaTime;
  // The rise and the fade are a function of the clock alone and only a renderer reads them: a
  // headless run keeps the clock, and a window opened later places the pop-up on its next frame.
  if (rf::Screen::IsDrawn()) Place();
}

void ScorePopUpMotion::Place() {
  if (!placed_) return;
  const float k = std::clamp(t_ / std::max(life, 0.01f), 0.0f, 1.0f);
  if (auto* rect = gameObject()->GetComponent<rf::RectTransform>())
    rect->anchoredPosition = base_ + glm::vec2(0, stacked_ + rise * (1.0f - (1.0f - k) * (1.0f - k)));
  // Full strength for the first half, then fading out.
  const float alpha = k < 0.5f ? 1.0f : 1.0f - (k - 0.5f) * 2.0f;
  FadeTexts(*gameObject(), alpha);
}

void ScorePopUpMotion::FadeTexts(rf::GameObject& go, float alpha) {
  // Walked in place rather than listed: a pop-up fades every frame of its life.
  for (const auto& c : go.components())
    if (auto* text = rf::detail::As<rf::Text>(c.get()); text && !c->IsDestroying()) {
      text->color.a = alpha;
      text->outlineColor.a = 0.9f * alpha;
    }
  for (rf::Transform* child : go.transform.children()) FadeTexts(*child->gameObject(), alpha);
}

void UiConfetti::OnEnable() {
  t_ = 0;
  // Only a renderer shows the pieces: headless they are not made (the win screen would make 48
  // objects each time), and a window made later gets them on its first frame.
  if (rf::Screen::IsDrawn()) MakePieces();
}

void UiConfetti::MakePieces() {
  if (!pieces_.empty()) return;
  if (colours.empty()) colours = {rf::Colors::white};
  for (int i = 0; i < pieces; ++i) {
    rf::GameObject* go = gameObject()->CreateChild("piece");
    auto* rect = go->AddComponent<rf::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->sizeDelta = {18 + 10 * FixedSpread(i, 0.3f), 12 + 6 * FixedSpread(i, 0.7f)};
    auto* image = go->AddComponent<rf::Image>();
    image->sprite = "confetti";
    image->color = colours[static_cast<size_t>(i) % colours.size()];
    image->raycastTarget = false;
    Piece p;
    p.rect = rect;
    p.start = {(FixedSpread(i, 0.1f) - 0.5f) * 720.0f, 40 + 300 * FixedSpread(i, 0.5f)};
    p.speed = 260 + 220 * FixedSpread(i, 0.9f);
    p.sway = 20 + 40 * FixedSpread(i, 0.2f);
    p.phase = kTwoPi * FixedSpread(i, 0.4f);
    p.spin = 180 + 360 * FixedSpread(i, 0.8f);
    pieces_.push_back(p);
  }
}

void UiConfetti::Update() {
  t_ += rf::Time::unscaledDeltaTime;
  // Each piece's pose is a function of the time alone and only a renderer reads it, so a headless
  // run keeps the clock and skips the poses; a window opened later poses them on its first frame.
  if (!rf::Screen::IsDrawn()) return;
  MakePieces();
  for (Piece& p : pieces_) {
    if (!p.rect) continue;
    // Falls from above the top edge and wraps round, swaying and turning as it goes.
    const float fall = std::fmod(p.start.y + p.speed * t_, 1500.0f);
    p.rect->anchoredPosition = {p.start.x + p.sway * std::sin(p.phase + t_ * 3.0f), 60.0f - fall};
    p.rect->transform().localRotation = rf::AngleAxis(p.phase * 57.3f + p.spin * t_, {0, 0, 1});
  }
}
