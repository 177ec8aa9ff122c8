/*
 * Plays the map's small effects by adding up frame time and computing poses or alpha from it. The
 * cloud, flag and ball poll the animator on their own object as a switch and leave the pose
 * untouched until it is on; the tap bar pulses without one.
 */
#include "challenges/map_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/sprite_renderer.h"
#include "platform/ui/ui_image.h"

void MapCloud::Update() {
  rf::Animator* animator = gameObject()->GetComponent<rf::Animator>();
  if (!animator || !animator->IsTriggerSet("CD")) return;
  cleared_ += rf::Time::deltaTime;
  const float t = std::clamp(cleared_ / clearSeconds, 0.0f, 1.0f);
  // The puffs drift apart as they fade.
  for (rf::Transform* puff : transform().children()) {
    glm::vec3& p = puff->localPosition;
    // Each puff moves away from the cloud's centre line at 6 units per second; one at exactly x =
    // 0 goes right.
    p.x += (p.x >= 0 ? 1.0f : -1.0f) * 6.0f * rf::Time::deltaTime;
    if (auto* s = puff->gameObject()->GetComponent<rf::SpriteRenderer>()) s->color.a = 0.93f * (1 - t);
  }
  if (t >= 1) gameObject()->SetActive(false);
}

void MapFlagWave::Update() {
  rf::Animator* animator = gameObject()->GetComponent<rf::Animator>();
  if (!animator || !animator->enabled()) return;
  time_ += rf::Time::deltaTime;
  transform().localRotation = rf::AngleAxis(14.0f * std::sin(time_ * 9.0f), {0, 0, 1});
}

void MapBallLanding::Update() {
  rf::Animator* animator = gameObject()->GetComponent<rf::Animator>();
  if (!animator || !animator->enabled()) return;
  time_ += rf::Time::deltaTime;
  // A squash at the touch, then a slow breathing bounce while the map waits for the tap.
  const float squash = time_ < 0.3f ? std::sin(time_ / 0.3f * 3.14159265f) * 0.35f : 0.0f;
  // Both terms are zero at 0.3 s, so the squash hands over without a jump. At its peak, 0.15 s,
  // the scale is 1.755 wide and 0.845 high.
  const float idle = time_ >= 0.3f ? 0.25f * std::abs(std::sin((time_ - 0.3f) * 3.0f)) : 0.0f;
  transform().localScale = {1.3f * (1 + squash), 1.3f * (1 - squash), 1.3f};
  transform().localPosition.y = 0.95f - 0.3f * squash + idle;
}

void MapTapBarPulse::Update() {
  time_ += rf::Time::deltaTime;
  if (auto* image = gameObject()->GetComponent<rf::Image>())
    image->color.a = 0.8f + 0.15f * std::sin(time_ * 4.0f);
}
