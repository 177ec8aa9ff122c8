// Advertising layer: refill, dispatch and readiness on a warm cache, and events per second
// through the relay chain while another thread contends for the same locks.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "ads/orv_interstitial.h"
#include "ads/orv_mediation.h"
#include "ads/orv_mediation_wrapper.h"
#include "ads/orv_wrapper_callbacks.h"
#include "platform/log.h"
#include "sandbox/ads_sdk/ad_network.h"

namespace {

rf::ads::AdNetworkConfig Instant() {
  rf::ads::AdNetworkConfig c;
  for (rf::ads::AdKindBehaviour* k : {&c.banner, &c.interstitial, &c.rewarded}) {
    k->loadLatencyMinMs = k->loadLatencyMaxMs = 0;
    k->fillRate = 1;
    k->showDurationMs = 0;
  }
  return c;
}

// A registered "inter" cache of capacity 3 holding three loaded interstitials.
std::shared_ptr<Orv_Mediation> WarmCache() {
  rf::Debug::SetConsoleEnabled(false);
  rf::ads::Network::Shutdown();
  Orv_Mediation::clearAll();
  Orv_MediationWrapper::ResetStaticState();
  rf::ads::Network::Configure(Instant());
  rf::ads::Network::Initialize("bench");
  auto m = Orv_Mediation::getMediation("inter", 3);
  m->setVendor(Orv_Vendor("bench/inter", Orv_Vendor::Interstitial));
  for (int i = 0; i < 3; ++i) m->fetch(nullptr);
  rf::ads::Network::WaitIdle(10000);
  return m;
}

void TearDownCache() {
  rf::ads::Network::Shutdown();
  Orv_Mediation::clearAll();
}

void BM_RefillWarmCache(benchmark::State& state) {
  auto m = WarmCache();
  for (auto _ : state) m->fetch(nullptr);  // walks the pool, nothing expired, full
  TearDownCache();
}
BENCHMARK(BM_RefillWarmCache);

void BM_DispatchWarmCache(benchmark::State& state) {
  auto m = WarmCache();
  for (auto _ : state) {
    auto ad = m->dispatch();
    benchmark::DoNotOptimize(ad);
    std::lock_guard lock(m->mutexLoad);
    m->ads.push_back(std::move(ad));  // keep the pool warm
  }
  TearDownCache();
}
BENCHMARK(BM_DispatchWarmCache);

void BM_IsReadyWarmCache(benchmark::State& state) {
  auto m = WarmCache();
  for (auto _ : state) benchmark::DoNotOptimize(m->isReady());
  TearDownCache();
}
BENCHMARK(BM_IsReadyWarmCache);

class CountingBehaviour : public Orv_AdBehaviourBase {
 public:
  std::atomic<int64_t> loaded{0};
  void onAdLoaded(Sender, const rf::ads::EventArgs&) override {
    loaded.fetch_add(1, std::memory_order_relaxed);
  }
};

// Loaded events raised on one ad's SDK object through the relay chain: the SDK event, the ad's
// relay, the cache's relay and then either a counting callback (range 0) or the wrapper's
// LoadCallback, which resets the counter and asks the full cache to refill (range 1). A second
// thread meanwhile asks readiness and bumps counters, contending for mutexLoad and sync.
void BM_RelayChainUnderContention(benchmark::State& state) {
  auto m = WarmCache();
  m->setVendor(Orv_Vendor("bench/inter", Orv_Vendor::Interstitial));
  auto ad = std::make_shared<Orv_Interstitial>("bench/inter", Orv_Vendor::kTimeoutLoadingMs,
                                               Orv_Vendor::kTimeoutLoadedMs);
  std::shared_ptr<Orv_AdBehaviour> inner;
  if (state.range(0) == 0)
    inner = std::make_shared<CountingBehaviour>();
  else
    inner = std::make_shared<LoadCallback>("inter");
  rf::ads::Network::SetHeld(true);  // the load below never answers: the benchmark raises instead
  ad->load(std::make_shared<Orv_Mediation::AdBehaviorImp2>(inner, m));
  auto sdk = ad->interstitial();
  std::atomic<bool> stop{false};
  std::thread contender([&] {
    while (!stop.load(std::memory_order_relaxed)) {
      benchmark::DoNotOptimize(m->isReady());
      Orv_MediationWrapper::incError("inter");
    }
  });
  for (auto _ : state) sdk->OnAdLoaded.Raise(*sdk, rf::ads::EventArgs{});
  state.SetItemsProcessed(state.iterations());
  stop = true;
  contender.join();
  rf::ads::Network::SetHeld(false);
  TearDownCache();
}
BENCHMARK(BM_RelayChainUnderContention)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace
