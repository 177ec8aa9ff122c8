/*
 * Follows one ad request from load to close. set() binds a fresh relay, whose handlers write the
 * flags and times that isExpired() judges and then pass the event to the caller's behaviour.
 * keepAlive() puts a shown instance in a process-wide table, and a close or error seen by the same
 * relay takes it out. Relays reach their instance through a weak reference, so events after its
 * death change no state.
 */
#include "ads/orv_ad_implement.h"

#include "ads/orv_banner.h"
#include "ads/orv_reward_video.h"
#include "platform/log.h"
#include "sandbox/ads_sdk/wall_clock.h"

#include <map>
#include <typeinfo>

namespace {

// The shown full-screen instances, each with the relay that took the keep.
struct ShownTable {
  std::mutex mutex;  // leaf lock: guards kept only; nothing is released under it
  struct Entry {
    // Identity only: it is compared with a relay's address and not dereferenced.
    const Orv_AdImplement::AdBehaviourImp* by = nullptr;
    std::shared_ptr<Orv_AdImplement> ad;
  };
  // The raw key stays valid because the entry's own shared_ptr keeps that instance alive, so its
  // address cannot be reused meanwhile.
  std::map<const Orv_AdImplement*, Entry> kept;
};

ShownTable& Shown() {
  static ShownTable table;
  return table;
}

}  // namespace

Orv_AdImplement::Orv_AdImplement(std::string adId, int64_t timeoutLoadingMs, int64_t timeoutLoadedMs)
    : id(std::move(adId)), timeoutLoading(timeoutLoadingMs), timeoutLoaded(timeoutLoadedMs) {}

int64_t Orv_AdImplement::current() {
  return rf::ads::WallClock::NowMs();
}

bool Orv_AdImplement::isExpired() const {
  // Exactly a banner, not a subclass of one: banners have no time limit.
  if (typeid(*this) == typeid(Orv_Banner)) return !isLoading() && !isLoaded();
  const int64_t now = current();
  // With timeoutLoading 1000 and a start at 5000, the ad is kept at 5999; at 6000 the check falls
  // through and, with nothing loaded, the ad is expired.
  if (loading.load() && now - loadingMoment.load() < timeoutLoading) return false;
  if (loaded.load()) return now - loadedMoment.load() >= timeoutLoaded;
  return true;
}

std::shared_ptr<Orv_AdImplement::AdBehaviourImp> Orv_AdImplement::set(
    std::shared_ptr<Orv_AdBehaviour> behaviour) {
  // The instance must already be held by a shared_ptr; otherwise weak_from_this() is empty and the
  // relay would skip every state update.
  auto relay = std::make_shared<AdBehaviourImp>(std::move(behaviour), weak_from_this());
  std::lock_guard lock(behaviourMutex_);
  adBehaviour_ = relay;
  return relay;
}

std::shared_ptr<Orv_AdImplement::AdBehaviourImp> Orv_AdImplement::adBehaviour() const {
  std::lock_guard lock(behaviourMutex_);
  return adBehaviour_;
}

std::shared_ptr<Orv_AdImplement::AdBehaviourImp> Orv_AdImplement::takeBehaviour() {
  std::lock_guard lock(behaviourMutex_);
  // The move leaves the member null, so a second call returns null.
  return std::move(adBehaviour_);
}

// --- relay ------------------------------------------------------------------------------------

void Orv_AdImplement::AdBehaviourImp::keepAlive(std::shared_ptr<Orv_AdImplement> self) {
  if (!self) return;
  ShownTable& t = Shown();
  ShownTable::Entry previous;  // released unlocked
  std::lock_guard lock(t.mutex);
  ShownTable::Entry& entry = t.kept[self.get()];
  // A repeated keep replaces the entry, so a late close seen by the older relay no longer matches
  // "by" and cannot end the newer keep.
  previous = std::move(entry);
  entry = ShownTable::Entry{this, std::move(self)};
}

