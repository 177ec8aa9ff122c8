// Analytics events: install age, games played, the sending point and SDK start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/orv_ads_manage.h"
#include "analytics/orv_analytics_setup.h"
#include "analytics/orv_log_event_controller.h"
#include "analytics/orv_logger.h"
#include "analytics/social_manage.h"
#include "platform/engine.h"
#include "sandbox/analytics_sdk.h"
#include "sandbox/events_file.h"
#include "sandbox/social_sdk.h"
#include "state/saved_keys.h"

namespace {

using ORV::Orv_LogEventController;
namespace fs = std::filesystem;

// A fixed install moment lets the tests set ages exactly by adding multiples of kDay.
constexpr int64_t kInstall = 638'000'000'000'000'000LL;  // some local moment, in ticks
constexpr int64_t kDay = Orv_LogEventController::kTicksPerDay;

// The code under test keeps much of its state in statics, so SetUp and TearDown both reset it;
// otherwise one test's flags, counters or clock would reach the next.
class AdsAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rf::Store::SetBackend(rf::MakeMemoryStore());
    rf::SocialSdk::Reset();
    ORV::Orv_AdsManage::ResetStaticState();
    Orv_AnalyticsSetup::init = false;
    Orv_LogEventController::_count_gameplay_per_one = 0;
    // The clock is a lambda that captures this fixture, so TearDown has to remove it before the
    // fixture is gone.
    Orv_LogEventController::nowTicks = [this] { return now_; };
    // Process id and test name in the path keep tests that run in parallel out of each other's
    // events file.
    dir_ = fs::temp_directory_path() /
           ("ads_analytics_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    rf::EventsFile::SetPath((dir_ / "events.jsonl").string());
    world_ = std::make_unique<rf::World>();
  }
  void TearDown() override {
    // A dependency check may still be running on another thread, so it has to finish before the
    // world and the static state are taken down.
    ASSERT_TRUE(rf::AnalyticsSdk::WaitForChecks(10000));
    world_.reset();
    rf::AnalyticsSdk::SetCheckResult(rf::AnalyticsSdk::DependencyStatus::Available);
    Orv_LogEventController::nowTicks = nullptr;
    Orv_AnalyticsSetup::init = false;
    rf::SocialSdk::Reset();
    // Actions that were posted but not yet run are dropped here, so they cannot run in the next
    // test.
    rf::MainThreadDispatcher::Clear();
    rf::EventsFile::SetPath("");
    fs::remove_all(dir_);
    rf::Time::timeScale = 1;
  }
  // Starts an event controller at local time now (a new start of the program).
  void StartAt(int64_t now) {
    // The clock is set before the step because the controller compares it with the stored install
    // date when it starts. The store is kept between calls, which is what makes a second call act
    // like a later launch.
    now_ = now;
    world_->Create("events")->AddComponent<Orv_LogEventController>();
    world_->Step(0.0f);
  }
  // The social SDK's app-event names in the events file, in order.
  std::vector<std::string> SocialEvents() const {
    std::vector<std::string> out;
    std::ifstream in(dir_ / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      // Start-up and activation records share the "social" source, so the event type is checked as
      // well.
      if (j["source"] == "social" && j["event"] == "app_event") out.push_back(j["name"]);
    }
    return out;
  }
  std::vector<nlohmann::json> Records(const std::string& source) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir_ / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["source"] == source) out.push_back(j);
    }
    return out;
  }
  // Initialisation is completed by an action on the main-thread dispatcher, so without the drain
  // the SDK would not count as initialised yet.
  void InitSocial() {
    world_->Create("social")->AddComponent<SocialManage>();
    rf::MainThreadDispatcher::Drain();
    ASSERT_TRUE(rf::SocialSdk::IsInitialized());
  }

  int64_t now_ = kInstall;
  fs::path dir_;
  std::unique_ptr<rf::World> world_;
};

