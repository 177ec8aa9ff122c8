/*
 * Simulates a full-screen ad that a load makes ready and one Show uses up. Both operations post
 * their work to Network, and the posted steps hold weak references and recheck destroyed_ before
 * raising events. A showing is registered with AdDisplay and ends through one shared closing step,
 * reached by the timer or by the close control. The three atomic flags carry the state between
 * calling threads and the posted work.
 */
#include "sandbox/ads_sdk/interstitial_ad.h"

#include "platform/log.h"
#include "sandbox/ads_sdk/ad_display.h"
#include "sandbox/ads_sdk/ad_network.h"

namespace rf::ads {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

void InterstitialAd::LoadAd(const AdRequest&) {
  if (destroyed_.load()) return;
  std::weak_ptr<InterstitialAd> weak = weak_from_this();
  Network::Post(0, [weak] {
    auto self = weak.lock();
    if (!self || self->destroyed_.load()) return;
    const LoadOutcome o = Network::DrawLoad(AdKind::Interstitial);
    Network::Post(o.latencyMs, [weak, o] {
      auto ad = weak.lock();
      // Checked a second time because the ad may be destroyed during the latency.
      if (!ad || ad->destroyed_.load()) return;
      Network::CountEvent();
      if (o.filled) {
        ad->loaded_.store(true);
        ad->OnAdLoaded.Raise(*ad, EventArgs{});
      } else {
        ad->OnAdFailedToLoad.Raise(*ad, AdFailedToLoadEventArgs{o.message});
      }
    });
  });
}

void InterstitialAd::Show() {
  if (destroyed_.load()) return;
  // Testing and clearing in one atomic step means two simultaneous Show calls cannot both use the
  // same loaded ad.
  if (!loaded_.exchange(false)) {
    Debug::LogWarning("InterstitialAd: Show called with no loaded ad");
    return;
  }
  // Set before posting, so IsShowing() is true as soon as Show returns.
  showing_.store(true);
  std::weak_ptr<InterstitialAd> weak = weak_from_this();
  Network::Post(0, [weak] {
    auto self = weak.lock();
    if (!self || self->destroyed_.load()) return;
    const ShowOutcome o = Network::DrawShow(AdKind::Interstitial);
    // Closes this showing once: at the end of its time, or earlier by the player's close control.
    auto closed = std::make_shared<std::atomic<bool>>(false);
    // The flag belongs to this showing and is shared by all copies of the lambda. With a 3000 ms
    // showing closed by the player at 1000 ms, the timer's call at 3000 finds it set and returns,
    // so it cannot close a later showing.
    auto finish = [weak, closed] {
      if (closed->exchange(true)) return;
      auto ad = weak.lock();
      if (!ad) return;
      // Comes before the destroyed_ test so that the display is also told about an ad destroyed
      // while it was up.
      AdDisplay::FullScreenClosed(ad.get());
      if (ad->destroyed_.load()) return;
      ad->showing_.store(false);
      Network::CountEvent();
      ad->OnAdClosed.Raise(*ad, EventArgs{});
    };
    // The close control posts finish instead of calling it, so OnAdClosed is raised from posted
    // work whichever way the showing ends.
    AdDisplay::FullScreenOpened(
        self.get(), FullScreenKind::Interstitial, self->adUnitId_, o.durationMs,
        [weak] {
          auto ad = weak.lock();
          return ad && ad->IsShowing() && !ad->IsDestroyed();
        },
        [finish] { Network::Post(0, finish); });
    Network::CountEvent();
    self->OnAdOpening.Raise(*self, EventArgs{});
    if (o.leaves) {
      Network::CountEvent();
      self->OnAdLeavingApplication.Raise(*self, EventArgs{});
    }
    Network::Post(o.durationMs, finish);
  });
}

void InterstitialAd::Destroy() {
  if (destroyed_.exchange(true)) return;
  loaded_.store(false);
  showing_.store(false);
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  OnAdLeavingApplication.Clear();
}

}  // namespace rf::ads
