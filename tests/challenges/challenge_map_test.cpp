#include "challenges/challenge_map_manager.h"

#include <gtest/gtest.h>

#include "core/game_fixture.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui/ui_text.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ChallengeMap : public GameSceneTest {
 protected:
  // Opens the map for a stored level and runs its first frame (the build).
  ChallengeMapManager& Open(int level) {
    rf::Store::SetInt(Keys::currentLevel, level);
    Base::currentLevel = std::clamp(level, 0, Base::kMaxLevelIndex);
    EXPECT_TRUE(world().LoadSceneNow(kMapSceneIndex));
    world().RunFrames(1, kFrame);
    return *rf::FindObjectOfType<ChallengeMapManager>();
  }
  // Runs until the ball has landed (at most 5 s).
  void Land(ChallengeMapManager& map) {
    for (int i = 0; i < 300 && !map.isLanded; ++i) world().RunFrames(1, kFrame);
    ASSERT_TRUE(map.isLanded);
    world().RunFrames(1, kFrame);
  }
  void Tap() {
    rf::Input::Feed().pointer = {360, 640};
    rf::Input::Feed().pointerDown = true;
    world().RunFrames(1, kFrame);
    rf::Input::Feed().pointerDown = false;
    world().RunFrames(1, kFrame);
  }
  static std::string LabelText(ChallengeMapManager& map, int n) {
    rf::RectTransform* label = map.LabelAt(n);
    if (!label) return "";
    return label->transform().GetChild(0)->gameObject()->GetComponent<rf::Text>()->text;
  }
  static float BallY(ChallengeMapManager& map) { return map.ballTransform->transform.localPosition.y; }
};

TEST_F(ChallengeMap, LoopsBuiltAndShownForTheLevel) {
  struct Case {
    int level;
    std::vector<float> loopHeights;  // of the containers built, in order
    std::vector<bool> visible;
    int firstLabel, lastLabel;
  };
  const Case cases[] = {
      {0, {0}, {true}, 1, 30},
      {45, {0, -105}, {true, true}, 1, 60},
      {60, {0, -105, -210}, {false, true, true}, 1, 90},
      {95, {0, -210, -315}, {false, true, true}, 1, 120},
  };
  for (const Case& c : cases) {
    ChallengeMapManager& map = Open(c.level);
    ASSERT_EQ(map.loops.size(), c.loopHeights.size()) << "level " << c.level;
    for (size_t i = 0; i < map.loops.size(); ++i) {
      EXPECT_FLOAT_EQ(map.loops[i]->transform.localPosition.y, c.loopHeights[i]) << "level " << c.level;
      EXPECT_EQ(map.loops[i]->activeSelf(), c.visible[i]) << "level " << c.level << " loop " << i;
    }
    EXPECT_EQ(map.stages.size(), 30 * map.loops.size());
    EXPECT_EQ(map.stageNumberTransforms.size(), map.stages.size());
    EXPECT_EQ(LabelText(map, c.firstLabel - 1), std::to_string(c.firstLabel));
    EXPECT_EQ(LabelText(map, c.lastLabel - 1), std::to_string(c.lastLabel));
    EXPECT_EQ(LabelText(map, c.level), std::to_string(c.level + 1));
    EXPECT_FLOAT_EQ(map.stageOutline->transform.position().y, -3.5f * static_cast<float>(c.level));
  }
  // Level 95: loop 2 holds labels 61 to 90, loop 3 labels 91 to 120.
  ChallengeMapManager& map = Open(95);
  EXPECT_EQ(map.StageAt(60)->stageTransform->transform.parent()->parent()->gameObject(), map.loops[1].get());
  EXPECT_EQ(map.StageAt(90)->stageTransform->transform.parent()->parent()->gameObject(), map.loops[2].get());
  EXPECT_EQ(map.StageAt(31), nullptr);
  Land(map);
  EXPECT_EQ(map.actualStageIndex, 95);
  EXPECT_EQ(LabelText(map, map.actualStageIndex), "96");
}

