#pragma once
// A world with the game installed on a memory store, for tests that load the game scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/base.h"
#include "core/game_scene.h"
#include "core/mc.h"
#include "core/run_setup.h"
#include "platform/engine.h"
#include "platform/rigidbody.h"
#include "publisher/halcyra.h"
#include "skins/skin_art.h"
#include "state/saved_keys.h"

// The real content of data/; a content error fails the test that asked for it.
inline GameAssets LoadRealAssets() {
  GameAssets a;
  std::string error;
  if (!LoadGameAssets(RINGFALL_DATA_DIR, a, error)) ADD_FAILURE() << error;
  return a;
}

class GameSceneTest : public ::testing::Test {
 protected:
  static GameAssets& Assets() {
    static GameAssets assets = LoadRealAssets();
    return assets;
  }

  void SetUp() override {
    // The challenge map opens at the first game scene of a run; these tests play the game scene.
    run_.emplace(GameSceneRun());
    // The content is loaded once per process, but a test may have cleared the texture library since.
    SkinArt::Draw();
    world_ = std::make_unique<rf::World>();
    // Contacts and ads are driven by hand here; tests that want the real step install it.
    InstallGame(*world_, Assets(), {.physics = false, .ads = false});
  }
  void TearDown() override {
    world_.reset();
    run_.reset();
  }

  // Loads the game scene for level index `level` (absent: leave "currentLevel" as stored).
  void Load(std::optional<int> level = 0, std::optional<std::string> cohort = std::nullopt) {
    if (level) rf::Store::SetInt(Keys::currentLevel, *level);
    if (cohort) rf::Store::SetString(Keys::Halcyra_Cohort, *cohort);
    ASSERT_TRUE(world_->LoadSceneNow(kGameSceneIndex));
  }
  rf::World& world() { return *world_; }
  Base& base() { return *Base::Instance(); }
  mc& ball() { return *mc::Instance(); }

 private:
  std::optional<RunSetup> run_;
  std::unique_ptr<rf::World> world_;
};
