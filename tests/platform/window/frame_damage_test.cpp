#include "platform/window/frame_damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "platform/camera.h"
#include "platform/window/frame_scene.h"
#include "platform/window/image_check.h"
#include "platform/window/offscreen.h"
#include "platform/window/particles.h"
#include "platform/window/renderer.h"
#include "screens/ui.h"

namespace rf::window {
namespace {

struct Draw {
  PixelRect touched;
  float key = 0;
};

// Two frames of one pass each; the damage of the second against the first.
std::vector<PixelRect> DamageBetween(const std::vector<Draw>& before, const std::vector<Draw>& after,
                                     float globalsAfter = 0) {
  FrameDamage damage;
  std::vector<PixelRect> out;
  const auto record = [&](const std::vector<Draw>& draws, float globals) {
    damage.Begin(100, 200, std::span<const float>(&globals, 1), false);
    for (const Draw& d : draws)
      damage.Add(FrameDamage::kInterface, d.touched, std::span<const float>(&d.key, 1));
    damage.Finish(out);
  };
  record(before, 0);
  EXPECT_EQ(out, std::vector<PixelRect>{(PixelRect{0, 0, 100, 200})}) << "the first frame is drawn whole";
  record(after, globalsAfter);
  return out;
}

PixelRect Joined(const std::vector<PixelRect>& rects) {
  PixelRect all;
  for (const PixelRect& r : rects) all = all.Union(r);
  return all;
}

TEST(FrameDamageTest, DamageIsWhatDifferingDrawsReachedInEitherFrame) {
  const PixelRect a{10, 10, 20, 20}, b{50, 60, 70, 90}, c{0, 100, 5, 120};
  struct Case {
    const char* what;
    std::vector<Draw> before, after;
    PixelRect damage;
  };
  const Case cases[] = {
      {"nothing changed", {{a, 1}, {b, 2}}, {{a, 1}, {b, 2}}, {}},
      {"a draw sends other data", {{a, 1}, {b, 2}}, {{a, 1}, {b, 3}}, b},
      {"a draw moved", {{a, 1}, {b, 2}}, {{a, 1}, {c, 2}}, b.Union(c)},
      {"a draw appeared", {{a, 1}}, {{a, 1}, {c, 4}}, c},
      {"a draw went", {{a, 1}, {b, 2}}, {{a, 1}}, b},
      // The same draws in another order may overlap the other way round.
      {"two draws swapped", {{a, 1}, {b, 2}}, {{b, 2}, {a, 1}}, a.Union(b)},
  };
  for (const Case& t : cases) EXPECT_EQ(Joined(DamageBetween(t.before, t.after)), t.damage) << t.what;
  EXPECT_EQ(DamageBetween({{a, 1}}, {{a, 1}}, 1), std::vector<PixelRect>{(PixelRect{0, 0, 100, 200})})
      << "the camera moved";
}

TEST(FrameDamageTest, FarApartChangesStayApartUpToAFewRectangles) {
  // Two small changes at opposite corners: two passes cost less than one over the whole middle.
  const PixelRect corner{0, 0, 10, 10}, far{90, 190, 100, 200}, near{2, 2, 12, 12};
  EXPECT_EQ(DamageBetween({{corner, 1}, {far, 2}}, {{corner, 3}, {far, 4}}),
            (std::vector<PixelRect>{corner, far}));
  // Ones overlapping by more than they would add are one.
  EXPECT_EQ(DamageBetween({{corner, 1}, {near, 2}}, {{corner, 3}, {near, 4}}),
            std::vector<PixelRect>{corner.Union(near)});
  // Many far-apart changes are joined down to the most rectangles a frame takes, covering them all.
  std::vector<Draw> before, after;
  for (int i = 0; i < 10; ++i) {
    const PixelRect r{(i % 2) * 90, i * 20, (i % 2) * 90 + 10, i * 20 + 5};
    before.push_back({r, 1});
    after.push_back({r, 2});
  }
  const std::vector<PixelRect> joined = DamageBetween(before, after);
  EXPECT_LE(joined.size(), FrameDamage::kMostRects);  // the default
  for (const Draw& d : after) {
    bool covered = false;
    for (const PixelRect& r : joined) covered |= r.Union(d.touched) == r;
    EXPECT_TRUE(covered);
  }
}

TEST(FrameDamageTest, OverlappingRectanglesAreCutApartCoveringTheSamePixels) {
  // A tall change across a wide one (the ball over a line of text): no pixel in two passes.
  const PixelRect tall{40, 0, 60, 200}, wide{0, 90, 100, 110};
  const std::vector<PixelRect> cut = DamageBetween({{tall, 1}, {wide, 2}}, {{tall, 3}, {wide, 4}});
  long area = 0;
  for (size_t i = 0; i < cut.size(); ++i) {
    area += cut[i].area();
    for (size_t j = i + 1; j < cut.size(); ++j) EXPECT_FALSE(cut[i].Intersects(cut[j])) << i << " " << j;
  }
  EXPECT_EQ(area, tall.area() + wide.area() - 20L * 20);
  for (int y = 0; y < 200; y += 5)
    for (int x = 0; x < 100; x += 5) {
      const bool damaged = tall.Intersects({x, y, x + 1, y + 1}) || wide.Intersects({x, y, x + 1, y + 1});
      bool drawn = false;
      for (const PixelRect& r : cut) drawn |= r.Intersects({x, y, x + 1, y + 1});
      EXPECT_EQ(drawn, damaged) << x << " " << y;
    }
}

TEST(FrameDamageTest, ProjectedBoundsHoldWhatTheyCoverAndWholeBehindTheEye) {
  // A quad through an identity projection: ndc -0.5..0.5 covers pixels 25..75 x 50..150 of 100 x 200.
  const glm::mat4 scale(1.0f);
  const PixelRect quad = PixelsOfQuad(glm::mat4(1.0f), scale, 100, 200);
  EXPECT_LE(quad.x0, 25);
  EXPECT_GE(quad.x1, 75);
  EXPECT_LE(quad.y0, 50);
  EXPECT_GE(quad.y1, 150);
  EXPECT_LT(quad.area(), 60L * 110);
  glm::mat4 behind(1.0f);
  behind[3][3] = -1.0f;  // w < 0 for every point
  EXPECT_EQ(PixelsOfBall(behind, glm::vec3(0.0f), 0.1f, 100, 200), (PixelRect{0, 0, 100, 200}));
  EXPECT_EQ(PixelsCovering(-50, 10, 500, 20, 100, 200), (PixelRect{0, 9, 100, 21}));
}

// "" when a and b (RGB, width pixels a row) are the same, else how many pixels differ and where.
std::string Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
  if (a.size() != b.size()) return "sizes differ";
  PixelRect where;
  long count = 0;
  for (size_t i = 0; i < a.size(); i += 3)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
      const int x = static_cast<int>(i / 3) % width, y = static_cast<int>(i / 3) / width;
      where = where.Union({x, y, x + 1, y + 1});
      ++count;
    }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ within x " + std::to_string(where.x0) + ".." +
         std::to_string(where.x1) + ", rows from the top " + std::to_string(where.y0) + ".." +
         std::to_string(where.y1);
}

