#pragma once
// An interstitial ad unit: one SDK interstitial, loaded once and shown once.
#include <memory>
#include <mutex>

#include "ads/orv_ad_implement.h"
#include "sandbox/ads_sdk/interstitial_ad.h"

class Orv_Interstitial : public Orv_AdImplement {
 public:
  Orv_Interstitial(std::string adId, int64_t timeoutLoadingMs, int64_t timeoutLoadedMs);
  ~Orv_Interstitial() override;

  // The SDK interstitial's own answer.
  bool isLoaded() const override;
  void load(std::shared_ptr<Orv_AdBehaviour> adBehaviour) override;
  void show(std::shared_ptr<Orv_AdBehaviour> adBehaviour) override;
  void destroy() override;

  // The SDK interstitial (null once destroyed). Any thread.
  std::shared_ptr<rf::ads::InterstitialAd> interstitial() const;

 private:
  mutable std::mutex adMutex_;  // leaf lock: guards interstitial_ only
  std::shared_ptr<rf::ads::InterstitialAd> interstitial_;
};
