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

// An Orv_AdBehaviour that passes every operation on to Next() (nothing when it is null); the
// relays between an SDK object, its instance, its cache and the caller derive from it and
// override only the operations where they do more than pass on.
class Orv_AdBehaviourRelay : public Orv_AdBehaviour {
 public:
  // Where operations go; may be null. Any thread (the relay's target is fixed at its creation).
  virtual Orv_AdBehaviour* Next() const = 0;

  void onAdClosed(Sender sender, const rf::ads::EventArgs& args) override {
    if (auto* n = Next()) n->onAdClosed(sender, args);
  }
  void onAdError(Sender sender, const rf::ads::EventArgs& args) override {
    if (auto* n = Next()) n->onAdError(sender, args);
  }
  void onAdError(Sender sender, const rf::ads::AdFailedToLoadEventArgs& args) override {
    if (auto* n = Next()) n->onAdError(sender, args);
  }
  void onAdError(Sender sender, const rf::ads::AdErrorEventArgs& args) override {
    if (auto* n = Next()) n->onAdError(sender, args);
  }
  void onAdLeftApplication(Sender sender, const rf::ads::EventArgs& args) override {
    if (auto* n = Next()) n->onAdLeftApplication(sender, args);
  }
  void onAdOpened(Sender sender, const rf::ads::EventArgs& args) override {
    if (auto* n = Next()) n->onAdOpened(sender, args);
  }
  void onAdLoaded(Sender sender, const rf::ads::EventArgs& args) override {
    if (auto* n = Next()) n->onAdLoaded(sender, args);
  }
  void onAdClicked() override {
    if (auto* n = Next()) n->onAdClicked();
  }
  void onAdImpression() override {
    if (auto* n = Next()) n->onAdImpression();
  }
  void onRewarded(Sender sender, const rf::ads::Reward* reward) override {
    if (auto* n = Next()) n->onRewarded(sender, reward);
  }
  void onVideoStarted() override {
    if (auto* n = Next()) n->onVideoStarted();
  }
  void onVideoCompleted() override {
    if (auto* n = Next()) n->onVideoCompleted();
  }
};
