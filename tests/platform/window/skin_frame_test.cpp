#include <gtest/gtest.h>

#include "core/color_schemen.h"
#include "core/game_fixture.h"
#include "platform/texture_library.h"
#include "platform/window/frame_scene.h"
#include "skins/skin_art.h"
#include "skins/skin_manager.h"

namespace rf::window {
namespace {

class SkinFrameTest : public GameSceneTest {
 protected:
  FrameScene Frame() {
    FrameScene scene;
    BuildFrameScene(world(), 720, 1280, {0, 0}, false, scene);
    return scene;
  }
  const TexturedInstance* Textured(const FrameScene& scene, std::string_view texture) {
    for (const TexturedInstance& t : scene.textured)
      if (t.texture == texture) return &t;
    return nullptr;
  }
};

// What the renderer is handed for each kind of skin: a wrapped ball, a patterned column, splash
// marks with their picture.
TEST_F(SkinFrameTest, StoredSkinsOfEveryKindReachTheRenderer) {
  Store::SetInt(Keys::currentSkin, 5);
  Store::SetInt(Keys::currentSkinPlatform, 13);
  Store::SetInt(Keys::currentSkinColumn, 14);
  Load(0);
  world().RunFrames(1, 1.0f / 60);
  const FrameScene scene = Frame();

  const TexturedInstance* ballSkin = Textured(scene, SkinArt::BallTexture(5));
  ASSERT_NE(ballSkin, nullptr);
  EXPECT_EQ(ballSkin->shader, kSkinShader);
  ASSERT_NE(ballSkin->image, nullptr);
  EXPECT_EQ(ballSkin->mesh->name, "ball");
  const TexturedInstance* column = Textured(scene, SkinArt::ColumnTexture(2));
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->shader, kColumnTexturedShader);
  EXPECT_EQ(column->mesh->name, "column");
  // Exactly one ball is drawn: the skin, not also the plain model.
  int balls = 0;
  for (const MeshBatch& b : scene.opaque)
    if (b.mesh->name == "ball") balls += static_cast<int>(b.instances.size());
  for (const TexturedInstance& t : scene.textured) balls += t.mesh->name == "ball";
  EXPECT_EQ(balls, 1);

  // The spot carries splash picture 2 (skin 13); a mark left by a bounce takes it at its start.
  bool spot = false;
  for (const SpriteInstance& s : scene.sprites) spot |= s.name == SkinArt::SplashSprite(2) && s.image;
  EXPECT_TRUE(spot);
}

TEST_F(SkinFrameTest, DefaultSkinsDrawPlainAndAMissingPictureFallsBackToPlain) {
  Load(0);
  world().RunFrames(1, 1.0f / 60);
  FrameScene scene = Frame();
  EXPECT_TRUE(scene.textured.empty());

  // A textured material whose picture the library lacks is drawn plain, never dropped.
  SkinManager& skins = *SkinManager::Instance();
  skins.columnMat->shader = Shader::Find("CustomMaterialNormal");
  skins.columnMat->SetTexture("_Texture", "no such picture");
  scene = Frame();
  EXPECT_TRUE(scene.textured.empty());
  bool column = false;
  for (const MeshBatch& b : scene.opaque) column |= b.mesh->name == "column" && !b.instances.empty();
  EXPECT_TRUE(column);
}

// The pictures are drawn by code from a seed: the same every time, different per skin.
TEST(SkinArtTest, PicturesAreDeterministicAndDistinct) {
  SkinArt::Draw();
  const TextureImage* a = Textures::Find(SkinArt::BallTexture(1));
  ASSERT_NE(a, nullptr);
  const std::vector<uint8_t> first = a->rgba;
  Textures::Clear();
  SkinArt::Draw();
  ASSERT_NE(Textures::Find(SkinArt::BallTexture(1)), nullptr);
  EXPECT_EQ(Textures::Find(SkinArt::BallTexture(1))->rgba, first);
  for (int i = 1; i < SkinArt::kBallSkins; ++i)
    for (int j = i + 1; j < SkinArt::kBallSkins; ++j)
      EXPECT_NE(Textures::Find(SkinArt::BallTexture(i))->rgba, Textures::Find(SkinArt::BallTexture(j))->rgba)
          << i << " " << j;
  for (int i = 0; i < SkinArt::kSplashSprites; ++i) EXPECT_TRUE(Textures::Has(SkinArt::SplashSprite(i))) << i;
  for (int i = 0; i < SkinArt::kColumnTextures; ++i)
    EXPECT_TRUE(Textures::Find(SkinArt::ColumnTexture(i))->repeat);
}

}  // namespace
}  // namespace rf::window