TEST_F(ChallengeMap, TheBallFallsOntoTheCurrentStage) {
  // Level 0: from where the scene put it, down to height 0.
  ChallengeMapManager& first = Open(0);
  const float start = BallY(first);
  EXPECT_GT(start, 0);
  EXPECT_FALSE(first.tapBar->activeSelf());
  Land(first);
  EXPECT_FLOAT_EQ(BallY(first), 0);
  EXPECT_EQ(first.actualStageIndex, 0);
  EXPECT_TRUE(first.tapBar->activeSelf());
  EXPECT_TRUE(first.splash->activeSelf());
  EXPECT_TRUE(first.ballAnimator->enabled());
  EXPECT_TRUE(first.StageAt(0)->cloudAnimator->IsTriggerSet("CD"));

  // Level 12 starts at the scene's height too; 13 starts 45 units above its stage, the camera
  // 10 below the ball.
  // (The first frame has already run one physics step of the fall.)
  EXPECT_NEAR(BallY(Open(12)), start, 0.05f);
  ChallengeMapManager& deep = Open(13);
  EXPECT_NEAR(BallY(deep), -3.5f * 13 + 45, 0.05f);
  EXPECT_FLOAT_EQ(rf::Camera::main()->transform().position().y, -3.5f * 13 + 45 - 10);
  Land(deep);
  EXPECT_FLOAT_EQ(BallY(deep), -3.5f * 13);
  // The camera followed it down and stays within its range.
  const float cameraY = rf::Camera::main()->transform().position().y;
  EXPECT_LT(cameraY, -3.5f * 13 + 6);
  EXPECT_GE(cameraY, -3.5f * 13 + 1 - 0.01f);
  // The stages it fell past celebrated; the one it landed on did not.
  EXPECT_TRUE(deep.StageAt(10)->confetti->activeSelf());
  EXPECT_TRUE(deep.StageAt(12)->flagAnimator->enabled());
  EXPECT_FALSE(deep.StageAt(13)->confetti->activeSelf());
}

TEST_F(ChallengeMap, PassedUnlockedAndLockedStages) {
  ChallengeMapManager& map = Open(7);
  for (int n = 0; n < 30; ++n) {
    const ChallengeMapStage& s = *map.StageAt(n);
    EXPECT_EQ(s.isPassed, n < 7) << n;
    EXPECT_EQ(s.isUnlocked, n <= 7) << n;
    const float grey = n <= 7 ? 1.0f : 0.5f;
    EXPECT_FLOAT_EQ(s.spriteRenderers.front()->color.r, grey) << n;
    EXPECT_EQ(s.spriteRenderers.front()->sprite,
              n < 7 ? map.passedStageSprites[static_cast<size_t>(n) % 30] : "map_stage")
        << n;
    // Only a locked stage shows its padlock.
    const rf::GameObject* lock = nullptr;
    for (rf::Transform* child : s.stageTransform->transform.children())
      if (child->gameObject()->name == ChallengeMapStage::kLockChild) lock = child->gameObject();
    ASSERT_NE(lock, nullptr) << n;
    EXPECT_EQ(lock->activeSelf(), n > 7) << n;
  }
  EXPECT_NE(map.passedStageSprites[0], "map_stage");
  // A group whose first stage is passed has its cloud cleared; the next group keeps its own.
  EXPECT_FALSE(map.StageAt(0)->cloudAnimator->gameObject()->activeSelf());
  EXPECT_FALSE(map.StageAt(5)->cloudAnimator->gameObject()->activeSelf());
  EXPECT_TRUE(map.StageAt(10)->cloudAnimator->gameObject()->activeSelf());
  EXPECT_EQ(map.StageAt(1)->cloudAnimator, nullptr);
  // Flags keep their colour on locked stages ("MFL").
  const rf::SpriteRenderer& flag =
      *map.StageAt(20)->flagAnimator->gameObject()->GetComponent<rf::SpriteRenderer>();
  EXPECT_NE(flag.color.r, 0.5f);
  // Drawing order: each stage two below the one above it, its flag in front of it.
  EXPECT_EQ(map.StageAt(0)->spriteRenderers.front()->sortingOrder, 0);
  EXPECT_EQ(map.StageAt(3)->spriteRenderers.front()->sortingOrder, -6);
  EXPECT_EQ(flag.sortingOrder, -40 + 2);
  for (rf::SpriteRenderer* s : map.stageOutline->GetComponentsInChildren<rf::SpriteRenderer>(true))
    EXPECT_EQ(s->sortingOrder, -14 - 2 + 1);
}

