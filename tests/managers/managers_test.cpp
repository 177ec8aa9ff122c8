// The singleton bases: persistent managers made from their template, scene managers found in the
// loaded scene and found again after a reload.
#include <gtest/gtest.h>

#include "managers/base_game_manager.h"
#include "managers/base_scene_manager.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

class Manager : public BaseGameManager<Manager> {
  RF_COMPONENT(Manager)
  int value = 0;
};

class SceneThing : public BaseSceneManager<SceneThing> {
  RF_COMPONENT(SceneThing)
  int value = 0;
};

class ManagersTest : public ::testing::Test {
 protected:
  void TearDown() override { Manager::ResetInstance(); }
  rf::World world;
};

TEST_F(ManagersTest, GameManagersComeFromTheirTemplateAndSurviveLoads) {
  rf::LogCapture capture;
  EXPECT_EQ(Manager::GetInstance(), nullptr);
  EXPECT_TRUE(capture.Contains("Prefab for game manager Manager is not found"));
  RegisterGameManagerTemplate<Manager>()->value = 7;
  world.RegisterScene(0, "Game", [](rf::World&) {});
  Manager* m = Manager::GetInstance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->value, 7);
  EXPECT_EQ(m->gameObject()->transform.parent()->gameObject()->name, "GameManagers");
  world.LoadSceneNow(0);
  EXPECT_EQ(Manager::GetInstance(), m);
  EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(ManagersTest, SceneManagersAreTheLoadedScenesOwnAndNoneWithoutOne) {
  int builds = 0;
  world.RegisterScene(0, "Game", [&builds](rf::World& w) {
    w.Create("thing")->AddComponent<SceneThing>()->value = ++builds;
  });
  world.RegisterScene(1, "Empty", [](rf::World&) {});
  ASSERT_TRUE(world.LoadSceneNow(0));
  SceneThing* before = SceneThing::Instance();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->value, 1);

  // The cached one is gone with its scene: the reloaded scene's own is found.
  ASSERT_TRUE(world.LoadSceneNow(0));
  SceneThing* after = SceneThing::Instance();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->value, 2);

  ASSERT_TRUE(world.LoadSceneNow(1));
  EXPECT_EQ(SceneThing::Instance(), nullptr);
}

}  // namespace
