/*
 * Checks how the cohort name in the store chooses the ball's game type when a scene loads, and
 * that forcing a variant from code goes through that same stored name. The tests store a cohort or
 * call a switch, load or step the world, and then read gameId from the ball. After a switch they
 * step the world once before they look at the result. The store is static, so what one load leaves
 * there is still present at the next one.
 */
#include "core/ab_test.h"
#include "game_fixture.h"

namespace {

struct CohortCase {
  // An empty optional means the key is absent, which is a different input from a stored empty
  // string.
  std::optional<std::string> cohort;
  GameType expected;
};

class VariantTest : public GameSceneTest {};

TEST_F(VariantTest, CohortSelectsTheVariantByExactName) {
  const CohortCase cases[] = {
      {std::nullopt, GAME_NORMAL},
      {"", GAME_NORMAL},
      {"Base", GAME_NORMAL},
      {"GAME_NORMAL", GAME_NORMAL},  // the member name is not a cohort name
      {"WorldBuilder", GAME_WORLD},
      {"ShorterLevelsBigger", GAME_SHORT_BIG},
      {"GAME_NO_CROSSPROMO", GAME_NO_CROSSPROMO},
      {"GAME_T_ROAD", GAME_T_ROAD},
      {"game_t_road", GAME_NORMAL},
      {"GAME_T_ROAD ", GAME_NORMAL},
      {"Hollow", GAME_NORMAL},
      {"Default", GAME_NORMAL},
      {"GAME_NEW_SKIN_CONDITIONS", GAME_NEW_SKIN_CONDITIONS},
  };
  for (const CohortCase& c : cases) {
    // Without this the cohort of the case before would still be stored, and the absent case would
    // not really run without one.
    rf::Store::DeleteAll();
    if (c.cohort) rf::Store::SetString(Keys::Halcyra_Cohort, *c.cohort);
    Load(0);
    EXPECT_EQ(ball().gameId, c.expected) << (c.cohort ? *c.cohort : "(absent)");
  }
}

TEST_F(VariantTest, DebugSwitchErasesEverythingAndReloadsIntoTheVariant) {
  Load(7);
  world().Step(0.016f);  // the scene has started (its skin manager stores the skin keys) before the switch
  rf::Store::SetInt(Keys::currency, 50);
  rf::Store::SetInt(Keys::bestScore, 300);
  rf::Store::SetInt(Keys::currentSkin, 4);
  rf::Store::SetInt(Keys::Indexed(Keys::challengeDonePrefix, 3), 1);
  // The check below is relative to this count, so it asks for exactly one more load whatever the
  // loads before it were.
  const int loads = world().LoadCount();
  ball().StartCoins();
  world().Step(0.016f);
  EXPECT_EQ(world().LoadCount(), loads + 1);
  EXPECT_EQ(ball().gameId, GAME_COINS);
  // The scene was loaded at level 7, so zero shows that the static copy in memory is reset too,
  // not just the stored key.
  EXPECT_EQ(Base::currentLevel, 0);
  for (std::string_view key : {Keys::currentLevel, Keys::currency, Keys::bestScore, Keys::currentSkin})
    EXPECT_FALSE(rf::Store::HasKey(key)) << key;
  EXPECT_FALSE(rf::Store::HasKey(Keys::Indexed(Keys::challengeDonePrefix, 3)));
  EXPECT_EQ(rf::Store::GetString(Keys::Halcyra_Cohort), "GAME_COINS");
  // The challenges outlive the reload: the next start writes all of their progress back.
  world().Step(0.016f);
  const ChallengeManager& challenges = *ChallengeManager::GetInstance();
  // With no tasks the loop below would pass without checking anything.
  ASSERT_FALSE(challenges.tasks.empty());
  for (int i = 0; i < static_cast<int>(challenges.tasks.size()); ++i)
    for (std::string_view prefix :
         {Keys::challengeCounterPrefix, Keys::challengeDonePrefix, Keys::challengeRewardedPrefix})
      EXPECT_TRUE(rf::Store::HasKey(Keys::Indexed(prefix, i))) << prefix << i;
}

TEST_F(VariantTest, ActivateTestForcesACohortMemberWithinTheTestList) {
  // With three entries, 0, 3 and -1 leave the cohort unstored, while 2 is accepted. The entries'
  // own text is not the result: index 2 gives GAME_T_ROAD, not "c".
  Halcyra::settings.abTests = {"a", "b", "c"};
  Load(0);
  ABTestManager::ActivateTest(0);
  ABTestManager::ActivateTest(3);  // not below the list's length
  ABTestManager::ActivateTest(-1);
  world().Step(0.016f);
  EXPECT_FALSE(rf::Store::HasKey(Keys::Halcyra_Cohort));
  EXPECT_EQ(world().LoadCount(), 1);

  ABTestManager::ActivateTest(2);
  world().Step(0.016f);
  EXPECT_EQ(world().LoadCount(), 2);
  EXPECT_EQ(ball().gameId, GAME_T_ROAD);

  ABTestManager::ActivateTest(Cohort::Hollow);
  world().Step(0.016f);
  EXPECT_EQ(ball().gameId, GAME_NORMAL);
  // The stored name is checked as well because gameId cannot tell Hollow from an unknown name:
  // both give GAME_NORMAL.
  EXPECT_EQ(rf::Store::GetString(Keys::Halcyra_Cohort), "Hollow");
}

// The new-interface variant's font reaches the death screen's texts, which are made only when the
// screen first shows.
TEST_F(VariantTest, TheNewInterfaceFontReachesTheDeathScreenMadeLater) {
  Load(3, "GAME_NEW_UI");
  ASSERT_EQ(ball().gameId, GAME_NEW_UI);
  world().Step(0.016f);
  ball().Fail();
  // Forty steps of 0.016 s make 0.64 s of game time, by which the restart menu must be showing.
  for (int i = 0; i < 40; ++i) world().Step(0.016f);
  ASSERT_TRUE(ball().restartMenu->activeSelf());
  // The child is taken by position, so the name check after it catches a change in the order of
  // the children.
  rf::GameObject* again = ball().restartMenu->transform.GetChild(3)->gameObject();
  EXPECT_EQ(again->name, "tapToRestart");
  const std::string font = "DejaVuSans-Bold";
  for (const rf::Text* text :
       {again->GetComponent<rf::Text>(), ball().AddMoneyRestartText.get(), ball().restartPercentage.get()}) {
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->font) << text->gameObject()->name;
    EXPECT_EQ(text->font->name, font) << text->gameObject()->name;
  }
}

}  // namespace
