#pragma once
// The advertising entry of the game's level flow and screens: a persistent manager that preloads
// the banner (as soon as the mediation wrapper's caches exist) and shows it at the bottom at its start, and
// forwards interstitial requests and the rewarded-video readiness question to the advertising policy. Main
// thread.
#include <functional>
#include <map>
#include <mutex>

#include "managers/base_game_manager.h"

class AdsManager : public BaseGameManager<AdsManager> {
  RF_COMPONENT(AdsManager)
 public:
  // A static event whose handlers take one float. Subscriptions are safe from any thread.
  class BannerDisplayedEvent {
   public:
    BannerDisplayedEvent() {}
    int Add(std::function<void(float)> handler);
    void Remove(int id);
    void Raise(float value) const;  // calls a snapshot of the handlers, outside the lock

   private:
    mutable std::mutex mutex_;
    std::map<int, std::function<void(float)>> handlers_;
    int nextId_ = 1;
  };
  static inline BannerDisplayedEvent MyBannerDisplayedCallback;  // nothing raises it

  void Start() override;
  void ShowInterstitial();
  void ShowForcedInterstitial();
  bool IsVideoReady();
  // Shows a rewarded video with the facade's own actions (which do nothing); callback is not called.
  void ShowVideo(std::function<void(bool)> callback);
  void _callbackReward() {}
  void _callbackClose() {}

 private:
  rf::Co PreloadBannerWhenReady();
  rf::Co ShowBannerSoon();
};
