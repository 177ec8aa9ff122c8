/*
 * Drives one SDK rewarded ad through load, show and destroy, passing its events to a relay that
 * wraps the caller's callback. Each of load and show sets up a fresh relay, and show first takes
 * the previous one off the ad. The SDK ad is created in the constructor and reached through a
 * locked accessor, because destroy may empty the slot meanwhile.
 */
#include "ads/orv_reward_video.h"

namespace {

using Relay = Orv_AdImplement::AdBehaviourImp;

// The relay's address is the key for all six events, and Unbind needs the same pointer to remove
// them. Each handler holds the relay by shared pointer, so it lives as long as it is bound.
void Bind(rf::ads::RewardedAd& ad, const std::shared_ptr<Relay>& relay) {
  const void* key = relay.get();
  ad.OnAdLoaded.Add(key,
                    [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdLoaded(&s, a); });
  ad.OnAdFailedToLoad.Add(
      key, [relay](rf::ads::AdObject& s, const rf::ads::AdErrorEventArgs& a) { relay->onAdError(&s, a); });
  ad.OnAdOpening.Add(
      key, [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdOpened(&s, a); });
  ad.OnAdClosed.Add(key,
                    [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdClosed(&s, a); });
  ad.OnAdFailedToShow.Add(
      key, [relay](rf::ads::AdObject& s, const rf::ads::AdErrorEventArgs& a) { relay->onAdError(&s, a); });
  ad.OnUserEarnedReward.Add(
      key, [relay](rf::ads::AdObject& s, const rf::ads::Reward& r) { relay->onRewarded(&s, &r); });
}

void Unbind(rf::ads::RewardedAd& ad, const Relay* relay) {
  ad.OnAdLoaded.Remove(relay);
  ad.OnAdFailedToLoad.Remove(relay);
  ad.OnAdOpening.Remove(relay);
  ad.OnAdClosed.Remove(relay);
  ad.OnAdFailedToShow.Remove(relay);
  ad.OnUserEarnedReward.Remove(relay);
}

}  // namespace

Orv_RewardVideo::Orv_RewardVideo(std::string adId, int64_t timeoutLoadingMs, int64_t timeoutLoadedMs)
    : Orv_AdImplement(std::move(adId), timeoutLoadingMs, timeoutLoadedMs),
      rewardedAd_(rf::ads::RewardedAd::Create(id)) {}

std::shared_ptr<rf::ads::RewardedAd> Orv_RewardVideo::rewardedAd() const {
  std::lock_guard lock(adMutex_);
  return rewardedAd_;
}

void Orv_RewardVideo::load(std::shared_ptr<Orv_AdBehaviour> cb) {
  loadingMoment.store(current());
  loading.store(true);
  loaded.store(false);
  auto relay = set(std::move(cb));
  auto ad = rewardedAd();
  if (!ad) return;
  // Bound before LoadAd, so that even an immediate result finds its handlers.
  Bind(*ad, relay);
  ad->LoadAd(rf::ads::AdRequest::Builder().Build());
}

void Orv_RewardVideo::show(std::shared_ptr<Orv_AdBehaviour> cb) {
  auto ad = rewardedAd();
  // Without this the load callback would also hear the events of the show, and a single close
  // would be handled twice.
  if (auto old = takeBehaviour(); old && ad) Unbind(*ad, old.get());
  auto relay = set(std::move(cb));
  if (ad) {
    // Gives the relay a strong reference to this unit, so the unit outlives its caller's pointer
    // while on screen. The unit must therefore be owned by a shared_ptr.
    relay->keepAlive(shared_from_this());
    Bind(*ad, relay);
    ad->Show();
  }
  loaded.store(false);
}

void Orv_RewardVideo::destroy() {
  std::shared_ptr<rf::ads::RewardedAd> ad;
  {
    std::lock_guard lock(adMutex_);
    // Swapped out under the lock and unbound after it is released; a second destroy finds null and
    // returns.
    ad.swap(rewardedAd_);
  }
  if (!ad) return;
  if (auto relay = adBehaviour()) {
    Unbind(*ad, relay.get());
    relay->releaseKeepAlive();
  }
}
