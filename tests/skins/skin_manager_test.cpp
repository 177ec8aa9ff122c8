/*
 * Checks that ball, splash and column skins reach the loaded scene and the key-value store in
 * step. Each test calls Start first, which loads scene 0 and runs one frame, then reads the result
 * through the fixture's helpers. The store carries choices from one load to the next, so tests
 * that call Start again see what was saved, not what was last in memory.
 */
#include "skins/skin_manager.h"

#include <gtest/gtest.h>

#include "core/color_schemen.h"
#include "core/game_fixture.h"
#include "skins/skin_art.h"

namespace {

class SkinManagerTest : public GameSceneTest {
 protected:
  void Start() {
    Load(0);
    world().RunFrames(1, 1.0f / 60);
  }
  // Looked up on each call, so no test holds a reference across a reload.
  SkinManager& skins() { return *SkinManager::Instance(); }
  int ShownBall() {
    int shown = -1, count = 0;
    for (size_t i = 0; i < skins().skins.size(); ++i)
      if (skins().skins[i]->activeSelf()) shown = static_cast<int>(i), ++count;
    return count == 1 ? shown : -count;
  }
  std::string Spot() { return colorSchemen::Instance()->spot->sprite; }
  std::string ColumnShader() { return skins().columnMat->shader->name; }
};

TEST_F(SkinManagerTest, FreshStoreShowsTheDefaultsAndStoresThem) {
  Start();
  EXPECT_EQ(skins().skins.size(), static_cast<size_t>(SkinArt::kBallSkins));
  EXPECT_EQ(ShownBall(), 0);
  EXPECT_EQ(Spot(), SkinArt::SplashSprite(0));
  EXPECT_EQ(ColumnShader(), "CustomMaterial");
  for (auto key : {Keys::currentSkin, Keys::currentSkinPlatform, Keys::currentSkinColumn}) {
    EXPECT_TRUE(rf::Store::HasKey(key)) << key;
    // The fallback of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(rf::Store::GetInt(key, -1), 0) << key;
  }
}

TEST_F(SkinManagerTest, ColumnSkinSwitchesShaderAndTextureAndBack) {
  Start();
  skins().SetSkinColumn(12);
  EXPECT_EQ(ColumnShader(), "CustomMaterialNormal");
  // Column 12 uses texture 0: this shader's textures are counted from their own zero, not by skin
  // number.
  EXPECT_EQ(skins().columnMat->GetTexture("_Texture"), SkinArt::ColumnTexture(0));
  EXPECT_EQ(rf::Store::GetInt(Keys::currentSkinColumn, -1), 12);
  skins().SetSkinColumn(0);
  EXPECT_EQ(ColumnShader(), "CustomMaterial");
  EXPECT_EQ(skins().columnMat->GetTexture("_Texture"), SkinArt::ColumnTexture(0));  // left as it was
  EXPECT_EQ(rf::Store::GetInt(Keys::currentSkinColumn, -1), 0);
}

TEST_F(SkinManagerTest, PreviewsDoNotStoreAndAReloadShowsTheStoredSkins) {
  Start();
  skins().SetSkin(2);
  skins().SetSkinPlatform(12);
  skins().PreviewSkin(3);
  skins().PreviewSplash(15);
  EXPECT_EQ(ShownBall(), 3);
  EXPECT_EQ(skins().currentSkin, 2);
  EXPECT_EQ(skins().currentSkinPlatform, 15);  // the preview sits in memory
  // Splash numbers skip a gap: 15 shows sprite 4 and 12 shows sprite 1, both 11 lower, while 0
  // shows sprite 0.
  EXPECT_EQ(Spot(), SkinArt::SplashSprite(4));
  EXPECT_EQ(rf::Store::GetInt(Keys::currentSkin, -1), 2);
  EXPECT_EQ(rf::Store::GetInt(Keys::currentSkinPlatform, -1), 12);

  // The second load must drop the previewed 3 and 15 and take 2 and 12 from the store.
  Start();
  EXPECT_EQ(ShownBall(), 2);
  EXPECT_EQ(skins().currentSkinPlatform, 12);
  EXPECT_EQ(Spot(), SkinArt::SplashSprite(1));
}

// Stored numbers with no content (another build's data, a hand-edited store) fall back to the
// default with one line each, and the ball stays visible.
TEST_F(SkinManagerTest, StoredSkinsWithoutContentFallBackToTheDefault) {
  struct Case {
    std::string_view key;
    int stored;
    std::string line;
  };
  const Case cases[] = {
      {Keys::currentSkin, 99, "Ball skin 99 has no content; the default is used"},
      {Keys::currentSkin, -1, "Ball skin -1 has no content; the default is used"},
      {Keys::currentSkinPlatform, 5, "Splash skin 5 has no content; the default is used"},
      {Keys::currentSkinPlatform, 20, "Splash skin 20 has no content; the default is used"},
      {Keys::currentSkinColumn, 40, "Column skin 40 has no content; the default is used"},
      {Keys::currentSkinColumn, 11, "Column skin 11 has no content; the default is used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Written before Start, because the fallback happens during loading. Earlier cases left their
    // keys at 0, so just one bad number is present.
    rf::Store::SetInt(c.key, c.stored);
    rf::LogCapture log;
    Start();
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_EQ(ShownBall(), 0);
    // With -2 as fallback, neither a missing key nor a leftover -1 can pass for the repaired 0.
    EXPECT_EQ(rf::Store::GetInt(c.key, -2), 0);
    EXPECT_EQ(Spot(), SkinArt::SplashSprite(0));
    EXPECT_EQ(ColumnShader(), "CustomMaterial");
  }
}

}  // namespace
