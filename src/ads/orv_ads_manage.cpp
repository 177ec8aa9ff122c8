/*
 * Decides when ads may appear and passes permitted requests to the mediation wrapper. Start()
 * loads the pacing interval and feature flags from the local store, and a completed remote fetch
 * overwrites them and saves them for the next start. LateUpdate() counts down to a single
 * interstitial permission, which ShowInterstitial() spends. The settings and the permission are
 * static, so the static entry points share them. TEST replaces the interstitial and rewarded calls
 * with immediate answers.
 */
#include "ads/orv_ads_manage.h"

#include <fmt/format.h>

#include "ads/orv_mediation_wrapper.h"
#include "analytics/orv_log_event_controller.h"
#include "sandbox/ads_sdk/ad_position.h"
#include "sandbox/remote_settings.h"
#include "sandbox/store_page.h"
#include "state/saved_keys.h"

namespace ORV {
namespace {

constexpr int32_t kDefaultInterval = Keys::kTimeShowIntersDefault;

// An interval of zero or less would lift the pacing altogether (a permission every frame).
int32_t SaneInterval(int32_t value, int32_t fallback, std::string_view from) {
  // For example, a stored 0 or -5 gives the fallback, while 1 is accepted as it is.
  if (value > 0) return value;
  rf::Debug::LogWarning(
      fmt::format("ADS: {} TIME_SHOW_INTERS {} is not positive; using {}", from, value, fallback));
  return fallback;
}

}  // namespace

void Orv_AdsManage::Awake() {
  // The first instance wins and survives scene loads; a later one destroys its own object and
  // leaves Instance alone.
  if (Instance && Instance.get() != this) {
    rf::Destroy(gameObject());
    return;
  }
  Instance = this;
  rf::DontDestroyOnLoad(gameObject());
  if (developmentBuild) TEST = true;
}

void Orv_AdsManage::Start() {
  // Without this check a duplicate would subscribe a second time and restart the countdown of the
  // surviving instance.
  if (Instance.get() != this) return;  // a duplicate on its way out
  GetSetupConfig();
  subscription_ = rf::RemoteSettings::Subscribe(&Orv_AdsManage::RemoteSettings_Completed);
  // The first permission comes after 15 seconds, whatever the configured interval; later ones use
  // TIME_SHOW_TRANSFER.
  _timeShowTransfer = 15.0f;
}

void Orv_AdsManage::OnDestroy() {
  // A duplicate never subscribed, so its subscription_ is still unset and there is nothing to
  // undo.
  if (subscription_) rf::RemoteSettings::Unsubscribe(subscription_);
  subscription_ = 0;
}

void Orv_AdsManage::LateUpdate() {
  // The countdown rests while a permission is waiting, so permissions do not pile up over a long
  // level.
  if (isCanShowTransfer) return;
  _timeShowTransfer -= rf::Time::deltaTime;
  if (_timeShowTransfer <= 0) {
    // The next wait is copied here but starts running only once the permission is spent. With an
    // interval of 30, a permission gained at 15 s and used at 40 s is followed by the next at
    // about 70 s. An interval that changes while the permission waits takes effect one round
    // later.
    _timeShowTransfer = static_cast<float>(TIME_SHOW_TRANSFER);
    isCanShowTransfer = true;
  }
}

void Orv_AdsManage::GetSetupConfig() {
  TIME_SHOW_TRANSFER =
      SaneInterval(rf::Store::GetInt(Keys::TIME_SHOW_INTERS, kDefaultInterval), kDefaultInterval, "stored");
  REMOTE_ENABLE_BANNER = rf::Store::GetInt(Keys::ENABLE_BANNER, Keys::kEnableBannerDefault) != 0;
  REMOTE_ENABLE_RATE = rf::Store::GetInt(Keys::ENABLE_RATE, Keys::kEnableRateDefault) != 0;
}

void Orv_AdsManage::RemoteSettings_Completed(bool, bool, int32_t) {
  // The current interval is both the default and the fallback, so an absent or non-positive remote
  // value leaves the pacing as it was. The two flags below default to the built-in constants
  // instead, not to their current values.
  TIME_SHOW_TRANSFER = SaneInterval(rf::RemoteSettings::GetInt(Keys::TIME_SHOW_INTERS, TIME_SHOW_TRANSFER),
                                    TIME_SHOW_TRANSFER, "remote");
  REMOTE_ENABLE_BANNER = rf::RemoteSettings::GetBool(Keys::ENABLE_BANNER, Keys::kEnableBannerDefault != 0);
  REMOTE_ENABLE_RATE = rf::RemoteSettings::GetBool(Keys::ENABLE_RATE, Keys::kEnableRateDefault != 0);
  // Stored under the keys GetSetupConfig() reads, so the next start begins with these values
  // before any fetch completes.
  rf::Store::SetInt(Keys::TIME_SHOW_INTERS, TIME_SHOW_TRANSFER);
  rf::Store::SetInt(Keys::ENABLE_BANNER, REMOTE_ENABLE_BANNER ? 1 : 0);
  rf::Store::SetInt(Keys::ENABLE_RATE, REMOTE_ENABLE_RATE ? 1 : 0);
}

// --- banner -----------------------------------------------------------------------------------

void Orv_AdsManage::LoadBanner() {
  Orv_MediationWrapper::LoadBanner(rf::ads::AdPosition::Bottom, false, rf::ads::AdSize::Banner());
}

void Orv_AdsManage::ShowBanner(int32_t position) {
  rf::Debug::Log(std::string("ADS: [Banner Show] 1 REMOTE_ENABLE_BANNER ") +
                 (REMOTE_ENABLE_BANNER ? "True" : "False"));
  if (!REMOTE_ENABLE_BANNER) {
    rf::Debug::Log("ADS: [Banner Show] 3");
    return;
  }
  rf::Debug::Log("ADS: [Banner Show] 2");
  rf::Debug::Log(std::string("ADS: [Banner Show]  ") + (position == 0 ? "bottom" : "top"));
  Orv_MediationWrapper::ShowBanner(position == 0 ? rf::ads::AdPosition::Bottom : rf::ads::AdPosition::Top,
                                   rf::ads::AdSize::Banner());
}

void Orv_AdsManage::ShowBannerWithMaxWidth(int32_t position, float maxWidth) {
  // The comparison is strict: a maxWidth equal to _widthBanner shows nothing.
  if (maxWidth > static_cast<float>(_widthBanner)) ShowBanner(position);
}

void Orv_AdsManage::HideBanner() {
  // Cleared before the TEST return, so the height reads 0 in both modes.
  _heightBanner = 0;
  if (TEST) {
    rf::Debug::Log("ADS: [Banner Hide] TEST not use");
    return;
  }
  rf::Debug::Log("ADS: [Banner Hide] ");
  Orv_MediationWrapper::HideBanner();
}

// --- interstitial -----------------------------------------------------------------------------

void Orv_AdsManage::ShowInterstitial() {
  if (isCanShowTransfer) {
    // Spent before the show is attempted, so a second call in the same frame is refused, and an
    // attempt that shows no ad still costs a full interval.
    isCanShowTransfer = false;
    _LocalShowInterstitial();
  } else {
    rf::Debug::Log(fmt::format("not enough time {}", _timeShowTransfer));
  }
}

void Orv_AdsManage::_LocalShowInterstitial() {
  rf::Debug::Log("ADS: Call interstitial!");
  if (TEST) {
    rf::Debug::Log("ADS: [Inter Show] TEST not use");
    return;
  }
  rf::Debug::Log("ADS: [Inter Show]  ");
  Orv_MediationWrapper::ShowInterstitial([] {});
}

bool Orv_AdsManage::isHadInterstitial() {
  if (TEST) {
    rf::Debug::Log("ADS: [Inter ready] TEST not use");
    return true;
  }
  rf::Debug::Log("ADS: [Inter ready]");
  return Orv_MediationWrapper::isInterReady();
}

// --- rewarded video ---------------------------------------------------------------------------

bool Orv_AdsManage::isHadRewarded() {
  if (TEST) {
    rf::Debug::Log("ADS: [Reward ready] TEST not use");
    return true;
  }
  return Orv_MediationWrapper::isRewardReady();
}

void Orv_AdsManage::ShowRewardedVideo(std::function<void()> _callbackReward,
                                      std::function<void()> _callbackClose) {
  if (TEST) {
    rf::Debug::Log("ADS: [Reward Show] TEST not use");
    // In TEST both actions run before this function returns, reward first, so a caller must be
    // ready for them during its own call.
    if (_callbackReward) _callbackReward();
    if (_callbackClose) _callbackClose();
    return;
  }
  rf::Debug::Log("ADS: [Reward Show]  ");
  // The wrapper is given close first and reward second, the reverse of this function's parameters.
  // Both have the same type, so the compiler would not notice a swap.
  Orv_MediationWrapper::ShowReward(std::move(_callbackClose), std::move(_callbackReward));
}

// --- rate-me ----------------------------------------------------------------------------------

void Orv_AdsManage::RateMe() {
  // Recorded before the store page opens, so isRatedMe() is true from the request on, whether or
  // not the player leaves a rating.
  rf::Store::SetInt(Keys::RATED, 1);
  rf::StorePage::OpenUrl("market://details?id=" + rf::StorePage::PackageIdentifier());
  Orv_LogEventController::LogEvent("Rate_Me", "");
}

bool Orv_AdsManage::isRatedMe() {
  return rf::Store::GetInt(Keys::RATED, 0) == 1;
}

// Static values outlive the instance, so a new run in the same process would otherwise inherit the
// old permission, TEST mode and remote flags. The subscription is not touched here; OnDestroy()
// ends it.
void Orv_AdsManage::ResetStaticState() {
  Instance = nullptr;
  TEST = false;
  _heightBanner = _widthBanner = 0;
  isCanShowTransfer = false;
  _timeShowTransfer = 0;
  TIME_SHOW_TRANSFER = kDefaultInterval;
  REMOTE_ENABLE_BANNER = REMOTE_ENABLE_RATE = true;
}

}  // namespace ORV
