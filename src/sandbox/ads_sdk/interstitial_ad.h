#pragma once
// A full-screen interstitial of the ads SDK: loaded once, shown once; while shown it stays up
// for the configured time and then closes by itself. Events are raised on the SDK's event thread.
// Made only through Create; every operation may be called from any thread.
#include <atomic>
#include <memory>
#include <string>

#include "sandbox/ads_sdk/ad_event.h"
#include "sandbox/ads_sdk/ad_event_args.h"
#include "sandbox/ads_sdk/ad_object.h"
#include "sandbox/ads_sdk/ad_request.h"

namespace rf::ads {

class InterstitialAd : public AdObject, public std::enable_shared_from_this<InterstitialAd> {
 public:
  static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  AdEvent<EventArgs> OnAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
  AdEvent<EventArgs> OnAdOpening;
  AdEvent<EventArgs> OnAdClosed;
  AdEvent<EventArgs> OnAdLeavingApplication;

  // Requests an ad; OnAdLoaded or OnAdFailedToLoad follows on the event thread.
  void LoadAd(const AdRequest& request);
  // True while a loaded ad waits to be shown.
  bool IsLoaded() const { return loaded_.load(); }
  // Shows the loaded ad: OnAdOpening, then OnAdClosed after the configured time. Without a loaded
  // ad nothing is shown (a warning is logged).
  void Show();
  // Releases the ad: unbound, pending events dropped.
  void Destroy();

  bool IsShowing() const { return showing_.load(); }
  bool IsDestroyed() const { return destroyed_.load(); }
  const std::string& AdUnitId() const { return adUnitId_; }
  std::string_view TypeName() const override { return "InterstitialAd"; }

 private:
  explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

  const std::string adUnitId_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> showing_{false};
  std::atomic<bool> destroyed_{false};
};

}  // namespace rf::ads
