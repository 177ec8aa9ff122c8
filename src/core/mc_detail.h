#pragma once
// Helpers and constants shared by the files of the ball controller (mc*.cpp); not for other code.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "core/mc.h"
#include "platform/engine.h"
#include "skins/skin_achievement_manager.h"

namespace mc_detail {

inline constexpr float kBallScale = 1.816f;
inline constexpr float kKickSpeed = 60.0f;
inline constexpr float kUpsideDownGravityY = 0.65f;

inline void Show(const rf::Ref<rf::GameObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

inline void ShowEffect(const rf::Ref<rf::ParticleSystem>& effect, bool visible) {
  if (effect && effect->gameObject()->activeSelf() != visible) effect->gameObject()->SetActive(visible);
}

inline void Play(const rf::Ref<rf::ParticleSystem>& effect) {
  if (effect) effect->Play();
}

inline void Play(const rf::Ref<rf::AudioSource>& sound) {
  if (sound) sound->Play();
}

inline void SetText(const rf::Ref<rf::Text>& label, std::string text) {
  if (label && label->text != text) label->text = std::move(text);
}

// As SetText(label, std::to_string(value)), without making the text when it already reads so
// (the heads-up numbers are set every frame).
inline void SetNumber(const rf::Ref<rf::Text>& label, int value) {
  rf::Text* text = label.get();
  if (!text) return;
  char digits[16];
  const std::string_view shown(
      digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
  if (text->text != shown) text->text.assign(shown);
}

// The device's gravity; a sensor that reports nothing usable counts as no sensor.
inline glm::vec3 DeviceGravity() {
  const glm::vec3 g = rf::Input::Gravity();
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    static bool logged = false;
    if (!logged) rf::Debug::LogWarning("Device gravity is not a vector; taken as none");
    logged = true;
    return glm::vec3(0.0f);
  }
  return g;
}

inline SkinAchievementManager* SkinConditions() {
  return SkinAchievementManager::instance.get();
}

inline const glm::quat kPickupTurn = rf::AngleAxis(-90.0f, {1, 0, 0});

}  // namespace mc_detail
