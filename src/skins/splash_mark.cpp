#include "skins/splash_mark.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/color_schemen.h"
#include "platform/sprite_renderer.h"

void SplashMark::Start() {
  colorSchemen* colors = colorSchemen::Instance();
  auto* sprite = gameObject()->GetComponent<rf::SpriteRenderer>();
  if (sprite && colors && colors->spot) {
    sprite->sprite = colors->spot->sprite;
    sprite->color = colors->spot->color;
  }
  // The mark was spun about its own z axis; lying flat, that spin becomes a turn about y, and the
  // mark's own turn undoes the parent's.
  rf::Transform* parent = transform().parent();
  if (!parent) return;
  const glm::quat spin = parent->localRotation;
  const float angle = 2.0f * std::atan2(spin.z, spin.w) * 57.2957795f;
  transform().localRotation =
      glm::inverse(spin) * rf::AngleAxis(angle, {0, 1, 0}) * rf::AngleAxis(90.0f, {1, 0, 0});
}
