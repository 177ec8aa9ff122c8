/*
 * Plays whole game runs through three calls and checks that a run depends only on its SimConfig
 * and its input. RunSimulation lets the bot play and returns the input it made, per-level results
 * and a digest; ReplaySimulation feeds such input back without the bot; ReadRecording loads config
 * and input from a file. The tests run a config twice, replay it, or run something else in
 * between, then compare digests and per-level numbers. Values such as mc::score and
 * Base::currentLevel outlive a run, so a run has to reset them when it starts.
 */
#include "core/simulation.h"

#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "analytics/orv_log_event_controller.h"
#include "core/base.h"
#include "core/mc.h"
#include "platform/rigidbody.h"
#include "platform/sqlite/sqlite_store.h"

namespace {

// The common ground of the runs below: two levels at skill 0.6, so a test names only its seed, its
// cohort and what it changes. With no cohort given the optional stays empty.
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
  // Seed 0 is only a starting value: c is passed on to ReadRecording, which insists on a seed in
  // the file, and the replay then runs with what c holds.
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
  // These keep the recording itself worth replaying: a regenerated file in which the ball never
  // dies would match its own digest but fail here.
  EXPECT_EQ(r.won, 3);
  EXPECT_GT(r.deaths, 0);
}

// Each cohort is played twice by the bot and once from the first run's recorded input. The second
// run shows that the bot repeats itself, the replay that its input holds everything it
// contributed.
TEST(Simulation, BotRunsRepeatAndTheirRecordingsReplayThem) {
  for (const char* cohort : {"Base", "GAME_REVIVE_MONEY", "GAME_COINS"}) {
    SimResult first, again, replayed;
    std::string error;
    ASSERT_TRUE(RunSimulation(Config(31, cohort), first, error)) << error;
    ASSERT_TRUE(RunSimulation(Config(31, cohort), again, error)) << error;
    // The frame count goes along with the events, since the events alone do not tell how long the
    // run went on after the last one.
    ASSERT_TRUE(ReplaySimulation(Config(31, cohort), first.input, first.frames, replayed, error)) << error;
    EXPECT_EQ(first.won, 2) << cohort;
    for (const SimResult* other : {&again, &replayed}) {
      EXPECT_EQ(other->digest, first.digest) << cohort;
      // The loop below indexes both vectors by the first run's size, so a different length has to
      // stop the test here. The per-level numbers then show at which level two runs part, which a
      // digest cannot.
      ASSERT_EQ(other->levels.size(), first.levels.size()) << cohort;
      for (size_t i = 0; i < first.levels.size(); ++i) {
        EXPECT_EQ(other->levels[i].frames, first.levels[i].frames) << cohort << " level " << i;
        EXPECT_EQ(other->levels[i].score, first.levels[i].score) << cohort << " level " << i;
        EXPECT_EQ(other->levels[i].deaths, first.levels[i].deaths) << cohort << " level " << i;
      }
    }
  }
}

// The real store in a run: the same values reach it, so the same digest comes out.
TEST(Simulation, TheSqliteStoreGivesTheSameRun) {
  // The process id keeps test processes running side by side off each other's file. A file left
  // under the same name is removed first, because its stored values would give this run another
  // start than the in-memory one.
  const std::string file = ::testing::TempDir() + "/sim_store_" + std::to_string(getpid()) + ".sqlite3";
  std::remove(file.c_str());
  SimResult memory, sqlite;
  std::string error;
  ASSERT_TRUE(RunSimulation(Config(31, "GAME_REVIVE_MONEY"), memory, error)) << error;
  SimConfig c = Config(31, "GAME_REVIVE_MONEY");
  // The lambda keeps its own copy of the path and opens the store only when the run asks for it.
  c.makeStore = [file]() -> std::unique_ptr<rf::KeyValueBackend> { return rf::OpenSqliteStore(file); };
  ASSERT_TRUE(RunSimulation(c, sqlite, error)) << error;
  EXPECT_EQ(sqlite.digest, memory.digest);
  // The file is opened afresh after the run, so this reads what was written to disk. The default
  // of -1 tells a missing key from level 0.
  EXPECT_EQ(rf::OpenSqliteStore(file)->GetInt("currentLevel", -1), memory.finalLevel)
      << "the file holds the run";
  std::remove(file.c_str());
}

// The ball moves only on its vertical line while the tower turns under it: bounces, pushes out
// of a piece turned into it and touches of gap edges never carry it sideways.
TEST(Simulation, TheBallNeverLeavesItsVerticalLine) {
  for (const char* cohort : {"Base", "GAME_REVIVE_MONEY"}) {
    SimConfig c = Config(12, cohort);
    c.levels = 8;
    std::vector<glm::vec3> seen;
    SimResult r;
    std::string error;
    // The observer's two arguments are not needed. Calls made while no ball exists are skipped.
    ASSERT_TRUE(RunSimulation(c, r, error, [&](int, int) {
      if (mc* ball = mc::Instance()) seen.push_back(ball->transform().position());
    })) << error;
    // Without enough samples the loop below would pass without having checked anything.
    ASSERT_GT(seen.size(), 10u) << cohort;
    for (const glm::vec3& p : seen) {
      // Compared exactly, not within a tolerance: even a rounding-sized drift sideways counts as a
      // failure.
      EXPECT_EQ(p.x, seen[0].x) << cohort;
      EXPECT_EQ(p.z, seen[0].z) << cohort;
    }
  }
}

