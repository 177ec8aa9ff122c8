#pragma once
// The challenge map scene: a vertical trail of stages, one per level, in loops of 30. A ball
// drops onto the stage of the current level, the stages it falls past celebrate, and after it
// lands a tap anywhere starts that level in the game scene. The game scene reaches only the map
// flag: whether the map is shown at its next creation.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/ui_rect.h"

// One stage of the map, built by the map controller from its scene node: child 0 of the node is
// the flag, child 1 the confetti; the first stage of a group also drives the group's cloud.
class ChallengeMapStage {
 public:
  // Reads the stage's parts, orders its sprites from layerDecrementor (which it lowers by 2) and
  // locks or unlocks it for the current level. stageTransform must outlive the stage.
  ChallengeMapStage(int stageIndex, int stageLocalIndex, rf::GameObject* stageTransform,
                    int& layerDecrementor, std::string passedStageSprite);

  void PlayPassEffects();  // confetti and a waving flag, as the ball falls past
  void ClearClouds();      // fires the cloud's "CD" trigger, when the stage has a cloud
  void StartLevel();       // stores this stage as the level to play and loads the game scene

  int32_t stageIndex = 0;
  rf::Ref<rf::GameObject> confetti;
  rf::Ref<rf::Animator> cloudAnimator;  // first stage of a group only
  rf::Ref<rf::Animator> flagAnimator;
  std::vector<rf::Ref<rf::SpriteRenderer>>
      spriteRenderers;  // the node's and its descendants', in scene order
  std::string passedStageSprite;
  rf::Ref<rf::GameObject> stageTransform;
  bool isUnlocked = false;
  bool isPassed = false;

  // A child of the node by this name is shown only while the stage is locked (its padlock).
  static constexpr const char* kLockChild = "Lock";
  // Stage pitch: stage n lies at height -kStageStep * n.
  static constexpr float kStageStep = 3.5f;

 private:
  void InitializeSpritesOrder(int& layerDecrementor);
  void SetLock(bool unlocked);
};

class ChallengeMapManager : public rf::Component {
  RF_COMPONENT(ChallengeMapManager)
 public:
  static constexpr int kStagesPerLoop = 30;
  static constexpr float kLoopStep = kStagesPerLoop * ChallengeMapStage::kStageStep;
  // Child of a loop container that is not a group of stages.
  static constexpr int kNonGroupChild = 4;

  rf::Ref<rf::GameObject> firstLoopContainer;
  rf::Ref<rf::GameObject> ballTransform;
  rf::Ref<rf::RectTransform> stageNumbersContainer;
  rf::Ref<rf::Animator> ballAnimator;
  rf::Ref<rf::GameObject> splash;
  rf::Ref<rf::GameObject> loopPrefab;         // template: a loop container of 30 stages
  rf::Ref<rf::GameObject> stageNumberPrefab;  // template: a label; child 0 holds the text
  rf::Ref<rf::GameObject> stageOutline;
  glm::vec2 stageNumberOffset{0.0f};  // world units from a stage to its label
  rf::Ref<rf::GameObject> tapBar;
  std::vector<std::string> passedStageSprites;  // at least kStagesPerLoop

  // State, written only by the map itself (read by tests and tools).
  std::vector<ChallengeMapStage> stages;
  std::vector<rf::Ref<rf::RectTransform>> stageNumberTransforms;  // parallel to stages
  std::vector<rf::Ref<rf::GameObject>> loops;                     // the containers built, in order
  glm::vec3 numbersContainerAnchorPoint{0.0f};
  float nextUncompleteStageCoordY = 0;
  int32_t actualStageIndex = 0;
  int32_t previousStageIndex = 0;
  float acceleration = -20.0f;
  float actualSpeed = 0;
  bool isLanded = false;
  bool isInitialized = false;

  // "MapFlag" (default 1) equals 1: the game scene opens the map at its creation.
  static bool IsMapShowingAvailable();
  // Writes "MapFlag" as 1 or 0.
  static void SetStartShowingFlag(bool isShowNeeded);

  // Builds the loops, stages and labels for the stored level, and places the ball and camera.
  void Initialize();

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  // The stage numbered n, or nullptr when it was not built.
  ChallengeMapStage* StageAt(int n);
  // The label made with stage n, or nullptr.
  rf::RectTransform* LabelAt(int n);

 private:
  void BuildLoop(rf::GameObject& container, int loop, int level, int& layerDecrementor);
  void PlaceLabels();
  // Where the labels' stages stand and where they come out on screen: kept between frames so
  // that placing them allocates nothing.
  std::vector<glm::vec3> stageAt_, labelOnScreen_;
  std::vector<const rf::Transform*> stagePoses_;
};

// The map's camera: follows the ball downwards, within a height range.
class CMapCameraController : public rf::Component {
  RF_COMPONENT(CMapCameraController)
 public:
  static inline rf::Ref<CMapCameraController> instance;
  rf::Ref<rf::GameObject> ballTransform;

  void Awake() override { instance = this; }
  void FixedUpdate() override;
  // Height range: maxCoordY the highest, minCoordY the lowest the camera may take.
  void SetBorders(float minCoordY, float maxCoordY);

  // x the highest, y the lowest height; written by the map controller.
  glm::vec2 bordersRange{1.0f, 0.0f};
};
