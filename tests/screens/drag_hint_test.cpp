// The first-run drag hint: shown on a fresh store's first level until the first drag, never again.
#include <vector>

#include "core/game_fixture.h"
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

TEST_F(DragHintTest, AStoreThatHasPlayedOnDoesNotShowIt) {
  Load(3);
  Frames(2);
  EXPECT_FALSE(Shown());
}

}  // namespace
