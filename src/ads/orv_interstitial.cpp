/*
 * Drives one SDK interstitial through a load, a show and its destruction. load binds a relay to
 * the ad's events and sends the request; show swaps that relay for one that leads to the shower's
 * callback. A shown ad may have left its pool, so show lets the relay keep this object alive.
 * destroy detaches the relay, drops that keep and destroys the SDK ad.
 */
#include "ads/orv_interstitial.h"

namespace {

using Relay = Orv_AdImplement::AdBehaviourImp;

// Handlers share ownership of the relay and are filed under its address, which Unbind needs to
// remove them.
void Bind(rf::ads::InterstitialAd& ad, const std::shared_ptr<Relay>& relay) {
  const void* key = relay.get();
  ad.OnAdLoaded.Add(key,
                    [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdLoaded(&s, a); });
  ad.OnAdFailedToLoad.Add(key, [relay](rf::ads::AdObject& s, const rf::ads::AdFailedToLoadEventArgs& a) {
    relay->onAdError(&s, a);
  });
  ad.OnAdOpening.Add(
      key, [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdOpened(&s, a); });
  ad.OnAdClosed.Add(key,
                    [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdClosed(&s, a); });
  ad.OnAdLeavingApplication.Add(
      key, [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdLeftApplication(&s, a); });
}

void Unbind(rf::ads::InterstitialAd& ad, const Relay* relay) {
  ad.OnAdLoaded.Remove(relay);
  ad.OnAdFailedToLoad.Remove(relay);
  ad.OnAdOpening.Remove(relay);
  ad.OnAdClosed.Remove(relay);
  ad.OnAdLeavingApplication.Remove(relay);
}

}  // namespace

Orv_Interstitial::Orv_Interstitial(std::string adId, int64_t timeoutLoadingMs, int64_t timeoutLoadedMs)
    : Orv_AdImplement(std::move(adId), timeoutLoadingMs, timeoutLoadedMs),
      interstitial_(rf::ads::InterstitialAd::Create(id)) {}

Orv_Interstitial::~Orv_Interstitial() {
  if (auto ad = interstitial()) ad->Destroy();
}

std::shared_ptr<rf::ads::InterstitialAd> Orv_Interstitial::interstitial() const {
  std::lock_guard lock(adMutex_);
  return interstitial_;
}

// False after destroy, whatever the loaded mark says.
bool Orv_Interstitial::isLoaded() const {
  auto ad = interstitial();
  return ad && ad->IsLoaded();
}

void Orv_Interstitial::load(std::shared_ptr<Orv_AdBehaviour> cb) {
  loadingMoment.store(current());
  loading.store(true);
  loaded.store(false);
  auto relay = set(std::move(cb));
  auto ad = interstitial();
  if (!ad) return;
  Bind(*ad, relay);
  ad->LoadAd(rf::ads::AdRequest::Builder().Build());
}

void Orv_Interstitial::show(std::shared_ptr<Orv_AdBehaviour> cb) {
  auto ad = interstitial();
  // The load's relay comes off first; otherwise both callbacks would hear the opening and closing.
  if (auto old = takeBehaviour(); old && ad) Unbind(*ad, old.get());
  auto relay = set(std::move(cb));
  if (ad) {
    // Without a loaded ad the SDK shows nothing and raises nothing, so nothing would release a keep.
    if (ad->IsLoaded()) relay->keepAlive(shared_from_this());
    // Bound, and the keep taken, before Show, so that events raised during the call find both in
    // place.
    Bind(*ad, relay);
    ad->Show();
  }
  // Cleared even when nothing was shown.
  loaded.store(false);
}

void Orv_Interstitial::destroy() {
  std::shared_ptr<rf::ads::InterstitialAd> ad;
  {
    std::lock_guard lock(adMutex_);
    ad.swap(interstitial_);
  }
  if (!ad) return;
  // An unbound relay hears no close event, so the keep taken in show has to be released here by
  // hand, or it would hold this object on.
  if (auto relay = adBehaviour()) {
    Unbind(*ad, relay.get());
    relay->releaseKeepAlive();
  }
  ad->Destroy();
}
