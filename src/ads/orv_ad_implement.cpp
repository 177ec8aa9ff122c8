#include "ads/orv_ad_implement.h"

#include "ads/orv_banner.h"
#include "ads/orv_reward_video.h"
#include "platform/ads_sdk/wall_clock.h"
#include "platform/log.h"

#include <typeinfo>

Orv_AdImplement::Orv_AdImplement(std::string adId, int64_t timeoutLoadingMs, int64_t timeoutLoadedMs)
    : id(std::move(adId)), timeoutLoading(timeoutLoadingMs), timeoutLoaded(timeoutLoadedMs) {}

int64_t Orv_AdImplement::current() {
  return rf::ads::WallClock::NowMs();
}

bool Orv_AdImplement::isExpired() const {
  // Exactly a banner, not a subclass of one: banners have no time limit.
  if (typeid(*this) == typeid(Orv_Banner)) return !isLoading() && !isLoaded();
  const int64_t now = current();
  if (loading.load() && now - loadingMoment.load() < timeoutLoading) return false;
  if (loaded.load()) return now - loadedMoment.load() >= timeoutLoaded;
  return true;
}

std::shared_ptr<Orv_AdImplement::AdBehaviourImp> Orv_AdImplement::set(
    std::shared_ptr<Orv_AdBehaviour> behaviour) {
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
  return std::move(adBehaviour_);
}

// --- relay ------------------------------------------------------------------------------------

void Orv_AdImplement::AdBehaviourImp::keepAlive(std::shared_ptr<Orv_AdImplement> self) {
  std::lock_guard lock(keepMutex_);
  keep_ = std::move(self);
}

void Orv_AdImplement::AdBehaviourImp::releaseKeepAlive() {
  std::shared_ptr<Orv_AdImplement> dropped;  // may be the last reference: released unlocked
  std::lock_guard lock(keepMutex_);
  dropped.swap(keep_);
}

void Orv_AdImplement::AdBehaviourImp::noteLoadEnded() {
  if (auto a = ad.lock()) a->loading.store(false);
}

void Orv_AdImplement::AdBehaviourImp::onAdLoaded(Sender sender, const rf::ads::EventArgs& args) {
  rf::Debug::Log("AdBehaviourImp onAdLoaded");
  if (auto a = ad.lock()) {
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
  if (a && dynamic_cast<Orv_RewardVideo*>(a.get()) && !a->rewarded.exchange(true)) {
    rf::Debug::Log("AdBehaviourImp onRewarded when onAdClosed");
    if (innerBehavior) innerBehavior->onRewarded(sender, nullptr);
  }
  releaseKeepAlive();
}

void Orv_AdImplement::AdBehaviourImp::onAdLeftApplication(Sender sender, const rf::ads::EventArgs& args) {
  if (innerBehavior) innerBehavior->onAdLeftApplication(sender, args);
}

void Orv_AdImplement::AdBehaviourImp::onAdOpened(Sender sender, const rf::ads::EventArgs& args) {
  if (innerBehavior) innerBehavior->onAdOpened(sender, args);
}

void Orv_AdImplement::AdBehaviourImp::onAdClicked() {
  if (innerBehavior) innerBehavior->onAdClicked();
}

void Orv_AdImplement::AdBehaviourImp::onAdImpression() {
  if (innerBehavior) innerBehavior->onAdImpression();
}

void Orv_AdImplement::AdBehaviourImp::onVideoStarted() {
  if (innerBehavior) innerBehavior->onVideoStarted();
}

void Orv_AdImplement::AdBehaviourImp::onVideoCompleted() {
  if (innerBehavior) innerBehavior->onVideoCompleted();
}
