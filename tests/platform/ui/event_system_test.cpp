#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout.h"
#include "platform/world.h"

namespace {

class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rf::Input::Reset();
    rf::Screen::SetSize(720, 1280);
    canvas = world.Create("Canvas");
    canvas->AddComponent<rf::Canvas>()->scaleFactor = 2;  // 360 x 640 canvas units
    world.Create("EventSystem")->AddComponent<rf::EventSystem>();
  }
  // A button of 100 x 50 units centred at (x, y) units from the canvas centre.
  rf::Button* MakeButton(glm::vec2 at, int* clicks) {
    rf::GameObject* go = world.Create("button", &canvas->transform);
    auto* rect = go->AddComponent<rf::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {100, 50};
    auto* b = go->AddComponent<rf::Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Tap(glm::vec2 down, glm::vec2 up) {
    rf::Input::Feed().pointer = down;
    rf::Input::Feed().pointerDown = true;
    world.Step(0.016f);
    rf::Input::Feed().pointer = up;
    rf::Input::Feed().pointerDown = false;
    world.Step(0.016f);
  }
  rf::World world;
  rf::GameObject* canvas = nullptr;
};

TEST_F(EventSystemTest, TapOnAButtonClicksItOnceAndOnlyThere) {
  int clicks = 0;
  rf::Button* b = MakeButton({0, 100}, &clicks);
  const rf::UiRect r = rf::ScreenRectOf(*b->gameObject()->GetComponent<rf::RectTransform>());
  EXPECT_FLOAT_EQ(r.min.x, 260);  // (360 - 100) / 2 * 2 pixels
  EXPECT_FLOAT_EQ(r.min.y, 790);  // (320 + 100 - 25) * 2
  world.Step(0.016f);
  Tap({360, 840}, {360, 840});
  EXPECT_EQ(clicks, 1);
  Tap({360, 200}, {360, 200});  // elsewhere
  Tap({360, 840}, {360, 200});  // pressed on it, released elsewhere
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  Tap({360, 840}, {360, 840});
  EXPECT_EQ(clicks, 1);
}

// What is drawn on top takes the tap, whatever the order the buttons were made in: a button in a
// later sibling (a panel over the screen) wins over one beneath it made after it.
TEST_F(EventSystemTest, TheButtonDrawnOnTopTakesTheTap) {
  rf::GameObject* first = world.Create("first", &canvas->transform);
  rf::GameObject* second = world.Create("second", &canvas->transform);
  int below = 0, above = 0;
  rf::Button* top = MakeButton({0, 100}, &above);
  top->transform().SetParent(&second->transform, false);
  rf::Button* under = MakeButton({0, 100}, &below);
  under->transform().SetParent(&first->transform, false);
  world.Step(0.016f);
  Tap({360, 840}, {360, 840});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  top->interactable = false;  // a disabled button lets the tap through
  Tap({360, 840}, {360, 840});
  EXPECT_EQ(below, 1);
}

}  // namespace