TEST(Simulation, AHugeLevelCountStillPlays) {
  // levels x frames per level passes the range of int: the run used to end before its first frame.
  SimConfig c = Config(3);
  // 40,000,000 levels of 60 frames make 2,400,000,000 frames, more than the 2,147,483,647 an int
  // can hold.
  c.levels = 40'000'000;
  c.maxFramesPerLevel = 60;
  SimResult r;
  std::string error;
  ASSERT_TRUE(RunSimulation(c, r, error)) << error;
  EXPECT_GE(r.frames, 60) << "the run played until a level ran out of time";
  // The upper bound shows that the run stopped at a level that used up its 60 frames and did not
  // go on through the millions that remain.
  EXPECT_LT(r.frames, 10000);
}

// A run starts as a fresh program would, whatever an earlier run or test left behind in the
// values that outlive a scene.
TEST(Simulation, SameSeedSameDigestWhateverRanBefore) {
  SimResult first, between, again;
  std::string error;
  ASSERT_TRUE(RunSimulation(Config(5, "GAME_COINS"), first, error)) << error;
  SimConfig other = Config(9, "GAME_REVIVE_MONEY");
  // The run in between differs in seed, cohort and ad fill rate, so that whatever it leaves behind
  // differs from what the first run left.
  other.adsOptions = {"rewarded.fillRate=0.5"};
  ASSERT_TRUE(RunSimulation(other, between, error)) << error;
  // Leftovers as a test of the game scene might leave them.
  mc::score = 321;
  mc::needOpenChallenges = true;
  Base::currentLevel = 7;
  rf::Physics::gravity = {0, -10, 0};
  ORV::Orv_LogEventController::_count_gameplay_per_one = 17;
  // The generator is left in a foreign state as well: the next run matches only if it seeds from
  // its own config.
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
  // The total has to be the sum of the levels' own counts, so no task level is counted outside a
  // level or twice.
  EXPECT_EQ(perLevel, r.taskLevels);
}

TEST(Simulation, BadRecordingsAreRefusedWithTheFileNamed) {
  const std::string dir = ::testing::TempDir();
  struct Case {
    std::string text;
    const char* problem;
  };
  // Recordings travel as bug reports: every wrong type or range is refused, never thrown.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  // Each row pairs a file's text with a piece of the message it must cause. An event has eight
  // entries, so rows with two or nine are refused; 1e300 is valid JSON but beyond the range of
  // float; an event at frame 4 may not follow one at frame 5.
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {"[1, 2]", "not a JSON recording"},
      {R"({"version": 9, "seed": 1, "frames": 1, "events": []})", "recording version 9"},
      {R"({"version": "1", "seed": 1, "frames": 10, "events": []})", "recording version \"1\""},
      {R"({"version": 1, "frames": 1, "events": []})", "needs seed, frames and events"},
      {R"({"version": 1, "seed": -1, "frames": 1, "events": []})", "needs seed, frames and events"},
      {R"({"version": 1, "seed": 1, "frames": -5, "events": []})", "\"frames\" must be from 0"},
      {R"({"version": 1, "seed": 1, "frames": 1, "events": [[1, true]]})", "is not [frame, down"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [], "ads": 1})", "\"ads\" must be true or false"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [], "skill": "x"})",
       "\"skill\" must be a number"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [], "skill": 7})", "\"skill\" must be a number"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [], "digest": 5})", "\"digest\" must be a text"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [], "cohort": 3})", "\"cohort\" must be a text"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [], "adsOptions": [1]})",
       "\"adsOptions\" must be"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [], "adsOptions": ["rewarded.fillRate=-5"]})",
       "--ads rewarded.fillRate=-5"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [[1, true, "x", 0, 0, 0, -1, 0]]})",
       "is not [frame, down"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [[1, true, 0, 0, -3, 0, -1, 0]]})",
       "is not [frame, down"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [[1, true, 1e300, 0, 0, 0, -1, 0]]})",
       "is not [frame, down"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [[11, true, 0, 0, 0, 0, -1, 0]]})",
       "within the run"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [[5, true, 0, 0, 0, 0, -1, 0],
                                                               [4, false, 0, 0, 0, 0, -1, 0]]})",
       "comes before"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": [[1, true, 0, 0, 0, 0, -1, 0, 9]]})",
       "is not [frame, down"},
      {R"({"version": 1, "seed": 1, "frames": 10, "events": )" + deep + "}", "nested deeper than 4 levels"},
  };
  for (const Case& c : cases) {
    // Cut to 120 characters because the deeply nested row is over 10,000 long.
    SCOPED_TRACE(c.text.substr(0, 120));
    // Named by process: test runs of other checkouts share the temporary folder.
    const std::string path = dir + "/bad_recording_" + std::to_string(getpid()) + ".json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(c.text.c_str(), f);
    std::fclose(f);
    // Config and outputs are new for each row, so nothing read from one file can carry over into
    // the next.
    SimConfig config;
    std::vector<rf::InputEvent> events;
    int frames = 0;
    std::string digest, error;
    EXPECT_FALSE(ReadRecording(path, config, events, frames, digest, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    std::remove(path.c_str());
  }
}

}  // namespace
