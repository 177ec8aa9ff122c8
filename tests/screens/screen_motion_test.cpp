// Score pop-ups of one pass stack instead of covering each other, and fade as they rise.
#include "screens/screen_motion.h"
#include "core/game_fixture.h"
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
}

}  // namespace
