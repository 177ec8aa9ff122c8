/*
 * Keeps a counter, a done flag and a rewarded flag for each catalogue entry in memory and mirrors
 * them in the key-value store. Awake must run first, because it sizes the vectors that the other
 * methods index beside tasks. Play events change the vectors and go through Save to Write, which
 * skips values it has already stored. In one game mode, descriptions and some done answers come
 * from the skin achievement manager instead.
 */
#include "challenges/challenge_manager.h"

#include <algorithm>

#include "core/mc.h"
#include "platform/saturate.h"
#include "skins/skin_achievement_manager.h"
#include "state/saved_keys.h"

void ChallengeManager::Awake() {
  written_.clear();  // what is stored is read afresh below
  // A missing best score also reads as 0. The wipe comes before the loop below so that the loop
  // loads the zeros.
  if (rf::Store::GetInt(Keys::bestScore, 0) == 0) ClearData();
  const size_t n = tasks.size();
  challengeCounter.assign(n, 0);
  challengeDone.assign(n, false);
  challengeRewarded.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    const int id = static_cast<int>(i);
    challengeCounter[i] = rf::Store::GetInt(Keys::Indexed(Keys::challengeCounterPrefix, id), 0);
    challengeDone[i] = rf::Store::GetInt(Keys::Indexed(Keys::challengeDonePrefix, id), 0) > 0;
    challengeRewarded[i] = rf::Store::GetInt(Keys::Indexed(Keys::challengeRewardedPrefix, id), 0) > 0;
  }
  challengeOverall = static_cast<int32_t>(n);
  CountUnlocked();
}

void ChallengeManager::CountUnlocked() {
  challengeUnlocked = static_cast<int32_t>(std::count(challengeDone.begin(), challengeDone.end(), true));
}

const std::array<std::string, 3>& ChallengeManager::KeysOf(size_t i) {
  // Growing in order keeps each position equal to its task id: asking for task 2 first makes the
  // keys of 0, 1 and 2. Later growth can move the entries, so use the returned reference at once.
  while (keys_.size() <= i) {
    const int id = static_cast<int>(keys_.size());
    keys_.push_back({Keys::Indexed(Keys::challengeCounterPrefix, id),
                     Keys::Indexed(Keys::challengeDonePrefix, id),
                     Keys::Indexed(Keys::challengeRewardedPrefix, id)});
  }
  return keys_[i];
}

void ChallengeManager::Write(size_t i, size_t k, int32_t value) {
  if (written_.size() <= i) written_.resize(i + 1);
  std::optional<int32_t>& last = written_[i][k];
  // An empty optional never equals a value, so the first write after a clear goes through even for
  // 0.
  if (last == value) return;
  rf::Store::SetInt(KeysOf(i)[k], value);
  last = value;
}

void ChallengeManager::Save() {
  for (size_t i = 0; i < tasks.size(); ++i) {
    Write(i, 0, challengeCounter[i]);
    Write(i, 1, challengeDone[i] ? 1 : 0);
    Write(i, 2, challengeRewarded[i] ? 1 : 0);
  }
  CountUnlocked();
}

// Resets the stored counter and done flag and leaves the rewarded flag as it is.
void ChallengeManager::ClearData() {
  for (size_t i = 0; i < tasks.size(); ++i) {
    Write(i, 0, 0);
    Write(i, 1, 0);
  }
  challengeUnlocked = 0;
}

bool ChallengeManager::ChallengeAvailable(int i) const {
  return Valid(i) && i < static_cast<int>(challengeCounter.size()) &&
         challengeCounter[static_cast<size_t>(i)] < tasks[static_cast<size_t>(i)].value;
}

void ChallengeManager::ClaimReward(int id) {
  if (!Valid(id) || id >= static_cast<int>(challengeRewarded.size())) return;
  challengeRewarded[static_cast<size_t>(id)] = true;
  Save();
}

const char* ChallengeManager::TypeName(ChallengeType type) {
  switch (type) {
    case CT_Level:
      return "CT_Level";
    case CT_Score:
      return "CT_Score";
    case CT_Game_Start:
      return "CT_Game_Start";
    case CT_Days:
      return "CT_Days";
    case CT_Skins:
      return "CT_Skins";
  }
  return "";
}

std::string ChallengeManager::GetChallengeDescription(int id) const {
  mc* ball = mc::Instance();
  if (ball && ball->gameId == GAME_NEW_SKIN_CONDITIONS) {
    SkinAchievementManager* skins = SkinAchievementManager::instance.get();
    return skins ? skins->GetDescription(id).value_or("") : "";
  }
  if (!Valid(id)) return "";
  const ChallengeTask& t = tasks[static_cast<size_t>(id)];
  return std::string(TypeName(t.challengeType)) + " " + std::to_string(t.value);
}

bool ChallengeManager::isChallengeDone(int challengeId) const {
  mc* ball = mc::Instance();
  // In this mode ids 3 to 10 map to skin ids one higher, so 3 asks for 4 and 10 for 11; other ids
  // use this manager's own flags.
  if (ball && ball->gameId == GAME_NEW_SKIN_CONDITIONS && challengeId >= 3 && challengeId <= 10) {
    SkinAchievementManager* skins = SkinAchievementManager::instance.get();
    return skins && skins->IsChallengeDone(challengeId + 1);
  }
  return challengeId >= 0 && challengeId < static_cast<int>(challengeDone.size()) &&
         challengeDone[static_cast<size_t>(challengeId)];
}

void ChallengeManager::ChallengePointsEarned(ChallengeType challengeType, int value, bool overwrite) {
  // A catalogue shorter than the scan is content still being written; scan what is there.
  const int n = std::min(kScannedEntries, static_cast<int>(tasks.size()));
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (tasks[k].challengeType != challengeType || !ChallengeAvailable(i)) continue;
    challengeCounter[k] = overwrite ? value : rf::SaturatingAdd(challengeCounter[k], value);
    // With target 10 and counter 8, adding 5 gives 13 and sets done; the next event then finds
    // ChallengeAvailable false and skips the entry.
    if (challengeCounter[k] >= tasks[k].value) {
      challengeDone[k] = true;
      challengeFinished = true;
    }
  }
  Save();
}

void ChallengeManager::SetChallengeStatus(int challengeId, bool isDone) {
  if (!Valid(challengeId) || challengeId >= static_cast<int>(challengeDone.size())) return;
  challengeDone[static_cast<size_t>(challengeId)] = isDone;
  // Stores this one flag without a full save; challengeUnlocked is recounted at the next Save.
  Write(static_cast<size_t>(challengeId), 1, isDone ? 1 : 0);
}
