#pragma once
// What the sandbox ads SDK shows on screen right now, for whatever draws it (the desktop window):
// the full-screen ad that is up, with its countdown, and the visible banners with their sizes and
// places. The ad objects report their shows here; readers take a copy. Also the player's close
// control of a full-screen ad. Any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sandbox/ads_sdk/ad_size.h"

namespace rf::ads {

class AdObject;
class BannerView;

enum class FullScreenKind { None, Interstitial, Rewarded };

struct ShownBanner {
  std::string adUnitId;
  AdSize size;
  float widthPx = 0, heightPx = 0;
  int positionCode = 1;      // AdPosition code; Unplaced when placed by pixels
  bool pixelPlaced = false;  // x, y (pixels from the top left) hold the place
  int x = 0, y = 0;
};

struct AdDisplaySnapshot {
  FullScreenKind fullScreen = FullScreenKind::None;
  std::string title;                 // "Test interstitial", "Test rewarded video"
  std::string adUnitId;              // of the full-screen ad
  int64_t msLeft = 0;                // until the ad closes by itself, wall-clock milliseconds (>= 0)
  bool closable = false;             // a close request would be taken (false once one is under way)
  std::vector<ShownBanner> banners;  // loaded, visible and placed on screen, in order of first show
};

namespace AdDisplay {

// A copy of what is shown now. Any thread.
AdDisplaySnapshot Snapshot();
// The kind of full-screen ad up now (None when none): Snapshot().fullScreen without the copy, for
// readers that ask every frame. Any thread.
FullScreenKind FullScreenShown();
// Closes the full-screen ad that is up, as the player's close control does: its closing (and for a
// rewarded ad, the reward its configured mode grants) runs on the event thread at once instead of
// at the end of its time. False when nothing closable is up. Any thread.
bool CloseFullScreen();

// Hooks of the ad objects. A banner reports each Show; the display reads its state from then on
// and forgets it once it is destroyed or gone. Any thread.
void TrackBanner(const std::shared_ptr<BannerView>& banner);
// A full-screen ad opened for durationMs: stillShown tells whether it is up (checked on every
// read, so a destroyed ad drops out), close closes it early (called at most once, outside any
// lock here). Replaces nothing: the newest open ad is the one shown. Event thread.
void FullScreenOpened(const AdObject* ad, FullScreenKind kind, std::string adUnitId, int64_t durationMs,
                      std::function<bool()> stillShown, std::function<void()> close);
// The ad is no longer up (closed by its timer or early). Any thread.
void FullScreenClosed(const AdObject* ad);
// Full-screen ads opened since the program started (never reset). Any thread.
int64_t FullScreenOpenCount();
// Forgets everything shown (test teardown, SDK shutdown). Any thread.
void Reset();

}  // namespace AdDisplay
}  // namespace rf::ads
