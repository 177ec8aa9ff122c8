/*
 * Exercises the publisher layer against a memory-backed store and an events file that belongs to
 * one test alone. Cohort changes are checked through the store key, while game and custom events
 * are read back from the file as JSON, one object per line. The consent answer takes another path:
 * it is queued on the main-thread dispatcher and arrives only when a test drains it. Store, path
 * and queue are shared by the whole process, so the fixture resets them around every test.
 */
#include "publisher/halcyra.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/dispatcher.h"
#include "platform/store.h"
#include "sandbox/events_file.h"
#include "state/saved_keys.h"

namespace {

class HalcyraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rf::Store::SetBackend(rf::MakeMemoryStore());
    Halcyra::Reset();
    // ctest runs tests in parallel processes: one file each.
    path_ = ::testing::TempDir() + "/halcyra_events_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(getpid()) +
            ".jsonl";
    // A file left by an earlier run under the same process id would add to the event count. If
    // there is none, the call fails harmlessly.
    std::remove(path_.c_str());
    rf::EventsFile::SetPath(path_);
  }
  void TearDown() override {
    rf::EventsFile::SetPath("");
    // Drops callbacks that were never drained; they may hold references to locals of the finished
    // test.
    rf::MainThreadDispatcher::Clear();
  }
  std::vector<nlohmann::json> Events() {
    std::vector<nlohmann::json> out;
    std::ifstream in(path_);
    // A line that is not valid JSON throws and so fails the test; a file that was never created
    // gives an empty list.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::string path_;
};

TEST_F(HalcyraTest, CohortLivesInTheStoreKeyAndCanBeCleared) {
  EXPECT_FALSE(Halcyra::GetPlayerCohort().has_value());
  rf::Store::SetString(Keys::Halcyra_Cohort, "GAME_COINS");  // as the debug switches write it
  EXPECT_EQ(Halcyra::GetPlayerCohort().value_or(""), "GAME_COINS");
  Halcyra::SetPlayerCohort("Base");
  EXPECT_EQ(Halcyra::GetPlayerCohort().value_or(""), "Base");
  Halcyra::SetPlayerCohort(std::nullopt);
  EXPECT_FALSE(rf::Store::HasKey(Keys::Halcyra_Cohort));
}

TEST_F(HalcyraTest, GamesAndCustomEventsAreWrittenAsJsonLines) {
  Halcyra::OnGameStarted();
  Halcyra::OnGameFinished(true, 42.0f, std::nullopt);
  Halcyra::TrackCustomEvent("Level Passed", {{"Level", 3}});
  const auto events = Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["event"], "game_started");
  EXPECT_EQ(events[1]["score"], 42.0);
  EXPECT_EQ(events[1]["levelComplete"], true);
  // An absent property set leaves the key out altogether instead of writing a null.
  EXPECT_FALSE(events[1].contains("properties"));
  EXPECT_EQ(events[2]["name"], "Level Passed");
  EXPECT_EQ(events[2]["properties"]["Level"], 3);
  for (const auto& e : events) EXPECT_EQ(e["source"], "publisher");
}

TEST_F(HalcyraTest, ConsentAnswerComesLaterAndOnce) {
  Halcyra::settings.gdprApplies = true;
  int calls = 0;
  bool applies = false;
  Halcyra::RequestGdprApplicability([&](bool a) {
    ++calls;
    applies = a;
  });
  EXPECT_EQ(calls, 0);  // not inside the call
  rf::MainThreadDispatcher::Drain();
  rf::MainThreadDispatcher::Drain();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(applies);
}

}  // namespace
