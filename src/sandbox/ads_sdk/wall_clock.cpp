/*
 * Picks per call between the system clock and a stored manual value, both held in atomics, so
 * reading the time takes no lock.
 */
#include "sandbox/ads_sdk/wall_clock.h"

#include <atomic>
#include <chrono>

namespace rf::ads::WallClock {
namespace {
std::atomic<bool> manual{false};
std::atomic<int64_t> manualMs{0};

int64_t SystemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

int64_t NowMs() {
  return manual.load() ? manualMs.load() : SystemMs();
}

void SetManual(int64_t ms) {
  // The value goes in before the flag, so a NowMs that sees manual mode never returns an older
  // manual time.
  manualMs.store(ms);
  manual.store(true);
}

void Advance(int64_t deltaMs) {
  if (!manual.load()) SetManual(SystemMs());
  manualMs.fetch_add(deltaMs);
}

void UseSystem() {
  manual.store(false);
}

}  // namespace rf::ads::WallClock
