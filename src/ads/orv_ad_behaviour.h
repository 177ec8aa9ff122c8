#pragma once
// The callback interface of the advertising layer: ad units relay their SDK object's events to it,
// caches relay on to the wrapper's callbacks. Calls arrive on the ads SDK's event thread.
// The order of the operations is fixed; every implementation keeps it.
#include "sandbox/ads_sdk/ad_event_args.h"
#include "sandbox/ads_sdk/ad_object.h"

class Orv_AdBehaviour {
 public:
  using Sender = rf::ads::AdObject*;  // the SDK object that raised the event

  virtual ~Orv_AdBehaviour() = default;
  virtual void onAdClosed(Sender sender, const rf::ads::EventArgs& args) = 0;
  virtual void onAdError(Sender sender, const rf::ads::EventArgs& args) = 0;
  virtual void onAdError(Sender sender, const rf::ads::AdFailedToLoadEventArgs& args) = 0;
  virtual void onAdError(Sender sender, const rf::ads::AdErrorEventArgs& args) = 0;
  virtual void onAdLeftApplication(Sender sender, const rf::ads::EventArgs& args) = 0;
  virtual void onAdOpened(Sender sender, const rf::ads::EventArgs& args) = 0;
  virtual void onAdLoaded(Sender sender, const rf::ads::EventArgs& args) = 0;
  virtual void onAdClicked() = 0;
  virtual void onAdImpression() = 0;
  // reward is null when the SDK gave none (a reward granted at close).
  virtual void onRewarded(Sender sender, const rf::ads::Reward* reward) = 0;
  virtual void onVideoStarted() = 0;
  virtual void onVideoCompleted() = 0;
};

// An Orv_AdBehaviour whose operations do nothing; callbacks override what they handle.
class Orv_AdBehaviourBase : public Orv_AdBehaviour {
 public:
  void onAdClosed(Sender, const rf::ads::EventArgs&) override {}
  void onAdError(Sender, const rf::ads::EventArgs&) override {}
  void onAdError(Sender, const rf::ads::AdFailedToLoadEventArgs&) override {}
  void onAdError(Sender, const rf::ads::AdErrorEventArgs&) override {}
  void onAdLeftApplication(Sender, const rf::ads::EventArgs&) override {}
  void onAdOpened(Sender, const rf::ads::EventArgs&) override {}
  void onAdLoaded(Sender, const rf::ads::EventArgs&) override {}
  void onAdClicked() override {}
  void onAdImpression() override {}
  void onRewarded(Sender, const rf::ads::Reward*) override {}
  void onVideoStarted() override {}
  void onVideoCompleted() override {}
};
