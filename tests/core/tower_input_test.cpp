#include "game_fixture.h"

namespace {

// Drags on a 720-pixel-wide screen: rotateSpeed 270, fling threshold 0.01, at most 60 px a frame.
class TowerInputTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    rf::Screen::SetSize(720, 1280);
    Load(0);
    world().Step(kFrame);
    ball().isGameStarted = true;
  }
  // One frame with the pointer at x, pressed or not.
  void Frame(float x, bool down) {
    rf::Input::Feed().pointer = {x, 400};
    rf::Input::Feed().pointerDown = down;
    world().Step(kFrame);
  }
  // Press at x0, hold through each position of moves, release at the last one plus `lift`.
  void Drag(float x0, std::initializer_list<float> moves, float lift) {
    Frame(x0, true);
    float x = x0;
    for (float m : moves) Frame(x += m, true);
    Frame(x + lift, false);
  }
  static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(TowerInputTest, ATapInPlaceLeavesTheTowerStill) {
  Drag(360, {}, 0);
  EXPECT_FLOAT_EQ(base().currentAngle, 0);
  EXPECT_FLOAT_EQ(base().currentAngleSpeed, 0);
}

TEST_F(TowerInputTest, TheTowerFollowsTheFingerAndAFlingSpinsFromTheLastFourFrames) {
  // Six frames of 20 px to the right: each turns -270 * 20 / 720 = -7.5 degrees.
  Drag(100, {20, 20, 20, 20, 20, 20}, 20);
  EXPECT_EQ(base().speedHistory.size(), 4u);
  // The release frame spins at 6 x (4 x -7.5) degrees per second, faded once by the frame's decay.
  const float fling = -180.0f;
  const float afterOneFrame = fling - fling * std::min(1.0f, 5 * kFrame);
  EXPECT_NEAR(base().currentAngleSpeed, afterOneFrame, 1e-3);
  EXPECT_NEAR(base().currentAngle, 6 * -7.5f + afterOneFrame * kFrame, 1e-3);
  // The spin fades away.
  for (int i = 0; i < 240; ++i) Frame(260, false);
  EXPECT_NEAR(base().currentAngleSpeed, 0, 0.05);
}

TEST_F(TowerInputTest, ASlowDragTurnsButGivesNoSpin) {
  Drag(360, {5, 5, 5, 5, 5}, 5);  // 5 / 720 is below the fling threshold
  EXPECT_NEAR(base().currentAngle, 5 * -270.0f * 5 / 720, 1e-3);
  EXPECT_FLOAT_EQ(base().currentAngleSpeed, 0);
}

TEST_F(TowerInputTest, MovementPerFrameIsCappedAndControlsCanBeReversed) {
  Drag(100, {200}, 0);  // counted as 60 px
  EXPECT_NEAR(base().currentAngle, -270.0f * 60 / 720, 1e-3);
  base().currentAngle = 0;
  ball().direction = -1;
  Drag(100, {20, 20, 20, 20}, 20);  // rightwards raises the angle now, and spins it the same way
  EXPECT_GT(base().currentAngle, 0);
  EXPECT_GT(base().currentAngleSpeed, 0);
}

TEST_F(TowerInputTest, NothingTurnsBeforeTheRunStartsOrWhileTheBallIsOut) {
  ball().isGameStarted = false;
  Drag(100, {20, 20, 20}, 20);
  EXPECT_FLOAT_EQ(base().currentAngle, 0);
  ball().isGameStarted = true;
  ball().isActive = false;
  Drag(100, {20, 20, 20}, 20);
  EXPECT_FLOAT_EQ(base().currentAngle, 0);
}

}  // namespace
