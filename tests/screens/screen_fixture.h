#pragma once
// A loaded game scene whose screen controls are pressed through the real pointer path: a tap at
// the centre of the control's rectangle, read by the scene's event system.
#include "../core/play_fixture.h"
#include "challenges/challenge_manager.h"
#include "platform/local_date.h"
#include "platform/ui/ui_layout.h"

class ScreenTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    rf::Screen::SetSize(720, 1280);
  }
  void TearDown() override {
    rf::LocalClock::SetSource(nullptr);
    PlayTest::TearDown();
  }
  // Runs the scene past its input-blocking start.
  void StartAndSettle(int level = 0, std::optional<std::string> cohort = std::nullopt) {
    Start(level, std::move(cohort));
    Seconds(0.5f);
  }
  // Taps the control named path (a chain of names under "Canvas") and runs two frames.
  void Tap(std::string_view path) {
    rf::GameObject* go = Find(path);
    ASSERT_TRUE(go) << path;
    ASSERT_TRUE(go->activeInHierarchy()) << path << " is hidden";
    const glm::vec2 c = rf::ScreenRectOf(*go->GetComponent<rf::RectTransform>()).center();
    rf::Input::Feed().pointer = c;
    rf::Input::Feed().pointerDown = true;
    Frame();
    rf::Input::Feed().pointerDown = false;
    Frame();
  }
  // The object at "a/b/c" under the canvas, or nullptr.
  rf::GameObject* Find(std::string_view path) {
    rf::GameObject* at = world().Find("Canvas");
    while (at && !path.empty()) {
      const size_t slash = path.find('/');
      const std::string_view name = path.substr(0, slash);
      rf::GameObject* next = nullptr;
      for (rf::Transform* child : at->transform.children())
        if (child->gameObject()->name == name) next = child->gameObject();
      at = next;
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
  }
  bool Shown(std::string_view path) {
    rf::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  // Gives the challenge catalogue these entries before the scene makes its manager.
  void Catalogue(std::vector<ChallengeManager::ChallengeTask> tasks) {
    rf::GameObject* tmpl = world().LoadResource(ChallengeManager::kTypeName);
    ASSERT_TRUE(tmpl);
    tmpl->GetComponent<ChallengeManager>()->tasks = std::move(tasks);
  }
  UI& ui() { return *UI::Instance(); }
};
