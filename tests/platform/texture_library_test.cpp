#include "platform/texture_library.h"

#include <gtest/gtest.h>

namespace rf {
namespace {

TextureImage Solid(int size, uint8_t value) {
  TextureImage img;
  img.width = img.height = size;
  img.rgba.assign(static_cast<size_t>(size) * size * 4, value);
  return img;
}

class TexturesTest : public ::testing::Test {
 protected:
  void TearDown() override { Textures::Clear(); }
};

// A painter runs once, on the first Find of its name; Has and other names never run it.
TEST_F(TexturesTest, PainterRunsOnceOnFirstFind) {
  int runs = 0;
  Textures::AddPainter("lazy", [&] {
    ++runs;
    return Solid(2, 7);
  });
  Textures::Add("plain", Solid(1, 1));
  EXPECT_TRUE(Textures::Has("lazy"));
  ASSERT_NE(Textures::Find("plain"), nullptr);
  EXPECT_EQ(runs, 0);

  const uint64_t before = Textures::Version();
  const TextureImage* a = Textures::Find("lazy");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 2);
  EXPECT_EQ(a->rgba[0], 7);
  EXPECT_GT(Textures::Version(), before);  // a renderer looks again
  EXPECT_EQ(Textures::Find("lazy"), a);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Textures::Find("missing"), nullptr);
}

// The later registration of a name wins, whichever kind; Clear drops painters that never ran.
TEST_F(TexturesTest, LaterRegistrationReplacesAndClearDropsPainters) {
  Textures::AddPainter("a", [] { return Solid(1, 1); });
  Textures::Add("a", Solid(1, 2));
  EXPECT_EQ(Textures::Find("a")->rgba[0], 2);
  Textures::AddPainter("a", [] { return Solid(1, 3); });
  EXPECT_EQ(Textures::Find("a")->rgba[0], 3);

  bool ran = false;
  Textures::AddPainter("b", [&] {
    ran = true;
    return Solid(1, 4);
  });
  Textures::Clear();
  EXPECT_FALSE(Textures::Has("b"));
  EXPECT_EQ(Textures::Find("b"), nullptr);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace rf
