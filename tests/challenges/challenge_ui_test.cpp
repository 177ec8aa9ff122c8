/*
 * Drives the challenge list with pointer input and checks what taps and drags do to it. The
 * fixture opens the list on a started level, and its helpers turn a button's screen rectangle into
 * presses, so a test reaches a button only where it currently lies. A tap opens the dialog for
 * that task, while vertical movement scrolls the content. Some tests also write the list's
 * position, speed or bounds, or a task's state, directly and then run frames so that it takes
 * effect.
 */
#include "challenges/challenge_ui.h"

#include <gtest/gtest.h>

#include "core/play_fixture.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_text.h"
#include "screens/pop_up.h"

namespace {

class ChallengeList : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Start(0, "GAME_CHALLENGES");
    ui().OpenChallenges();
    Frame();
  }
  ChallengeUI& list() { return *ChallengeUI::Instance(); }
  // The id is the task's index from 0, and is not range-checked here.
  rf::GameObject& Button(int id) { return *list().skins[static_cast<size_t>(id)]; }
  glm::vec2 Centre(rf::GameObject& go) {
    return rf::ScreenRectOf(*go.GetComponent<rf::RectTransform>()).center();
  }
  // Runs a frame for each pointer state, so a press and its release are seen in separate frames.
  void Pointer(glm::vec2 at, bool down) {
    rf::Input::Feed().pointer = at;
    rf::Input::Feed().pointerDown = down;
    Frame();
  }
  // Presses at from, moves through the points, releases at the last.
  void Gesture(glm::vec2 from, std::initializer_list<glm::vec2> moves) {
    Pointer(from, true);
    glm::vec2 last = from;
    for (glm::vec2 m : moves) Pointer(last = m, true);
    Pointer(last, false);
  }
  bool DialogShown() { return ui().popUpChallenges->gameObject()->activeSelf(); }
};

TEST_F(ChallengeList, ATapOpensTheTasksDialogAndADragDoesNot) {
  ASSERT_EQ(list().skins.size(), TaskManager::GetInstance()->taskList.size());
  const int clicks = ui().click->playCount();
  const glm::vec2 at = Centre(Button(2));
  Gesture(at, {});
  // The label counts from 1, so the button at index 2 reads "3".
  EXPECT_EQ(Button(2).transform.GetChild(1)->gameObject()->GetComponent<rf::Text>()->text, "3");
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(ui().popUpChallenges->itemid, 2);
  EXPECT_EQ(ui().click->playCount(), clicks + 1);
  EXPECT_TRUE(ui().popUpChallenges->isPurchaseAvailable);

  // With the dialog up, the list under it takes no press.
  Gesture(Centre(Button(0)), {});
  EXPECT_EQ(ui().popUpChallenges->itemid, 2);
  ui().popUpChallenges->Close();
  Frame();

  struct Case {
    const char* what;
    std::initializer_list<glm::vec2> moves;
    bool tap;
  };
  const Case cases[] = {
      {"one pixel up", {at + glm::vec2(0, 1)}, false},
      {"a drag down", {at + glm::vec2(0, -30), at + glm::vec2(0, -60)}, false},
      {"sideways, even off the button", {at + glm::vec2(40, 0), at + glm::vec2(400, 0)}, true},
  };
  // The press point was measured with the list at the top. Each case scrolls back there first, or
  // an earlier drag could leave another button under it.
  for (const Case& c : cases) {
    list().currentSkinsPosition = {0, 0};
    Frame();
    Gesture(at, c.moves);
    EXPECT_EQ(DialogShown(), c.tap) << c.what;
    EXPECT_FALSE(list().isPointerDown) << c.what;
    if (DialogShown()) ui().popUpChallenges->Close();
    Frame();
  }
}

TEST_F(ChallengeList, DragsScrollWithinBoundsAndGlideWithFriction) {
  // The positions used below, 30 after the first drag and 100 before the glide, must lie inside
  // the bounds.
  ASSERT_GT(list().maxScroll, 100);
  // A drag up moves the content a third as far, and a drag past the end stops at the bound.
  const glm::vec2 at = Centre(*list().skinHolder->transform().parent()->gameObject());
  Pointer(at, true);
  Pointer(at + glm::vec2(0, 90), true);
  EXPECT_NEAR(list().currentSkinsPosition.y, 30 - 1000.0f * kFrame * kFrame, 1);
  EXPECT_FLOAT_EQ(list().skinHolder->anchoredPosition.y, list().currentSkinsPosition.y);
  // At a third of the pointer's travel this asks for about 1000 units.
  Pointer(at + glm::vec2(0, 3000), true);
  Pointer(at + glm::vec2(0, 3000), false);
  EXPECT_FLOAT_EQ(list().currentSkinsPosition.y, list().maxScroll);
  EXPECT_EQ(list().currentSkinsSpeed, 0);

  // A release at 500 units a second glides about 125 units in half a second, then stops.
  list().currentSkinsPosition = {0, 100};
  list().currentSkinsSpeed = 500;
  // Friction takes 1000 units a second off the speed each second: 500 / 1000 = 0.5 s to stop, over
  // 500² / (2 × 1000) = 125 units.
  Seconds(0.6f);
  EXPECT_NEAR(list().currentSkinsPosition.y, 100 + 125, 5);
  EXPECT_EQ(list().currentSkinsSpeed, 0);

  // Closed and opened again: back at the top.
  ui().CloseChallenges();
  Frame();
  ui().OpenChallenges();
  Frame();
  EXPECT_FLOAT_EQ(list().skinHolder->anchoredPosition.y, 0);

  // With both bounds at 0 nothing moves.
  list().minScroll = list().maxScroll = 0;
  // With room to scroll, this drag would move the content about 100 units.
  Gesture(at, {at + glm::vec2(0, 300)});
  Frame(10);
  EXPECT_FLOAT_EQ(list().currentSkinsPosition.y, 0);
}

TEST_F(ChallengeList, ADoneTaskIsTintedAndAPickedTaskStartsFromItsDialog) {
  TaskManager& tasks = *TaskManager::GetInstance();
  tasks.taskList[4].isDone = true;
  Frame();
  ChallengeButton& done = *Button(4).GetComponent<ChallengeButton>();
  EXPECT_EQ(Button(4).GetComponent<rf::Image>()->color, done.doneColor);
  // The tint covers the button's own image and its first child's.
  EXPECT_EQ(Button(4).transform.GetChild(0)->gameObject()->GetComponent<rf::Image>()->color, done.doneColor);
  EXPECT_NE(Button(3).GetComponent<rf::Image>()->color, done.doneColor);

  Gesture(Centre(Button(1)), {});
  ASSERT_TRUE(DialogShown());
  ui().popUpChallenges->OK();
  Frame();
  EXPECT_TRUE(ball().isChallenge);
  EXPECT_EQ(tasks.currentId, 1);
  EXPECT_EQ(tasks.taskType, tasks.taskList[1].taskType);
  EXPECT_FALSE(ui().ChallengesUI->activeSelf());
}

}  // namespace
