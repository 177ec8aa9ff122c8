#pragma once
// A full-screen rewarded ad of the ads SDK: loaded once, shown once; while shown it stays up for
// the configured time, grants its reward as configured (before closing, not at all, or twice)
// and closes by itself. Events are raised on the SDK's event thread. Made only through Create;
// every operation may be called from any thread. Dropping the last reference releases it.
#include <atomic>
#include <memory>
#include <string>

#include "sandbox/ads_sdk/ad_event.h"
#include "sandbox/ads_sdk/ad_event_args.h"
#include "sandbox/ads_sdk/ad_object.h"
#include "sandbox/ads_sdk/ad_request.h"

namespace rf::ads {

class RewardedAd : public AdObject, public std::enable_shared_from_this<RewardedAd> {
 public:
  static std::shared_ptr<RewardedAd> Create(std::string adUnitId);
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  AdEvent<EventArgs> OnAdLoaded;
  AdEvent<AdErrorEventArgs> OnAdFailedToLoad;
  AdEvent<EventArgs> OnAdOpening;
  AdEvent<AdErrorEventArgs> OnAdFailedToShow;
  AdEvent<Reward> OnUserEarnedReward;
  AdEvent<EventArgs> OnAdClosed;

  // Requests an ad; OnAdLoaded or OnAdFailedToLoad follows on the event thread.
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_.load(); }
  // Shows the loaded ad; without one, or when the configured show failure strikes, raises
  // OnAdFailedToShow instead.
  void Show();

  bool IsShowing() const { return showing_.load(); }
  const std::string& AdUnitId() const { return adUnitId_; }
  std::string_view TypeName() const override { return "RewardedAd"; }

 private:
  explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

  const std::string adUnitId_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> showing_{false};
};

}  // namespace rf::ads
