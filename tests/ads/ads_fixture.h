#pragma once
// Shared set-up of the advertising tests: a fresh sandbox network (no latency, full fill, ads that
// close at once), empty caches and wrapper state, a memory store, and helpers that let the SDK's
// event thread and the main-thread queue run until nothing is left.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/orv_ad_behaviour.h"
#include "ads/orv_ads_manage.h"
#include "ads/orv_mediation.h"
#include "ads/orv_mediation_wrapper.h"
#include "core/run_setup.h"
#include "platform/engine.h"
#include "sandbox/ads_sdk/ad_network.h"
#include "sandbox/ads_sdk/wall_clock.h"
#include "sandbox/analytics_sdk.h"
#include "sandbox/remote_settings.h"

namespace adstest {

inline rf::ads::AdNetworkConfig InstantNetwork() {
  rf::ads::AdNetworkConfig c;
  for (rf::ads::AdKindBehaviour* k : {&c.banner, &c.interstitial, &c.rewarded}) {
    k->loadLatencyMinMs = k->loadLatencyMaxMs = 0;
    k->fillRate = 1.0;
    k->showDurationMs = 0;
  }
  return c;
}

// Every kind enabled with the given capacities.
inline Orv_Params AllKinds(int loadingBanner = 1, int banner = 1, int inter = 1, int reward = 1) {
  Orv_Params p;
  p.App_ID = "test-app";
  p.Loading_Banner_ID = "unit/loading_banner";
  p.Banner_ID = "unit/banner";
  p.Inter_ID = "unit/inter";
  p.Reward_ID = "unit/reward";
  p.loading_banner_Enable = p.banner_Enable = p.inter_Enable = p.reward_Enable = true;
  p.loading_banner_caches = loadingBanner;
  p.banner_caches = banner;
  p.inter_caches = inter;
  p.reward_caches = reward;
  return p;
}

// Records the callback operations it receives, with the thread they came on.
class Recorder : public Orv_AdBehaviourBase {
 public:
  void onAdClosed(Sender, const rf::ads::EventArgs&) override { Add("closed"); }
  void onAdError(Sender, const rf::ads::EventArgs&) override { Add("error"); }
  void onAdError(Sender, const rf::ads::AdFailedToLoadEventArgs& a) override { Add("error:" + a.message); }
  void onAdError(Sender, const rf::ads::AdErrorEventArgs& a) override { Add("error:" + a.message); }
  void onAdLeftApplication(Sender, const rf::ads::EventArgs&) override { Add("left"); }
  void onAdOpened(Sender, const rf::ads::EventArgs&) override { Add("opened"); }
  void onAdLoaded(Sender, const rf::ads::EventArgs&) override { Add("loaded"); }
  void onRewarded(Sender, const rf::ads::Reward* r) override {
    Add(r ? "rewarded:" + r->type : "rewarded:none");
  }

  std::vector<std::string> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  bool AllOffThread(std::thread::id mainThread) const {
    std::lock_guard lock(mutex_);
    for (auto id : threads_)
      if (id == mainThread) return false;
    return true;
  }

 private:
  void Add(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
    threads_.push_back(std::this_thread::get_id());
  }
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::thread::id> threads_;
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    run_.emplace();
    rf::ads::Network::Configure(InstantNetwork());
    rf::ads::Network::Initialize("test-app");
    mainThread_ = std::this_thread::get_id();
  }
  void TearDown() override {
    ResetAll();
    run_.reset();
  }

  static void ResetAll() {
    rf::ads::Network::Shutdown();
    rf::MainThreadDispatcher::Clear();
    Orv_Mediation::clearAll();
    Orv_MediationWrapper::ResetStaticState();
    ORV::Orv_AdsManage::ResetStaticState();
    rf::RemoteSettings::Reset();
    rf::ads::WallClock::UseSystem();
  }

  // Changes how the network behaves from now on (keeps it initialised).
  static void Network(const std::function<void(rf::ads::AdNetworkConfig&)>& edit) {
    auto c = rf::ads::Network::Config();
    edit(c);
    rf::ads::Network::Configure(c);
  }

  // Lets the SDK thread and the main-thread queue run until both are empty.
  static void Settle() {
    for (int i = 0; i < 1000; ++i) {
      // The remote settings fetch and the analytics check answer (and log) from workers of their
      // own: a test that captures the log after settling must not catch their lines.
      ASSERT_TRUE(rf::RemoteSettings::WaitForFetch(20000)) << "the remote settings fetch did not end";
      ASSERT_TRUE(rf::AnalyticsSdk::WaitForChecks(20000)) << "the analytics check did not end";
      ASSERT_TRUE(rf::ads::Network::WaitIdle(20000)) << "the ads SDK did not settle";
      if (rf::MainThreadDispatcher::Pending() == 0) return;
      rf::MainThreadDispatcher::Drain();
    }
    FAIL() << "the ads layer kept posting work";
  }

  std::thread::id mainThread_;
  std::optional<RunSetup> run_;
};

// AdsTest with a world holding a started wrapper configured by params.
class AdsWorldTest : public AdsTest {
 protected:
  void StartWrapper(const Orv_Params& params) {
    world_.reset();
    world_ = std::make_unique<rf::World>();
    auto* w = world_->Create("Orv_MediationWrapper")->AddComponent<Orv_MediationWrapper>();
    w->android = params;
    world_->Step(0.0f);  // Start
  }
  void TearDown() override {
    AdsTest::ResetAll();
    world_.reset();
    AdsTest::TearDown();
  }
  // Back to a fresh instant network with no world, for tests that loop over cases.
  void Fresh(const std::function<void(rf::ads::AdNetworkConfig&)>& edit = nullptr) {
    AdsTest::ResetAll();
    world_.reset();
    auto c = InstantNetwork();
    if (edit) edit(c);
    rf::ads::Network::Configure(c);
    rf::ads::Network::Initialize("test-app");
  }
  rf::World& world() { return *world_; }

  std::unique_ptr<rf::World> world_;
};

}  // namespace adstest
