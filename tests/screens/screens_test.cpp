// The game screen's controls pressed as a player presses them, the day streak, the claim and the
// dialogs.
#include <gtest/gtest.h>

#include "ads/orv_ads_manage.h"
#include "publisher/halcyra.h"
#include "sandbox/game_service.h"
#include "screen_fixture.h"
#include "screens/pop_up.h"
#include "screens/task_manager.h"

namespace {

using Task = ChallengeManager::ChallengeTask;

TEST_F(ScreenTest, DayStreakCountsConsecutiveDaysAcrossTheYearAndBreaksOnGapsOrClockBack) {
  const struct {
    const char* stored;  // "DateInitialized" before the start; nullptr: absent
    const char* now;
    int streak;  // the days challenge's counter after the start, from 3
  } cases[] = {
      {nullptr, "2026-03-10 09:00:00", 3},                // first start: stored, nothing reported
      {"2026-03-09 23:59:59", "2026-03-10 00:00:01", 4},  // next day
      {"2025-12-31 22:00:00", "2026-01-01 10:00:00", 4},  // across the new year
      {"2025-12-30 12:00:00", "2026-01-02 12:00:00", 4},  // any turn of the year counts as one day
      {"2026-03-07 12:00:00", "2026-03-10 12:00:00", 0},  // a gap breaks the streak
      {"2026-03-10 12:00:00", "2026-03-05 12:00:00", 0},  // the clock set back
      {"2026-03-10 08:00:00", "2026-03-10 20:00:00", 3},  // the same day again
      {"not a date", "2026-03-10 20:00:00", 3},           // a broken value is read as today
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    TearDown();
    SetUp();
    Catalogue({Task{ChallengeManager::CT_Days, ChallengeManager::CG_Easy, 7, 0, "CH_DAYS_DESCR"}});
    rf::Store::SetInt(Keys::bestScore, 1);  // keeps the stored progress
    rf::Store::SetInt(Keys::Indexed(Keys::challengeCounterPrefix, 0), 3);
    if (c.stored) rf::Store::SetString(Keys::DateInitialized, c.stored);
    const rf::LocalDateTime now = *rf::ParseDateTime(c.now);
    rf::LocalClock::SetSource([now] { return now; });
    rf::LogCapture log;
    Start();
    EXPECT_EQ(ChallengeManager::GetInstance()->challengeCounter[0], c.streak);
    EXPECT_EQ(rf::Store::GetString(Keys::DateInitialized), c.now);
    EXPECT_EQ(
        log.Contains("DateInitialized: \"not a date\" is not a date; the day streak goes on from today"),
        c.stored && std::string(c.stored) == "not a date");
  }
}

TEST_F(ScreenTest, FreshStoreLoadsTheGameSceneWithoutErrors) {
  rf::Store::DeleteKey(Keys::MapFlag);  // a fresh store asks for the map
  rf::LogCapture log;
  StartAndSettle();
  for (const rf::LogLine& line : log.Lines()) EXPECT_NE(line.level, rf::LogLevel::Error) << line.text;
  EXPECT_FALSE(Shown("MM/mapButton"));  // no map scene in this build
  EXPECT_FALSE(Shown("coinPanel/mainCoinRect"));
}

TEST_F(ScreenTest, SettingsPanelSoundAndPrivacy) {
  Halcyra::settings.gdprApplies = true;
  StartAndSettle();
  EXPECT_EQ(rf::AudioListener::volume, 1.0f);  // fresh install: sound on
  EXPECT_FALSE(Shown("MM/soundButton"));
  Tap("MM/settingsButton");
  EXPECT_TRUE(Shown("MM/soundButton"));
  EXPECT_FALSE(Shown("MM/shopButton"));
  EXPECT_FALSE(Shown("MM/gdprButton"));  // until the publisher answers
  Frame();
  EXPECT_TRUE(Shown("MM/gdprButton"));
  Tap("MM/soundButton");
  EXPECT_EQ(rf::Store::GetInt(Keys::soundsOn, -1), 0);
  EXPECT_EQ(rf::AudioListener::volume, 0.0f);
  EXPECT_TRUE(Shown("MM/soundButton/off"));
  EXPECT_FALSE(Shown("MM/soundButton/on"));
  Tap("MM/soundButton");
  EXPECT_EQ(rf::Store::GetInt(Keys::soundsOn, -1), 1);
  EXPECT_EQ(rf::AudioListener::volume, 1.0f);
  Tap("MM/gdprButton");
  EXPECT_TRUE(Halcyra::gdprSettingsShown);
  Tap("MM/settingsButton");
  EXPECT_FALSE(Shown("MM/soundButton"));
  EXPECT_FALSE(Shown("MM/gdprButton"));
  EXPECT_TRUE(Shown("MM/shopButton"));
  // Closed again before the answer arrives: a late yes still shows the privacy button.
  ui().SettingsClicked();
  ui().SettingsClicked();
  Frame();
  EXPECT_FALSE(Shown("MM/soundButton"));
  EXPECT_TRUE(Find("MM/gdprButton")->activeSelf());
}

TEST_F(ScreenTest, LeaderboardRateMeAndChallengesButtons) {
  rf::GameService::Reset();
  StartAndSettle(0);
  EXPECT_FALSE(Shown("MM/rateMeButton"));  // never on level index 0
  Tap("MM/gcButton");
  EXPECT_EQ(rf::GameService::LeaderboardShownCount(), 1);
  Tap("MM/challengeButton");  // not the challenges variant: coming soon
  EXPECT_FALSE(Shown("ChallengesUI"));
  EXPECT_EQ(ui().skinsComingSoon->currentState(), "Base Layer.comingSoon");
  EXPECT_TRUE(Shown("MM/challengeButton/comingSoon"));
  Seconds(1.6f);
  EXPECT_FALSE(Shown("MM/challengeButton/comingSoon"));

  TearDown();
  SetUp();
  StartAndSettle(1, "GAME_CHALLENGES");
  EXPECT_TRUE(Shown("MM/challengeButton/notify"));
  ASSERT_TRUE(Shown("MM/rateMeButton"));
  Tap("MM/rateMeButton");
  EXPECT_TRUE(ORV::Orv_AdsManage::isRatedMe());
  Tap("MM/challengeButton");
  EXPECT_TRUE(Shown("ChallengesUI"));
  EXPECT_FALSE(Halcyra::crossPromoShown);
  Tap("ChallengesUI/backButton");
  EXPECT_FALSE(Shown("ChallengesUI"));
  EXPECT_TRUE(Halcyra::crossPromoShown);
}

TEST_F(ScreenTest, MapControlLoadsTheMapSceneWhenTheBuildHasIt) {
  bool built = false;
  world().RegisterScene(kMapSceneIndex, "Map", [&](rf::World&) { built = true; });
  StartAndSettle();
  Tap("MM/mapButton");
  EXPECT_TRUE(built);
  EXPECT_EQ(world().ActiveScene().buildIndex, kMapSceneIndex);
}

TEST_F(ScreenTest, ShopOpensAndClosesInEachPresentation) {
  StartAndSettle();
  ui().isNewCative = true;
  Tap("MM/shopButton");
  EXPECT_TRUE(Shown("ShopUINew"));
  EXPECT_TRUE(Shown("currencyBlock"));
  EXPECT_FALSE(ui().isNewCative);
  Tap("ShopUINew/backButton");
  EXPECT_FALSE(Shown("ShopUINew"));
  EXPECT_FALSE(Shown("currencyBlock"));

  TearDown();
  SetUp();
  StartAndSettle(0, "GAME_ACHIV_SKINS");
  Tap("MM/shopButton");
  EXPECT_FALSE(Shown("ShopUINew"));
  EXPECT_TRUE(Shown("scrollingSkinShop"));
  EXPECT_FALSE(Shown("scrollingSplashShop"));
  EXPECT_FALSE(Shown("MM/shopButton"));
  EXPECT_FALSE(Shown("MM/settingsButton"));
  EXPECT_TRUE(Shown("shopPlayButton"));
  EXPECT_FALSE(Shown("skinShopTab/dim"));  // the tab of the page shown is the bright one
  EXPECT_TRUE(Shown("splashShopTab/dim"));
  Tap("splashShopTab");
  EXPECT_TRUE(Shown("scrollingSplashShop"));
  EXPECT_FALSE(Shown("scrollingSkinShop"));
  EXPECT_TRUE(Shown("skinShopTab/dim"));
  EXPECT_FALSE(Shown("splashShopTab/dim"));
  Tap("shopPlayButton");
  for (const char* hidden : {"scrollingSkinShop", "scrollingSplashShop", "skinShopTab", "splashShopTab",
                             "shopPlayButton", "shopCloseButton", "currencyBlock"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_TRUE(Shown("MM/shopButton"));
  EXPECT_TRUE(Shown("MM/settingsButton"));
}

TEST_F(ScreenTest, DeathScreenButtons) {
  StartAndSettle(0, "GAME_REVIVE_MONEY");
  ball().isGameStarted = true;
  ball().Fail();
  Seconds(1.5f);
  ASSERT_TRUE(Shown("restartMenu/reviveBlockCoins"));
  const int coins = ball().currency;
  Tap("restartMenu/reviveBlockCoins");
  EXPECT_EQ(ball().currency, coins - 1);
  EXPECT_EQ(rf::Store::GetInt(Keys::currency), coins - 1);
  EXPECT_FALSE(Shown("restartMenu/reviveBlockCoins"));
  ball().Fail();
  Seconds(7);
  const int loads = world().LoadCount();
  Tap("restartMenu/tapToRestart");
  Frame();
  EXPECT_GT(world().LoadCount(), loads);
}

// 19 challenges, 5 of them done, 4 announced before: the badge, the share on the shop button and
// the claim of the next one.
TEST_F(ScreenTest, ClaimBadgeAndPopUp) {
  std::vector<Task> tasks(
      19, Task{ChallengeManager::CT_Level, ChallengeManager::CG_Easy, 10, 0, "CH_LEVELS_DESCR"});
  tasks[2].description = "NO_SUCH_KEY";
  Catalogue(tasks);
  rf::Store::SetInt(Keys::bestScore, 1);
  for (int i = 0; i < 5; ++i) rf::Store::SetInt(Keys::Indexed(Keys::challengeDonePrefix, i), 1);
  rf::Store::SetInt(Keys::Indexed(Keys::challengeRewardedPrefix, 0), 1);
  rf::Store::SetInt(Keys::Indexed(Keys::challengeRewardedPrefix, 1), 1);
  rf::Store::SetInt(Keys::skinUnlockCount, 4);
  StartAndSettle(1);
  EXPECT_TRUE(ui().isNewCative);
  EXPECT_EQ(rf::Store::GetInt(Keys::skinUnlockCount), 5);
  EXPECT_FLOAT_EQ(ui().fillAmount, 5.0f / 19.0f);
  EXPECT_FLOAT_EQ(ui().filledShop->fillAmount(), 5.0f / 19.0f);
  ASSERT_TRUE(Shown("MM/claimButton"));
  Tap("MM/claimButton");  // challenge 2: its description has no entry
  ::popUp& dialog = *ui().popUp;
  EXPECT_TRUE(Shown("popUp"));
  EXPECT_EQ(dialog.type->text, "SKIN UNLOCKED");
  EXPECT_EQ(dialog.score->text, "String not found!");
  EXPECT_FALSE(dialog.Ok);                                     // a claim starts nothing
  EXPECT_FALSE(dialog.BuyButton->gameObject()->activeSelf());  // and sells nothing
  EXPECT_TRUE(ChallengeManager::GetInstance()->challengeRewarded[2]);
  Tap("popUp/Back");
  EXPECT_FALSE(Shown("popUp"));
  Tap("MM/claimButton");  // challenge 3
  EXPECT_EQ(dialog.score->text, "Win 10 levels");
  Tap("popUp/Back");
  Tap("MM/claimButton");
  EXPECT_FALSE(Shown("MM/claimButton"));  // all five announced

  TearDown();
  SetUp();
  Catalogue(tasks);
  rf::Store::SetInt(Keys::bestScore, 1);
  for (int i = 0; i < 5; ++i) rf::Store::SetInt(Keys::Indexed(Keys::challengeDonePrefix, i), 1);
  rf::Store::SetInt(Keys::skinUnlockCount, 5);
  StartAndSettle(1);
  EXPECT_FALSE(ui().isNewCative);  // nothing new since the last count
}

TEST_F(ScreenTest, TaskDialogOffersOkAndOfferDialogChecksThePrice) {
  StartAndSettle(1);
  TaskManager::GetInstance()->ShowPopUp(9);  // TASK_HIGH_SCORE, target 40
  ::popUp& task = *ui().popUpChallenges;
  EXPECT_TRUE(Shown("popUpChallenges/Ok"));
  EXPECT_TRUE(Shown("popUpChallenges/Back"));
  EXPECT_FALSE(task.BuyButton);  // never a buy control with a price of -1
  EXPECT_EQ(task.type->text, "Score 40 points");
  EXPECT_TRUE(task.isPurchaseAvailable);
  Tap("popUpChallenges/Ok");
  EXPECT_FALSE(Shown("popUpChallenges"));
  EXPECT_TRUE(ball().isChallenge);
  EXPECT_EQ(TaskManager::GetInstance()->currentId, 9);

  ::popUp& offer = *ui().popUp;
  for (const int coins : {149, 150}) {
    ball().currency = coins;
    offer.ShowPopUp(nullptr, "skin", "0 / 10", -1, -1, 150);
    EXPECT_EQ(offer.isPurchaseAvailable, coins >= 150);
    EXPECT_TRUE(Shown("popUp/BuyButton"));
    EXPECT_EQ(Shown("popUp/BuyButton/cover"), coins < 150);
    EXPECT_EQ(Find("popUp/BuyButton/price")->GetComponent<rf::Text>()->text, "150");
    EXPECT_FALSE(Find("popUp/Ok"));
  }
}

}  // namespace
