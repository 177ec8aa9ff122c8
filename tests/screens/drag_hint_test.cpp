// The first-run drag hint: shown on a fresh store's first level until the first drag, never again.
#include <vector>

#include "core/game_fixture.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "screens/drag_hint.h"

namespace {

class DragHintTest : public GameSceneTest {
 protected:
  // The hint whether shown or not (the world's finders see active objects only).
  DragHint* Hint() {
    std::vector<rf::GameObject*> stack;
    for (const auto& root : world().Roots()) stack.push_back(root.get());
    while (!stack.empty()) {
      rf::GameObject* go = stack.back();
      stack.pop_back();
      if (auto* h = go->GetComponent<DragHint>()) return h;
      for (rf::Transform* child : go->transform.children()) stack.push_back(child->gameObject());
    }
    return nullptr;
  }
  bool Shown() {
    DragHint* h = Hint();
    return h && h->gameObject()->activeInHierarchy();
  }
  void Frames(int n) { world().RunFrames(n, 1.0f / 60); }
  void Pointer(bool down, float x) {
    rf::Input::Feed().pointerDown = down;
    rf::Input::Feed().pointer = {x, 640};
    Frames(1);
  }
};

TEST_F(DragHintTest, FreshStoreTeachesOnTheFirstLevelUntilTheFirstDragThenNeverAgain) {
  Load(0);
  Frames(2);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Hint()->label->text, "DRAG TO TURN THE TOWER");
  // The hand sweeps.
  const float x0 = Hint()->hand->anchoredPosition.x;
  Frames(20);
  EXPECT_NE(Hint()->hand->anchoredPosition.x, x0);

  // A tap is not a drag.
  Pointer(true, 360);
  Pointer(false, 360);
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(DragHint::IsDone());

  // A drag sideways dismisses it and is remembered.
  Pointer(true, 360);
  Pointer(true, 380);
  Pointer(true, 420);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(DragHint::IsDone());

  // The next start of the same store does not show it.
  Pointer(false, 420);
  Load(0);
  Frames(2);
  EXPECT_FALSE(Shown());
}

// What the start screen draws: every shown picture's rectangle, and every text's band (its
// rectangle cut to the font's height about its middle: glyphs never fill a text's box).
std::vector<rf::UiRect> Ink(const rf::GameObject& go, float scale, std::vector<rf::UiRect>& out) {
  if (!go.activeSelf()) return out;
  if (const auto* rect = go.GetComponent<rf::RectTransform>()) {
    const rf::UiRect r = rf::ScreenRectOf(*rect);
    if (const auto* image = go.GetComponent<rf::Image>(); image && image->color.a > 0 && r.size().x < 700)
      out.push_back(r);
    if (const auto* text = go.GetComponent<rf::Text>(); text && !text->text.empty()) {
      const float half = static_cast<float>(text->fontSize) * scale * 0.5f;
      out.push_back({{r.min.x, r.center().y - half}, {r.max.x, r.center().y + half}});
    }
  }
  for (const rf::Transform* child : go.transform.children()) Ink(*child->gameObject(), scale, out);
  return out;
}

bool Overlap(const rf::UiRect& a, const rf::UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// On the shortest and the tallest phone shape the game lays out for, neither the hand anywhere on
// its sweep nor the hint's line covers anything the start screen draws.
TEST_F(DragHintTest, HandAndLineKeepClearOfTheStartScreenOnEveryShape) {
  for (const int height : {1280, 1680}) {
    rf::Screen::SetSize(720, height);
    Load(0);
    Frames(30);
    ASSERT_TRUE(Shown()) << height;
    DragHint& hint = *Hint();
    const rf::GameObject* menu = world().Find("Canvas")->transform.GetChild(0)->gameObject();
    for (const rf::Transform* child : world().Find("Canvas")->transform.children())
      if (child->gameObject()->name == "MM") menu = child->gameObject();
    const float scale = rf::CanvasOf(*menu)->scaleFactor;
    std::vector<rf::UiRect> ink;
    Ink(*menu, scale, ink);
    ASSERT_GT(ink.size(), 5u);
    std::vector<rf::UiRect> hintInk;
    for (const float at : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
      hint.hand->anchoredPosition.x = hint.handCentreX + hint.travel * at;
      hintInk.push_back(rf::ScreenRectOf(*hint.hand));
    }
    const rf::UiRect line = rf::ScreenRectOf(*hint.label->gameObject()->GetComponent<rf::RectTransform>());
    const float half = static_cast<float>(hint.label->fontSize) * scale * 0.5f;
    hintInk.push_back({{line.min.x, line.center().y - half}, {line.max.x, line.center().y + half}});
    for (const rf::UiRect& h : hintInk)
      for (const rf::UiRect& m : ink)
        EXPECT_FALSE(Overlap(h, m)) << height << ": hint (" << h.min.x << ", " << h.min.y << ")-(" << h.max.x
                                    << ", " << h.max.y << ") over (" << m.min.x << ", " << m.min.y << ")-("
                                    << m.max.x << ", " << m.max.y << ")";
  }
  rf::Screen::SetSize(720, 1280);
}

TEST_F(DragHintTest, AStoreThatHasPlayedOnDoesNotShowIt) {
  Load(3);
  Frames(2);
  EXPECT_FALSE(Shown());
}

}  // namespace
