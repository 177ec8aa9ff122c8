#pragma once
// The game's analytics events: install-age events at start, games-played milestones, and the one
// sending point that forwards an event to the social SDK and the analytics SDK. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "state/saved_keys.h"

namespace ORV {

class Orv_LogEventController : public rf::Component {
  RF_COMPONENT(Orv_LogEventController)
 public:
  // The controller's names of its saved keys (the names themselves live in state/saved_keys.h).
  static constexpr std::string_view INSTALL_DATE = Keys::INSTALLDATE;
  static constexpr std::string_view COUNT_NUMBER_GAMEPLAYED = Keys::Total_played_game_;
  static constexpr std::string_view DAY_7 = Keys::DAY_7;
  static constexpr std::string_view DAY_14 = Keys::DAY_14;
  static constexpr std::string_view DAY_21 = Keys::DAY_21;
  static constexpr std::string_view DAY_28 = Keys::DAY_28;
  static constexpr std::string_view TYPE_USER = Keys::TYPE_USER;
  static constexpr std::string_view COUNT_TYPE_USER = Keys::COUNT_TYPE_USER;

  static inline int32_t _count_gameplay_per_one = 0;  // games counted in this run
  int32_t _typeUser = 0;
  int32_t _countTypeUser = 0;

  // Now as local time in 100-nanosecond ticks since 0001-01-01 00:00; replaceable by tests.
  static inline std::function<int64_t()> nowTicks;
  static constexpr int64_t kTicksPerDay = 864000000000LL;
  // How long (unscaled seconds) the install-age check waits at start for the social SDK.
  static constexpr float kSdkWaitSeconds = 5.0f;

  // Reads the user type, then runs the install-age check once the social SDK can receive its events.
  void Start() override;

  // Sends each install-age event the install is old enough for and has not yet had; a "DAY_" flag
  // is stored only when its event reached an SDK, so one that reached none is sent at a later start.
  static void LogEventInstalledDay();
  // Counts one game played and sends the milestone events.
  static void LogEventPlayGame();
  // The sending point: to the social SDK as an app event named v + value, and (once the analytics
  // SDK is ready) the fixed progress event to the analytics SDK. Only logged in test mode.
  static void LogEvent(std::string_view v, std::string_view value = "");
  // LogEvent that tells whether the event reached at least one SDK (never in test mode).
  static bool Deliver(std::string_view v, std::string_view value = "");

  // Local time now, in ticks (the clock the install date is measured with).
  static int64_t CurrentTicks();

 private:
  rf::Co InstallAgeWhenReady();
};

}  // namespace ORV
