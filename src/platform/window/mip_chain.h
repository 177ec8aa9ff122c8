#pragma once
// A texture's smaller levels built on the CPU, each a box-filtered half of the one before, as a GL
// driver's mipmap generation does: a software driver compiles a blit program for that on first
// use, a stall of hundreds of millions of instructions the first time a picture is drawn.
// Any thread; the levels own their pixels.
#include <cstdint>
#include <vector>

#include "platform/texture_library.h"

namespace rf::window {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// Levels 1 to the last (1 x 1) of image, in order: each side halved and rounded down, never below
// one, as GL sizes them. Empty for a 1 x 1 image. Wrapping images are filtered with wrap-around.
std::vector<MipLevel> BuildMipChain(const TextureImage& image);

}  // namespace rf::window
