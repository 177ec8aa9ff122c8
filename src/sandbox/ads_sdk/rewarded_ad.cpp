/*
 * Simulates a full-screen ad that pays a reward when it closes. Load and show outcomes are drawn
 * in work posted to Network, which holds only weak references, so dropping the last owner cancels
 * what is pending. Show ends either in a failure event or in a showing whose single closing step
 * grants the reward zero, one or two times and then raises OnAdClosed.
 */
#include "sandbox/ads_sdk/rewarded_ad.h"

#include "sandbox/ads_sdk/ad_display.h"
#include "sandbox/ads_sdk/ad_network.h"

namespace rf::ads {

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string adUnitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(adUnitId)));
}

void RewardedAd::LoadAd(const AdRequest&) {
  std::weak_ptr<RewardedAd> weak = weak_from_this();
  Network::Post(0, [weak] {
    if (!weak.lock()) return;
    const LoadOutcome o = Network::DrawLoad(AdKind::Rewarded);
    Network::Post(o.latencyMs, [weak, o] {
      auto ad = weak.lock();
      if (!ad) return;
      Network::CountEvent();
      if (o.filled) {
        ad->loaded_.store(true);
        ad->OnAdLoaded.Raise(*ad, EventArgs{});
      } else {
        ad->OnAdFailedToLoad.Raise(*ad, AdErrorEventArgs{o.message});
      }
    });
  });
}

void RewardedAd::Show() {
  std::weak_ptr<RewardedAd> weak = weak_from_this();
  // The loaded ad is used up here, even if the show then fails by draw; another attempt needs a
  // new load. The not-ready failure is posted, so handlers do not run inside the caller's Show.
  if (!loaded_.exchange(false)) {
    Network::Post(0, [weak] {
      auto ad = weak.lock();
      if (!ad) return;
      Network::CountEvent();
      ad->OnAdFailedToShow.Raise(*ad, AdErrorEventArgs{"Ad is not ready to be shown"});
    });
    return;
  }
  Network::Post(0, [weak] {
    auto self = weak.lock();
    if (!self) return;
    const ShowOutcome o = Network::DrawShow(AdKind::Rewarded);
    // One count serves both branches, as either OnAdFailedToShow or OnAdOpening follows.
    Network::CountEvent();
    if (o.failed) {
      self->OnAdFailedToShow.Raise(*self, AdErrorEventArgs{o.message});
      return;
    }
    // Set only once the failure draw has passed, so IsShowing() stays false between the call to
    // Show and this step.
    self->showing_.store(true);
    const RewardMode mode = o.rewardMode;
    // Closes this showing once, granting as its mode says: at the end of its time, or earlier by
    // the player's close control.
    auto closed = std::make_shared<std::atomic<bool>>(false);
    auto finish = [weak, mode, closed] {
      if (closed->exchange(true)) return;
      // This strong reference keeps the ad alive to the end of the step, even if a handler drops
      // the owner's last one.
      auto ad = weak.lock();
      if (!ad) return;
      AdDisplay::FullScreenClosed(ad.get());
      // Reward type and amount are read at closing time, whereas the mode was fixed when the
      // showing began.
      const AdNetworkConfig config = Network::Config();
      const Reward reward{config.rewardType, config.rewardAmount};
      // BeforeClose gives 1 grant, Twice gives 2 and CloseWithout gives 0, so the loop below is
      // skipped.
      const int grants = mode == RewardMode::BeforeClose ? 1 : mode == RewardMode::Twice ? 2 : 0;
      for (int i = 0; i < grants; ++i) {
        Network::CountEvent();
        ad->OnUserEarnedReward.Raise(*ad, reward);
      }
      // Still true during the reward handlers, but cleared before OnAdClosed, whose handlers see
      // the ad as no longer showing.
      ad->showing_.store(false);
      Network::CountEvent();
      ad->OnAdClosed.Raise(*ad, EventArgs{});
    };
    AdDisplay::FullScreenOpened(
        self.get(), FullScreenKind::Rewarded, self->adUnitId_, o.durationMs,
        [weak] {
          auto ad = weak.lock();
          return ad && ad->IsShowing();
        },
        [finish] { Network::Post(0, finish); });
    self->OnAdOpening.Raise(*self, EventArgs{});
    Network::Post(o.durationMs, finish);
  });
}

}  // namespace rf::ads
