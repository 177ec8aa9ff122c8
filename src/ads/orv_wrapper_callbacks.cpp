/*
 * Reacts to ad events by keeping the caches filled and the current banner slots up to date. A
 * successful load resets its kind's error counter and a failed one raises it, which is what bounds
 * the automatic retries of interstitial and rewarded loads. Banner loads take the loaded ad out of
 * its cache into the current slot, and a closed banner is replaced by a new one. The show
 * callbacks post the game's actions to the main thread and then start the next load.
 */
#include "ads/orv_wrapper_callbacks.h"

#include "ads/orv_mediation.h"
#include "ads/orv_mediation_wrapper.h"
#include "platform/dispatcher.h"
#include "platform/log.h"

namespace {

using Wrapper = Orv_MediationWrapper;

// Posts action to the main thread once: flag remembers that it went.
void PostOnce(std::atomic<bool>& flag, const std::function<void()>& action) {
  // The exchange tests and sets in one step, so of two events racing here only the first sees
  // false and posts.
  if (flag.exchange(true)) return;
  if (action) rf::MainThreadDispatcher::Enqueue(action);
}

}  // namespace

// --- LoadCallback -----------------------------------------------------------------------------

void LoadCallback::onAdLoaded(Sender, const rf::ads::EventArgs&) {
  Wrapper::resetError(mediation);
  Wrapper::Load(mediation, false);
  rf::Debug::Log(mediation + " onAdLoaded");
}

// Counts first, then asks whether another try is allowed. With a capacity of 3 the first and
// second failures in a row load again and the third stops; with a capacity of 1 the first failure
// already stops. Load gets reset false because a reset would undo the count just made.
void LoadCallback::failed(const std::string& message) {
  Wrapper::incError(mediation);
  if (Wrapper::canNextLoad(mediation))
    Wrapper::Load(mediation, false);
  else
    rf::Debug::Log(mediation + " not next load because so many errors ");
  rf::Debug::Log(mediation + " onAdError " + message);
}

void LoadCallback::onAdClosed(Sender, const rf::ads::EventArgs&) {
  Wrapper::Load(mediation, false);
  rf::Debug::Log(mediation + " onAdClosed");
}

void LoadCallback::onAdOpened(Sender, const rf::ads::EventArgs&) {
  rf::Debug::Log(mediation + " onAdOpened");
}
void LoadCallback::onRewarded(Sender, const rf::ads::Reward*) {
  rf::Debug::Log(mediation + " onRewarded");
}
void LoadCallback::onAdLeftApplication(Sender, const rf::ads::EventArgs&) {
  rf::Debug::Log(mediation + " onAdLeftApplication");
}

// --- BannerLoadCallback -----------------------------------------------------------------------

void BannerLoadCallback::onAdLoaded(Sender, const rf::ads::EventArgs&) {
  if (type == BANNER) {
    rf::Debug::Log("Banner onAdLoaded");
    Wrapper::resetError("banner");
    // The cache has to be registered by now, since its pointer is used directly. If dispatch gives
    // nothing, or an ad that is not a banner, the cast yields null and the slot is emptied.
    auto banner =
        std::dynamic_pointer_cast<Orv_AdImplement_Banner>(Orv_Mediation::getMediation("banner")->dispatch());
    Wrapper::currentBanner.store(banner);
    rf::Debug::Log("Banner onAdLoaded " + (banner ? banner->getSize().ToString() : std::string()));
  } else {
    rf::Debug::Log("LoadingBanner onAdLoaded");
    Wrapper::resetError("loading_banner");
    Wrapper::currentLoadingBanner.store(std::dynamic_pointer_cast<Orv_AdImplement_Banner>(
        Orv_Mediation::getMediation("loading_banner")->dispatch()));
  }
  // Runs after the slot is filled, because the action may look for the new banner there, as the
  // reloads in onAdClosed do.
  if (loaded) loaded();
}

// Banner failures are only counted; unlike LoadCallback, no new load starts from here.
void BannerLoadCallback::failed(const std::string&) {
  if (type == BANNER) {
    Wrapper::incError("banner");
    rf::Debug::Log("Banner onAdError");
  } else {
    Wrapper::incError("loading_banner");
    rf::Debug::Log("LoadingBanner onAdError");
  }
}

// Destroys the current banner and loads a successor that shows itself once loaded. With an empty
// slot nothing happens, so a close without a current banner starts no load.
void BannerLoadCallback::onAdClosed(Sender, const rf::ads::EventArgs&) {
  if (type == BANNER) {
    if (auto banner = Wrapper::currentBanner.load()) {
      banner->destroy();
      Wrapper::LoadBanner(
          [] {
            // Reads the slot again instead of capturing the old banner, which is destroyed by
            // then; onAdLoaded has just stored the new one.
            if (auto b = Wrapper::currentBanner.load()) b->show(nullptr);
          },
          false, std::nullopt);
    }
  } else {
    if (auto banner = Wrapper::currentLoadingBanner.load()) {
      banner->destroy();
      Wrapper::LoadLoadingBanner(
          [] {
            if (auto b = Wrapper::currentLoadingBanner.load()) b->show(nullptr);
          },
          false, std::nullopt);
    }
  }
}

// --- ShowInterCallback ------------------------------------------------------------------------

void ShowInterCallback::onAdClosed(Sender, const rf::ads::EventArgs&) {
  // The flag belongs to this callback object, so a repeated close event does not run close again,
  // though it still asks for a load.
  PostOnce(closePosted_, close);
  Wrapper::Load("inter", true);
  rf::Debug::Log("Inter onAdClosed");
}

void ShowInterCallback::failed(const std::string& message) {
  Wrapper::Load("inter", true);
  rf::Debug::Log("Inter onAdError " + message);
}

void ShowInterCallback::onAdLeftApplication(Sender, const rf::ads::EventArgs&) {
  rf::Debug::Log("Inter onAdLeftApplication");
}
void ShowInterCallback::onAdLoaded(Sender, const rf::ads::EventArgs&) {
  rf::Debug::Log("Inter onAdLoaded");
}
void ShowInterCallback::onAdOpened(Sender, const rf::ads::EventArgs&) {
  rf::Debug::Log("Inter onAdOpened");
}
void ShowInterCallback::onRewarded(Sender, const rf::ads::Reward*) {
  rf::Debug::Log("Inter onRewarded");
}

// --- ShowRewardCallback -----------------------------------------------------------------------

void ShowRewardCallback::onAdClosed(Sender, const rf::ads::EventArgs&) {
  PostOnce(closePosted_, close);
  Wrapper::Load("reward", true);
  rf::Debug::Log("Reward onAdClosed");
}

// The reward has its own flag, so reward and close are each posted once, whichever event comes
// first, and a close without a reward event posts close alone.
void ShowRewardCallback::onRewarded(Sender, const rf::ads::Reward*) {
  PostOnce(rewardPosted_, reward);
  rf::Debug::Log("Reward onRewarded");
}

void ShowRewardCallback::failed(const std::string& message) {
  Wrapper::Load("reward", true);
  rf::Debug::Log("Reward onAdError " + message);
}

void ShowRewardCallback::onAdLeftApplication(Sender, const rf::ads::EventArgs&) {
  rf::Debug::Log("Reward onAdLeftApplication");
}
void ShowRewardCallback::onAdLoaded(Sender, const rf::ads::EventArgs&) {
  rf::Debug::Log("Reward onAdLoaded");
}
void ShowRewardCallback::onAdOpened(Sender, const rf::ads::EventArgs&) {
  rf::Debug::Log("Reward onAdOpened");
}
