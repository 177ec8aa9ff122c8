// The start order of the game scene with its advertising and analytics objects: what each start
// step needs from another object's start or from a worker thread is there when it runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/orv_mediation_wrapper.h"
#include "analytics/orv_log_event_controller.h"
#include "core/game_fixture.h"
#include "core/game_scene.h"
#include "core/run_setup.h"
#include "platform/engine.h"
#include "sandbox/ads_sdk/ad_network.h"
#include "sandbox/ads_sdk/wall_clock.h"
#include "sandbox/analytics_sdk.h"
#include "sandbox/events_file.h"
#include "sandbox/remote_settings.h"
#include "sandbox/social_sdk.h"
#include "state/saved_keys.h"

namespace {

namespace fs = std::filesystem;
using ORV::Orv_LogEventController;

constexpr int64_t kNow = 639'100'000'000'000'000LL;  // some local moment, in ticks
constexpr int64_t kDay = Orv_LogEventController::kTicksPerDay;
constexpr float kFrame = 1.0f / 60.0f;

class StartOrderTest : public ::testing::Test {
 protected:
  // The real content, with loads that answer at once: a load started at start-up has landed
  // before the banner's show asks for it.
  static GameAssets& Assets() {
    static GameAssets assets = [] {
      GameAssets a = LoadRealAssets();
      for (rf::ads::AdKindBehaviour* k :
           {&a.ads.network.banner, &a.ads.network.interstitial, &a.ads.network.rewarded}) {
        k->loadLatencyMinMs = k->loadLatencyMaxMs = 0;
        k->fillRate = 1.0;
      }
      return a;
    }();
    return assets;
  }

  void SetUp() override {
    RunOptions options = GameSceneRun(0);
    options.fixedClocks = true;
    options.releaseAds = true;  // the ads' development test mode only logs events, in debug builds too
    options.remoteSettingsPath = std::string(RINGFALL_DATA_DIR) + "/remote_settings.json";
    run_.emplace(std::move(options));
    Orv_LogEventController::nowTicks = [] { return kNow; };
    dir_ = fs::temp_directory_path() /
           ("start_order_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    rf::EventsFile::SetPath((dir_ / "events.jsonl").string());
  }
  void TearDown() override {
    world_.reset();
    run_.reset();
    rf::SocialSdk::SetInitWillSucceed(true);
    rf::AnalyticsSdk::SetCheckResult(rf::AnalyticsSdk::DependencyStatus::Available);
    rf::SocialSdk::Reset();
    rf::EventsFile::SetPath("");
    fs::remove_all(dir_);
  }

  // A start of the program on the store as it is: a new world with the game scene, the values
  // that outlive a scene back to a fresh process's (the store stays). sdksUp false: the social
  // SDK fails to initialise and the analytics SDK's dependency check fails.
  void StartProgram(bool sdksUp = true) {
    world_.reset();
    rf::ads::Network::Shutdown();
    ResetRunState();
    rf::SocialSdk::SetInitWillSucceed(sdksUp);
    rf::AnalyticsSdk::SetCheckResult(sdksUp ? rf::AnalyticsSdk::DependencyStatus::Available
                                            : rf::AnalyticsSdk::DependencyStatus::UnavailableMissing);
    world_ = std::make_unique<rf::World>();
    InstallGame(*world_, Assets(), {.physics = false, .ads = true});
    ASSERT_TRUE(world_->LoadSceneNow(kGameSceneIndex));
  }
  // One frame as the program runs it: worker threads report first, the ads SDK's clock moves.
  void Frame() {
    rf::RemoteSettings::WaitForFetch(10000);
    rf::AnalyticsSdk::WaitForChecks(10000);
    rf::ads::Network::AdvanceVirtualTime(16);
    rf::ads::WallClock::Advance(16);
    rf::ads::Network::WaitIdle(10000);
    world_->Step(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // The install-age events the social SDK received, in order.
  std::vector<std::string> InstallEvents() const {
    std::vector<std::string> out;
    std::ifstream in(dir_ / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded() || j["source"] != "social" || j["event"] != "app_event") continue;
      const std::string name = j["name"];
      if (name.rfind("Install ", 0) == 0) out.push_back(name);
    }
    return out;
  }
  static std::vector<std::string> Flags() {
    std::vector<std::string> out;
    for (std::string_view flag : {Keys::DAY_7, Keys::DAY_14, Keys::DAY_21, Keys::DAY_28})
      if (rf::Store::HasKey(flag)) out.emplace_back(flag);
    return out;
  }

  std::optional<RunSetup> run_;
  std::unique_ptr<rf::World> world_;
  fs::path dir_;
};

TEST_F(StartOrderTest, InstallAgeEventsReachTheSdksOncePerThreshold) {
  const std::vector<std::string> all = {"Install 7 days", "Install 14 days", "Install 21 days",
                                        "Install 28 days"};
  struct Case {
    int daysBack;
    std::vector<std::string> events;
  };
  for (const Case& c : {Case{13, {"Install 7 days"}}, Case{30, all}}) {
    rf::Store::DeleteAll();
    rf::Store::SetInt(Keys::MapFlag, 0);
    rf::Store::SetString(Keys::INSTALLDATE, std::to_string(kNow - c.daysBack * kDay));
    fs::remove(dir_ / "events.jsonl");
    StartProgram();
    Frames(5);
    EXPECT_EQ(InstallEvents(), c.events) << c.daysBack << " days";
    EXPECT_EQ(Flags().size(), c.events.size()) << c.daysBack << " days";
    StartProgram();  // the next start has nothing left to send
    Frames(5);
    EXPECT_EQ(InstallEvents(), c.events) << c.daysBack << " days, second start";
  }
}

TEST_F(StartOrderTest, AStartWhoseSdksNeverComeUpStoresNoFlagAndTheNextStartSends) {
  rf::Store::SetString(Keys::INSTALLDATE, std::to_string(kNow - 30 * kDay));
  StartProgram(false);
  Frames(static_cast<int>(Orv_LogEventController::kSdkWaitSeconds / kFrame) + 10);
  EXPECT_TRUE(InstallEvents().empty());
  EXPECT_TRUE(Flags().empty()) << "nothing reached an SDK, so nothing counts as sent";

  StartProgram();
  Frames(5);
  EXPECT_EQ(InstallEvents().size(), 4u);
  EXPECT_EQ(Flags().size(), 4u);
}

TEST_F(StartOrderTest, BannerLoadStartsAtStartUpBeforeTheFirstShow) {
  rf::LogCapture log;
  StartProgram();
  Frames(3);  // 50 ms: the show waits for 0.2 s
  EXPECT_FALSE(log.Contains("ADS: [Banner Show] 1 REMOTE_ENABLE_BANNER True"));
  EXPECT_NE(Orv_MediationWrapper::currentBanner.load(), nullptr) << "no banner was preloaded";
  Frames(15);
  EXPECT_TRUE(log.Contains("ADS: [Banner Show] 1 REMOTE_ENABLE_BANNER True"));
  // The policy's remote settings arrived from their worker and were stored for the next start.
  EXPECT_TRUE(rf::Store::HasKey(Keys::TIME_SHOW_INTERS));
}

}  // namespace
