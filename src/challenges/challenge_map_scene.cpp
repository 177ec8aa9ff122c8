#include "challenges/challenge_map_scene.h"

#include <string>

#include "challenges/challenge_map_manager.h"
#include "challenges/map_effects.h"
#include "core/scene_ids.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/particle_system.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screens/localization_manager.h"

namespace {

constexpr float kStep = ChallengeMapStage::kStageStep;
const rf::Color kLabelInk{0.09f, 0.16f, 0.33f, 1};
// Flags take turns through these colours down the trail; they keep them when a stage is locked.
const rf::Color kFlagColors[] = {{0.95f, 0.33f, 0.36f, 1},
                                 {1.0f, 0.72f, 0.2f, 1},
                                 {0.38f, 0.8f, 0.45f, 1},
                                 {0.62f, 0.45f, 0.95f, 1},
                                 {0.2f, 0.65f, 0.95f, 1}};
// Sprites of the map drawn beneath every stage, their order left as set here.
constexpr int kGroundOrder = -1000;

rf::SpriteRenderer* Sprite(rf::GameObject& go, std::string sprite, rf::Color color, int order = 0) {
  auto* s = go.AddComponent<rf::SpriteRenderer>();
  s->sprite = std::move(sprite);
  s->color = color;
  s->sortingOrder = order;
  return s;
}

rf::GameObject* Child(rf::GameObject& parent, std::string name, glm::vec3 at,
                      glm::vec3 scale = glm::vec3(1)) {
  rf::GameObject* go = parent.CreateChild(std::move(name));
  go->transform.localPosition = at;
  go->transform.localScale = scale;
  return go;
}

// A stage: a plate seen at a slant, its shadow (kept beneath), the flag (child 0), the confetti
// (child 1) and the padlock shown while it is locked. The node is scaled to the plate's shape, so
// its parts undo that.
void Stage(rf::GameObject& group, int n, int local) {
  const glm::vec3 plate{2.6f, 1.1f, 1};
  rf::GameObject* node =
      Child(group, "Stage" + std::to_string(local), {0, -kStep * static_cast<float>(local - 1), 0}, plate);
  Sprite(*node, "map_stage", rf::Colors::white);
  rf::GameObject* flag = Child(*node, "Flag", {0.36f, 0.75f, -0.05f}, {0.32f / plate.x, 0.55f / plate.y, 1});
  flag->tag = "MFL";
  Sprite(*flag, "map_flag", kFlagColors[n % 5]);
  flag->AddComponent<rf::Animator>()->SetEnabled(false);
  flag->AddComponent<MapFlagWave>();
  rf::GameObject* confetti = Child(*node, "Confetti", {0, 0.6f, -0.2f}, {1 / plate.x, 1 / plate.y, 1});
  auto* ps = confetti->AddComponent<rf::ParticleSystem>();
  ps->playOnAwake = true;
  ps->startColor = kFlagColors[(n + 2) % 5];
  confetti->SetActive(false);
  rf::GameObject* shadow = Child(*node, "Shadow", {0, -0.14f, 0.05f}, {1.12f, 1.05f, 1});
  shadow->tag = "HMC";
  Sprite(*shadow, "map_stage_shadow", {0.16f, 0.3f, 0.5f, 0.55f}, kGroundOrder + 1);
  // Nearer the camera than the plate, so it draws over it at the plate's order; "MFL" keeps it
  // from being greyed with the stage.
  rf::GameObject* lock =
      Child(*node, ChallengeMapStage::kLockChild, {0, 0.08f, -0.08f}, {0.5f / plate.x, 0.56f / plate.y, 1});
  lock->tag = "MFL";
  Sprite(*lock, "map_lock", rf::Colors::white);
}

// A loop container: six groups of five stages, each group's child 0 its cloud; child 4 of the
// loop is the trail between the stages and the scenery beside it.
std::unique_ptr<rf::GameObject> LoopTemplate() {
  auto loop = std::make_unique<rf::GameObject>("Loop");
  int n = 0;
  for (int g = 0; g < 6; ++g) {
    if (g == ChallengeMapManager::kNonGroupChild) {
      rf::GameObject* scenery = loop->CreateChild("Scenery");
      for (int i = 0; i < ChallengeMapManager::kStagesPerLoop; ++i) {
        const float y = -kStep * static_cast<float>(i);
        for (int d = 1; d <= 2; ++d) {
          rf::GameObject* dot =
              Child(*scenery, "dot", {0, y - kStep * static_cast<float>(d) / 3.0f, 0.1f}, {0.28f, 0.28f, 1});
          dot->tag = "HMC";
          Sprite(*dot, "map_path", {1, 1, 1, 0.8f}, kGroundOrder);
        }
        // Hills and trees on alternating sides give the trail a landscape to run through.
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float x = side * (3.6f + 0.6f * static_cast<float>((i * 7) % 3));
        rf::GameObject* hill = Child(*scenery, "hill", {x, y - 0.8f, 0.3f}, {3.6f, 2.2f, 1});
        Sprite(*hill, "map_hill", {0.36f, 0.74f, 0.42f, 1}, kGroundOrder - 2);
        if (i % 3 != 1) {
          rf::GameObject* tree = Child(*scenery, "tree", {x + side * 0.6f, y + 0.3f, 0.25f}, {1.1f, 1.5f, 1});
          Sprite(*tree, "map_tree", {0.16f, 0.52f, 0.3f, 1}, kGroundOrder - 1);
        }
      }
    }
    rf::GameObject* group = loop->CreateChild("Group" + std::to_string(g));
    group->transform.localPosition = {0, -kStep * 5.0f * static_cast<float>(g), 0};
    rf::GameObject* cloud = Child(*group, "Cloud", {0, -kStep * 2.0f, -0.5f});
    cloud->AddComponent<rf::Animator>();
    cloud->AddComponent<MapCloud>();
    const glm::vec3 puffs[] = {
        {-2.2f, 0.5f, 0}, {0, 1.0f, 0}, {2.2f, 0.3f, 0}, {-1.0f, -0.6f, 0}, {1.3f, -0.5f, 0}};
    for (const glm::vec3& p : puffs) {
      rf::GameObject* puff = Child(*cloud, "puff", p, {4.2f, 3.4f, 1});
      Sprite(*puff, "map_cloud", {1, 1, 1, 0.93f}, 50);
    }
    for (int local = 1; local <= 5; ++local, ++n) Stage(*group, n, local);
  }
  return loop;
}

std::unique_ptr<rf::GameObject> LabelTemplate() {
  auto label = std::make_unique<rf::GameObject>("StageNumber");
  auto* rect = label->AddComponent<rf::RectTransform>();
  rect->sizeDelta = {120, 64};
  rf::GameObject* child = label->CreateChild("text");
  auto* childRect = child->AddComponent<rf::RectTransform>();
  childRect->anchorMin = {0, 0};
  childRect->anchorMax = {1, 1};
  childRect->sizeDelta = {0, 0};
  auto* text = child->AddComponent<rf::Text>();
  text->fontSize = 44;
  text->fontStyle = rf::FontStyle::Bold;
  text->color = kLabelInk;
  // A light rim keeps the number readable over the sky, the hills and a locked stage alike.
  text->outlineColor = {1, 1, 1, 0.9f};
  text->outlineWidth = 4;
  text->alignment = rf::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  return label;
}

void BuildMapScene(rf::World& world, const MapSceneLook& look) {
  rf::GameObject* root = world.Create("ChallengeMap");
  auto* map = root->AddComponent<ChallengeMapManager>();
  map->loopPrefab = world.LoadResource("map/loop");
  map->stageNumberPrefab = world.LoadResource("map/stageNumber");
  // One picture serves every passed stage: the gold plate with its tick.
  map->passedStageSprites.assign(ChallengeMapManager::kStagesPerLoop, "map_stage_passed");
  map->stageNumberOffset = {-2.3f, 0.1f};
  if (map->loopPrefab) {
    rf::GameObject* first = rf::Instantiate(*map->loopPrefab, &root->transform);
    first->name = "Loop0";
    map->firstLoopContainer = first;
  }

  // Above the first stage: the sun and a few hills, so the start of the trail is not bare sky.
  rf::GameObject* top = Child(*root, "Horizon", {0, 0, 0});
  Sprite(*Child(*top, "sun", {3.8f, 9.0f, 0.5f}, {4.5f, 4.5f, 1}), "map_sun", {1, 0.92f, 0.55f, 1},
         kGroundOrder - 5);
  const glm::vec3 hills[] = {{-4.5f, 4.0f, 0.4f}, {4.8f, 2.6f, 0.4f}, {-1.5f, 7.0f, 0.45f}};
  for (const glm::vec3& h : hills)
    Sprite(*Child(*top, "hill", h, {5.0f, 2.8f, 1}), "map_hill", {0.45f, 0.8f, 0.5f, 1}, kGroundOrder - 4);
  Sprite(*Child(*top, "tree", {-4.0f, 5.2f, 0.35f}, {1.1f, 1.6f, 1}), "map_tree", {0.16f, 0.52f, 0.3f, 1},
         kGroundOrder - 3);
  for (const glm::vec3& c : {glm::vec3{-3.5f, 10.5f, 0.2f}, glm::vec3{1.0f, 12.0f, 0.2f}})
    Sprite(*Child(*top, "cloud", c, {4.0f, 1.8f, 1}), "map_cloud", {1, 1, 1, 0.9f}, kGroundOrder - 3);

  rf::GameObject* outline = Child(*root, "StageOutline", {0, 0, 0});
  Sprite(*Child(*outline, "glow", {0, 0, 0.02f}, {3.6f, 1.9f, 1}), "map_outline", {1, 0.86f, 0.25f, 1});

  // The ball: its node lands on a stage's height, its model sits on the plate.
  rf::GameObject* ball = Child(*root, "Ball", {0, 10, 0});
  rf::GameObject* model = Child(*ball, "model", {0, 0.95f, -0.6f}, glm::vec3(1.3f));
  model->AddComponent<rf::MeshFilter>()->mesh = look.ballMesh;
  model->AddComponent<rf::MeshRenderer>()->sharedMaterial = look.ballMaterial;
  map->ballAnimator = model->AddComponent<rf::Animator>();
  map->ballAnimator->SetEnabled(false);
  model->AddComponent<MapBallLanding>();
  rf::GameObject* splash = Child(*ball, "Splash", {0, 0.3f, -0.3f});
  splash->AddComponent<rf::ParticleSystem>()->playOnAwake = true;
  Sprite(*Child(*splash, "ring", {0, 0, 0}, {3.0f, 1.1f, 1}), "map_splash", {1, 1, 1, 0.6f}, 40);
  splash->SetActive(false);
  map->ballTransform = ball;
  map->splash = splash;
  map->stageOutline = outline;

  rf::GameObject* cameraObject = world.Create("Map Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<rf::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 12;
  camera->backgroundColor = kMapSkyColor;
  cameraObject->transform.SetPosition({0, 1, -10});
  auto* follow = cameraObject->AddComponent<CMapCameraController>();
  follow->ballTransform = ball;

  rf::GameObject* canvas = world.Create("MapCanvas");
  auto* canvasRect = canvas->AddComponent<rf::RectTransform>();
  canvasRect->anchorMin = {0, 0};
  canvasRect->anchorMax = {1, 1};
  canvasRect->sizeDelta = {0, 0};
  canvas->AddComponent<rf::Canvas>();
  auto* scaler = canvas->AddComponent<rf::CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 0.5f;
  scaler->Apply();
  rf::GameObject* numbers = canvas->CreateChild("StageNumbers");
  auto* numbersRect = numbers->AddComponent<rf::RectTransform>();
  numbersRect->anchorMin = {0, 0};
  numbersRect->anchorMax = {1, 1};
  numbersRect->sizeDelta = {0, 0};
  map->stageNumbersContainer = numbersRect;

  rf::GameObject* bar = canvas->CreateChild("TapBar");
  auto* barRect = bar->AddComponent<rf::RectTransform>();
  barRect->anchorMin = barRect->anchorMax = {0.5f, 0};
  barRect->anchoredPosition = {0, 170};
  barRect->sizeDelta = {560, 110};
  auto* barImage = bar->AddComponent<rf::Image>();
  barImage->sprite = "button_pill";
  barImage->type = rf::ImageType::Sliced;
  barImage->color = {0.09f, 0.16f, 0.33f, 0.85f};
  bar->AddComponent<MapTapBarPulse>();
  rf::GameObject* label = bar->CreateChild("label");
  auto* labelRect = label->AddComponent<rf::RectTransform>();
  labelRect->anchorMin = {0, 0};
  labelRect->anchorMax = {1, 1};
  labelRect->sizeDelta = {0, 0};
  auto* text = label->AddComponent<rf::Text>();
  text->text = LocalizationManager::Text("TAP_TO_PLAY");
  text->fontSize = 44;
  text->fontStyle = rf::FontStyle::Bold;
  text->color = rf::Colors::white;
  text->alignment = rf::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  bar->SetActive(false);
  map->tapBar = bar;
}

}  // namespace

void InstallMapScene(rf::World& world, MapSceneLook look) {
  world.AddResource("map/loop", LoopTemplate());
  world.AddResource("map/stageNumber", LabelTemplate());
  world.RegisterScene(kMapSceneIndex, kMapSceneName, [look](rf::World& w) { BuildMapScene(w, look); });
}