// A framebuffer of its own in the current context: colour, and depth with a stencil or without.
struct OwnFramebuffer {
  GLuint fbo = 0, color = 0, depth = 0;
  OwnFramebuffer(int width, int height, bool stencil) {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, width,
                          height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth);
  }
  ~OwnFramebuffer() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
  }
  bool complete() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
};

// The game as the window draws it, through a renderer whose target keeps its frames, which redraws
// only what changed, and through one that draws every frame whole into a framebuffer of its own:
// the pictures must be the same, pixel for pixel, while the ball bounces, the camera moves, a text
// changes and a button comes and goes. With a stencil the changed rectangles are drawn in one pass
// through it; without one, a scissored pass each.
class KeptFrameTest : public GameSceneTest, public testing::WithParamInterface<bool> {};

TEST_P(KeptFrameTest, PartialRedrawsMatchWholeFramesPixelForPixel) {
  constexpr int kWidth = 360, kHeight = 640;
  // Open until the process ends: closing it unloads the driver, whose allocations for the process's
  // life the leak checker then cannot tell from ours.
  static OffscreenContext& context = *new OffscreenContext;
  std::string error;
  if (!context.framebuffer() && !context.Open(kWidth, kHeight, error)) GTEST_SKIP() << error;
  Renderer kept, whole;
  ASSERT_TRUE(kept.Init(error)) << error;
  ASSERT_TRUE(whole.Init(error)) << error;
  const OwnFramebuffer keptTarget(kWidth, kHeight, GetParam()), wholeTarget(kWidth, kHeight, false);
  ASSERT_TRUE(keptTarget.complete() && wholeTarget.complete());
  kept.SetTargetFramebuffer(keptTarget.fbo);
  whole.SetTargetFramebuffer(wholeTarget.fbo);
  kept.SetKeepFrames(true);

  Load(90);
  GameObject* button = UI::Instance()->settingsButton.get();
  Transform* camera = Camera::main() ? &Camera::main()->transform() : nullptr;
  FrameScene scene;
  ParticleField particles;
  std::vector<uint8_t> keptPixels, wholePixels;
  int partial = 0;
  // With a stencil, past the 255 frames after which its marks come round again.
  const int frames = GetParam() ? 270 : 40;
  for (int frame = 0; frame < frames; ++frame) {
    world().RunFrames(1, 1.0f / 60);
    // The ball bounces on the spot (the physics step is not installed here).
    Transform& model = ball().ballModel->transform;
    model.SetPosition(model.position() + glm::vec3(0, frame % 10 < 5 ? 0.05f : -0.05f, 0));
    if (camera && frame >= 6 && frame < 9) camera->SetPosition(camera->position() + glm::vec3(0, -0.2f, 0));
    if (frame == 12) ball().scoreNowText->text = "7";
    if (button && frame == 20) button->SetActive(false);
    if (button && frame == 30) button->SetActive(true);
    BuildFrameScene(world(), kWidth, kHeight, {0, 0}, false, scene);
    particles.Update(scene.emitters, 1.0f / 60);
    kept.Render(scene, particles, kWidth, kHeight, nullptr, {});
    ASSERT_TRUE(kept.ReadRgb(kWidth, kHeight, keptPixels));
    partial += kept.stats().redrawnPixels < kWidth * kHeight;
    whole.Render(scene, particles, kWidth, kHeight, nullptr, {});
    ASSERT_TRUE(whole.ReadRgb(kWidth, kHeight, wholePixels));
    ASSERT_EQ(Differences(keptPixels, wholePixels, kWidth), "") << "frame " << frame;
  }
  EXPECT_GT(partial, frames * 3 / 4) << "most frames change only a part of the screen";
}

