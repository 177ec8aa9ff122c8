#pragma once
// Reads a written screenshot back to check what it shows: how many colours it has and what share
// of its pixels is near given colours (end-to-end tests, the play command). Any thread.
#include <string>
#include <vector>

#include "platform/color.h"

namespace rf::window {

struct ImageColours {
  int width = 0, height = 0;
  int distinctColours = 0;    // distinct RGB values
  std::vector<float> shares;  // per asked colour: share of pixels within the tolerance, [0, 1]
};

// False when path is not a readable PNG. tolerance: largest per-channel difference, [0, 1].
bool MeasurePng(const std::string& path, const std::vector<Color>& colours, float tolerance,
                ImageColours& out);

}  // namespace rf::window
