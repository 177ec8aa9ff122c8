#include "platform/window/ui_mesh.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/window/sprite_atlas.h"

namespace rf::window {
namespace {

// Positions of the appended vertices.
std::vector<glm::vec2> Positions(const std::vector<float>& v) {
  std::vector<glm::vec2> out;
  for (size_t i = 0; i + 1 < v.size(); i += kUiVertexFloats) out.push_back({v[i], v[i + 1]});
  return out;
}

Sprite Panel() {
  Sprite s;
  s.x = 10, s.y = 20, s.width = 100, s.height = 80;
  s.borderLeft = s.borderRight = s.borderTop = s.borderBottom = 20;
  return s;
}

TEST(UiMesh, SlicedPictureKeepsItsCornersAndShrinksThemWhenSmall) {
  std::vector<float> v;
  AppendSprite(v, {{{0, 0}, {400, 200}}, Colors::white, 1.0f, ImageType::Sliced}, Panel());
  ASSERT_EQ(v.size(), 9u * 6u * kUiVertexFloats);  // nine quads
  // The bottom-left quad is the corner at its own size, with the corner's texture.
  const auto p = Positions(v);
  EXPECT_EQ(p[2], glm::vec2(20, 20));
  EXPECT_FLOAT_EQ(v[2], 10.0f);       // u at the left edge
  EXPECT_FLOAT_EQ(v[3], 20.0f + 80);  // v at the bottom edge: the sprite's last row
  // A rectangle smaller than two borders: they shrink to fit, nothing overlaps.
  v.clear();
  AppendSprite(v, {{{0, 0}, {20, 20}}, Colors::white, 1.0f, ImageType::Sliced}, Panel());
  for (glm::vec2 q : Positions(v)) {
    EXPECT_GE(q.x, 0.0f);
    EXPECT_LE(q.x, 20.0f);
  }
  EXPECT_EQ(Positions(v)[2], glm::vec2(10, 10));
}

TEST(UiMesh, FillsDrawTheirShare) {
  Sprite plain;
  plain.width = plain.height = 64;
  const UiRect r{{0, 0}, {100, 50}};
  struct Case {
    FillMethod method;
    float fill;
    float maxX, maxY;
  };
  for (const Case& c :
       {Case{FillMethod::Horizontal, 0.25f, 25, 50}, Case{FillMethod::Vertical, 0.5f, 100, 25}}) {
    std::vector<float> v;
    AppendSprite(v, {r, Colors::white, 1, ImageType::Filled, c.method, c.fill}, plain);
    ASSERT_FALSE(v.empty());
    for (glm::vec2 p : Positions(v)) {
      EXPECT_LE(p.x, c.maxX + 1e-4f);
      EXPECT_LE(p.y, c.maxY + 1e-4f);
    }
  }
  std::vector<float> none;
  AppendSprite(none, {r, Colors::white, 1, ImageType::Filled, FillMethod::Horizontal, 0}, plain);
  EXPECT_TRUE(none.empty());
  // A quarter of a radial fill runs clockwise from the top: the top-right quadrant only.
  std::vector<float> ring;
  AppendSprite(
      ring, {{{0, 0}, {100, 100}}, Colors::white, 1, ImageType::Filled, FillMethod::Radial360, 0.25f}, plain);
  ASSERT_FALSE(ring.empty());
  for (glm::vec2 p : Positions(ring)) {
    EXPECT_GE(p.x, 50.0f - 1e-3f);
    EXPECT_GE(p.y, 50.0f - 1e-3f);
  }
}

TEST(UiMesh, TransformTurnsPositionsAndSoftensGlyphsByItsScale) {
  std::vector<float> v;
  AppendUiQuad(v, {{1, 0}, {2, 1}}, {5, 6}, {7, 8}, Colors::white, kUiFontTexture, 0.4f, 0.1f);
  glm::mat3 turn(1.0f);  // 90 degrees counter-clockwise about the origin, twice the size
  turn[0] = {0, 2, 0};
  turn[1] = {-2, 0, 0};
  TransformUiVertices(v, 0, turn);
  EXPECT_NEAR(v[0], 0.0f, 1e-6f);
  EXPECT_NEAR(v[1], 2.0f, 1e-6f);
  EXPECT_FLOAT_EQ(v[2], 5.0f);  // texture position untouched
  EXPECT_FLOAT_EQ(v[kUiKindFloat], kUiFontTexture);
  EXPECT_FLOAT_EQ(v[kUiKindFloat + 1], 0.4f);  // the edge stays
  // Drawn twice the size, the field changes half as much per pixel.
  for (size_t i = 0; i < v.size(); i += kUiVertexFloats) EXPECT_FLOAT_EQ(v[i + kUiKindFloat + 2], 0.05f);
}

TEST(SpriteAtlas, BuildsArtLoadsAndBrokenListsNameTheProblem) {
  SpriteAtlas atlas;
  std::string error;
  ASSERT_TRUE(atlas.Load(RINGFALL_ART_DIR, error)) << error;
  const Sprite* panel = atlas.Find("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->sliced());
  // Loading reads sizes only; the atlas holds the white block that plain rectangles sample.
  std::vector<SpriteAtlas::Upload> first = atlas.TakeUploads();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].rgba, std::vector<uint8_t>(first[0].rgba.size(), 255));
  const Sprite& solid = atlas.solid();
  EXPECT_GE(solid.x, first[0].x + 1);  // inside its padding, which filtering reaches into
  const int before = atlas.height();
  // A picture is placed and its pixels queued when first drawn, once, clear of the block.
  const Sprite* placed = atlas.Place("panel");
  ASSERT_EQ(placed, panel);
  EXPECT_EQ(atlas.Place("panel"), panel);
  const std::vector<SpriteAtlas::Upload> second = atlas.TakeUploads();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].width, panel->width + 4);
  EXPECT_EQ(second[0].rgba.size(), static_cast<size_t>(second[0].width * second[0].height * 4));
  EXPECT_TRUE(panel->x >= solid.x + solid.width || panel->y >= solid.y + solid.height);
  EXPECT_GE(atlas.height(), panel->y + panel->height);
  EXPECT_GE(atlas.height(), before);
  EXPECT_EQ(atlas.Place("no such picture"), nullptr);
  // A taller texture starts empty: everything placed comes again.
  atlas.RequeueAll();
  EXPECT_EQ(atlas.TakeUploads().size(), 2u);
  EXPECT_EQ(atlas.Find("no such picture"), nullptr);

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rf_atlas_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const struct {
    const char* list;
    const char* expected;
  } cases[] = {
      {"{\"sprites\": {\"missing\": {}}}", "sprites.missing: cannot read"},
      {"{\"sprites\": {\"panel\": {\"border\": -1}}}", "sprites.panel.border"},
      {"[1, 2]", "expected an object with a \"sprites\" object"},
  };
  for (const auto& c : cases) {
    std::ofstream(dir / "sprites.json") << c.list;
    SpriteAtlas broken;
    EXPECT_FALSE(broken.Load(dir.string(), error)) << c.list;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("sprites.json"), std::string::npos) << error;
    EXPECT_FALSE(broken.loaded());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rf::window

