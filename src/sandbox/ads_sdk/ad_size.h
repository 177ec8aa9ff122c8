#pragma once
// Ad sizes of the ads SDK, in density-independent units. Plain values, any thread.
#include <string>

namespace rf::ads {

struct AdSize {
  // Full-width marker: a smart banner spans the screen width.
  static constexpr int kFullWidth = -1;

  int width = 320;  // dp, or kFullWidth
  int height = 50;  // dp

  // The standard banner, 320 x 50.
  static AdSize Banner() { return {320, 50}; }
  // The medium rectangle, 300 x 250.
  static AdSize MediumRectangle() { return {300, 250}; }
  // The smart banner: the full screen width by 50.
  static AdSize SmartBanner() { return {kFullWidth, 50}; }

  bool IsFullWidth() const { return width == kFullWidth; }
  // The SDK's size equality: same width and height (a smart banner equals only a smart banner).
  bool operator==(const AdSize& other) const { return width == other.width && height == other.height; }
  bool operator!=(const AdSize& other) const { return !(*this == other); }
  // "320x50", "300x250", "SMARTx50": the text the logs show.
  std::string ToString() const;
};

}  // namespace rf::ads
