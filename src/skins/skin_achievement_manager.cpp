/*
 * Tracks the skin unlock conditions: counters are stored under each condition's name, completion
 * flags under its index. Raising a counter completes nothing by itself; CheckResults compares the
 * counters with the required values in kConditions and sets the flags. The counter text and
 * progress are computed from the same stored counters on each call.
 */
#include "skins/skin_achievement_manager.h"

#include <array>
#include <limits>

#include "platform/saturate.h"
#include "screens/localization_manager.h"
#include "state/saved_keys.h"

namespace {

// The name is part of the saved counter's key as well as of the string table row, so respelling it
// would detach existing counters.
struct Condition {
  const char* name;
  int required;
  bool counted;  // has a counter text and a progress value
};

// Each description is the string table's "SKIN_COND_" row of the member name, its "XXX" the
// required value.
constexpr std::array<Condition, 8> kConditions = {{
    {"TwoLevelsWitoutFail", 2, true},
    {"TenAccelerators", 10, true},
    {"BonusLevelWithoutTouch", 1, false},
    {"OneBounceOnly", 1, false},
    {"FiveBonusLevels", 5, true},
    {"ThirtyLevel", 30, true},
    {"UpsideDown", 1, false},
    {"SixFloors", 6, false},
}};

// Index 4 maps to entry 0 and 11 to entry 7, so the table has to keep the order of SkinChallenge.
const Condition* Find(int index) {
  return index >= 4 && index <= 11 ? &kConditions[static_cast<size_t>(index - 4)] : nullptr;
}

}  // namespace

std::string SkinAchievementManager::MemberName(int challengeIndex) {
  const Condition* c = Find(challengeIndex);
  return c ? c->name : std::to_string(challengeIndex);
}

int SkinAchievementManager::GetValue(int challengeIndex) const {
  return rf::Store::GetInt(Keys::Named(Keys::skinCounterPrefix, MemberName(challengeIndex)), 0);
}

// Outside the table the requirement is the largest int, which an ordinary count does not reach.
int SkinAchievementManager::GetRequiredValue(int challengeIndex) const {
  const Condition* c = Find(challengeIndex);
  return c ? c->required : std::numeric_limits<int32_t>::max();
}

void SkinAchievementManager::SetValue(int challengeIndex, int value) {
  rf::Store::SetInt(Keys::Named(Keys::skinCounterPrefix, MemberName(challengeIndex)), value);
}

void SkinAchievementManager::IncreaseValue(SkinChallenge s) {
  SetValue(s, rf::SaturatingAdd(GetValue(s), 1));
}
void SkinAchievementManager::DecreaseValue(SkinChallenge s) {
  SetValue(s, rf::SaturatingAdd(GetValue(s), -1));
}
void SkinAchievementManager::ResetValue(SkinChallenge s) {
  SetValue(s, 0);
}

// Clears both halves: a flag left set would make CheckResults skip the condition, and a full
// counter left behind would complete it again.
void SkinAchievementManager::ResetData() {
  for (int i = 0; i < 8; ++i) {
    SetValue(i + 4, 0);
    rf::Store::SetInt(Keys::Indexed(Keys::skinDonePrefix, i + 4), 0);
  }
}

std::optional<std::string> SkinAchievementManager::GetDescription(int challengeIndex) const {
  const Condition* c = Find(challengeIndex);
  if (!c) return std::nullopt;
  return LocalizationManager::Text(std::string("SKIN_COND_") + c->name, std::to_string(c->required));
}

// Index 5 with a counter of 3 gives "3 / 10". Only uncounted table entries give none; an index
// outside the table still gets a text.
std::optional<std::string> SkinAchievementManager::GetCounterString(int challengeIndex) const {
  const Condition* c = Find(challengeIndex);
  if (c && !c->counted) return std::nullopt;
  return std::to_string(GetValue(challengeIndex)) + " / " + std::to_string(GetRequiredValue(challengeIndex));
}

// Not capped at 1: 12 of 10 gives 1.2.
float SkinAchievementManager::GetProgressValue(int challengeIndex) const {
  const Condition* c = Find(challengeIndex);
  if (c && !c->counted) return 0.0f;
  return static_cast<float>(GetValue(challengeIndex)) / static_cast<float>(GetRequiredValue(challengeIndex));
}

bool SkinAchievementManager::IsChallengeDone(int challengeIndex) const {
  return rf::Store::GetInt(Keys::Indexed(Keys::skinDonePrefix, challengeIndex), 0) == 1;
}

void SkinAchievementManager::SetChallengeStatus(int challengeIndex, bool isCompleted) {
  rf::Store::SetInt(Keys::Indexed(Keys::skinDonePrefix, challengeIndex), isCompleted ? 1 : 0);
}

void SkinAchievementManager::CheckResults() {
  for (int n = 4; n <= 11; ++n) {
    // Completion sticks, even if the counter is lowered afterwards.
    if (IsChallengeDone(n)) continue;
    const int value = GetValue(n);
    // This condition needs a counter of exactly 1, where the others accept the required value or
    // more. Any other value is zeroed, so a 3 does not carry over into the next check.
    if (n == BonusLevelWithoutTouch) {
      rf::Debug::Log("= Value of Bounces: " + std::to_string(value));
      if (value == 1) {
        SetChallengeStatus(n, true);
        rf::Debug::Log(std::string("= BL Challenge is done: ") + (IsChallengeDone(n) ? "True" : "False"));
      } else {
        SetValue(n, 0);
      }
    } else if (value >= GetRequiredValue(n)) {
      SetChallengeStatus(n, true);
    }
  }
}
