/*
 * Loads the game scene for chosen levels and cohorts and checks the tower that gets built: layer
 * order and spacing, the finish, the column, boosts, the revive block and the record marker. The
 * build happens inside Load, so stored values, count tables and the random seed have to be set
 * before it. In base().platforms index 0 is the starting platform and slot i of the tower sits at
 * i + 1, which explains the offsets below. The count tables are shared through Assets(), so a test
 * that edits them puts them back.
 */
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game_fixture.h"

namespace {

// The group is the part of a layer's name before the first slash. A name without one, such as
// "finish", comes back whole, since find then returns npos.
std::string GroupOf(const rf::GameObject& layer) {
  return layer.name.substr(0, layer.name.find('/'));
}

// Slot counts of a level, as the builder derives them from the tables.
struct Slots {
  // The first four are the begin, easy, mid and hard slots from the top down; T is their sum,
  // without the starting platform and the finish.
  int B, E, M, H, T;
};
// Whole-number division drops remainders: a count of 9 gives 3 slots, a count of 2 none. Levels
// above 90 share entry 90. The level must not be negative, as the cast would turn it into a huge
// index.
Slots SlotsFor(const rf::TowerContent& c, int level) {
  const size_t n = static_cast<size_t>(std::min(level, 90));
  Slots s{c.beginCount[n] / 3, c.easyCount[n] / 3, c.midCount[n] / 3, c.hardCount[n] / 3, 0};
  s.T = s.B + s.E + s.M + s.H;
  return s;
}

class TowerTest : public GameSceneTest {};

TEST_F(TowerTest, BonusLevelScheduleFollowsTheVariant) {
  struct Case {
    const char* cohort;
    int level;
    bool bonus;
  };
  // Levels are indices from 0, so 5 and 11 in "Base" are the sixth and twelfth level. The false
  // rows sit beside bonus levels to catch a schedule that is off by one.
  const Case cases[] = {
      {"Base", 0, false},
      {"Base", 5, true},
      {"Base", 11, true},
      {"Base", 4, false},
      {"GAME_REWARD_EACH", 1, true},
      {"GAME_REWARD_EACH", 2, false},
      {"GAME_REWARD_2", 2, true},
      {"GAME_REWARD_2", 5, true},
      {"GAME_REWARD_2", 3, false},
      {"GAME_WOF_RL_2", 8, true},
      {"GAME_REWARD_5", 5, true},
      {"GAME_REWARD_5", 2, false},
      {"GAME_WOF_RL_5", 5, true},
  };
  for (const Case& c : cases) {
    Load(c.level, c.cohort);
    EXPECT_EQ(base().isRewardLevel, c.bonus) << c.cohort << " level " << c.level;
    if (c.bonus) {
      // 30 to 49 copies of the starting platform, then the finish.
      const int n = static_cast<int>(base().platforms.size());
      EXPECT_GE(n, 1 + 30 + 1);
      EXPECT_LE(n, 1 + 49 + 1);
      EXPECT_EQ(base().platforms.back()->name, "finish");
      EXPECT_EQ(base().platforms[1]->name, "startPlatform");
      // The column reaches down to the finish, as on any other level.
      const rf::Transform& col = base().mainBranch->transform;
      // The column's y scale is half its height, so centre minus scale is its lower end.
      const float bottom = col.position().y - col.localScale.y;
      EXPECT_NEAR(bottom, base().platforms.back()->transform.position().y, 1e-3)
          << c.cohort << " level " << c.level;
    }
  }
}

TEST_F(TowerTest, ProceduralTowerFollowsTheCountTables) {
  // Level 0 comes before the extra groups join, 3 after, and 120 lies past the last table entry in
  // use.
  for (int level : {0, 3, 120}) {
    Load(level);
    const Slots s = SlotsFor(Assets().tower, level);
    const auto& p = base().platforms;
    ASSERT_EQ(static_cast<int>(p.size()), s.T + 2) << "level " << level;  // start + T slots + finish
    // Runs to T inclusive: slot T is the finish, the last of the T + 2 platforms.
    for (int i = 0; i <= s.T; ++i) {
      const rf::GameObject& layer = *p[static_cast<size_t>(i + 1)];
      const std::string g = GroupOf(layer);
      std::set<std::string> allowed;
      float step = 0;
      if (i < s.B) {
        allowed = {"begin"}, step = 15;
      } else if (i < s.B + s.E) {
        allowed = {"begin", "easy"}, step = 15;
      } else if (i < s.B + s.E + s.M) {
        allowed = {"begin", "easy", "mid"}, step = 17.5f;
      } else if (i < s.T) {
        allowed = {"mid", "easy", "hard"}, step = 18;
      } else {
        allowed = {"finish"};
      }
      // Extra groups join from level index 2 on (and only then).
      std::string family = g;
      // The suffix is cut off so that an extra group is judged as its base family: "easyAddnew"
      // would count as "easy". A name that is nothing but the suffix is left as it is.
      for (const char* suffix : {"Addnew", "Add"})
        if (family.size() > std::strlen(suffix) && family.ends_with(suffix)) {
          // "Add" is looked for only to be refused: a group ending in it fails here on any level.
          EXPECT_EQ(std::string(suffix), "Addnew") << "level " << level;
          EXPECT_GE(level, 2);
          family.resize(family.size() - std::strlen(suffix));
        }
      EXPECT_TRUE(allowed.count(family)) << "level " << level << " slot " << i << " got " << layer.name;
      if (i < s.T) {
        // Slot i is at i + 1, so the layer below it is at i + 2. For the last slot, T - 1, that is
        // the finish at T + 1, the last valid index.
        const float below = p[static_cast<size_t>(i + 2)]->transform.position().y;
        EXPECT_NEAR(layer.transform.position().y - below, step, 1e-3) << "slot " << i;
      }
    }
    EXPECT_FLOAT_EQ(base().finishCoordY, p.back()->transform.position().y);
    // The column spans from the last height up to 90.
    const rf::Transform& col = base().mainBranch->transform;
    // With an offset of -110 the centre is at -10 and the half height is 100, so the column runs
    // from -110 up to 90.
    EXPECT_FLOAT_EQ(col.position().y, base().currentYOffset * 0.5f + 45);
    EXPECT_FLOAT_EQ(col.localScale.y, (90 - base().currentYOffset) * 0.5f);
  }
}

TEST_F(TowerTest, LevelOneTwentyUsesEntryNinety) {
  Load(120);
  // Entry 90 is named outright, so this does not lean on the clamp inside SlotsFor.
  const Slots s = SlotsFor(Assets().tower, 90);
  EXPECT_EQ(static_cast<int>(base().platforms.size()), s.T + 2);
}

TEST_F(TowerTest, EmptyCountsBuildOnlyTheFinish) {
  // A level whose four counts are all below 3: T = 0.
  GameAssets& a = Assets();
  const auto saved =
      std::make_tuple(a.tower.beginCount, a.tower.easyCount, a.tower.midCount, a.tower.hardCount);
  for (auto* table : {&a.tower.beginCount, &a.tower.easyCount, &a.tower.midCount, &a.tower.hardCount})
    (*table)[0] = 2;
  Load(0);
  // The shared tables are restored right after the build and before the ASSERT, which would leave
  // the test on failure and pass the edited counts on to later tests.
  std::tie(a.tower.beginCount, a.tower.easyCount, a.tower.midCount, a.tower.hardCount) = saved;
  ASSERT_EQ(base().platforms.size(), 2u);
  EXPECT_EQ(base().platforms[1]->name, "finish");
}

TEST_F(TowerTest, EasierVariantDropsHardThenMiddleLayersAfterDeaths) {
  const int level = 40;
  const Slots s = SlotsFor(Assets().tower, level);
  ASSERT_GT(s.M, 0);
  ASSERT_GT(s.H, 0);
  // The counts sit at the thresholds: 2 still gives the full tower, 3 drops the hard layers, 6 the
  // middle ones too.
  for (int fails : {2, 3, 6}) {
    rf::Store::SetInt(Keys::FailsCount, fails);
    Load(level, "GAME_EASIER");
    std::multiset<std::string> groups;
    for (size_t i = 1; i < base().platforms.size(); ++i) groups.insert(GroupOf(*base().platforms[i]));
    const auto& p = base().platforms;
    // Dropped layers do not shorten the list: finishes take their slots, so the size stays T + 2.
    ASSERT_EQ(static_cast<int>(p.size()), s.T + 2);
    // With 2 begin, 3 easy, 4 mid and 5 hard slots, the first finish is slot 14 after 2 deaths,
    // slot 9 after 3 and slot 5 after 6.
    const int firstFinish = fails >= 6 ? s.B + s.E : fails >= 3 ? s.B + s.E + s.M : s.T;
    // Every slot from the first unavailable one on is a finish, all at one height.
    for (int i = firstFinish; i <= s.T; ++i) {
      EXPECT_EQ(p[static_cast<size_t>(i + 1)]->name, "finish") << "fails " << fails << " slot " << i;
      EXPECT_FLOAT_EQ(p[static_cast<size_t>(i + 1)]->transform.position().y,
                      p[static_cast<size_t>(firstFinish + 1)]->transform.position().y);
    }
    if (firstFinish > 0) {
      // Index firstFinish holds slot firstFinish - 1, the last one that must still be a real
      // layer.
      EXPECT_NE(p[static_cast<size_t>(firstFinish)]->name, "finish");
    }
  }
}

TEST_F(TowerTest, BoostsNeverStandInTheLastSevenSlots) {
  int seen = 0;
  // Boosts are placed at random, so many seeds are tried; each is set before Load because the
  // build draws from it.
  for (int seed = 1; seed <= 60; ++seed) {
    rf::Random::InitState(static_cast<uint64_t>(seed));
    Load(60);
    const Slots s = SlotsFor(Assets().tower, 60);
    // A boost after slot i sits 5 above the next layer's height; slot T-7 is the last allowed.
    const float lowest = base().platforms[static_cast<size_t>(s.T - 7 + 1)]->transform.position().y - 18 + 5;
    for (const rf::Transform* child : base().transform().children())
      if (child->gameObject()->CompareTag("Boost")) {
        ++seen;
        EXPECT_GE(child->position().y, lowest - 1e-3) << "seed " << seed;
      }
  }
  EXPECT_GT(seen, 0);  // the check above actually ran
  // With T <= 6 there is no slot before T - 6 at all.
  GameAssets& a = Assets();
  const auto savedBegin = a.tower.beginCount;
  const auto savedEasy = a.tower.easyCount;
  const auto savedMid = a.tower.midCount;
  const auto savedHard = a.tower.hardCount;
  a.tower.beginCount[0] = 9, a.tower.easyCount[0] = 9, a.tower.midCount[0] = 0,
  a.tower.hardCount[0] = 0;  // T = 6
  for (int seed = 1; seed <= 60; ++seed) {
    rf::Random::InitState(static_cast<uint64_t>(seed));
    Load(0);
    for (const rf::Transform* child : base().transform().children())
      EXPECT_FALSE(child->gameObject()->CompareTag("Boost")) << "seed " << seed;
  }
  // The loops above use EXPECT, which carries on after a mismatch, so a misplaced boost cannot
  // keep the tables from being restored.
  a.tower.beginCount = savedBegin, a.tower.easyCount = savedEasy, a.tower.midCount = savedMid,
  a.tower.hardCount = savedHard;
}

TEST_F(TowerTest, ReviveInsertsTheBlockAtTheIndexAndHeightOfThatLayer) {
  Load(10);
  const size_t k = 3;
  // Kept as a plain pointer to show later that the same layer object moved one place down and was
  // not rebuilt.
  rf::GameObject* old = base().platforms[k].get();
  const float y = old->transform.position().y;
  const size_t before = base().platforms.size();
  // Any angle other than 0 would do: it makes the reset done by Revive visible.
  base().currentAngle = 77;
  base().Revive(static_cast<int>(k));
  ASSERT_EQ(base().platforms.size(), before + 1);
  EXPECT_EQ(base().platforms[k]->name, "reviveBlock");
  EXPECT_FLOAT_EQ(base().platforms[k]->transform.position().y, y);
  EXPECT_EQ(base().platforms[k + 1].get(), old);
  EXPECT_EQ(base().currentAngle, 0);
  // Outside the tower: logged, nothing inserted.
  rf::LogCapture log;
  // The size has already grown by one, so this is the first index past the end.
  base().Revive(static_cast<int>(base().platforms.size()));
  base().Revive(-1);
  EXPECT_EQ(base().platforms.size(), before + 1);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(TowerTest, NewRecordMarkerShowsWhereTheLastDeathOnThisLevelWas) {
  struct Case {
    std::optional<int> nrLevel;
    int nrPlatform;
    bool shown;
  };
  // The marker shows only if the stored level equals the loaded one, 4, and the stored platform
  // exists in the tower. In the row without a level neither key is written, as on a fresh store.
  const Case cases[] = {
      {4, 3, true}, {5, 3, false}, {std::nullopt, 3, false}, {4, 99, false}, {4, -1, false}};
  for (const Case& c : cases) {
    rf::Store::DeleteAll();
    if (c.nrLevel.has_value()) {
      rf::Store::SetInt(Keys::NR_L, *c.nrLevel);
      rf::Store::SetInt(Keys::NR_P, c.nrPlatform);
    }
    Load(4, "GAME_NEW_RECORD");
    EXPECT_EQ(base().newRecordMarker->activeSelf(), c.shown) << c.nrPlatform;
    if (c.shown) {
      EXPECT_FLOAT_EQ(base().newRecordMarker->transform.position().y,
                      base().platforms[static_cast<size_t>(c.nrPlatform)]->transform.position().y);
    }
  }
  // Works on the scene left by the last Load, which is why level 4 is stored next to platform 6.
  base().SetNewRecord(6);
  EXPECT_EQ(rf::Store::GetInt(Keys::NR_P), 6);
  EXPECT_EQ(rf::Store::GetInt(Keys::NR_L), 4);
}

TEST_F(TowerTest, DamagedStoredValuesNeverBreakTheBuild) {
  struct Case {
    const char* what;
    std::function<void()> write;
    int expectedLevel;
  };
  const Case cases[] = {
      {"negative level", [] { rf::Store::SetInt(Keys::currentLevel, -7); }, 0},
      {"huge level", [] { rf::Store::SetInt(Keys::currentLevel, INT32_MAX); }, Base::kMaxLevelIndex},
      {"text level", [] { rf::Store::SetString(Keys::currentLevel, "seven"); }, 0},
      {"text marker",
       [] {
         // Level and marker level agree here, so the build gets as far as using the text stored as
         // the platform.
         rf::Store::SetInt(Keys::currentLevel, 2);
         rf::Store::SetInt(Keys::NR_L, 2);
         rf::Store::SetString(Keys::NR_P, "x");
       },
       2},
  };
  for (const Case& c : cases) {
    rf::Store::DeleteAll();
    c.write();
    // No level is passed, so the one in the store decides. Loading one explicitly would hide the
    // damaged value.
    Load(std::nullopt, "GAME_NEW_RECORD");
    EXPECT_EQ(Base::currentLevel, c.expectedLevel) << c.what;
    EXPECT_GE(base().platforms.size(), 2u) << c.what;
  }
}

// The tower one seed builds, pinned so that any change to generation or randomness shows.
// Set RINGFALL_UPDATE_GOLDEN=1 to rewrite the file after an intended change.
TEST_F(TowerTest, GoldenTowerForOneSeed) {
  // Seeded before Load, because the build takes its random choices from this state.
  rf::Random::InitState(20261223);
  Load(12, "GAME_NEW_BLOCKS");
  nlohmann::json layers = nlohmann::json::array();
  for (const auto& layer : base().platforms) {
    const glm::vec3 e = layer->transform.localEulerAngles();
    // Rounding to two decimals keeps tiny float differences out of the comparison: 12.3456 is
    // stored as 12.35.
    layers.push_back(
        {layer->name, std::round(layer->transform.position().y * 100) / 100, std::round(e.y * 100) / 100});
  }
  nlohmann::json boosts = nlohmann::json::array();
  for (const rf::Transform* child : base().transform().children())
    if (child->gameObject()->CompareTag("Boost"))
      boosts.push_back(std::round(child->position().y * 100) / 100);
  const nlohmann::json actual = {{"layers", layers}, {"boosts", boosts}, {"finish", base().finishCoordY}};
  const std::string path = std::string(RINGFALL_TEST_DATA_DIR) + "/golden_tower.json";
  // Only the variable's presence counts, so a value of 0 rewrites the file too. The test then goes
  // on to read back and compare what it wrote.
  if (std::getenv("RINGFALL_UPDATE_GOLDEN")) {
    std::ofstream(path) << actual.dump(1) << '\n';
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "missing " << path << " (run once with RINGFALL_UPDATE_GOLDEN=1)";
  const nlohmann::json expected = nlohmann::json::parse(in);
  EXPECT_EQ(actual, expected);
}

}  // namespace
