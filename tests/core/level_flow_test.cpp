/*
 * Plays a level through to its end and checks what follows: the win, the death, the revive, the
 * restart, task levels and the bonus level. The tests set the state of the ball directly, call
 * Win, Fail, Revive or Restart, and let frames or seconds pass so that delayed menus and scene
 * loads happen. Results are read from the ball, from the screens and from the store, since the
 * stored level, coins and fail count must outlast a scene, while the score is carried in a static
 * field.
 */
#include "ads/orv_ads_manage.h"
#include "core/color_schemen.h"
#include "play_fixture.h"
#include "screens/pop_up.h"
#include "skins/skin_manager.h"

namespace {

class LevelFlowTest : public PlayTest {
 protected:
  void TearDown() override {
    // The ad state is static and outlives the world, so a flag such as TEST would otherwise reach
    // the next test.
    ORV::Orv_AdsManage::ResetStaticState();
    PlayTest::TearDown();
  }
};

TEST_F(LevelFlowTest, FirstLevelWonStoresTheNextLevelAndTheNextSceneBuildsIt) {
  Start(0);
  const int loads = world().LoadCount();
  // The ball falls below the finish height.
  ball().transform().SetPosition({0, base().finishCoordY - 1, ball().transform().position().z});
  Frame();
  EXPECT_TRUE(ball().isLevelFinished);
  EXPECT_FALSE(ball().isActive);
  // The next level is stored in the frame of the win, before the next scene is loaded, while the
  // text still names the level just won, counted from 1.
  EXPECT_EQ(rf::Store::GetInt(Keys::currentLevel), 1);
  EXPECT_EQ(rf::Store::GetInt(Keys::FailsCount), 0);
  EXPECT_EQ(ball().levelText->text, "Level 1 passed");
  EXPECT_TRUE(ball().winMenu->activeSelf());
  rf::LogCapture log;
  Seconds(1.6f);
  EXPECT_EQ(world().LoadCount(), loads + 1);
  EXPECT_EQ(Base::currentLevel, 1);
  EXPECT_TRUE(log.Contains("LEVEL 1"));
  // ball() asks for the instance on each call, so no reference to the ball from before the reload
  // is kept.
  EXPECT_FALSE(ball().isLevelFinished);
}

TEST_F(LevelFlowTest, ScoreSurvivesReloadsAndOnlyARestartResetsIt) {
  Start(0);
  for (int i = 0; i < 3; ++i) DropBelow(i);
  const int earned = mc::score;
  // With a score of 0 the checks after the reload would pass even if nothing had been carried
  // over.
  ASSERT_GT(earned, 0);
  ball().Win();
  Seconds(1.6f);
  Frame();
  EXPECT_EQ(mc::score, earned);
  EXPECT_EQ(ball().scoreText->text, std::to_string(earned));
  EXPECT_TRUE(ball().isNewRecordMade);  // nothing stored yet beats the carried score

  ball().Fail();
  Seconds(0.6f);
  EXPECT_EQ(rf::Store::GetInt(Keys::bestScore), earned);
  EXPECT_EQ(ball().newRecord->text, "NEW RECORD\n" + std::to_string(earned));
  EXPECT_TRUE(ball().restartMenu->activeSelf());
  const int loads = world().LoadCount();
  ball().Restart();
  Frame(2);
  EXPECT_EQ(world().LoadCount(), loads + 1);
  EXPECT_EQ(mc::score, 0);
  EXPECT_EQ(rf::Store::GetInt(Keys::sessionsCount), 1);
  // The restart clears the score but stays on the level reached, index 1.
  EXPECT_EQ(Base::currentLevel, 1);
  EXPECT_EQ(ball().best->text, "BEST " + std::to_string(earned));
}

TEST_F(LevelFlowTest, DeathShowsTheCompletedShare) {
  Start(0);
  // 41 layers in the list: the share is taken of 40.
  std::vector<rf::Ref<rf::GameObject>>& p = base().platforms;
  while (p.size() < 41) p.push_back(p.back());
  ball().currentPlatformId = 17;
  ball().Fail();
  // The last of 41 layers is the finish line of the count, so the share is 17 / 40 = 42.5 percent,
  // and the fraction is dropped.
  EXPECT_EQ(ball().restartPercentage->text, "42% COMPLETED");
  // The menu opens after a delay, so it must still be closed right after Fail().
  EXPECT_FALSE(ball().restartMenu->activeSelf());
  Seconds(0.5f);
  EXPECT_TRUE(ball().restartMenu->activeSelf());
  EXPECT_EQ(rf::Store::GetInt(Keys::NR_P), 17);
  EXPECT_EQ(rf::Store::GetInt(Keys::FailsCount), 1);
}

TEST_F(LevelFlowTest, ASecondDeathAfterAReviveOffersNoRevive) {
  ORV::Orv_AdsManage::TEST = true;  // a rewarded video is ready
  Start(3);
  ball().currentPlatformId = 4;
  const int layers = Layers();
  const float y = ball().transform().position().y;
  ball().Fail();
  EXPECT_TRUE(ui().reviveBlock->activeSelf());
  Seconds(0.6f);
  ui()._callbackReward();  // the reward action of the watched video
  EXPECT_TRUE(ball().isActive);
  EXPECT_FALSE(ui().reviveBlock->activeSelf());
  EXPECT_FALSE(ball().restartMenu->activeSelf());
  // The ball moves up one layer, from 4 to 3, and the revive block is inserted at that index,
  // which makes the tower one layer longer.
  EXPECT_EQ(ball().currentPlatformId, 3);
  EXPECT_EQ(Layers(), layers + 1);
  EXPECT_EQ(base().platforms[3]->name, "reviveBlock");
  EXPECT_FLOAT_EQ(ball().transform().position().y, y + 20);
  EXPECT_EQ(ball().transform().localScale, glm::vec3(1.816f));

  ball().Fail();
  Seconds(1.0f);
  // The video is still ready, so the earlier revive is what keeps the offer away at the second
  // death.
  EXPECT_FALSE(ui().reviveBlock->activeSelf());
  EXPECT_TRUE(ball().restartMenu->activeSelf());
  EXPECT_EQ(rf::Store::GetInt(Keys::FailsCount), 2);
}

// One death is revived once: a coin revive and a video reward for the same death, or a reward
// that arrives after the won level, leave the ball as it is (and the coin unpaid).
TEST_F(LevelFlowTest, OneDeathIsRevivedOnceAndALateRewardIsDropped) {
  Start(3, "GAME_REVIVE_MONEY");
  ball().currentPlatformId = 4;
  ball().Fail();
  Seconds(0.6f);
  const int coins = ball().currency;
  ui().ReviveCoins();
  ASSERT_TRUE(ball().isActive);
  EXPECT_EQ(ball().currency, coins - 1);
  const int layers = Layers();
  const glm::vec3 at = ball().transform().position();
  // The capture starts after the accepted revive, so its counts cover just the two late calls.
  rf::LogCapture log;
  ui()._callbackReward();  // the video's reward for the same death
  ui().ReviveCoins();      // and a second tap on the coin offer
  EXPECT_EQ(Layers(), layers);
  EXPECT_EQ(ball().transform().position(), at);
  // A second revive would have moved the ball up again and added another block.
  EXPECT_EQ(ball().currentPlatformId, 3);
  EXPECT_EQ(ball().currency, coins - 1);
  // The two calls are refused with different messages, one from the plain revive and one from the
  // coin revive, and the coin is not taken.
  EXPECT_EQ(log.Count("Revive dropped: the ball is not lying dead from an unrevived death"), 1);
  EXPECT_EQ(log.Count("Coin revive dropped: the ball is not lying dead from an unrevived death"), 1);

  ball().Win();
  ball().Revive();  // a reward that arrives after the win
  EXPECT_FALSE(ball().isActive);
  EXPECT_EQ(Layers(), layers);
}

TEST_F(LevelFlowTest, AReviveBeforeTheDeathScreenOpensKeepsItClosed) {
  Start(3);
  ball().currentPlatformId = 4;
  ball().Fail();
  Frame();
  ball().Revive();
  // Longer than the half second after which the death screen opens, so a pending opening that was
  // not cancelled would show.
  Seconds(1.0f);
  EXPECT_FALSE(ball().restartMenu->activeSelf());
  EXPECT_TRUE(ball().isActive);
}

TEST_F(LevelFlowTest, RevivesAtTheEndsOfTheTowerCarryOn) {
  Start(0);
  const int last = Layers() - 1;
  ball().currentPlatformId = last;
  ball().Fail();
  ball().Revive();
  EXPECT_EQ(ball().currentPlatformId, last - 1);
  // The tower had last + 1 layers and the revive block adds one. The finish must stay at the back,
  // so the block goes in before it.
  EXPECT_EQ(Layers(), last + 2);
  EXPECT_EQ(base().platforms.back()->name, "finish");
  Frame();

  rf::LogCapture log;
  // There is no layer above index 0, so the revive keeps the index there instead of going to -1.
  ball().currentPlatformId = 0;
  ball().Fail();
  ball().Revive();
  EXPECT_EQ(ball().currentPlatformId, 0);
  EXPECT_TRUE(log.Contains("Revive above the first layer; the ball stays at layer 0"));
  Frame();
  EXPECT_TRUE(ball().isActive);
}

TEST_F(LevelFlowTest, TaskLevelWonBelowItsTargetIsADeath) {
  Start(0);
  TaskManager& tasks = *TaskManager::GetInstance();
  // The task is looked up by its type, so its place in the list may change; -1 means that none was
  // found.
  int highScore = -1;
  for (size_t i = 0; i < tasks.taskList.size(); ++i)
    if (tasks.taskList[i].taskType == TASK_HIGH_SCORE) highScore = static_cast<int>(i);
  ASSERT_GE(highScore, 0);
  const int target = tasks.taskList[static_cast<size_t>(highScore)].value;
  // Keeps target - 1 above zero, so the task is missed with a real score.
  ASSERT_GT(target, 1);
  tasks.StartTask(highScore);
  EXPECT_TRUE(ball().isChallenge);
  EXPECT_EQ(Base::currentLevel, 0);
  mc::score = target - 1;
  ball().Win();
  EXPECT_FALSE(ball().isActive);
  EXPECT_EQ(ball().restartPercentage->text, "Challenge " + std::to_string(highScore + 1) + " Failed");
  EXPECT_FALSE(ball().reviveShown);
  // The default of -1 tells a stored 0 from a missing value.
  EXPECT_EQ(rf::Store::GetInt(Keys::currentLevel, -1), 0);  // a task level leaves the stored level
  EXPECT_EQ(rf::Store::GetInt(Keys::FailsCount), 1);
  Seconds(0.6f);
  EXPECT_TRUE(ball().restartMenu->activeSelf());
  // The restart reopens the challenges screen with the task's dialog.
  ball().Restart();
  Frame(2);
  EXPECT_TRUE(ui().ChallengesUI->activeSelf());
  EXPECT_TRUE(ui().popUpChallenges->gameObject()->activeSelf());
  EXPECT_EQ(ui().popUpChallenges->itemid, highScore);
  // The flag is static and survives the reload, so it has to be cleared once the screen has
  // opened, or later scenes would open it again.
  EXPECT_FALSE(mc::needOpenChallenges);
}

TEST_F(LevelFlowTest, TaskLevelWonAtItsTargetIsRecorded) {
  Start(0);
  TaskManager& tasks = *TaskManager::GetInstance();
  const int id = 4;  // scored by platforms passed
  tasks.StartTask(id);
  // Exactly the target is enough; the test above covers one point less.
  mc::score = tasks.taskList[id].value;
  ball().Win();
  EXPECT_EQ(ball().levelText->text, "Challenge 5 passed");
  EXPECT_FALSE(ball().isChallenge);
  EXPECT_TRUE(mc::needOpenChallenges);
  EXPECT_EQ(rf::Store::GetInt(Keys::Indexed(Keys::taskDonePrefix, id)), 1);
  const int loads = world().LoadCount();
  Seconds(1.6f);
  EXPECT_EQ(world().LoadCount(), loads + 1);
  Frame();
  EXPECT_TRUE(ui().ChallengesUI->activeSelf());
  // After a won task the challenges screen opens without the dialog that a failed one brings up.
  EXPECT_FALSE(ui().popUpChallenges->gameObject()->activeSelf());
}

TEST_F(LevelFlowTest, BonusLevelWinShowsTheWheelUnlessCoinsPayIt) {
  Start(5);
  ASSERT_TRUE(base().isRewardLevel);
  ball().Win();
  Seconds(1.1f);
  EXPECT_TRUE(ui().SpinWheel->activeSelf());
  EXPECT_FALSE(ball().winMenu->activeSelf());
  const int before = ball().currency;
  const int loads = world().LoadCount();
  ui().Spin();
  Seconds(6.0f);
  EXPECT_GT(ball().currency, before);
  EXPECT_EQ(rf::Store::GetInt(Keys::currency), ball().currency);
  EXPECT_EQ(world().LoadCount(), loads + 1);

  // The win moved the stored level on, so index 5 is set again to get a bonus level.
  Start(5, "GAME_COINS");
  ASSERT_TRUE(base().isRewardLevel);
  ball().coinsCollected = 3;
  // The wheel's prize is already in the store, so the second payment is measured as a difference.
  const int wheelPaid = rf::Store::GetInt(Keys::currency);
  ball().Win();
  Frame();
  EXPECT_TRUE(ball().winMenu->activeSelf());
  Seconds(1.5f);
  EXPECT_TRUE(ui().IsCollectingFinished());
  // 20, 5 for each level index (6 after the win) and the coins picked up on the bonus level.
  EXPECT_EQ(rf::Store::GetInt(Keys::currency) - wheelPaid, 20 + 5 * 6 + 3);
}

TEST_F(LevelFlowTest, CoinsNeverGoBelowZeroAndAreStored) {
  Start(0);
  ball().AddMoney(5);
  // 5 - 8 would be -3, and the balance stops at 0.
  ball().AddMoney(-8);
  EXPECT_EQ(ball().currency, 0);
  EXPECT_EQ(rf::Store::GetInt(Keys::currency, -1), 0);
  ball().AddMoney(7);
  EXPECT_EQ(ui().currencyBlock->transform.GetChild(2)->gameObject()->GetComponent<rf::Text>()->text, "7");
}

// Saved values at the edges of their range (edited, or counted for years) never overflow.
TEST_F(LevelFlowTest, StoredValuesAtTheLimitsStayInRange) {
  Start(0);
  struct Case {
    int32_t stored, added, expected;
  };
  // The first sum would pass INT32_MAX by 53, the second is far beyond it, and both stop at the
  // limit. The third falls below zero and gives 0.
  const Case coins[] = {{2147483600, 100, INT32_MAX}, {INT32_MAX, INT32_MAX, INT32_MAX}, {5, INT32_MIN, 0}};
  for (const Case& c : coins) {
    ball().currency = c.stored;
    ball().AddMoney(c.added);
    EXPECT_EQ(ball().currency, c.expected) << c.stored << " + " << c.added;
    EXPECT_EQ(rf::Store::GetInt(Keys::currency, -1), c.expected);
  }
  // One more death at the limit must leave the counter where it is, because adding 1 would
  // overflow a signed integer.
  rf::Store::SetInt(Keys::FailsCount, INT32_MAX);
  ball().Fail();
  EXPECT_EQ(rf::Store::GetInt(Keys::FailsCount), INT32_MAX);
  // Values below and above the sprite range must end in a log line and not in a read outside the
  // list.
  for (int32_t skin : {INT32_MIN, INT32_MAX, -1}) {
    SkinManager::Instance()->currentSkinPlatform = skin;
    rf::LogCapture log;
    colorSchemen::Instance()->SwitchSpot();
    EXPECT_TRUE(log.Contains("No spot sprite for splash skin " + std::to_string(skin))) << skin;
  }
}

TEST_F(LevelFlowTest, QuittingAsksForTheMapAtTheNextStart) {
  Start(0);
  world().Quit();
  EXPECT_EQ(rf::Store::GetInt(Keys::MapFlag), 1);
}

}  // namespace
