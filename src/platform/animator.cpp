/*
 * Keeps state names, triggers and bools as plain lookups. Play passes the name through Knows
 * first, so the current state and the play history change together or not at all. A trigger is
 * held twice, as a flag that ResetTrigger clears and as a history entry that stays.
 */
#include "platform/animator.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"

namespace rf {

Animator::Animator(const Animator& other) : Component(other), states(other.states), bools_(other.bools_) {}

bool Animator::Knows(std::string_view stateName) const {
  if (states.empty()) return true;
  for (const std::string& s : states) {
    if (s == stateName) return true;
    // A bare state name matches "Layer.State" as well.
    const size_t dot = s.rfind('.');
    // The last dot splits the name, so "Base Layer.Splash" also answers to "Splash".
    if (dot != std::string::npos && std::string_view(s).substr(dot + 1) == stateName) return true;
  }
  return false;
}

void Animator::Play(std::string_view stateName, int /*layer*/, float /*normalizedTime*/) {
  if (!Knows(stateName)) {
    Debug::LogWarning(fmt::format("Animator on '{}': state '{}' could not be found",
                                  gameObject() ? gameObject()->name : name, stateName));
    return;
  }
  // Kept as the caller wrote it, so "Splash" and "Base Layer.Splash" read back as different names.
  current_ = std::string(stateName);
  played_.push_back(current_);
}

void Animator::SetTrigger(std::string_view triggerName) {
  triggers_[std::string(triggerName)] = true;
  triggerHistory_.emplace_back(triggerName);
}

void Animator::ResetTrigger(std::string_view triggerName) {
  // Looking up with find keeps a reset of an unknown trigger from adding an entry.
  auto it = triggers_.find(triggerName);
  if (it != triggers_.end()) it->second = false;
}

bool Animator::IsTriggerSet(std::string_view triggerName) const {
  auto it = triggers_.find(triggerName);
  return it != triggers_.end() && it->second;
}

void Animator::SetBool(std::string_view boolName, bool value) {
  bools_[std::string(boolName)] = value;
}

bool Animator::GetBool(std::string_view boolName) const {
  auto it = bools_.find(boolName);
  return it != bools_.end() && it->second;
}

}  // namespace rf