INSTANTIATE_TEST_SUITE_P(Targets, KeptFrameTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& target) {
                           return target.param ? "WithStencil" : "WithoutStencil";
                         });

// Glyphs baked after the first frame reach the texture by the rows they were placed in only: a
// renderer that has drawn for a while must show new letters as one that sends its whole atlas.
// The two place the glyphs in different spots of their atlases, so the filtering may round a few
// edge pixels apart; a letter sent short of its rows differs by hundreds.
using GlyphUploadTest = GameSceneTest;

TEST_F(GlyphUploadTest, LettersFirstShownLaterLookAsFromAWholeAtlas) {
  constexpr int kWidth = 360, kHeight = 640;
  static OffscreenContext& context = *new OffscreenContext;  // open for the process, as above
  std::string error;
  if (!context.framebuffer() && !context.Open(kWidth, kHeight, error)) GTEST_SKIP() << error;
  Load(90);
  FrameScene scene;
  BuildFrameScene(world(), kWidth, kHeight, {0, 0}, false, scene);
  // A label of its own over the level, outlined: each new text brings letters not baked before.
  Text label;
  label.fontSize = 48;
  label.alignment = TextAnchor::MiddleCenter;
  label.outlineWidth = 3;
  UiItem item;
  item.kind = UiItem::Kind::Text;
  item.text = &label;
  item.rect = {{20, 260}, {340, 380}};
  item.color = Colors::white;
  scene.ui.push_back(item);
  const OwnFramebuffer target(kWidth, kHeight, false);
  ASSERT_TRUE(target.complete());
  Renderer renderer;
  ASSERT_TRUE(renderer.Init(error)) << error;
  renderer.SetTargetFramebuffer(target.fbo);
  ParticleField particles;
  std::vector<uint8_t> drawn, fresh;
  for (const char* text : {"0", "Wq#", "Zj@%", "\xE4\xBD\xA0\xE5\xA5\xBD"}) {
    label.text = text;
    renderer.Render(scene, particles, kWidth, kHeight, nullptr, {});
    ASSERT_TRUE(renderer.ReadRgb(kWidth, kHeight, drawn));
    Renderer whole;  // bakes the same letters and sends its atlas whole
    ASSERT_TRUE(whole.Init(error)) << error;
    whole.SetTargetFramebuffer(target.fbo);
    whole.Render(scene, particles, kWidth, kHeight, nullptr, {});
    ASSERT_TRUE(whole.ReadRgb(kWidth, kHeight, fresh));
    ASSERT_EQ(drawn.size(), fresh.size());
    EXPECT_LE(DifferentPixels(drawn, fresh, 0), 20) << Differences(drawn, fresh, kWidth) << ", text " << text;
  }
}

}  // namespace
}  // namespace rf::window
