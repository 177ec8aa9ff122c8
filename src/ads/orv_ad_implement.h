#pragma once
// One request for one advertisement of one kind. An instance owns its SDK object and the relay
// bound to that object's events, remembers when its load started and finished, decides whether it
// is still worth keeping, and relays every SDK event to a callback.
//
// Threads: the relay runs on the ads SDK's event thread and writes loading, loaded, loadedMoment
// and rewarded, which the caches read from any thread; those fields are atomic. Instances are held
// by std::shared_ptr (made by Orv_Vendor); the relay only keeps a weak reference, so a purged
// instance's late events find nothing. A shown full-screen instance is kept in a process-wide
// table of shown ads until it closes or fails to show, since nobody else holds it meanwhile. Not
// in its relay: the instance owns its SDK object, whose events own the relay, so a reference from
// the relay would be a loop that a close never raised (the SDK shut down mid-show) leaves for ever.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "ads/orv_ad_behaviour.h"
#include "sandbox/ads_sdk/ad_size.h"

class Orv_AdImplement : public std::enable_shared_from_this<Orv_AdImplement> {
 public:
  class AdBehaviourImp;

  std::string id;
  std::atomic<int64_t> loadedMoment{0};   // ms since 1970 UTC, when the last load completed
  std::atomic<int64_t> loadingMoment{0};  // ms since 1970 UTC, when the last load started
  std::atomic<bool> loading{false};
  std::atomic<bool> loaded{false};
  int64_t timeoutLoading;  // ms a load may stay in flight
  int64_t timeoutLoaded;   // ms a loaded ad stays usable
  std::atomic<bool> rewarded{false};

  Orv_AdImplement(std::string adId, int64_t timeoutLoadingMs, int64_t timeoutLoadedMs);
  Orv_AdImplement(const Orv_AdImplement&) = delete;
  Orv_AdImplement& operator=(const Orv_AdImplement&) = delete;
  virtual ~Orv_AdImplement() = default;

  virtual bool isLoaded() const { return loaded.load(); }
  virtual bool isLoading() const { return loading.load(); }
  // Starts the one load of this instance, relaying its events to adBehaviour (may be null).
  virtual void load(std::shared_ptr<Orv_AdBehaviour> adBehaviour) = 0;
  // Shows the ad, relaying its events to adBehaviour from now on (may be null).
  virtual void show(std::shared_ptr<Orv_AdBehaviour> adBehaviour) = 0;
  // Releases the SDK object; the instance is not used afterwards.
  virtual void destroy() = 0;

  const std::string& getId() const { return id; }
  // Neither loading nor loaded (banners), or out of time (other kinds). Any thread.
  bool isExpired() const;
  // Makes a new relay to adBehaviour and makes it the current one (returned).
  std::shared_ptr<AdBehaviourImp> set(std::shared_ptr<Orv_AdBehaviour> adBehaviour);
  // The relay currently bound (null before the first load or show, and after destroy).
  std::shared_ptr<AdBehaviourImp> adBehaviour() const;
  // Lets go of every shown instance still kept. Only once the ads SDK is shut down (no close or
  // failure will come for them): test teardown and program end. Any thread.
  static void releaseShown();
  // Number of shown instances kept now (tests). Any thread.
  static int shownKept();

 protected:
  // Wall-clock milliseconds since 1970-01-01 UTC.
  static int64_t current();
  // Drops the current relay and returns it (for unbinding).
  std::shared_ptr<AdBehaviourImp> takeBehaviour();

 private:
  mutable std::mutex behaviourMutex_;  // leaf lock: guards adBehaviour_ only
  std::shared_ptr<AdBehaviourImp> adBehaviour_;
};

// The relay bound to an SDK object's events: updates its instance and forwards to innerBehavior.
class Orv_AdImplement::AdBehaviourImp : public Orv_AdBehaviourRelay {
 public:
  std::shared_ptr<Orv_AdBehaviour> innerBehavior;  // may be null
  std::weak_ptr<Orv_AdImplement> ad;

  AdBehaviourImp(std::shared_ptr<Orv_AdBehaviour> inner, std::weak_ptr<Orv_AdImplement> owner)
      : innerBehavior(std::move(inner)), ad(std::move(owner)) {}

  Orv_AdBehaviour* Next() const override { return innerBehavior.get(); }
  // These update the instance (loaded, load ended, rewarded once, kept alive while shown) around
  // passing on; the rest only pass on.
  void onAdClosed(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdError(Sender sender, const rf::ads::EventArgs& args) override;
  void onAdError(Sender sender, const rf::ads::AdFailedToLoadEventArgs& args) override;
  void onAdError(Sender sender, const rf::ads::AdErrorEventArgs& args) override;
  void onAdLoaded(Sender sender, const rf::ads::EventArgs& args) override;
  void onRewarded(Sender sender, const rf::ads::Reward* reward) override;

  // Keeps self (this relay's instance) in the table of shown ads until this relay sees the ad
  // close or fail to show, or releaseKeepAlive is called. Any thread.
  void keepAlive(std::shared_ptr<Orv_AdImplement> self);
  // Drops the keep taken by this relay, if any (a keep taken later by another relay stays).
  void releaseKeepAlive();

 private:
  void noteLoadEnded();
};

// Banners add placement and size.
class Orv_AdImplement_Banner : public Orv_AdImplement {
 public:
  using Orv_AdImplement::Orv_AdImplement;

  virtual void hide() = 0;
  virtual void setPosition(int adPosition) = 0;
  virtual void setPosition(int x, int y) = 0;
  virtual int getWidth() const = 0;   // pixels, rounded
  virtual int getHeight() const = 0;  // pixels, rounded
  virtual rf::ads::AdSize getSize() const = 0;
};
