// The notice that progress is not being saved: shown once per run when the store starts failing,
// gone after a few seconds, never again in that run.
#include <vector>

#include "core/game_fixture.h"
#include "platform/cached_backend.h"
#include "screens/store_notice.h"

namespace {

// A memory store whose writes can be made to fail, as a full disk or a locked file would.
class BreakableStore final : public rf::CachedBackend {
 public:
  bool failing = false;
  bool Flush() override { return failing ? FlushFailed("the test broke the store") : FlushSucceeded(); }
  bool Failing() const override { return failing; }
};

class StoreNoticeTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    auto store = std::make_unique<BreakableStore>();
    store_ = store.get();
    rf::Store::SetBackend(std::move(store));
    rf::Store::SetInt(Keys::MapFlag, 0);  // as the run setup left the store it replaces: no map first
  }
  StoreNotice* Notice() {
    std::vector<rf::GameObject*> stack;
    for (const auto& root : world().Roots()) stack.push_back(root.get());
    while (!stack.empty()) {
      rf::GameObject* go = stack.back();
      stack.pop_back();
      if (auto* n = go->GetComponent<StoreNotice>()) return n;
      for (rf::Transform* child : go->transform.children()) stack.push_back(child->gameObject());
    }
    return nullptr;
  }
  bool Shown() {
    StoreNotice* n = Notice();
    return n && n->box && n->box->activeInHierarchy();
  }
  void Seconds(float s) { world().RunFrames(static_cast<int>(s * 60) + 1, 1.0f / 60); }

  BreakableStore* store_ = nullptr;
};

TEST_F(StoreNoticeTest, AFailingStoreIsSaidOnScreenOncePerRun) {
  Load(0);
  Seconds(2);
  ASSERT_NE(Notice(), nullptr);
  EXPECT_FALSE(Shown()) << "a store that saves says nothing";

  store_->failing = true;
  Seconds(0.1f);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Notice()->label->text, "PROGRESS IS NOT BEING SAVED");
  EXPECT_FALSE(Notice()->background->raycastTarget) << "the game's controls under it still take taps";
  EXPECT_FALSE(Notice()->label->raycastTarget);
  // Fades in, holds, fades out.
  Seconds(1);
  EXPECT_FLOAT_EQ(Notice()->label->color.a, 1.0f);
  Seconds(5);
  EXPECT_FALSE(Shown());

  // Later scenes of the same run, the store still failing: not again.
  Load(1);
  Seconds(2);
  EXPECT_FALSE(Shown());

  // A new run on a failing store says it at once.
  StoreNotice::shownThisRun = false;
  Load(1);
  Seconds(0.1f);
  EXPECT_TRUE(Shown());
}

}  // namespace
