/*
 * Keeps one process-wide record of the full-screen ads and banners that ad objects report, and
 * hands readers copies of it. One mutex guards both lists. Full-screen entries are pruned through
 * their stillShown function before they are read, so an ad that vanished without FullScreenClosed
 * still drops out. Close functions run after the mutex is released, as does reading a banner's
 * details.
 */
#include "sandbox/ads_sdk/ad_display.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "sandbox/ads_sdk/ad_position.h"
#include "sandbox/ads_sdk/banner_view.h"
#include "sandbox/ads_sdk/wall_clock.h"

namespace rf::ads::AdDisplay {
namespace {

struct FullScreenEntry {
  // Serves only as a key for FullScreenClosed and is never dereferenced here, so it may outlive
  // the ad.
  const AdObject* ad = nullptr;
  FullScreenKind kind = FullScreenKind::None;
  std::string adUnitId;
  // Feeds the countdown only; passing this time does not remove the entry.
  int64_t closesAtMs = 0;
  std::function<bool()> stillShown;
  std::function<void()> close;  // emptied once used
};

struct State {
  std::mutex mutex;
  std::vector<std::weak_ptr<BannerView>> banners;
  std::vector<FullScreenEntry> fullScreen;  // oldest first; normally one
  // fullScreen.size(), written under the mutex whenever it changes: the frame loop asks every
  // frame whether an ad is up, and nearly always none is, which needs no lock.
  std::atomic<size_t> fullScreenCount{0};
};

// Must follow every change to fullScreen before the mutex is released: a stale zero would make
// FullScreenShown miss an open ad.
void CountLocked(State& s) {
  s.fullScreenCount.store(s.fullScreen.size(), std::memory_order_release);
}

State& S() {
  static State s;
  return s;
}

std::string TitleOf(FullScreenKind kind) {
  return kind == FullScreenKind::Rewarded ? "Test rewarded video" : "Test interstitial";
}

// Drops full-screen entries whose ad is no longer up. Caller holds s.mutex; stillShown only reads
// the ad's atomics, so calling it under the lock is safe.
void PruneLocked(State& s) {
  s.fullScreen.erase(
      std::remove_if(s.fullScreen.begin(), s.fullScreen.end(),
                     [](const FullScreenEntry& e) { return !e.stillShown || !e.stillShown(); }),
      s.fullScreen.end());
  CountLocked(s);
}

}  // namespace

FullScreenKind FullScreenShown() {
  State& s = S();
  // Only zero is trusted without the lock. A nonzero count may include ads that are already gone,
  // so that path prunes first.
  if (s.fullScreenCount.load(std::memory_order_acquire) == 0) return FullScreenKind::None;
  std::lock_guard lock(s.mutex);
  PruneLocked(s);
  return s.fullScreen.empty() ? FullScreenKind::None : s.fullScreen.back().kind;
}

AdDisplaySnapshot Snapshot() {
  State& s = S();
  AdDisplaySnapshot out;
  // Strong references keep the banners alive once the lock is released.
  std::vector<std::shared_ptr<BannerView>> banners;
  {
    std::lock_guard lock(s.mutex);
    PruneLocked(s);
    if (!s.fullScreen.empty()) {
      const FullScreenEntry& e = s.fullScreen.back();
      out.fullScreen = e.kind;
      out.title = TitleOf(e.kind);
      out.adUnitId = e.adUnitId;
      // With closesAtMs 5000, a reading at 3200 gives 1800; one at 5300 gives 0 rather than -300.
      out.msLeft = std::max<int64_t>(0, e.closesAtMs - WallClock::NowMs());
      out.closable = static_cast<bool>(e.close);
    }
    // Erasing keeps the remaining order, so banners stay in order of first show.
    std::erase_if(s.banners, [](const std::weak_ptr<BannerView>& w) {
      const auto b = w.lock();
      return !b || b->IsDestroyed();
    });
    for (const auto& w : s.banners)
      if (auto b = w.lock()) banners.push_back(std::move(b));
  }
  // The banners' own locks are taken outside ours.
  for (const auto& b : banners) {
    if (!b->IsVisible() || !b->IsLoaded()) continue;
    ShownBanner shown;
    shown.pixelPlaced = b->HasPixelPosition(&shown.x, &shown.y);
    shown.positionCode = b->PositionCode();
    // The position code matters only without a pixel place.
    if (!shown.pixelPlaced && !AdPosition::IsNamed(shown.positionCode)) continue;  // kept off screen
    shown.adUnitId = b->AdUnitId();
    shown.size = b->Size();
    shown.widthPx = b->GetWidthInPixels();
    shown.heightPx = b->GetHeightInPixels();
    out.banners.push_back(std::move(shown));
  }
  return out;
}

bool CloseFullScreen() {
  State& s = S();
  std::function<void()> close;
  {
    std::lock_guard lock(s.mutex);
    PruneLocked(s);
    if (s.fullScreen.empty() || !s.fullScreen.back().close) return false;
    // Taking the function under the lock lets just one of several simultaneous callers close the
    // ad. The entry itself stays until it is pruned or FullScreenClosed removes it.
    close = std::move(s.fullScreen.back().close);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; closable
    // then reads false.
    s.fullScreen.back().close = nullptr;
  }
  // The mutex is not recursive, so a close function that reaches FullScreenClosed would deadlock
  // if called under it.
  close();
  return true;
}

void TrackBanner(const std::shared_ptr<BannerView>& banner) {
  if (!banner) return;
  State& s = S();
  std::lock_guard lock(s.mutex);
  // A banner shown again keeps its first place and is not listed twice.
  for (const auto& w : s.banners)
    if (w.lock() == banner) return;
  s.banners.push_back(banner);
}

namespace {
std::atomic<int64_t> openCount{0};
}  // namespace

int64_t FullScreenOpenCount() {
  return openCount.load(std::memory_order_relaxed);
}

void FullScreenOpened(const AdObject* ad, FullScreenKind kind, std::string adUnitId, int64_t durationMs,
                      std::function<bool()> stillShown, std::function<void()> close) {
  // Relaxed order is enough because the tally publishes no other data.
  openCount.fetch_add(1, std::memory_order_relaxed);
  State& s = S();
  std::lock_guard lock(s.mutex);
  PruneLocked(s);
  s.fullScreen.push_back({ad, kind, std::move(adUnitId),
                          WallClock::NowMs() + std::max<int64_t>(0, durationMs), std::move(stillShown),
                          std::move(close)});
  CountLocked(s);
}

void FullScreenClosed(const AdObject* ad) {
  State& s = S();
  std::vector<FullScreenEntry> dropped;  // their functions die outside the lock
  // Declared after dropped on purpose: locals are destroyed in reverse order, so the mutex is
  // released before the functions die.
  std::lock_guard lock(s.mutex);
  // The stable partition keeps the newest ad last. With A then B open, closing B makes A the shown
  // ad again; an unknown ad changes nothing.
  auto it = std::stable_partition(s.fullScreen.begin(), s.fullScreen.end(),
                                  [ad](const FullScreenEntry& e) { return e.ad != ad; });
  dropped.assign(std::make_move_iterator(it), std::make_move_iterator(s.fullScreen.end()));
  s.fullScreen.erase(it, s.fullScreen.end());
  CountLocked(s);
}

void Reset() {
  State& s = S();
  std::vector<FullScreenEntry> dropped;
  std::vector<std::weak_ptr<BannerView>> banners;
  std::lock_guard lock(s.mutex);
  dropped.swap(s.fullScreen);
  CountLocked(s);
  // A banner forgotten here reappears only after another TrackBanner call.
  banners.swap(s.banners);
}

}  // namespace rf::ads::AdDisplay
