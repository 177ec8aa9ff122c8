#pragma once
// The challenge catalogue and its progress: play events advance the counters of the entries of
// their kind; an entry whose counter reaches its target is done. Persistent manager.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "managers/base_game_manager.h"

class ChallengeManager : public BaseGameManager<ChallengeManager> {
  RF_COMPONENT(ChallengeManager)

  enum ChallengeType : int32_t { CT_Level = 0, CT_Score = 1, CT_Game_Start = 2, CT_Days = 3, CT_Skins = 4 };
  enum ChallengeCategory : int32_t { CG_Easy = 0, CG_Medium = 1, CG_Hard = 2 };

  struct ChallengeTask {
    ChallengeType challengeType = CT_Level;
    ChallengeCategory challengeCategory = CG_Easy;
    int32_t value = 0;  // target
    int32_t reward = 0;
    std::string description;  // string-table key
  };

  // Entries the progress scan visits: the shop slots 1 to 19.
  static constexpr int kScannedEntries = 19;

  std::vector<ChallengeTask> tasks;  // the catalogue (content of the template)
  int32_t challengeOverall = 0;
  int32_t challengeUnlocked = 0;
  std::vector<int32_t> challengeCounter;
  std::vector<int32_t> price;
  std::vector<bool> challengeDone;
  std::vector<bool> challengeRewarded;
  bool challengeFinished = false;

  // Creation: loads the progress (clearing it first while the best score is 0).
  void Awake() override;

  // Writes the progress to the store: only the values that changed since this manager last wrote
  // them (every level start saves, and most entries never move).
  void Save();
  // The store was wiped behind the manager's back: the next save writes every value again.
  void ForgetWritten() { written_.clear(); }
  void ClearData();
  void ResetChallengeFinished() { challengeFinished = false; }
  bool ChallengeAvailable(int i) const;
  void ClaimReward(int id);
  std::string GetChallengeDescription(int id) const;
  bool isChallengeDone(int challengeId) const;
  // The one entry point for play events: adds value (or overwrites with it) on every unfinished
  // entry of that kind, then saves.
  void ChallengePointsEarned(ChallengeType challengeType, int value, bool overwrite);
  void SetChallengeStatus(int challengeId, bool isDone);

  static const char* TypeName(ChallengeType type);

 private:
  bool Valid(int i) const { return i >= 0 && i < static_cast<int>(tasks.size()); }
  void CountUnlocked();
  // The three saved keys of task i (counter, done, rewarded), made once: every level start and
  // win saves every task.
  const std::array<std::string, 3>& KeysOf(size_t i);
  std::vector<std::array<std::string, 3>> keys_;
  // Writes value under key k (0 counter, 1 done, 2 rewarded) of task i unless it is what this
  // manager last wrote there (no one else writes these keys).
  void Write(size_t i, size_t k, int32_t value);
  // What this manager last wrote under each of a task's three keys; empty is not known.
  std::vector<std::array<std::optional<int32_t>, 3>> written_;
};