void Orv_AdImplement::AdBehaviourImp::releaseKeepAlive() {
  auto a = ad.lock();
  if (!a) return;  // gone, so not kept
  ShownTable& t = Shown();
  std::shared_ptr<Orv_AdImplement> dropped;
  {
    std::lock_guard lock(t.mutex);
    auto it = t.kept.find(a.get());
    if (it == t.kept.end() || it->second.by != this) return;
    dropped = std::move(it->second.ad);
    t.kept.erase(it);
  }
  // a and dropped may be the last references: the instance dies here, outside the lock.
}

void Orv_AdImplement::releaseShown() {
  ShownTable& t = Shown();
  // Declared before the lock, so the instances are destroyed after the mutex is released.
  std::map<const Orv_AdImplement*, ShownTable::Entry> dropped;
  std::lock_guard lock(t.mutex);
  dropped.swap(t.kept);
}

int Orv_AdImplement::shownKept() {
  ShownTable& t = Shown();
  std::lock_guard lock(t.mutex);
  return static_cast<int>(t.kept.size());
}

void Orv_AdImplement::AdBehaviourImp::noteLoadEnded() {
  if (auto a = ad.lock()) a->loading.store(false);
}

void Orv_AdImplement::AdBehaviourImp::onAdLoaded(Sender sender, const rf::ads::EventArgs& args) {
  rf::Debug::Log("AdBehaviourImp onAdLoaded");
  if (auto a = ad.lock()) {
    // The order matters to isExpired() on other threads: the time is written before loaded, so a
    // fresh ad is not judged by an old moment, and loading is cleared last, so there is no gap
    // with neither flag set.
    a->loadedMoment.store(current());
    a->loaded.store(true);
    a->loading.store(false);
  }
  if (innerBehavior) innerBehavior->onAdLoaded(sender, args);
}

void Orv_AdImplement::AdBehaviourImp::onAdError(Sender sender, const rf::ads::EventArgs& args) {
  rf::Debug::Log("AdBehaviourImp onAdError");
  noteLoadEnded();
  if (innerBehavior) innerBehavior->onAdError(sender, args);
  // Kept as the last step: it may drop the last reference to the instance and with it this relay,
  // so no member may be used afterwards.
  releaseKeepAlive();
}

void Orv_AdImplement::AdBehaviourImp::onAdError(Sender sender, const rf::ads::AdFailedToLoadEventArgs& args) {
  rf::Debug::Log("AdBehaviourImp onAdError");
  noteLoadEnded();
  if (innerBehavior) innerBehavior->onAdError(sender, args);
  releaseKeepAlive();
}

void Orv_AdImplement::AdBehaviourImp::onAdError(Sender sender, const rf::ads::AdErrorEventArgs& args) {
  rf::Debug::Log("AdBehaviourImp onAdError");
  noteLoadEnded();
  if (innerBehavior) innerBehavior->onAdError(sender, args);
  releaseKeepAlive();
}

void Orv_AdImplement::AdBehaviourImp::onRewarded(Sender sender, const rf::ads::Reward* reward) {
  auto a = ad.lock();
  // The check and the mark are one step, so a reward can never pass twice.
  if (!a || a->rewarded.exchange(true)) return;
  rf::Debug::Log("AdBehaviourImp onRewarded");
  if (innerBehavior) innerBehavior->onRewarded(sender, reward);
}

void Orv_AdImplement::AdBehaviourImp::onAdClosed(Sender sender, const rf::ads::EventArgs& args) {
  if (innerBehavior) innerBehavior->onAdClosed(sender, args);
  auto a = ad.lock();
  // A rewarded video that closes without a reward event is granted one here, after the close was
  // passed on. If the reward came first, exchange returns true and nothing is sent twice; a reward
  // event arriving after this is dropped by onRewarded.
  if (a && dynamic_cast<Orv_RewardVideo*>(a.get()) && !a->rewarded.exchange(true)) {
    rf::Debug::Log("AdBehaviourImp onRewarded when onAdClosed");
    if (innerBehavior) innerBehavior->onRewarded(sender, nullptr);
  }
  releaseKeepAlive();
}