TEST_F(ChallengeMap, LabelsShrinkWithDistanceFromTheBall) {
  ChallengeMapManager& map = Open(0);
  Land(map);
  // Headless the labels are left where they were made; a renderer has them placed every frame.
  const glm::vec3 made = map.LabelAt(1)->transform().localScale;
  world().RunFrames(1, kFrame);
  EXPECT_EQ(map.LabelAt(1)->transform().localScale, made);
  rf::Screen::SetDrawn(true);
  world().RunFrames(1, kFrame);
  struct Case {
    int stage;
    float scale;
  };
  // Stage n lies 3.5 n below the landed ball: 0 and 3.5 units clamp to 3 (1.04).
  for (const Case& c : {Case{0, 1.04f}, Case{1, 1.3f * (1 - 3.5f / 15)}, Case{4, 1.3f / 15}, Case{10, 0.0f}})
    EXPECT_NEAR(map.LabelAt(c.stage)->transform().localScale.x, c.scale, 1e-4) << c.stage;
  // 9 units from the ball: 0.52.
  map.ballTransform->transform.localPosition.y = -3.5f * 2 + 9;
  world().RunFrames(1, kFrame);
  EXPECT_NEAR(map.LabelAt(2)->transform().localScale.x, 0.52f, 1e-4);
  EXPECT_FLOAT_EQ(map.LabelAt(2)->transform().localScale.z, 1.3f);
  rf::Screen::SetDrawn(false);
}

TEST_F(ChallengeMap, ATapAfterLandingStartsTheLevel) {
  rf::Store::SetInt(Keys::MapFlag, 1);
  ChallengeMapManager& map = Open(4);
  Tap();  // still falling: nothing happens
  EXPECT_EQ(world().ActiveScene().buildIndex, kMapSceneIndex);
  EXPECT_NE(rf::Store::GetInt(Keys::MapFlag, 1), 0);
  Land(map);
  Tap();
  EXPECT_EQ(world().ActiveScene().buildIndex, kGameSceneIndex);
  EXPECT_EQ(rf::Store::GetInt(Keys::currentLevel), 4);
  EXPECT_EQ(rf::Store::GetInt(Keys::MapFlag), 0);
  EXPECT_EQ(Base::currentLevel, 4);
}

TEST_F(ChallengeMap, StoredLevelsFarOrWrongStillBuildAMap) {
  ChallengeMapManager& far = Open(5000);
  ASSERT_EQ(far.loops.size(), 3u);
  EXPECT_FLOAT_EQ(far.loops[2]->transform.localPosition.y, -105.0f * 166);
  EXPECT_EQ(LabelText(far, 5000), "5001");
  ChallengeMapManager& negative = Open(-3);
  EXPECT_EQ(negative.loops.size(), 1u);
  EXPECT_FLOAT_EQ(negative.nextUncompleteStageCoordY, 0);
}

TEST_F(ChallengeMap, AFreshStoreShowsTheMapOnceWithoutErrors) {
  rf::Store::SetBackend(rf::MakeMemoryStore());
  rf::LogCapture log;
  ASSERT_TRUE(world().LoadSceneNow(kGameSceneIndex));
  world().RunFrames(2, kFrame);
  EXPECT_EQ(world().ActiveScene().buildIndex, kMapSceneIndex);
  ChallengeMapManager& map = *rf::FindObjectOfType<ChallengeMapManager>();
  Land(map);
  Tap();
  EXPECT_EQ(world().ActiveScene().buildIndex, kGameSceneIndex);
  // The next game scene of the run stays: the flag was cleared.
  world().LoadScene(kGameSceneIndex);
  world().RunFrames(2, kFrame);
  EXPECT_EQ(world().ActiveScene().buildIndex, kGameSceneIndex);
  for (const rf::LogLine& line : log.Lines()) EXPECT_NE(line.level, rf::LogLevel::Error) << line.text;
}

}  // namespace
