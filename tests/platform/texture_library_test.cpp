#include "platform/texture_library.h"

#include <gtest/gtest.h>

namespace rf {
namespace {

TextureImage Solid(int w, int h, uint8_t v) {
  TextureImage img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, v);
  return img;
}

// A deferred picture costs nothing until it is looked up, is drawn once, and is replaced like any other.
TEST(TexturesTest, DeferredPictureIsDrawnOnceAtFirstFind) {
  int draws = 0;
  Textures::AddDeferred("test_deferred", [&draws] {
    ++draws;
    return Solid(2, 3, 7);
  });
  EXPECT_TRUE(Textures::Has("test_deferred"));
  EXPECT_EQ(draws, 0);
  const uint64_t before = Textures::Version();
  const TextureImage* img = Textures::Find("test_deferred");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(draws, 1);
  EXPECT_GT(Textures::Version(), before);  // a renderer looks again after the drawing
  EXPECT_EQ(img->width, 2);
  EXPECT_EQ(img->At(1, 2)[3], 7);
  EXPECT_EQ(Textures::Find("test_deferred"), img);
  EXPECT_EQ(draws, 1);

  Textures::Add("test_deferred", Solid(1, 1, 9));
  EXPECT_EQ(Textures::Find("test_deferred")->At(0, 0)[0], 9);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(Textures::Find("no such picture"), nullptr);
  EXPECT_FALSE(Textures::Has("no such picture"));
}

}  // namespace
}  // namespace rf
