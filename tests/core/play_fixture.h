#pragma once
// A loaded game scene driven frame by frame, with contacts raised from the real colliders of
// the tower's pieces, as the physics step raises them.
#include <string_view>

#include "core/color_schemen.h"
#include "core/main_camera.h"
#include "game_fixture.h"
#include "platform/collider.h"
#include "sandbox/haptics.h"
#include "screens/task_manager.h"
#include "screens/ui.h"

class PlayTest : public GameSceneTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    GameSceneTest::SetUp();
    rf::Haptics::Reset();
  }

  // Loads level `level` and runs its first frame (every start step).
  void Start(int level = 0, std::optional<std::string> cohort = std::nullopt) {
    Load(level, std::move(cohort));
    Frame();
  }
  void Frame(int n = 1) { world().RunFrames(n, kFrame); }
  void Seconds(float s) { Frame(static_cast<int>(s / kFrame) + 1); }

  rf::GameObject& Layer(int i) { return *base().platforms[static_cast<size_t>(i)]; }
  int Layers() { return static_cast<int>(base().platforms.size()); }

  // First piece of layer i whose tag is tag ("Untagged" for a safe piece); nullptr when none.
  rf::GameObject* Piece(int i, std::string_view tag = "Untagged") {
    for (rf::Transform* child : Layer(i).transform.children()) {
      rf::GameObject* go = child->gameObject();
      if (go->GetComponent<rf::Collider>() && go->CompareTag(tag)) return go;
    }
    return nullptr;
  }
  // First layer at or below `from` holding a piece tagged tag; -1 when none.
  int LayerWith(std::string_view tag, int from = 1) {
    for (int i = from; i < Layers(); ++i)
      if (Piece(i, tag)) return i;
    return -1;
  }

  // The ball lands on piece: the contact the physics step reports when the touch begins.
  void Touch(rf::GameObject& piece) {
    rf::Collision c;
    c.collider = piece.GetComponent<rf::Collider>();
    c.gameObject = &piece;
    c.point = ball().transform().position();
    c.normal = {0, 1, 0};
    c.relativeVelocity = {0, -60, 0};
    ball().OnCollisionEnter(c);
  }
  // The ball is just below layer i for one frame.
  void DropBelow(int i) {
    const glm::vec3 p = ball().transform().position();
    ball().transform().SetPosition({p.x, Layer(i).transform.position().y - 0.5f, p.z});
    Frame();
  }
  // Score pop-ups now on the canvas with this template name.
  int PopUps(std::string_view name) {
    int n = 0;
    for (rf::Transform* child : ball().canvas->transform.children())
      if (child->gameObject()->name == name && !child->gameObject()->IsDestroying()) ++n;
    return n;
  }
  UI& ui() { return *UI::Instance(); }
};
