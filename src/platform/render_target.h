#pragma once
// An off-screen image a camera can draw into instead of the screen (store screenshots).
// Shared asset, held by std::shared_ptr; the window allocates the pixels on first use.
#include <string>

namespace rf {

struct RenderTarget {
  std::string name;
  int width = 0;   // pixels
  int height = 0;  // pixels
};

}  // namespace rf
