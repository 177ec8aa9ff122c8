#include "analytics/orv_log_event_controller.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "ads/orv_ads_manage.h"
#include "analytics/orv_analytics_setup.h"
#include "platform/saturate.h"
#include "sandbox/analytics_sdk.h"
#include "sandbox/social_sdk.h"

namespace ORV {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

bool ParseTicks(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Sends event when the install is at least minDays old and flag is not stored yet, and stores flag
// when the event reached an SDK. False when the install is younger (the caller stops there).
bool Milestone(int64_t days, int64_t minDays, std::string_view flag, std::string_view event) {
  if (days < minDays) return false;
  if (!rf::Store::HasKey(flag) && Orv_LogEventController::Deliver(event)) rf::Store::SetInt(flag, 1);
  return true;
}

}  // namespace

int64_t Orv_LogEventController::CurrentTicks() {
  if (nowTicks) return nowTicks();
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const int64_t offsetSeconds = local.tm_gmtoff;
  const int64_t unixTicks = duration_cast<microseconds>(now.time_since_epoch()).count() * 10;
  return kUnixEpochTicks + unixTicks + offsetSeconds * 10000000LL;
}

void Orv_LogEventController::Start() {
  _typeUser = rf::Store::GetInt(TYPE_USER, 0);
  _countTypeUser = rf::Store::GetInt(COUNT_TYPE_USER, 0);
  StartCoroutine(InstallAgeWhenReady());
}

rf::Co Orv_LogEventController::InstallAgeWhenReady() {
  // A first start only records the install date, at once. Otherwise the events wait for the
  // social SDK, the one that receives their names, which finishes its initialisation at the
  // main-thread drain after the starts (the analytics SDK, whose check answers from a worker
  // thread at any moment, gets only a fixed event). After kSdkWaitSeconds the check runs anyway:
  // what reached no SDK stores no flag.
  if (rf::Store::HasKey(INSTALL_DATE)) {
    const float since = rf::Time::unscaledTime;
    rf::WaitUntil ready{[since] {
      return rf::SocialSdk::IsInitialized() || rf::Time::unscaledTime - since >= kSdkWaitSeconds;
    }};
    co_await ready;
  }
  LogEventInstalledDay();
}

void Orv_LogEventController::LogEventInstalledDay() {
  if (!rf::Store::HasKey(INSTALL_DATE)) {
    rf::Store::SetString(INSTALL_DATE, std::to_string(CurrentTicks()));
    return;
  }
  int64_t installed = 0;
  if (!ParseTicks(rf::Store::GetString(INSTALL_DATE), installed)) {
    rf::Debug::LogWarning("Ads: stored INSTALLDATE is not a tick count; no install-age events");
    return;
  }
  const int64_t days = (CurrentTicks() - installed) / kTicksPerDay;
  if (!Milestone(days, 7, DAY_7, "Install 7 days")) return;
  if (!Milestone(days, 14, DAY_14, "Install 14 days")) return;
  if (!Milestone(days, 21, DAY_21, "Install 21 days")) return;
  Milestone(days, 28, DAY_28, "Install 28 days");
}

void Orv_LogEventController::LogEventPlayGame() {
  const int32_t n = rf::SaturatingAdd(rf::Store::GetInt(COUNT_NUMBER_GAMEPLAYED, 0), 1);
  rf::Store::SetInt(COUNT_NUMBER_GAMEPLAYED, n);
  static constexpr int32_t kTotals[] = {25, 50, 75, 100, 150, 200, 300, 500, 750, 1000};
  for (int32_t m : kTotals)
    if (n == m) LogEvent(fmt::format("{}{}", COUNT_NUMBER_GAMEPLAYED, m));
  ++_count_gameplay_per_one;
  static constexpr int32_t kPerRun[] = {3, 6, 9, 12, 15, 20};
  for (int32_t m : kPerRun)
    if (_count_gameplay_per_one == m) LogEvent(fmt::format("Played_game_per_one_{}", m));
}

void Orv_LogEventController::LogEvent(std::string_view v, std::string_view value) {
  Deliver(v, value);
}

bool Orv_LogEventController::Deliver(std::string_view v, std::string_view value) {
  if (Orv_AdsManage::TEST) {
    rf::Debug::Log(fmt::format("Ads: [LOG-TEST] {}{}", v, value));
    return false;
  }
  rf::Debug::Log("Ads: [LOG] ");
  bool reached = false;
  if (rf::SocialSdk::IsInitialized()) {
    rf::SocialSdk::LogAppEvent(fmt::format("{}{}", v, value), std::nullopt, {});
    reached = true;
  }
  if (Orv_AnalyticsSetup::init.load()) {
    rf::AnalyticsSdk::LogEvent("custom_progress_event", "percent", static_cast<double>(0.4f));
    reached = true;
  }
  return reached;
}

}  // namespace ORV
