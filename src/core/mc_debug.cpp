// The ball controller's debug switches: force a variant and restart the scene.
#include "core/mc.h"

#include <algorithm>
#include <cmath>

#include "challenges/challenge_manager.h"
#include "core/mc_detail.h"
#include "publisher/halcyra.h"
#include "state/saved_keys.h"

using namespace mc_detail;  // NOLINT: the shared helpers of the ball controller's files

void mc::SelectVariant() {
  for (int i = 0; i < GAME_TYPE_MAX; ++i) {
    std::optional<std::string> cohort = Halcyra::GetPlayerCohort();  // asked afresh for every index
    if (cohort && *cohort == versionNames[static_cast<size_t>(i)]) gameId = static_cast<GameType>(i);
  }
}

void mc::DebugSwitch(int k) {
  rf::Store::DeleteAll();
  // The challenges outlive the reload and write their progress back at the next start: all of it,
  // now that the store holds none.
  if (auto* challenges = rf::FindObjectOfType<ChallengeManager>()) challenges->ForgetWritten();
  rf::Store::SetString(Keys::Halcyra_Cohort, versionNames[static_cast<size_t>(k)]);
  rf::SceneManager::LoadScene(rf::SceneManager::GetActiveScene().name);
}

void mc::StartBase() {
  DebugSwitch(GAME_NORMAL);
}
void mc::StartWorld() {
  DebugSwitch(GAME_WORLD);
}
void mc::StartShort() {
  DebugSwitch(GAME_SHORT);
}
void mc::StartAnimations() {
  DebugSwitch(GAME_ANIM);
}
void mc::StartRevive() {
  DebugSwitch(GAME_REVIVE_MONEY);
}
void mc::StartNewPlatforms() {
  DebugSwitch(GAME_NEW_BLOCKS);
}
void mc::StartRandomPositive() {
  DebugSwitch(GAME_POSITIVE_DEATH);
}
void mc::StartMoreGP() {
  DebugSwitch(GAME_NEW_GP);
}
void mc::StartEndInterstitial() {
  DebugSwitch(GAME_END_INTERSTITIAL);
}
void mc::StartEasierLevels() {
  DebugSwitch(GAME_EASIER);
}
void mc::StartRewardLevelEach() {
  DebugSwitch(GAME_REWARD_EACH);
}
void mc::StartRewardLevelEachTwo() {
  DebugSwitch(GAME_REWARD_2);
}
void mc::StartEasierOnboard() {
  DebugSwitch(GAME_ONBOARD);
}
void mc::StartAchivSkins() {
  DebugSwitch(GAME_ACHIV_SKINS);
}
void mc::StartWOF() {
  DebugSwitch(GAME_WOF);
}
void mc::StartRewardLevelEachTwoWOF() {
  DebugSwitch(GAME_WOF_RL_2);
}
void mc::StartRewardLevelEachFiveWOF() {
  DebugSwitch(GAME_WOF_RL_5);
}
void mc::StartSmoothPlatforms() {
  DebugSwitch(GAME_SMOOTHER_PLT);
}
void mc::StartGradientBar() {
  DebugSwitch(GAME_GRAD_BAR);
}
void mc::StartNewRecord() {
  DebugSwitch(GAME_NEW_RECORD);
}
void mc::StartShakingOnBreak() {
  DebugSwitch(GAME_SHAKE_BREAK);
}
void mc::StartShakingOnFail() {
  DebugSwitch(GAME_SHAKE_DEATH);
}
void mc::StartCoins() {
  DebugSwitch(GAME_COINS);
}
void mc::StartTrophiesRoad() {
  DebugSwitch(GAME_T_ROAD);
}
void mc::StartTrophiesRoadCoins() {
  DebugSwitch(GAME_T_ROAD_COINS);
}
void mc::StartNewSkinConditions() {
  DebugSwitch(GAME_NEW_SKIN_CONDITIONS);
}
