/*
 * Covers how challenge progress is counted, stored and read back. Most tests build a small
 * catalogue on a memory store, feed events through ChallengePointsEarned and compare the manager's
 * vectors with the stored keys. The manager reads the store when it is created, so a test has to
 * write its keys before that moment. The last two tests run in the game scene with the shipped
 * catalogue, where a variant can take the done state of some entries from the skin keys.
 */
#include "challenges/challenge_manager.h"

#include <gtest/gtest.h>

#include "core/game_fixture.h"
#include "skins/skin_achievement_manager.h"
#include "state/saved_keys.h"

namespace {

using CM = ChallengeManager;

// A catalogue of the test's own on a memory store; the manager is made on first use.
class ChallengeProgress : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // A new store and world (the old world goes first: worlds nest).
  void Fresh() {
    world_.reset();
    rf::Store::SetBackend(rf::MakeMemoryStore());
    CM::ResetInstance();
    world_ = std::make_unique<rf::World>();
  }
  void TearDown() override {
    world_.reset();
    CM::ResetInstance();
  }
  // Registers the tasks on the template first, because GetInstance builds the manager from it on
  // first use. Keys a test wants the manager to find must already be in the store.
  CM& Make(std::vector<CM::ChallengeTask> tasks) {
    RegisterGameManagerTemplate<CM>()->tasks = std::move(tasks);
    return *CM::GetInstance();
  }
  static CM::ChallengeTask Task(CM::ChallengeType type, int target) {
    return {type, CM::CG_Easy, target, 0, "K"};
  }
  // An absent key reads as -1, which keeps "not written" apart from a stored 0.
  static int Key(std::string_view prefix, int i) { return rf::Store::GetInt(Keys::Indexed(prefix, i), -1); }

  std::unique_ptr<rf::World> world_;
};

