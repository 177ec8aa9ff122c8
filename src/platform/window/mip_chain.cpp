/*
 * Shrinks a texture step by step to 1 x 1, each level filtered from the one before. If a step
 * fails, the levels already made are still returned.
 */
#include "platform/window/mip_chain.h"

#include <algorithm>

#include <stb_image_resize.h>

#include "platform/log.h"

namespace rf::window {

std::vector<MipLevel> BuildMipChain(const TextureImage& image) {
  std::vector<MipLevel> levels;
  int w = image.width, h = image.height;
  const uint8_t* source = image.rgba.data();
  const stbir_edge edge = image.repeat ? STBIR_EDGE_WRAP : STBIR_EDGE_CLAMP;
  // Runs until both sides are 1: 5 x 2 gives 2 x 1, then 1 x 1, the max holding the shorter side
  // at 1.
  while (w > 1 || h > 1) {
    MipLevel level;
    level.width = std::max(1, w / 2);
    level.height = std::max(1, h / 2);
    level.rgba.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) * 4);
    // Straight (not premultiplied) alpha and linear values: what the driver's generation does.
    if (!stbir_resize_uint8_generic(source, w, h, w * 4, level.rgba.data(), level.width, level.height,
                                    level.width * 4, 4, STBIR_ALPHA_CHANNEL_NONE, 0, edge, STBIR_FILTER_BOX,
                                    STBIR_COLORSPACE_LINEAR, nullptr)) {
      Debug::LogError("window: a texture's smaller levels could not be made; it is drawn with fewer");
      break;
    }
    levels.push_back(std::move(level));
    // Taken from the stored level, as the local one was moved from. It stays valid when levels
    // grows, because moving a MipLevel keeps its pixel block.
    source = levels.back().rgba.data();
    w = levels.back().width;
    h = levels.back().height;
  }
  return levels;
}

}  // namespace rf::window