TEST_F(AdsAnalyticsTest, InstallAgeEventsOncePerInstallInAscendingOrder) {
  InitSocial();
  rf::LogCapture log;
  StartAt(kInstall);
  EXPECT_EQ(rf::Store::GetString(Keys::INSTALLDATE), std::to_string(kInstall));
  EXPECT_TRUE(SocialEvents().empty()) << "the first start sends nothing";
  // 13.5 days have passed the 7 day mark but not the 14 day one, so only the first event goes out
  // and its flag is stored.
  StartAt(kInstall + 13 * kDay + kDay / 2);
  EXPECT_EQ(SocialEvents(), std::vector<std::string>{"Install 7 days"});
  EXPECT_EQ(rf::Store::GetInt(Keys::DAY_7, 0), 1);
  StartAt(kInstall + 14 * kDay);
  EXPECT_EQ(SocialEvents(), (std::vector<std::string>{"Install 7 days", "Install 14 days"}));
  // Day 15 adds nothing, because the stored flags for 7 and 14 days stop a repeat and 21 is not
  // reached.
  StartAt(kInstall + 15 * kDay);
  EXPECT_EQ(SocialEvents().size(), 2u);

  // The wipe removes the day flags but not the events file. The two earlier events stay in it, so
  // the total becomes 2 + 4 = 6 and the comparison skips the first two.
  rf::Store::DeleteAll();
  rf::Store::SetString(Keys::INSTALLDATE, std::to_string(kInstall));
  StartAt(kInstall + 30 * kDay);  // first seen after 30 days: all four, in order
  const auto events = SocialEvents();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(
      std::vector<std::string>(events.begin() + 2, events.end()),
      (std::vector<std::string>{"Install 7 days", "Install 14 days", "Install 21 days", "Install 28 days"}));
  StartAt(kInstall + 31 * kDay);
  EXPECT_EQ(SocialEvents().size(), 6u);
}

TEST_F(AdsAnalyticsTest, UnreadableOrFutureInstallDatesSendNothing) {
  InitSocial();
  for (std::string bad : {"yesterday", "12x", ""}) {
    rf::Store::SetString(Keys::INSTALLDATE, bad);
    // A new capture for each value makes sure each bad date writes its own message. "12x" shows
    // that leading digits are not enough: the whole text must be a number.
    rf::LogCapture log;
    StartAt(kInstall + 40 * kDay);
    EXPECT_TRUE(log.Contains("Ads: stored INSTALLDATE is not a tick count; no install-age events")) << bad;
  }
  rf::Store::SetString(Keys::INSTALLDATE, std::to_string(kInstall + 100 * kDay));  // clock went back
  // The install date lies 100 days ahead, so the age is negative and no milestone is reached.
  StartAt(kInstall);
  EXPECT_TRUE(SocialEvents().empty());
}

TEST_F(AdsAnalyticsTest, PlayCountMilestonesSinceInstallAndPerRun) {
  InitSocial();
  rf::Store::SetInt(Keys::Total_played_game_, 23);
  // The stored total goes from 23 to 44 and passes 25 on the second call, before the run's own
  // count reaches 3, so the total event comes first. In the run's count, 18 and 21 send nothing;
  // after 15 the next milestone is 20.
  for (int i = 0; i < 21; ++i) Orv_LogEventController::LogEventPlayGame();
  EXPECT_EQ(rf::Store::GetInt(Keys::Total_played_game_, 0), 44);
  EXPECT_EQ(SocialEvents(), (std::vector<std::string>{"Total_played_game_25", "Played_game_per_one_3",
                                                      "Played_game_per_one_6", "Played_game_per_one_9",
                                                      "Played_game_per_one_12", "Played_game_per_one_15",
                                                      "Played_game_per_one_20"}));
}

