/*
 * Gives each run in a process a known starting state and undoes part of it afterwards. The
 * constructor first clears the static values left by an earlier run, then installs the store,
 * writes the caller's saved values into it, seeds the random generator and, on request, replaces
 * the clocks. The destructor stops the ad network and restores clocks and build mode, but leaves
 * the store installed.
 */
#include "core/run_setup.h"

#include "ads/orv_ads_manage.h"
#include "ads/orv_mediation.h"
#include "ads/orv_mediation_wrapper.h"
#include "analytics/orv_analytics_setup.h"
#include "analytics/orv_log_event_controller.h"
#include "core/base.h"
#include "core/mc.h"
#include "platform/engine.h"
#include "platform/rigidbody.h"
#include "publisher/halcyra.h"
#include "sandbox/ads_sdk/ad_network.h"
#include "sandbox/ads_sdk/wall_clock.h"
#include "sandbox/analytics_sdk.h"
#include "sandbox/remote_settings.h"
#include "sandbox/social_sdk.h"
#include "screens/store_notice.h"
#include "skins/shop_button.h"
#include "state/saved_keys.h"

void ResetRunState() {
  mc::score = 0;
  StoreNotice::shownThisRun = false;
  ShopButton::purchases = ShopButton::applications = 0;
  mc::needOpenChallenges = mc::needOpenChallengePopUp = false;
  Base::currentLevel = 0;
  rf::Physics::gravity = {0, -140, 0};
  rf::Input::Reset();
  Halcyra::Reset();
  rf::RemoteSettings::Reset();
  ORV::Orv_AdsManage::ResetStaticState();
  Orv_MediationWrapper::ResetStaticState();
  // Ads cached by an earlier run would be ready at once in this one.
  Orv_Mediation::clearAll();
  ORV::Orv_LogEventController::_count_gameplay_per_one = 0;
  // A dependency check of an earlier run may still be answering: let it land before the flag goes
  // back to its start-of-run value.
  rf::AnalyticsSdk::WaitForChecks(10000);
  Orv_AnalyticsSetup::init = false;
  rf::SocialSdk::Reset();
  // Last, so that actions queued during the steps above, the wait included, are dropped too.
  rf::MainThreadDispatcher::Clear();
}

RunOptions GameSceneRun(std::optional<int> level) {
  RunOptions o;
  o.level = level;
  o.mapFlag = 0;
  return o;
}

// Saved before the reset and the releaseAds override, so the destructor restores the caller's
// value.
RunSetup::RunSetup(RunOptions options) : developmentBuild_(ORV::Orv_AdsManage::developmentBuild) {
  ResetRunState();
  if (options.releaseAds) ORV::Orv_AdsManage::developmentBuild = false;
  rf::Store::SetBackend(options.store ? std::move(options.store) : rf::MakeMemoryStore());
  // These writes need the new backend in place; an absent option leaves whatever the store already
  // holds.
  if (options.cohort) rf::Store::SetString(Keys::Halcyra_Cohort, *options.cohort);
  if (options.level) rf::Store::SetInt(Keys::currentLevel, *options.level);
  if (options.mapFlag) rf::Store::SetInt(Keys::MapFlag, *options.mapFlag);
  rf::Random::InitState(options.seed);
  if (!options.remoteSettingsPath.empty()) rf::RemoteSettings::SetSourcePath(options.remoteSettingsPath);
  if (options.fixedClocks) {
    rf::ads::Network::UseVirtualTime(0);
    rf::ads::WallClock::SetManual(1767225600000);  // 2026-01-01, fixed: ad expiry repeats too
    // Captures the start date by value, because options is gone once the constructor returns. The
    // cast drops fractions: 59.9 seconds in, the date has moved 59.
    rf::LocalClock::SetSource([start = options.startDate] {
      return start.AddSeconds(static_cast<int64_t>(rf::Time::unscaledTime));
    });
    ORV::Orv_LogEventController::nowTicks = [] {
      constexpr int64_t kStartTicks = 639029952000000000;  // 2026-01-01 00:00 in 100 ns ticks since year 1
      return kStartTicks + static_cast<int64_t>(rf::Time::unscaledTime * 1e7);
    };
  }
}

// Runs the same whether or not fixedClocks was set.
RunSetup::~RunSetup() {
  rf::ads::Network::Shutdown();
  rf::ads::Network::UseRealTime();
  rf::ads::WallClock::UseSystem();
  ORV::Orv_LogEventController::nowTicks = nullptr;
  rf::LocalClock::SetSource(nullptr);
  ORV::Orv_AdsManage::developmentBuild = developmentBuild_;
  rf::MainThreadDispatcher::Clear();
}
