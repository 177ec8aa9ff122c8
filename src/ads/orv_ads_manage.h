#pragma once
// The game's advertising policy: remote settings (interstitial interval, banner and rate-me
// switches) cached in the store, interstitial pacing counted down after each frame's updates,
// banner at the top or bottom, rewarded videos, and rate-me. In a development build it runs in a
// test mode that shows no interstitial or rewarded video. Main thread.
#include <cstdint>
#include <functional>

#include "platform/engine.h"

namespace ORV {

class Orv_AdsManage : public rf::Component {
  RF_COMPONENT(Orv_AdsManage)
 public:
  static inline rf::Ref<Orv_AdsManage> Instance;
  static inline bool TEST = false;
  static inline int32_t _heightBanner = 0;
  static inline int32_t _widthBanner = 0;
  static inline bool isCanShowTransfer = false;
  static inline float _timeShowTransfer = 0;  // game seconds to the next permitted request
  static inline int32_t TIME_SHOW_TRANSFER = 20;
  static inline bool REMOTE_ENABLE_BANNER = true;
  static inline bool REMOTE_ENABLE_RATE = true;

  // Whether this is a development build (switches TEST on at creation). Debug builds by default;
  // the program may set it before the scene starts.
#ifdef NDEBUG
  static inline bool developmentBuild = false;
#else
  static inline bool developmentBuild = true;
#endif

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The pacing countdown.
  void LateUpdate() override;

  static void GetSetupConfig();
  static void RemoteSettings_Completed(bool arg1, bool arg2, int32_t arg3);

  // Preloads a standard banner placed at the bottom, not shown.
  static void LoadBanner();
  // 0: bottom; anything else: top.
  static void ShowBanner(int32_t position = 0);
  static void ShowBannerWithMaxWidth(int32_t position, float maxWidth);
  static void HideBanner();

  // The paced interstitial request.
  static void ShowInterstitial();
  static bool isHadInterstitial();

  static bool isHadRewarded();
  // Outside test mode both actions run on the main thread: reward once per shown video and close
  // once when it closes; neither when no video was loaded.
  static void ShowRewardedVideo(std::function<void()> _callbackReward, std::function<void()> _callbackClose);

  static void RateMe();
  static bool isRatedMe();

  // Back to the process-start values (tests).
  static void ResetStaticState();

 private:
  static void _LocalShowInterstitial();
  int subscription_ = 0;
};

}  // namespace ORV