TEST_F(ChallengeProgress, CreationWithBestScoreZeroClearsProgressButNotAnnouncements) {
  for (const bool freshInstall : {true, false}) {
    Fresh();
    // A missing best score and a stored 0 must behave alike, so the loop runs once with each.
    if (!freshInstall) rf::Store::SetInt(Keys::bestScore, 0);
    rf::Store::SetInt(Keys::Indexed(Keys::challengeCounterPrefix, 1), 7);
    rf::Store::SetInt(Keys::Indexed(Keys::challengeDonePrefix, 1), 1);
    rf::Store::SetInt(Keys::Indexed(Keys::challengeRewardedPrefix, 1), 1);
    CM& m = Make({Task(CM::CT_Level, 5), Task(CM::CT_Level, 5)});
    EXPECT_EQ(m.challengeCounter, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(m.challengeDone, (std::vector<bool>{false, false}));
    // The rewarded flag is the one that survives, both in memory and in the store.
    EXPECT_EQ(m.challengeRewarded, (std::vector<bool>{false, true}));
    EXPECT_EQ(Key(Keys::challengeCounterPrefix, 1), 0);
    EXPECT_EQ(Key(Keys::challengeDonePrefix, 1), 0);
    EXPECT_EQ(Key(Keys::challengeRewardedPrefix, 1), 1);
    EXPECT_EQ(m.challengeUnlocked, 0);
  }
  // A player with a best score keeps everything.
  Fresh();
  rf::Store::SetInt(Keys::bestScore, 40);
  rf::Store::SetInt(Keys::Indexed(Keys::challengeCounterPrefix, 0), 5);
  rf::Store::SetInt(Keys::Indexed(Keys::challengeDonePrefix, 0), 2);
  CM& m = Make({Task(CM::CT_Level, 5)});
  EXPECT_EQ(m.challengeCounter[0], 5);
  EXPECT_TRUE(m.challengeDone[0]);  // any value above 0 is done here
  EXPECT_EQ(m.challengeUnlocked, 1);
  EXPECT_EQ(m.challengeOverall, 1);
}

TEST_F(ChallengeProgress, ScoreIsAnOverwriteThatCanLowerTheCounter) {
  CM& m = Make({Task(CM::CT_Score, 500)});
  // The last argument selects overwriting instead of adding: 300 followed by 120 gives 120, not
  // 420.
  m.ChallengePointsEarned(CM::CT_Score, 300, true);
  EXPECT_EQ(m.challengeCounter[0], 300);
  m.ChallengePointsEarned(CM::CT_Score, 120, true);
  EXPECT_EQ(m.challengeCounter[0], 120);
  EXPECT_EQ(Key(Keys::challengeCounterPrefix, 0), 120);
  EXPECT_FALSE(m.challengeDone[0]);
  m.ChallengePointsEarned(CM::CT_Score, 500, true);
  EXPECT_TRUE(m.challengeDone[0]);
}

TEST_F(ChallengeProgress, SeveralTargetsOfOneKindAdvanceTogetherAndStopWhenDone) {
  CM& m = Make({Task(CM::CT_Level, 10), Task(CM::CT_Game_Start, 3), Task(CM::CT_Level, 50)});
  for (int i = 0; i < 10; ++i) m.ChallengePointsEarned(CM::CT_Level, 1, false);
  EXPECT_TRUE(m.challengeDone[0]);
  EXPECT_TRUE(m.challengeFinished);
  // Ten level events move both level tasks to 10, which finishes the first, while the game start
  // task stays at 0.
  EXPECT_EQ(m.challengeCounter, (std::vector<int32_t>{10, 0, 10}));
  // The flag is cleared so that finding it true again below can only come from the second task.
  // The next 40 events take that task from 10 to 50, and the finished one stays at 10.
  m.ResetChallengeFinished();
  for (int i = 0; i < 40; ++i) m.ChallengePointsEarned(CM::CT_Level, 1, false);
  EXPECT_EQ(m.challengeCounter, (std::vector<int32_t>{10, 0, 50}));
  EXPECT_TRUE(m.challengeDone[2]);
  EXPECT_TRUE(m.challengeFinished);
  EXPECT_EQ(m.challengeUnlocked, 2);
  EXPECT_EQ(Key(Keys::challengeDonePrefix, 2), 1);
}

TEST_F(ChallengeProgress, ADaysBreakRestartsOnlyUnfinishedStreaks) {
  CM& m = Make({Task(CM::CT_Days, 2), Task(CM::CT_Days, 5)});
  m.ChallengePointsEarned(CM::CT_Days, 1, false);
  m.ChallengePointsEarned(CM::CT_Days, 1, false);
  // An overwrite with 0 breaks the streak. The two-day task is already done and keeps its 2, while
  // the five-day task falls from 2 to 0.
  m.ChallengePointsEarned(CM::CT_Days, 0, true);
  EXPECT_EQ(m.challengeCounter, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(m.challengeDone, (std::vector<bool>{true, false}));
}

TEST_F(ChallengeProgress, ABoughtSlotKeepsCountingAndStaysDone) {
  rf::Store::SetInt(Keys::bestScore, 10);
  CM& m = Make({Task(CM::CT_Game_Start, 3)});
  m.SetChallengeStatus(0, true);
  EXPECT_EQ(Key(Keys::challengeDonePrefix, 0), 1);
  EXPECT_EQ(Key(Keys::challengeCounterPrefix, 0), -1);  // only the done key is written
  // Being bought does not stop the counter, but reaching the target does: four starts leave it at
  // 3.
  for (int i = 0; i < 4; ++i) m.ChallengePointsEarned(CM::CT_Game_Start, 1, false);
  EXPECT_EQ(m.challengeCounter[0], 3);
  EXPECT_TRUE(m.isChallengeDone(0));
}

// Saves write only what changed: after every kind of event the store still holds exactly the
// progress, including the keys of entries that did not move, and a wipe is written back whole.
TEST_F(ChallengeProgress, TheStoreMirrorsTheProgressAfterEveryEvent) {
  rf::Store::SetInt(Keys::bestScore, 10);
  // Entry 1 starts with 2 of 4, so the first event takes it to 3 without finishing it.
  rf::Store::SetInt(Keys::Indexed(Keys::challengeCounterPrefix, 1), 2);
  CM& m = Make({Task(CM::CT_Level, 3), Task(CM::CT_Game_Start, 4), Task(CM::CT_Score, 100)});
  // Since Key gives -1 for an absent key, this also fails when the key of an untouched entry was
  // not written.
  const auto mirrors = [&](const char* after) {
    for (int i = 0; i < 3; ++i) {
      const size_t k = static_cast<size_t>(i);
      EXPECT_EQ(Key(Keys::challengeCounterPrefix, i), m.challengeCounter[k]) << after << " " << i;
      EXPECT_EQ(Key(Keys::challengeDonePrefix, i), m.challengeDone[k] ? 1 : 0) << after << " " << i;
      EXPECT_EQ(Key(Keys::challengeRewardedPrefix, i), m.challengeRewarded[k] ? 1 : 0) << after << " " << i;
    }
  };
  m.ChallengePointsEarned(CM::CT_Game_Start, 1, false);
  mirrors("first save");
  for (int i = 0; i < 3; ++i) m.ChallengePointsEarned(CM::CT_Level, 1, false);
  m.ChallengePointsEarned(CM::CT_Score, 60, true);
  mirrors("points");
  m.ClaimReward(0);
  m.SetChallengeStatus(1, true);
  m.ChallengePointsEarned(CM::CT_Score, 40, true);
  mirrors("claim, purchase, lower score");
  m.ClearData();
  m.Save();
  mirrors("clear");
  rf::Store::DeleteAll();
  // Saving skips values it believes are already stored. After the wipe that belief is wrong, so it
  // has to be dropped or the unchanged keys would stay missing.
  m.ForgetWritten();
  m.ChallengePointsEarned(CM::CT_Level, 1, false);  // nothing of that kind moves
  mirrors("wipe");
}

TEST_F(ChallengeProgress, TheScanStopsAtTheNineteenShopSlots) {
  // Twenty equal tasks make the limit visible: index 18, the nineteenth, counts the event and
  // index 19 does not.
  std::vector<CM::ChallengeTask> tasks(20, Task(CM::CT_Level, 2));
  CM& m = Make(tasks);
  m.ChallengePointsEarned(CM::CT_Level, 1, false);
  EXPECT_EQ(m.challengeCounter[18], 1);
  EXPECT_EQ(m.challengeCounter[19], 0);
}

TEST_F(ChallengeProgress, DescriptionNamesTheKindAndTarget) {
  CM& m = Make({Task(CM::CT_Days, 7)});
  EXPECT_EQ(m.GetChallengeDescription(0), "CT_Days 7");
  // An index past the last task gives an empty text.
  EXPECT_EQ(m.GetChallengeDescription(1), "");
}

// The real catalogue in the game scene, where the variant decides who answers for slots 4 to 11.
class ChallengeVariants : public GameSceneTest {};

TEST_F(ChallengeVariants, NewSkinConditionsAnswerForEntriesThreeToTen) {
  rf::Store::SetInt(Keys::bestScore, 10);
  // All catalogue keys say done, so an entry that reads as not done must have been answered from
  // the skin keys.
  for (int i = 0; i < 19; ++i) rf::Store::SetInt(Keys::Indexed(Keys::challengeDonePrefix, i), 1);
  // Skin keys are numbered one higher than the entries: key 4 answers for entry 3 and key 5 for
  // entry 4.
  rf::Store::SetInt(Keys::Indexed(Keys::skinDonePrefix, 4), 1);  // entry 3
  rf::Store::SetInt(Keys::Indexed(Keys::skinDonePrefix, 5), 2);  // entry 4: only 1 means complete
  Load(0, "GAME_NEW_SKIN_CONDITIONS");
  CM& m = *CM::GetInstance();
  for (int i = 0; i < 19; ++i) {
    // Entries 0 to 2 and 11 to 18 follow the catalogue keys. Of entries 3 to 10 only 3 is done, as
    // its skin key holds exactly 1.
    const bool expected = i < 3 || i > 10 || i == 3;
    EXPECT_EQ(m.isChallengeDone(i), expected) << "entry " << i;
  }
  // The same stored 2 in the catalogue's own key is done.
  rf::Store::SetInt(Keys::Indexed(Keys::challengeDonePrefix, 2), 2);
  // The manager read the store when it was created, so it must be made anew to see the changed
  // key.
  CM::ResetInstance();
  EXPECT_TRUE(CM::GetInstance()->isChallengeDone(2));
  EXPECT_EQ(CM::GetInstance()->GetChallengeDescription(2), "");
}

TEST_F(ChallengeVariants, PlayFeedsTheShippedCatalogue) {
  rf::Store::SetInt(Keys::bestScore, 10);
  Load(0);
  // One frame of play is enough to count a game start, so those tasks stand at 1.
  world().RunFrames(1, 1.0f / 60);
  CM& m = *CM::GetInstance();
  ASSERT_EQ(m.tasks.size(), 19u);
  for (size_t i = 0; i < m.tasks.size(); ++i)
    if (m.tasks[i].challengeType == CM::CT_Game_Start) {
      EXPECT_EQ(m.challengeCounter[i], 1) << i;
    }
}

}  // namespace
