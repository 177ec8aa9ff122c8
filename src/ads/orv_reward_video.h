#pragma once
// A rewarded-video ad unit: one SDK rewarded ad, loaded once and shown once; its reward reaches
// the callback exactly once (see Orv_AdImplement::AdBehaviourImp).
#include <memory>
#include <mutex>

#include "ads/orv_ad_implement.h"
#include "sandbox/ads_sdk/rewarded_ad.h"

class Orv_RewardVideo : public Orv_AdImplement {
 public:
  Orv_RewardVideo(std::string adId, int64_t timeoutLoadingMs, int64_t timeoutLoadedMs);

  void load(std::shared_ptr<Orv_AdBehaviour> adBehaviour) override;
  void show(std::shared_ptr<Orv_AdBehaviour> adBehaviour) override;
  // Unbinds and forgets the SDK ad; the SDK is not told.
  void destroy() override;

  // The SDK rewarded ad (null once destroyed). Any thread.
  std::shared_ptr<rf::ads::RewardedAd> rewardedAd() const;

 private:
  mutable std::mutex adMutex_;  // leaf lock: guards rewardedAd_ only
  std::shared_ptr<rf::ads::RewardedAd> rewardedAd_;
};