TEST_F(AdsAnalyticsTest, SendingPointRespectsTestModeAndTheAnalyticsFlag) {
  InitSocial();
  // In test mode an event is only logged, under its own prefix, and does not reach the social SDK.
  ORV::Orv_AdsManage::TEST = true;
  rf::LogCapture log;
  Orv_LogEventController::LogEvent("Rate_Me", "");
  EXPECT_TRUE(log.Contains("Ads: [LOG-TEST] Rate_Me"));
  EXPECT_FALSE(log.Contains("Ads: [LOG] "));
  EXPECT_TRUE(SocialEvents().empty());
  ORV::Orv_AdsManage::TEST = false;

  // The social SDK gets this event at once. Analytics drops it and does not keep it for later, as
  // the single analytics record at the end shows.
  Orv_LogEventController::LogEvent("Before", "");
  EXPECT_TRUE(Records("analytics").empty()) << "analytics waits for its dependency check";
  world_->Create("setup")->AddComponent<Orv_AnalyticsSetup>();
  // This step starts the dependency check, the wait lets it finish, and the second step runs its
  // answer; init becomes true only after all three.
  world_->Step(0.0f);
  ASSERT_TRUE(rf::AnalyticsSdk::WaitForChecks(10000));
  world_->Step(0.0f);  // the answer lands on the main thread, between frames
  EXPECT_TRUE(Orv_AnalyticsSetup::init.load());
  Orv_LogEventController::LogEvent("Level", "7");
  // Name and value are joined without a separator, so "Level" and "7" become "Level7".
  EXPECT_EQ(SocialEvents(), (std::vector<std::string>{"Before", "Level7"}));
  const auto analytics = Records("analytics");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["event"], "custom_progress_event");
  // The expected number is the float 0.4f widened to double, so comparing with 0.4 would fail.
  EXPECT_DOUBLE_EQ(analytics[0]["params"]["percent"].get<double>(), 0.4000000059604645);
}

TEST_F(AdsAnalyticsTest, FailedDependencyCheckLeavesAnalyticsOff) {
  // The result has to be set before the component starts its check. It is static, so TearDown puts
  // Available back for the following tests.
  rf::AnalyticsSdk::SetCheckResult(rf::AnalyticsSdk::DependencyStatus::UnavailableMissing);
  rf::LogCapture log;
  world_->Create("setup")->AddComponent<Orv_AnalyticsSetup>();
  world_->Step(0.0f);
  ASSERT_TRUE(rf::AnalyticsSdk::WaitForChecks(10000));
  world_->Step(0.0f);
  EXPECT_FALSE(Orv_AnalyticsSetup::init.load());
  EXPECT_TRUE(log.Contains("Could not resolve all analytics dependencies: UnavailableMissing"));
  Orv_AnalyticsSetup::analysticEvent("x");
  EXPECT_TRUE(Records("analytics").empty());
}

TEST_F(AdsAnalyticsTest, SocialStartUpActivationAndCover) {
  rf::SocialSdk::SetInitWillSucceed(false);
  rf::LogCapture log;
  world_->Create("social")->AddComponent<SocialManage>();
  rf::MainThreadDispatcher::Drain();
  EXPECT_TRUE(log.Contains("Failed to initialize the social SDK"));
  // The reset also lifts the forced failure, so the next initialisation can succeed. The failed
  // attempt left no record, which is why the count below is exactly 2.
  rf::SocialSdk::Reset();
  InitSocial();
  EXPECT_EQ(Records("social").size(), 2u) << "init and one activation";
  // No drain is needed here: with the SDK already initialised, the activation is recorded while
  // the component is being added.
  world_->Create("social2")->AddComponent<SocialManage>();  // already initialised: activates
  EXPECT_EQ(Records("social").back()["event"], "activate_app");
  // Starting from 0.5 shows that uncovering the game sets the time scale to 1 and does not bring
  // back the earlier value.
  rf::Time::timeScale = 0.5f;
  rf::SocialSdk::CoverGame(false);
  rf::MainThreadDispatcher::Drain();
  EXPECT_EQ(rf::Time::timeScale, 0.0f);
  rf::SocialSdk::CoverGame(true);
  rf::MainThreadDispatcher::Drain();
  EXPECT_EQ(rf::Time::timeScale, 1.0f);
}

TEST_F(AdsAnalyticsTest, LoggerWritesDebugLinesOnlyWhileItExists) {
  rf::LogCapture log;
  // The static call is allowed without a logger; its line is dropped and does not appear once a
  // logger exists.
  Orv_Logger::debug("early");
  world_->Create("logger")->AddComponent<Orv_Logger>();
  world_->Step(0.0f);
  Orv_Logger::debug("hello");
  EXPECT_FALSE(log.Contains("D/Ringfall: early"));
  EXPECT_TRUE(log.Contains("D/Ringfall: hello"));
  world_->Create("setup")->AddComponent<Orv_AnalyticsSetup>()->checkUninstalls();
  EXPECT_TRUE(log.Contains("setup unsinstall call 3 class analytics.InstanceIdResult"));
  EXPECT_TRUE(log.Contains("setup unsinstall call 6"));
}

}  // namespace
