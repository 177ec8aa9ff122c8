#pragma once
// The game's analytics events: install-age events at start, games-played milestones, and the one
// sending point that forwards an event to the social SDK and the analytics SDK. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace ORV {

class Orv_LogEventController : public rf::Component {
  RF_COMPONENT(Orv_LogEventController)
 public:
  static inline int32_t _count_gameplay_per_one = 0;  // games counted in this run
  int32_t _typeUser = 0;
  int32_t _countTypeUser = 0;

  // Now as local time in 100-nanosecond ticks since 0001-01-01 00:00; replaceable by tests.
  static inline std::function<int64_t()> nowTicks;
  static constexpr int64_t kTicksPerDay = 864000000000LL;

  void Start() override;

  static void LogEventInstalledDay();
  // Counts one game played and sends the milestone events.
  static void LogEventPlayGame();
  // The sending point: to the social SDK as an app event named v + value, and (once the analytics
  // SDK is ready) the fixed progress event to the analytics SDK. Only logged in test mode.
  static void LogEvent(std::string_view v, std::string_view value = "");

  // Local time now, in ticks (the clock the install date is measured with).
  static int64_t CurrentTicks();
};

}  // namespace ORV
