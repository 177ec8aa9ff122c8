#pragma once
// An animation state machine as the game drives it: named states played directly, triggers and
// bool parameters. There are no clips or transitions here; the renderer poses the model from
// the current state. Every played state and set trigger is kept in order for headless tests.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace rf {

class Animator : public Component {
  RF_COMPONENT(Animator)
 public:
  // Names the machine knows, in "Layer.State" form ("Base Layer.Splash"). When empty every
  // name is accepted.
  std::vector<std::string> states;

  // Enters stateName from its start. layer (-1: the state's own) and normalizedTime are
  // accepted for the callers' sake; this model keeps no clip time. An unknown name (when
  // states is set) logs a warning and changes nothing. Works while disabled too; the renderer
  // only animates an enabled animator.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
  // Sets a trigger; it stays set until ResetTrigger (no transitions consume it here).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  // The bool parameter, false when never set.
  bool GetBool(std::string_view name) const;

  // The state last played ("" before any).
  const std::string& currentState() const { return current_; }
  // Every state played, in order (copies start empty).
  const std::vector<std::string>& playedStates() const { return played_; }
  // Every trigger set, in order (copies start empty).
  const std::vector<std::string>& triggerHistory() const { return triggerHistory_; }

  Animator() = default;
  // Copies the known states and the bools; the copy has played nothing and has no trigger set.
  Animator(const Animator& other);

 private:
  bool Knows(std::string_view stateName) const;

  std::string current_;
  std::vector<std::string> played_;
  std::vector<std::string> triggerHistory_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace rf
