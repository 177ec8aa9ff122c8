#pragma once
// Skin unlock conditions earned in play: one counter and one completion flag per condition,
// both in the key-value store. One per game scene, registered in `instance` at creation.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine.h"

enum SkinChallenge : int32_t {
  TwoLevelsWitoutFail = 4,
  TenAccelerators = 5,
  BonusLevelWithoutTouch = 6,
  OneBounceOnly = 7,
  FiveBonusLevels = 8,
  ThirtyLevel = 9,
  UpsideDown = 10,
  SixFloors = 11,
};

class SkinAchievementManager : public rf::Component {
  RF_COMPONENT(SkinAchievementManager)

  static inline rf::Ref<SkinAchievementManager> instance;
  SkinChallenge skinChallenges = TwoLevelsWitoutFail;

  void Awake() override { instance = this; }

  void IncreaseValue(SkinChallenge skinChallenge);
  void DecreaseValue(SkinChallenge skinChallenge);
  void ResetValue(SkinChallenge skinChallenge);
  void ResetData();
  // The condition's text in the player's language ("Pass 2 levels in a row"); none outside 4 to 11.
  std::optional<std::string> GetDescription(int challengeIndex) const;
  std::optional<std::string> GetCounterString(int challengeIndex) const;
  float GetProgressValue(int challengeIndex) const;
  bool IsChallengeDone(int challengeIndex) const;
  void SetChallengeStatus(SkinChallenge skinChallenge, bool isCompleted) {
    SetChallengeStatus(static_cast<int>(skinChallenge), isCompleted);
  }
  void SetChallengeStatus(int challengeIndex, bool isCompleted);
  void CheckResults();

  // Member name of a condition ("TenAccelerators"); the decimal number outside 4 to 11.
  static std::string MemberName(int challengeIndex);

 private:
  int GetValue(int challengeIndex) const;
  int GetRequiredValue(int challengeIndex) const;
  void SetValue(int challengeIndex, int value);
};