namespace rf::window {
namespace {

TEST(DropOffScreenVertices, DropsOnlyWhatLiesWhollyBeyondOneEdge) {
  struct Case {
    UiRect rect;
    bool dropped;
  };
  // A 100 x 200 screen.
  const Case cases[] = {
      {{{-50, 10}, {-1, 60}}, true},      // left of it
      {{{-50, 10}, {0, 60}}, true},       // touching the left edge: no pixel centre inside
      {{{-50, 10}, {0.5f, 60}}, false},   // reaching the first column's centre
      {{{100, 10}, {150, 60}}, true},     // right
      {{{10, -30}, {60, 0}}, true},       // below
      {{{10, 200}, {60, 230}}, true},     // above
      {{{-50, -50}, {300, 300}}, false},  // round the whole screen
      {{{-50, 250}, {-10, 300}}, true},   // off two edges at once
  };
  for (const Case& c : cases) {
    std::vector<float> v;
    AppendUiQuad(v, {{20, 20}, {40, 40}}, {0, 0}, {1, 1}, Colors::white, kUiSpriteTexture);
    const size_t kept = v.size();
    AppendUiQuad(v, c.rect, {0, 0}, {1, 1}, Colors::white, kUiSpriteTexture);
    EXPECT_EQ(DropOffScreenVertices(v, kept / kUiVertexFloats, 100, 200), c.dropped)
        << c.rect.min.x << "," << c.rect.min.y << " " << c.rect.max.x << "," << c.rect.max.y;
    EXPECT_EQ(v.size(), c.dropped ? kept : 2 * kept);  // the item before is never touched
  }
  // A glyph run spread across the edge is judged as a whole, not quad by quad.
  std::vector<float> v;
  AppendUiQuad(v, {{-40, 10}, {-20, 30}}, {0, 0}, {1, 1}, Colors::white, kUiFontTexture);
  AppendUiQuad(v, {{-10, 10}, {10, 30}}, {0, 0}, {1, 1}, Colors::white, kUiFontTexture);
  EXPECT_FALSE(DropOffScreenVertices(v, 0, 100, 200));
  EXPECT_FALSE(DropOffScreenVertices(v, v.size() / kUiVertexFloats, 100, 200));  // nothing appended
}

}  // namespace
}  // namespace rf::window
