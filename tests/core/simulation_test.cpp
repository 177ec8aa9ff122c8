#include "core/simulation.h"

#include <gtest/gtest.h>

#include "analytics/orv_log_event_controller.h"
#include "core/base.h"
#include "core/mc.h"
#include "platform/rigidbody.h"

namespace {

SimConfig Config(uint64_t seed, std::optional<std::string> cohort = std::nullopt) {
  SimConfig c;
  c.contentDir = RINGFALL_DATA_DIR;
  c.seed = seed;
  c.cohort = std::move(cohort);
  c.skill = 0.6f;
  c.levels = 2;
  return c;
}

// A short recorded run, kept with the tests: any change to the game's determinism (generation,
// physics, flow, randomness, ads timing) changes where it ends.
TEST(Simulation, CommittedRecordingReplaysToItsDigest) {
  SimConfig c = Config(0);
  std::vector<rf::InputEvent> events;
  int frames = 0;
  std::string digest, error;
  ASSERT_TRUE(ReadRecording(std::string(RINGFALL_TEST_DATA_DIR) + "/replay_short.json", c, events, frames,
                            digest, error))
      << error;
  SimResult r;
  ASSERT_TRUE(ReplaySimulation(c, events, frames, r, error)) << error;
  EXPECT_EQ(r.digest, digest)
      << "the recorded run now ends elsewhere: regenerate tests/data/replay_short.json "
         "with `ringfall sim --levels 3 --seed 12 --skill 0.6 --record FILE` if intended";
  EXPECT_EQ(r.won, 3);
  EXPECT_GT(r.deaths, 0);
}

TEST(Simulation, BotRunsRepeatAndTheirRecordingsReplayThem) {
  for (const char* cohort : {"Base", "GAME_REVIVE_MONEY", "GAME_COINS"}) {
    SimResult first, again, replayed;
    std::string error;
    ASSERT_TRUE(RunSimulation(Config(31, cohort), first, error)) << error;
    ASSERT_TRUE(RunSimulation(Config(31, cohort), again, error)) << error;
    ASSERT_TRUE(ReplaySimulation(Config(31, cohort), first.input, first.frames, replayed, error)) << error;
    EXPECT_EQ(first.won, 2) << cohort;
    for (const SimResult* other : {&again, &replayed}) {
      EXPECT_EQ(other->digest, first.digest) << cohort;
      ASSERT_EQ(other->levels.size(), first.levels.size()) << cohort;
      for (size_t i = 0; i < first.levels.size(); ++i) {
        EXPECT_EQ(other->levels[i].frames, first.levels[i].frames) << cohort << " level " << i;
        EXPECT_EQ(other->levels[i].score, first.levels[i].score) << cohort << " level " << i;
        EXPECT_EQ(other->levels[i].deaths, first.levels[i].deaths) << cohort << " level " << i;
      }
    }
  }
}

// A run starts as a fresh program would, whatever an earlier run or test left behind in the
// values that outlive a scene.
TEST(Simulation, SameSeedSameDigestWhateverRanBefore) {
  SimResult first, between, again;
  std::string error;
  ASSERT_TRUE(RunSimulation(Config(5, "GAME_COINS"), first, error)) << error;
  SimConfig other = Config(9, "GAME_REVIVE_MONEY");
  other.adsOptions = {"rewarded.fillRate=0.5"};
  ASSERT_TRUE(RunSimulation(other, between, error)) << error;
  // Leftovers as a test of the game scene might leave them.
  mc::score = 321;
  mc::needOpenChallenges = true;
  Base::currentLevel = 7;
  rf::Physics::gravity = {0, -10, 0};
  ORV::Orv_LogEventController::_count_gameplay_per_one = 17;
  rf::Random::InitState(99);
  ASSERT_TRUE(RunSimulation(Config(5, "GAME_COINS"), again, error)) << error;
  EXPECT_EQ(again.digest, first.digest);
  EXPECT_EQ(again.frames, first.frames);
  ASSERT_EQ(again.levels.size(), first.levels.size());
  for (size_t i = 0; i < first.levels.size(); ++i) EXPECT_EQ(again.levels[i].frames, first.levels[i].frames);
}

TEST(Simulation, TheBotTapsThroughTheMapAndPlaysTaskLevelsInTheChallengesVariant) {
  SimConfig c = Config(3, "GAME_CHALLENGES");
  c.levels = 5;
  SimResult r;
  std::string error;
  ASSERT_TRUE(RunSimulation(c, r, error)) << error;
  EXPECT_EQ(r.won, 5);
  EXPECT_EQ(r.mapVisits, 1);  // a fresh store: once, before the first level
  ASSERT_FALSE(r.levels.empty());
  EXPECT_EQ(r.levels[0].mapVisits, 1);
  EXPECT_GE(r.taskLevels, 1);
  int perLevel = 0;
  for (const SimLevel& l : r.levels) perLevel += l.taskLevels;
  EXPECT_EQ(perLevel, r.taskLevels);
}

TEST(Simulation, BadRecordingsAreRefusedWithTheFileNamed) {
  const std::string dir = ::testing::TempDir();
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"not json", "not a JSON recording"},
      {R"({"version": 9, "seed": 1, "frames": 1, "events": []})", "recording version 9"},
      {R"({"version": 1, "frames": 1, "events": []})", "needs seed, frames and events"},
      {R"({"version": 1, "seed": 1, "frames": 1, "events": [[1, true]]})", "is not [frame, down"},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/bad_recording.json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(c.text, f);
    std::fclose(f);
    SimConfig config;
    std::vector<rf::InputEvent> events;
    int frames = 0;
    std::string digest, error;
    EXPECT_FALSE(ReadRecording(path, config, events, frames, digest, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

}  // namespace
