#include "platform/window/frame_scene.h"

#include <gtest/gtest.h>

#include "core/game_fixture.h"
#include "platform/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/window/particles.h"

namespace rf::window {
namespace {

class FrameSceneTest : public GameSceneTest {};

// The tall tower of level index 90: every piece in view drawn, as instances of a handful of meshes;
// the rest of the tower, below the screen, left out.
TEST_F(FrameSceneTest, GameSceneBatchesEveryRendererInViewIntoFewDrawsPerMesh) {
  Load(90);
  FrameScene scene;
  BuildFrameScene(world(), 720, 1280, {0, 0}, false, scene);
  int renderers = 0;
  for (MeshRenderer* r : world().FindObjectsOfType<MeshRenderer>())
    if (r->enabled() && r->gameObject()->GetComponent<MeshFilter>() &&
        r->gameObject()->GetComponent<MeshFilter>()->mesh)
      ++renderers;
  EXPECT_EQ(scene.meshRenderers + scene.meshRenderersCulled, renderers);
  int instances = 0;
  for (const auto* list : {&scene.opaque, &scene.transparent})
    for (const MeshBatch& b : *list) {
      EXPECT_FALSE(b.instances.empty());
      instances += static_cast<int>(b.instances.size());
    }
  EXPECT_EQ(instances, scene.meshRenderers);
  EXPECT_GT(renderers, 300);  // a real tower, not an empty scene
  // Most of the tower is below the screen; the layers next to the ball are all drawn.
  EXPECT_GT(scene.meshRenderersCulled, renderers / 2);
  const float ballY = mc::Instance()->transform().position().y;
  int near = 0, nearDrawn = 0;
  for (MeshRenderer* r : world().FindObjectsOfType<MeshRenderer>()) {
    const auto* filter = r->gameObject()->GetComponent<MeshFilter>();
    if (r->isActiveAndEnabled() && filter && filter->mesh &&
        std::abs(r->transform().position().y - ballY) < 35.0f)
      ++near;
  }
  for (const auto* list : {&scene.opaque, &scene.transparent})
    for (const MeshBatch& b : *list)
      for (const MeshInstance& i : b.instances)
        if (std::abs(i.model[3].y - ballY) < 35.0f) ++nearDrawn;
  EXPECT_GT(near, 10) << "pieces within 35 units of the ball";
  EXPECT_EQ(nearDrawn, near);
  // One draw per distinct mesh (and blend mode): far below the target of 100 for the whole frame.
  EXPECT_LE(scene.opaque.size() + scene.transparent.size(), 40u);
  ASSERT_TRUE(scene.camera.found);

  // A second build of the same scene gives the same batches (storage is reused, not leaked).
  const size_t batches = scene.opaque.size();
  const int drawn = scene.meshRenderers;
  BuildFrameScene(world(), 720, 1280, {0, 0}, false, scene);
  EXPECT_EQ(scene.opaque.size(), batches);
  EXPECT_EQ(scene.meshRenderers, drawn);
}

TEST_F(FrameSceneTest, PiecesUseTheirMaterialColoursAndTheCameraProjectsLikeTheEngine) {
  Load(0);
  FrameScene scene;
  BuildFrameScene(world(), 720, 1280, {0, 0}, false, scene);
  const Base& b = base();
  const MeshRenderer* piece = b.platforms.at(1)->GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(piece, nullptr);
  const Color main = piece->sharedMaterial->GetColor("_ColorMain");
  bool found = false;
  for (const MeshBatch& batch : scene.opaque)
    for (const MeshInstance& i : batch.instances)
      if (batch.mesh == piece->gameObject()->GetComponent<MeshFilter>()->mesh && i.main == main &&
          glm::all(glm::epsilonEqual(glm::vec3(i.model[3]), piece->transform().position(), 1e-3f)))
        found = true;
  EXPECT_TRUE(found);

  // A world point lands on the pixel Camera::WorldToScreenPoint names.
  const Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const glm::vec3 p = piece->transform().position();
  const glm::vec4 clip = scene.camera.projection * scene.camera.view * glm::vec4(p, 1);
  const glm::vec3 screen = cam->WorldToScreenPoint(p);
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 720, screen.x, 0.5f);
  EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 1280, screen.y, 0.5f);
  EXPECT_GT(clip.z / clip.w, -1.0f);
  EXPECT_LT(clip.z / clip.w, 1.0f);
}

