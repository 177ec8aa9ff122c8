// Stress: the SDK thread raises many thousands of events with random latency while the main
// thread loads, shows, hides, destroys and asks readiness in a loop that runs until the SDK has
// raised its target number of events, however long that takes on a loaded machine. A watchdog
// aborts with a message only when the SDK raises nothing for a long time (a deadlock), instead of
// hanging CI; no assertion is about speed.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "ads_fixture.h"
#include "sandbox/ads_sdk/ad_position.h"

namespace {

using adstest::AdsWorldTest;
using W = Orv_MediationWrapper;
using rf::ads::AdSize;

// Aborts the process when the SDK raises no event for the whole limit. The main thread keeps
// giving it work, so a slow run never trips this: only a thread stuck for good does (the SDK's,
// or the main thread's, after which the SDK runs dry).
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          uint64_t seen = Progress();
          auto lastChange = std::chrono::steady_clock::now();
          std::unique_lock lock(mutex_);
          while (!stopped_.wait_for(lock, std::chrono::milliseconds(250), [this] { return done_; })) {
            const uint64_t now = Progress();
            if (now != seen) {
              seen = now;
              lastChange = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - lastChange >= limit) {
              std::fprintf(stderr, "AdsStress: no SDK event within %lld s: deadlock\n",
                           static_cast<long long>(limit.count()));
              std::abort();
            }
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    stopped_.notify_all();
    thread_.join();
  }

 private:
  static uint64_t Progress() { return rf::ads::Network::EventsRaised(); }

  std::mutex mutex_;
  std::condition_variable stopped_;
  bool done_ = false;
  std::thread thread_;
};

class AdsStress : public AdsWorldTest {};

TEST_F(AdsStress, ManyEventsAgainstABusyMainThread) {
  Watchdog watchdog(std::chrono::seconds(120));
  rf::Random::InitState(20240611);
  Fresh([](rf::ads::AdNetworkConfig& c) {
    c.seed = 99;
    for (rf::ads::AdKindBehaviour* k : {&c.banner, &c.interstitial, &c.rewarded}) {
      k->loadLatencyMinMs = 0;
      k->loadLatencyMaxMs = 2;
      k->fillRate = 0.7;
      k->showDurationMs = 1;
      k->leaveRate = 0.2;  // banners get clicked, closed and replaced too
    }
  });
  const auto params = adstest::AllKinds(2, 2, 3, 3);
  StartWrapper(params);
  const std::pair<const char*, int> capacities[] = {
      {"loading_banner", 2}, {"banner", 2}, {"inter", 3}, {"reward", 3}};

  std::map<int, int> rewards, closes;  // per shown video; main thread only
  std::vector<int> readyBefore;
  std::map<int, std::thread::id> actionThreads;
  int nextVideo = 0;
  const rf::ads::RewardMode modes[] = {rf::ads::RewardMode::BeforeClose, rf::ads::RewardMode::CloseWithout,
                                       rf::ads::RewardMode::Twice};
  const uint64_t start = rf::ads::Network::EventsRaised();
  const uint64_t target = 20000;
  // Bounded by events, never by a count of steps: how many steps it takes depends on the machine.
  for (int64_t iterations = 0; rf::ads::Network::EventsRaised() - start < target; ++iterations) {
    if (iterations % 500 == 0) {
      auto mode = modes[(iterations / 500) % 3];
      Network([mode](auto& c) { c.rewarded.rewardMode = mode; });
    }
    const std::optional<AdSize> sizes[] = {std::nullopt, AdSize::Banner(), AdSize::SmartBanner()};
    switch (rf::Random::Range(0, 16)) {
      case 0:
        W::ShowBanner(rf::Random::Range(0, 7), sizes[rf::Random::Range(0, 3)]);
        break;
      case 1:
        W::HideBanner();
        break;
      case 2:
        W::DestroyBanner();
        break;
      case 3:
        W::LoadBanner(rf::ads::AdPosition::Bottom, rf::Random::Range(0, 2) == 1,
                      sizes[rf::Random::Range(0, 3)]);
        break;
      case 4:
        W::ShowLoadingBanner(rf::ads::AdPosition::Center, std::nullopt);
        break;
      case 5:
        W::DestroyLoadingBanner();
        break;
      case 6:
        W::HideLoadingBanner();
        break;
      case 7:
        W::LoadInterstitial(true);
        break;
      case 8:
        W::ShowInterstitial([] {});
        break;
      case 9:
        W::DestroyInterstitial();
        break;
      case 10:
        W::LoadReward(rf::Random::Range(0, 2) == 1);
        break;
      case 11: {
        const int id = nextVideo++;
        // Only this thread takes rewarded ads out of their cache, so ready now means shown now
        // (not ready may still be shown: the SDK thread can finish a load in between).
        if (Orv_Mediation::getMediation("reward")->isReady()) readyBefore.push_back(id);
        W::ShowReward(
            [&, id] {
              ++closes[id];
              actionThreads[id] = std::this_thread::get_id();
            },
            [&, id] { ++rewards[id]; });
        break;
      }
      case 12:
        W::isBannerReady();
        break;
      case 13:
        W::isInterReady();
        break;
      case 14:
        W::isRewardReady();
        break;
      default:
        rf::MainThreadDispatcher::Drain();
        break;
    }
    for (const auto& [key, capacity] : capacities)
      ASSERT_LE(Orv_Mediation::getMediation(key)->pooled(), capacity) << key;
  }
  Settle();

  ASSERT_FALSE(readyBefore.empty());
  const std::set<int> mustShow(readyBefore.begin(), readyBefore.end());
  int shownCount = 0;
  for (int id = 0; id < nextVideo; ++id) {
    EXPECT_LE(rewards[id], 1) << "video " << id;
    EXPECT_EQ(rewards[id], closes[id]) << "video " << id << ": one reward and one close, or neither";
    if (mustShow.count(id)) {
      EXPECT_EQ(closes[id], 1) << "video " << id << " was ready when asked";
    }
    if (closes[id]) {
      ++shownCount;
      EXPECT_EQ(actionThreads[id], mainThread_) << "video " << id;
    }
  }
  EXPECT_GE(shownCount, static_cast<int>(mustShow.size()));
  for (const auto& [key, capacity] : capacities)
    EXPECT_LE(Orv_Mediation::getMediation(key)->pooled(), capacity);
}

}  // namespace
