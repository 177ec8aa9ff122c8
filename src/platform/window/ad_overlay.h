#pragma once
// What the ads SDK currently shows over the game, as the window draws it: a full-screen test-ad
// card with its countdown and close control, and banner strips at their positions. The window
// knows nothing of the SDK; whoever wires the two sets a source (SetAdOverlaySource) that reads
// the SDK's state each frame. Main thread.
#include <functional>
#include <string>
#include <vector>

namespace rf::window {

struct AdBannerStrip {
  int positionCode = 1;  // ads SDK position code (0 top .. 6 centre); other codes use pixel x, y
  int x = 0, y = 0;      // pixels from the top left, when placed by pixels
  float widthPx = 0;     // <= 0: the full screen width
  float heightPx = 50;   // pixels
  std::string label = "Test banner";
};

struct AdOverlayState {
  bool fullScreenShown = false;        // an interstitial or rewarded ad is up
  std::string fullScreenTitle;         // "Test interstitial", "Test rewarded video"
  float secondsLeft = 0;               // countdown shown on the card; 0 hides it
  bool closable = true;                // the close control is drawn and takes clicks
  std::vector<AdBannerStrip> banners;  // visible banners
};

// Called once per frame (main thread) for the state to draw; empty: nothing is drawn.
using AdOverlaySource = std::function<AdOverlayState()>;
// Called (main thread) when the player clicks the card's close control.
using AdCloseHandler = std::function<void()>;

}  // namespace rf::window
