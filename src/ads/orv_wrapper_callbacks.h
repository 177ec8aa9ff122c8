#pragma once
// The wrapper's callbacks. They run on the ads SDK's event thread: they refill caches, take
// loaded banners into use, and hand the game's close and reward actions to the main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "ads/orv_ad_behaviour.h"

// A wrapper callback: the SDK's three kinds of error all come to failed, with the SDK's message
// ("" where the event carries none).
class Orv_WrapperCallback : public Orv_AdBehaviourBase {
 public:
  void onAdError(Sender, const rf::ads::EventArgs&) final { failed(""); }
  void onAdError(Sender, const rf::ads::AdFailedToLoadEventArgs& args) final { failed(args.message); }
  void onAdError(Sender, const rf::ads::AdErrorEventArgs& args) final { failed(args.message); }

 protected:
  virtual void failed(const std::string& message) = 0;
};

// Rides on every refill of the interstitial and rewarded caches.
class LoadCallback : public Orv_WrapperCallback {
 public:
  std::string mediation;  // the cache key

  explicit LoadCallback(std::string key) : mediation(std::move(key)) {}

  void onAdLoaded(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdClosed(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdOpened(Sender sender, const rf::ads::EventArgs& args) override;
  void onRewarded(Sender sender, const rf::ads::Reward* reward) override;
  void onAdLeftApplication(Sender sender, const rf::ads::EventArgs& args) override;

 private:
  void failed(const std::string& message) override;
};

// Rides on the banner and loading-banner loads; takes the loaded banner into use.
class BannerLoadCallback : public Orv_WrapperCallback {
 public:
  enum TYPE : int32_t { LOADING_BANNER = 0, BANNER = 1 };

  std::function<void()> loaded;  // run once the banner is in use; may be empty
  TYPE type;

  explicit BannerLoadCallback(std::function<void()> loadedAction)
      : loaded(std::move(loadedAction)), type(BANNER) {}
  BannerLoadCallback(std::function<void()> loadedAction, TYPE bannerType)
      : loaded(std::move(loadedAction)), type(bannerType) {}

  void onAdLoaded(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdClosed(Sender sender, const rf::ads::EventArgs& args) override;

 private:
  void failed(const std::string& message) override;  // the banner's log lines carry no message
};

// Rides on a shown interstitial.
class ShowInterCallback : public Orv_WrapperCallback {
 public:
  std::function<void()> close;  // may be empty

  explicit ShowInterCallback(std::function<void()> closeAction) : close(std::move(closeAction)) {}

  void onAdClosed(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdLeftApplication(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdLoaded(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdOpened(Sender sender, const rf::ads::EventArgs& args) override;
  void onRewarded(Sender sender, const rf::ads::Reward* reward) override;

 private:
  void failed(const std::string& message) override;
  std::atomic<bool> closePosted_{false};  // one ad closes once: close never runs twice
};

// Rides on a shown rewarded video.
class ShowRewardCallback : public Orv_WrapperCallback {
 public:
  std::function<void()> close;   // may be empty
  std::function<void()> reward;  // may be empty

  ShowRewardCallback(std::function<void()> closeAction, std::function<void()> rewardAction)
      : close(std::move(closeAction)), reward(std::move(rewardAction)) {}

  void onAdClosed(Sender sender, const rf::ads::EventArgs& args) override;
  void onRewarded(Sender sender, const rf::ads::Reward* reward) override;
  void onAdLeftApplication(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdLoaded(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdOpened(Sender sender, const rf::ads::EventArgs& args) override;

 private:
  void failed(const std::string& message) override;
  std::atomic<bool> closePosted_{false};
  std::atomic<bool> rewardPosted_{false};
};
