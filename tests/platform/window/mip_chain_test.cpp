/*
 * Checks that BuildMipChain returns the levels below a picture, down to one pixel, with the right
 * sizes and pixel values. One test walks the sizes on flat pictures, the other works out a single
 * two by two block by hand.
 */
#include "platform/window/mip_chain.h"

#include <gtest/gtest.h>

namespace rf::window {
namespace {

TextureImage Filled(int w, int h, uint8_t value) {
  TextureImage image;
  image.width = w;
  image.height = h;
  image.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, value);
  return image;
}

TEST(BuildMipChain, HalvesEachSideDownToOnePixelAsGlSizesLevels) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  };
  // The sizes leave out the picture itself, so 1 x 1 expects an empty chain. Halving rounds down
  // and stops at 1: 5 x 1 gives 2 x 1, then 1 x 1.
  const Case cases[] = {
      {1, 1, {}},
      {128, 128, {{64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
      {96, 96, {{48, 48}, {24, 24}, {12, 12}, {6, 6}, {3, 3}, {1, 1}}},
      {256, 128, {{128, 64}, {64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}}},
      {5, 1, {{2, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    const std::vector<MipLevel> levels = BuildMipChain(Filled(c.w, c.h, 200));
    // Stops the test on a wrong count, since the loop indexes c.sizes by level.
    ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.sizes[i].first) << c.w << "x" << c.h << " level " << i + 1;
      EXPECT_EQ(levels[i].height, c.sizes[i].second) << c.w << "x" << c.h << " level " << i + 1;
      ASSERT_EQ(levels[i].rgba.size(), static_cast<size_t>(levels[i].width * levels[i].height * 4));
      // A flat picture stays flat: no darkened rim from the filter's edges.
      for (uint8_t v : levels[i].rgba) ASSERT_NEAR(v, 200, 1) << c.w << "x" << c.h << " level " << i + 1;
    }
  }
}

TEST(BuildMipChain, AveragesEachTwoByTwoBlockWithStraightAlpha) {
  // Four pixels: opaque red, transparent green, opaque blue, half-clear white.
  TextureImage image = Filled(2, 2, 0);
  const uint8_t pixels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}, {255, 255, 255, 128}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) image.rgba[static_cast<size_t>(i * 4 + k)] = pixels[i][k];
  for (bool repeat : {false, true}) {
    image.repeat = repeat;
    const std::vector<MipLevel> levels = BuildMipChain(image);
    ASSERT_EQ(levels.size(), 1u);
    // Straight averages, as the driver's own generation makes them: a clear pixel's colour counts.
    const int expected[4] = {128, 128, 128, 160};
    // Red is (255 + 0 + 0 + 255) / 4 = 127.5 and alpha (255 + 0 + 255 + 128) / 4 = 159.5; the
    // tolerance of 1 accepts either rounding.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(levels[0].rgba[static_cast<size_t>(k)], expected[k], 1) << k;
  }
}

}  // namespace
}  // namespace rf::window
