#pragma once
// Wall-clock milliseconds since 1970-01-01 UTC, with a manual mode for tests that need to step
// time exactly (ad expiry). Any thread.
#include <cstdint>

namespace rf::ads::WallClock {

// Now, in milliseconds since 1970-01-01 00:00:00 UTC (manual value while manual mode is on).
int64_t NowMs();
// Switches to manual mode at ms; NowMs returns it until changed. Any thread.
void SetManual(int64_t ms);
// Adds deltaMs to the manual time (switches to manual mode at the current time if needed).
void Advance(int64_t deltaMs);
// Back to the system clock.
void UseSystem();

}  // namespace rf::ads::WallClock
