// Score pop-ups of one pass stack instead of covering each other, and fade as they rise.
#include "screens/screen_motion.h"
#include "core/game_fixture.h"
#include "platform/input.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace {

class ScreenMotionTest : public GameSceneTest {
 protected:
  rf::GameObject* PopUp(float x) {
    rf::GameObject* canvas = world().Find("Canvas");
    rf::GameObject* copy = rf::Instantiate(*world().LoadResource("ui/popUpPlus"), &canvas->transform);
    copy->GetComponent<rf::RectTransform>()->anchoredPosition = {x, 0};
    copy->SetActive(true);
    return copy;
  }
  float Y(rf::GameObject* go) { return go->GetComponent<rf::RectTransform>()->anchoredPosition.y; }
};

TEST_F(ScreenMotionTest, PopUpsOfOnePassStackAndFadeAsTheyRise) {
  rf::Screen::SetDrawn(true);  // headless they keep their clocks only (below)
  Load(0);
  world().RunFrames(1, 1.0f / 60);
  rf::GameObject* first = PopUp(0);
  rf::GameObject* second = PopUp(0);
  rf::GameObject* elsewhere = PopUp(300);  // another place: not stacked with these
  world().RunFrames(1, 1.0f / 60);
  const float slot = first->GetComponent<ScorePopUpMotion>()->slot;
  EXPECT_NEAR(Y(first) - Y(second), slot, 1e-3f);
  EXPECT_NEAR(Y(elsewhere), Y(second), 1e-3f);
  const float start = Y(second);
  world().RunFrames(45, 1.0f / 60);
  EXPECT_GT(Y(second), start + 60);  // rising
  const rf::Text* text = second->transform.GetChild(0)->gameObject()->GetComponent<rf::Text>();
  EXPECT_LT(text->color.a, 0.6f);  // fading in the second half of its life
  // Once the newer one is gone, a new pop-up takes the lowest slot again under the older one.
  rf::Destroy(second);
  world().RunFrames(1, 1.0f / 60);
  rf::GameObject* third = PopUp(0);
  world().RunFrames(1, 1.0f / 60);
  EXPECT_GT(Y(first), Y(third) + slot);
  rf::Screen::SetDrawn(false);
}

TEST_F(ScreenMotionTest, HeadlessPopUpsKeepTheirClockAndAreMovedOnceDrawn) {
  Load(0);
  world().RunFrames(1, 1.0f / 60);
  rf::GameObject* popUp = PopUp(0);
  world().RunFrames(1, 1.0f / 60);
  const float start = Y(popUp);
  world().RunFrames(45, 1.0f / 60);
  EXPECT_EQ(Y(popUp), start);  // headless: not moved
  rf::Screen::SetDrawn(true);
  world().RunFrames(1, 1.0f / 60);
  EXPECT_GT(Y(popUp), start + 60);  // drawn: where 47 frames of rising put it
  rf::Screen::SetDrawn(false);
}

}  // namespace

// Confetti falls when a renderer draws it; headless it poses nothing, and a renderer that comes
// later finds the pieces falling at once.
TEST_F(ScreenMotionTest, ConfettiIsPosedOnlyWhenARendererDrawsIt) {
  Load(0);
  rf::GameObject* canvas = world().Find("Canvas");
  rf::GameObject* host = canvas->CreateChild("confettiHost");
  host->AddComponent<rf::RectTransform>();
  auto* confetti = host->AddComponent<UiConfetti>();
  confetti->pieces = 4;
  world().RunFrames(30, 1.0f / 60);
  EXPECT_EQ(host->transform.children().size(), 0u);  // headless: not even made

  rf::Screen::SetDrawn(true);
  world().RunFrames(1, 1.0f / 60);
  ASSERT_EQ(host->transform.children().size(), 4u);
  const rf::RectTransform* piece =
      host->transform.GetChild(0)->gameObject()->GetComponent<rf::RectTransform>();
  const glm::vec2 drawnOnce = piece->anchoredPosition;
  EXPECT_NE(drawnOnce, glm::vec2(0.0f));  // posed at once, half a second into the fall
  world().RunFrames(1, 1.0f / 60);
  EXPECT_LT(piece->anchoredPosition.y, drawnOnce.y);  // falling
  rf::Screen::SetDrawn(false);
}
