#pragma once
// The one entry to advertising: a scene object kept across scene loads that initialises the ads
// SDK and registers one cache per enabled kind, plus static operations that load, show, hide and
// destroy the four kinds (loading banner, banner, interstitial, rewarded video), answer readiness
// (starting a load when the answer is no) and bound automatic retries with per-kind error counters.
//
// Threads: the game calls these on the main thread; the callbacks (orv_wrapper_callbacks.h) call
// them on the ads SDK's event thread. `sync` (re-entrant) guards the counters and show flags and is
// never held while refilling a cache; lock order is a cache's mutexLoad, then sync, then
// Orv_Mediation::loc. The current-ad slots are handed between threads through SharedSlot. The
// game's close and reward actions always run on the main thread, through the main-thread dispatcher.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "ads/orv_ad_implement.h"
#include "ads/orv_params.h"
#include "ads/shared_slot.h"
#include "platform/engine.h"
#include "sandbox/ads_sdk/ad_size.h"

class Orv_MediationWrapper : public rf::Component {
  RF_COMPONENT(Orv_MediationWrapper)
 public:
  using AdSizeOpt = std::optional<rf::ads::AdSize>;
  using Action = std::function<void()>;

  std::optional<Orv_Params> ios;
  std::optional<Orv_Params> android;
  std::optional<Orv_Params> platformParams;  // the record in use (the Android one on every platform)

  static inline rf::Ref<Orv_MediationWrapper> _instance;
  static inline SharedSlot<Orv_AdImplement_Banner> currentLoadingBanner;
  static inline SharedSlot<Orv_AdImplement_Banner> currentBanner;
  static inline SharedSlot<Orv_AdImplement> currentInter;
  // Guarded by sync.
  static inline int32_t errorsofLoadingBanner = 0;
  static inline int32_t errorsofBanner = 0;
  static inline int32_t errorsofInter = 0;
  static inline int32_t errorsofReward = 0;
  static inline bool showLoadingBanner = false;
  static inline bool showBanner = false;
  static inline std::recursive_mutex sync;

  // Creation: the first wrapper becomes _instance and survives loads; later ones destroy themselves.
  void Awake() override;
  // Initialises the ads SDK and registers the enabled kinds' caches; loads nothing.
  void Start() override;
  static Orv_MediationWrapper* Instance() { return _instance.get(); }
  // True once the live wrapper's start has run: the enabled kinds' caches exist. Main thread.
  static bool CachesReady() { return _instance && _instance->platformParams.has_value(); }

  // Error counters; act only on the four keys when registered. Any thread.
  static void incError(std::string_view mediation);
  static void decError(std::string_view mediation);
  static void resetError(std::string_view mediation);
  // For the four keys: registered and counter below the cache's capacity; other keys: true.
  static bool canNextLoad(std::string_view mediation);

  static void Load(std::string_view mediation, bool reset = true);
  static void LoadInterstitial(bool reset = true);
  static void LoadReward(bool reset = true);
  static void LoadBanner(int adPosition, bool reset = true, AdSizeOpt adSize = std::nullopt);
  static void LoadBanner(int x, int y, bool reset = true, AdSizeOpt adSize = std::nullopt);
  static void LoadLoadingBanner(int adPosition, bool reset = true, AdSizeOpt adSize = std::nullopt);
  static void LoadLoadingBanner(int x, int y, bool reset = true, AdSizeOpt adSize = std::nullopt);
  static void LoadLoadingBanner(Action loaded, bool reset = true, AdSizeOpt adSize = std::nullopt);

  static void ShowBanner(int adPosition, AdSizeOpt adSize = std::nullopt);
  static void ShowBanner(int x, int y, AdSizeOpt adSize = std::nullopt);
  static void ShowLoadingBanner(int adPosition, AdSizeOpt adSize = std::nullopt);
  static void ShowLoadingBanner(int x, int y, AdSizeOpt adSize = std::nullopt);
  static void HideBanner();
  static void DestroyBanner();
  static void HideLoadingBanner();
  static void DestroyLoadingBanner();

  // Shows a loaded interstitial (close runs on the main thread when it closes); with none loaded,
  // starts a load and drops the request.
  static void ShowInterstitial(Action close);
  static void DestroyInterstitial();
  // Shows a loaded rewarded video: reward runs once and close once, on the main thread; with none
  // loaded, starts a load and drops the request.
  static void ShowReward(Action close, Action reward);

  static bool isBannerReady();
  static bool isBannerLoadingReady();
  static bool isInterReady();
  static bool isRewardReady();

  // Back to the process-start state: counters, flags and current ads (tests; the ads SDK shut down
  // and the caches cleared first).
  static void ResetStaticState();

 private:
  friend class BannerLoadCallback;
  static void LoadBanner(Action loaded, bool reset, AdSizeOpt adSize);
};
