#pragma once
// Reads a written screenshot back to check what it shows: how many colours it has and what share
// of its pixels is near given colours (end-to-end tests, the play command). Any thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/ui/ui_rect.h"

namespace rf::window {

struct ImageColours {
  int width = 0, height = 0;
  int distinctColours = 0;    // distinct RGB values
  std::vector<float> shares;  // per asked colour: share of pixels within the tolerance, [0, 1]
};

// False when path is not a readable PNG. tolerance: largest per-channel difference, [0, 1].
bool MeasurePng(const std::string& path, const std::vector<Color>& colours, float tolerance,
                ImageColours& out);

// An RGB picture in memory: 3 bytes a pixel, rows top-down.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

// Reads a PNG as RGB; false when path is not a readable PNG.
bool LoadPngRgb(const std::string& path, RgbImage& out);

// Pixels of which some channel differs by more than channelTolerance (0-255) between a and b, RGB
// pixels of 3 bytes each; -1 when their sizes differ.
long DifferentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int channelTolerance);

// Share of pixels, [0, 1], of which some channel differs by more than channelTolerance (0-255)
// between a and b; 1 when their sizes differ. Software renderers differ by a few levels here and
// there, so pictures are compared with a tolerance rather than byte for byte.
float DifferentShare(const RgbImage& a, const RgbImage& b, int channelTolerance);

// Contrast ratio of two colours by their relative luminance (sRGB), from 1 to 21.
float ContrastRatio(const Color& a, const Color& b);

// The mean colour of image inside rect (screen pixels, origin bottom-left; clipped to the image).
Color MeanColour(const RgbImage& image, const UiRect& rect);

}  // namespace rf::window
