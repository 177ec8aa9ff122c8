/*
 * Checks how raw input becomes input per frame: a test writes to Feed, calls BeginFrame to latch
 * it and reads the result through the getters. A press or release is a change since the frame
 * before, so the steps in a table build on one another and cannot be reordered. Input is static,
 * so its fixture resets it around each test.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

namespace rf {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, PointerEdgesLastOneFrameAndReadsAreLatched) {
  struct Step {
    bool down;
    bool pressed, held, released;
  };
  // The pointer goes down in the second step, which is both pressed and held; the third is held
  // only, and the fourth reports the release for one frame.
  const Step steps[] = {
      {false, false, false, false}, {true, true, true, false},    {true, false, true, false},
      {false, false, false, true},  {false, false, false, false}, {true, true, true, false},
  };
  for (const Step& s : steps) {
    Input::Feed().pointerDown = s.down;
    Input::Feed().pointer = {10.0f, 20.0f};
    Input::BeginFrame();
    // Feed changes after the latch are not seen until the next frame.
    Input::Feed().pointerDown = !s.down;
    Input::Feed().pointer = {0.0f, 0.0f};
    EXPECT_EQ(Input::GetMouseButtonDown(0), s.pressed);
    EXPECT_EQ(Input::GetMouseButton(0), s.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), s.released);
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10.0f, 20.0f));
    Input::Feed().pointerDown = s.down;
  }
}

TEST_F(InputTest, KeyDownOnlyOnTheFirstFrameAndOutOfRangeKeysAreUp) {
  Input::Feed().keys[static_cast<int>(Key::Space)] = true;
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  // The feed still has the key down, so this frame sees it held but without a new edge.
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  // Neither value names a key, so the getters must answer false instead of using it as an index.
  EXPECT_FALSE(Input::GetKey(Key::Count));
  EXPECT_FALSE(Input::GetKeyDown(static_cast<Key>(-1)));
}

TEST_F(InputTest, ResetClearsHeldStateAndRestoresGravity) {
  Input::Feed().pointerDown = true;
  Input::Feed().gravity = {0.5f, 0.0f, 0.0f};
  Input::BeginFrame();
  EXPECT_EQ(Input::Gravity(), glm::vec3(0.5f, 0.0f, 0.0f));
  Input::Reset();
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Reset forgets the held frame too; otherwise the dropped press would come out here as a
  // release.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::Gravity(), glm::vec3(0.0f, -1.0f, 0.0f));
}

// A full-screen ad over the game has the pointer: nothing pressed under it reaches the game, and a
// press that began under it stays hidden until released, also after the ad has gone.
TEST_F(InputTest, ACapturedPointerReadsUpUntilReleased) {
  bool covered = false;
  Input::SetPointerCapture([&] { return covered; });
  struct Step {
    bool covered, down;
    bool pressed, held;
  };
  // The press begins covered in the first step and still reads up in the third, when the cover has
  // gone. The fourth step releases it, so the fifth counts as a new press. In the last step the
  // cover returns and the held pointer reads up at once.
  const Step steps[] = {
      {true, true, false, false},   {true, true, false, false}, {false, true, false, false},
      {false, false, false, false}, {false, true, true, true},  {true, true, false, false},
  };
  for (const Step& s : steps) {
    covered = s.covered;
    Input::Feed().pointerDown = s.down;
    Input::BeginFrame();
    EXPECT_EQ(Input::GetMouseButtonDown(0), s.pressed);
    EXPECT_EQ(Input::GetMouseButton(0), s.held);
  }
  // The callback refers to the local variable covered, so it must be removed before the test
  // returns.
  Input::SetPointerCapture({});
}

TEST(Screen, KeepsTheLastRealSize) {
  Screen::SetSize(800, 600);
  Screen::SetSize(0, 0);
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_EQ(Screen::Height(), 600);
  // The size is static and would otherwise carry over into tests that run later.
  Screen::SetSize(720, 1280);
}

}  // namespace
}  // namespace rf