TEST_F(FrameSceneTest, InterfaceFollowsCanvasOrderFillAndButtonStates) {
  Load(0);
  const size_t before = [&] {
    FrameScene s;
    BuildFrameScene(world(), 720, 1280, {0, 0}, false, s);
    return s.ui.size();
  }();
  // Two canvases created in the wrong order: the higher sorting order draws last.
  GameObject* top = world().Create("top");
  top->AddComponent<Canvas>()->sortingOrder = 10;
  GameObject* topImage = top->CreateChild("bar");
  topImage->AddComponent<RectTransform>();
  auto* bar = topImage->AddComponent<Image>();
  bar->type = ImageType::Filled;
  bar->SetFillAmount(0.25f);
  bar->color = Colors::red;
  GameObject* low = world().Create("low");
  low->AddComponent<Canvas>()->sortingOrder = -10;
  GameObject* buttonObject = low->CreateChild("button");
  auto* rect = buttonObject->AddComponent<RectTransform>();
  rect->sizeDelta = {200, 100};
  buttonObject->AddComponent<Image>()->color = Colors::white;
  buttonObject->AddComponent<Button>();

  const glm::vec2 centre(360, 640);
  FrameScene scene;
  BuildFrameScene(world(), 720, 1280, centre, false, scene);
  ASSERT_EQ(scene.ui.size(), before + 2);
  EXPECT_EQ(scene.ui.front().color, Colors::white);  // the low canvas first
  EXPECT_EQ(scene.ui.back().color, Colors::red);
  EXPECT_FLOAT_EQ(scene.ui.back().fill, 0.25f);

  BuildFrameScene(world(), 720, 1280, centre, true, scene);  // pressed over the button
  EXPECT_LT(scene.ui.front().color.r, 1.0f);
  buttonObject->GetComponent<Button>()->interactable = false;
  BuildFrameScene(world(), 720, 1280, centre, false, scene);
  EXPECT_LT(scene.ui.front().color.a, 1.0f);
  top->SetActive(false);
  BuildFrameScene(world(), 720, 1280, centre, false, scene);
  EXPECT_EQ(scene.ui.size(), before + 1);

  // A group fades its whole subtree; a hidden one still drawn only while it asks to be.
  top->SetActive(true);
  topImage->SetActive(false);
  auto* group = topImage->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  group->drawnWhileInactive = true;
  BuildFrameScene(world(), 720, 1280, centre, false, scene);
  ASSERT_EQ(scene.ui.size(), before + 2);
  EXPECT_FLOAT_EQ(scene.ui.back().color.a, 0.5f);
  group->alpha = 0;
  BuildFrameScene(world(), 720, 1280, centre, false, scene);
  EXPECT_EQ(scene.ui.size(), before + 1);
  group->alpha = 1;
  group->drawnWhileInactive = false;
  BuildFrameScene(world(), 720, 1280, centre, false, scene);
  EXPECT_EQ(scene.ui.size(), before + 1);
}

TEST(ParticleField, BurstsOnPlayStreamsWhileLoopingAndClearsWithTheSystem) {
  EmitterView e;
  e.id = 7;
  e.hasParticles = true;
  ParticleField field;
  field.Update({e}, 0.016f);
  EXPECT_TRUE(field.particles().empty());  // never played
  e.playCount = 1;
  field.Update({e}, 0.016f);
  const size_t burst = field.particles().size();
  EXPECT_GT(burst, 0u);
  field.Update({e}, 0.016f);  // no new play: no new burst
  EXPECT_LE(field.particles().size(), burst);
  e.hasParticles = false;  // Clear
  field.Update({e}, 0.016f);
  EXPECT_TRUE(field.particles().empty());

  e.hasParticles = e.playing = e.loop = true;
  for (int i = 0; i < 30; ++i) field.Update({e}, 0.016f);
  EXPECT_GT(field.particles().size(), 0u);
  field.Update({}, 0.016f);  // the system is gone
  EXPECT_TRUE(field.particles().empty());

  // A copy seen for the first time already played bursts too.
  EmitterView copy;
  copy.id = 8;
  copy.playCount = 1;
  copy.hasParticles = true;
  field.Update({copy}, 0.016f);
  EXPECT_GT(field.particles().size(), 0u);
}

}  // namespace
}  // namespace rf::window
