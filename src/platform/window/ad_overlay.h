#pragma once
// What the ads SDK currently shows over the game, and how it is laid out on screen: a full-screen
// test-ad card with its countdown and close control, and banner strips at their positions. The
// window knows nothing of the SDK; whoever wires the two sets a source (SetAdOverlaySource) that
// reads the SDK's state each frame. Laying out touches no GL, so it is tested headless; the
// renderer only draws the items. Main thread.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/color.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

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

// One thing the overlay draws: a filled rectangle, or one plain line of text at a point.
struct OverlayItem {
  enum class Kind { Rect, Label };
  Kind kind = Kind::Rect;
  UiRect rect;  // Rect: screen pixels, origin bottom-left
  Color color;
  std::string text;  // Label: the line, placed at `at` by anchor, sizePx high
  glm::vec2 at{0.0f};
  float sizePx = 0;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool bold = false;
};

// Screen rectangles of the ad card's controls, for pointer hits (pixels, origin bottom-left).
struct AdOverlayHits {
  bool cardShown = false;
  UiRect close;  // empty when the card has no close control
};

struct AdOverlayLayout {
  std::vector<OverlayItem> items;  // in draw order
  AdOverlayHits hits;
};

// Where a banner strip sits on a screen of width x height pixels (origin bottom-left).
UiRect BannerRect(const AdBannerStrip& banner, float width, float height);
// Lays ads out on a screen of width x height pixels into out (its storage is reused).
void LayoutAdOverlay(const AdOverlayState& ads, int width, int height, AdOverlayLayout& out);

}  // namespace rf::window
