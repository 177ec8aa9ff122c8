/*
 * Turns the stored level into a built trail and then plays the ball's fall along it. Start runs
 * Initialize, whose BuildLoop calls add stages and labels in step, so both lists share an index.
 * After that FixedUpdate moves the ball and LateUpdate derives a stage index from its height; that
 * index picks the stage that clears its clouds on landing and starts on a tap. The camera
 * controller follows the ball on its own, within a height range that Start hands it.
 */
#include "challenges/challenge_map_manager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/base.h"
#include "core/scene_ids.h"
#include "platform/camera.h"
#include "platform/color.h"
#include "platform/input.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_text.h"
#include "state/saved_keys.h"

// --- Map flag ------------------------------------------------------------------------------------

bool ChallengeMapManager::IsMapShowingAvailable() {
  return rf::Store::GetInt(Keys::MapFlag, Keys::kMapFlagDefault) == 1;
}

void ChallengeMapManager::SetStartShowingFlag(bool isShowNeeded) {
  rf::Store::SetInt(Keys::MapFlag, isShowNeeded ? 1 : 0);
}

// --- Stage ---------------------------------------------------------------------------------------

ChallengeMapStage::ChallengeMapStage(int index, int stageLocalIndex, rf::GameObject* node,
                                     int& layerDecrementor, std::string passedSprite)
    : stageIndex(index), passedStageSprite(std::move(passedSprite)), stageTransform(node) {
  RF_ASSERT(node != nullptr, "a map stage needs its scene node");
  // The stage at the stored level itself is not passed: with level 5 stored, stages 0 to 4 are.
  isPassed = stageIndex < rf::Store::GetInt(Keys::currentLevel, 0);
  if (stageLocalIndex == 1)
    if (rf::Transform* group = node->transform.parent(); group && group->ChildCount() > 0)
      cloudAnimator = group->GetChild(0)->gameObject()->GetComponent<rf::Animator>();
  if (node->transform.ChildCount() > 1) confetti = node->transform.GetChild(1)->gameObject();
  if (node->transform.ChildCount() > 0)
    flagAnimator = node->transform.GetChild(0)->gameObject()->GetComponent<rf::Animator>();
  // Fills spriteRenderers, so it has to run before SetLock tints them and before the first one
  // gets the passed sprite.
  InitializeSpritesOrder(layerDecrementor);
  SetLock(Base::currentLevel >= stageIndex);
  if (isPassed && !spriteRenderers.empty()) spriteRenderers.front()->sprite = passedStageSprite;
}

void ChallengeMapStage::InitializeSpritesOrder(int& layerDecrementor) {
  for (rf::SpriteRenderer* s : stageTransform->GetComponentsInChildren<rf::SpriteRenderer>(true)) {
    spriteRenderers.emplace_back(s);
    // The first stage gets 0 for its sprites and 2 for its flag, and the next stage's sprites get
    // -2. Sprites tagged HMC keep their own order unless they belong to the flag.
    if (!s->gameObject()->CompareTag("HMC")) s->sortingOrder = layerDecrementor;
  }
  // The flag stands in front of its own stage.
  if (stageTransform->transform.ChildCount() > 0)
    for (rf::SpriteRenderer* s :
         stageTransform->transform.GetChild(0)->gameObject()->GetComponentsInChildren<rf::SpriteRenderer>(
             true))
      s->sortingOrder = layerDecrementor + 2;
  // Later stages, lower on the map, draw behind earlier ones.
  layerDecrementor -= 2;
}

void ChallengeMapStage::SetLock(bool unlocked) {
  isUnlocked = unlocked;
  // Zero saturation gives a grey: full white when unlocked, half brightness when locked. Sprites
  // tagged MFL keep their colour.
  const rf::Color tint = rf::HSVToRGB(0, 0, unlocked ? 1.0f : 0.5f);
  for (const rf::Ref<rf::SpriteRenderer>& s : spriteRenderers)
    if (s && !s->gameObject()->CompareTag("MFL")) s->color = tint;
  if (cloudAnimator && isPassed) cloudAnimator->gameObject()->SetActive(false);
  for (rf::Transform* child : stageTransform->transform.children())
    if (child->gameObject()->name == kLockChild) child->gameObject()->SetActive(!unlocked);
}

void ChallengeMapStage::PlayPassEffects() {
  if (confetti) confetti->SetActive(true);
  if (flagAnimator) flagAnimator->SetEnabled(true);
}

void ChallengeMapStage::ClearClouds() {
  if (cloudAnimator) cloudAnimator->SetTrigger("CD");
}

void ChallengeMapStage::StartLevel() {
  rf::Store::SetInt(Keys::currentLevel, stageIndex);
  // The flag goes to 0 before the load, since the game scene would otherwise open the map again at
  // its creation.
  ChallengeMapManager::SetStartShowingFlag(false);
  rf::SceneManager::LoadScene(kGameSceneIndex);
}

// --- Map -----------------------------------------------------------------------------------------

void ChallengeMapManager::Initialize() {
  // A stored level outside what the game plays is read as the tower builder reads it.
  const int L = std::clamp(rf::Store::GetInt(Keys::currentLevel, 0), 0, Base::kMaxLevelIndex);
  const int C = L / kStagesPerLoop;
  stages.clear();
  stageNumberTransforms.clear();
  loops.clear();
  if (!firstLoopContainer) {
    rf::Debug::LogError("The challenge map has no first loop");
    return;
  }
  loops.push_back(firstLoopContainer);
  std::vector<int> loopNumbers{0};
  // Besides loop 0, only the current loop and the one before it are built. L = 95 gives C = 3 and
  // so loops 0, 2 and 3; below level 30 the range is empty.
  for (int k = std::max(C - 1, 1); k <= C; ++k) {
    if (!loopPrefab) {
      rf::Debug::LogError("The challenge map has no loop template for loop " + std::to_string(k));
      break;
    }
    rf::GameObject* copy = rf::Instantiate(*loopPrefab, &transform());
    copy->name = "Loop" + std::to_string(k);
    copy->transform.localPosition = {0, -kLoopStep * static_cast<float>(k), 0};
    loops.emplace_back(copy);
    loopNumbers.push_back(k);
  }
  if (C > 1) firstLoopContainer->SetActive(false);

  stages.reserve(loops.size() * kStagesPerLoop);
  stageNumberTransforms.reserve(loops.size() * kStagesPerLoop);
  int layerDecrementor = 0;
  for (size_t i = 0; i < loops.size(); ++i) BuildLoop(*loops[i], loopNumbers[i], L, layerDecrementor);

  nextUncompleteStageCoordY = -ChallengeMapStage::kStageStep * static_cast<float>(L);
  // Far levels start the ball 45 units above its target instead of at its place in the scene. L =
  // 13 puts the target at -45.5 and the ball at -0.5; with 12 it would start above 0.
  if (L > 12 && ballTransform) {
    ballTransform->transform.localPosition = {0, nextUncompleteStageCoordY + 45.0f, 0};
    if (rf::Camera* camera = rf::Camera::main())
      camera->transform().SetPosition({0, ballTransform->transform.position().y - 10.0f, -10.0f});
  }
  isInitialized = true;
}

void ChallengeMapManager::BuildLoop(rf::GameObject& container, int loop, int level, int& layerDecrementor) {
  // Numbers run on across the groups: loop 2 starts at 60, and after five stages its next group
  // starts at 65. Child 0 of a group holds the cloud, so stages begin at child 1.
  int n = kStagesPerLoop * loop;
  const int children = container.transform.ChildCount();
  for (int c = 0; c < children; ++c) {
    if (c == kNonGroupChild) continue;
    rf::GameObject* group = container.transform.GetChild(c)->gameObject();
    const int groupChildren = group->transform.ChildCount();
    for (int local = 1; local <= 5 && local < groupChildren; ++local, ++n) {
      rf::GameObject* node = group->transform.GetChild(local)->gameObject();
      const std::string passed = passedStageSprites.empty()
                                     ? std::string()
                                     : passedStageSprites[static_cast<size_t>(n) % passedStageSprites.size()];
      stages.emplace_back(n, local, node, layerDecrementor, passed);
      if (stageNumberPrefab && stageNumbersContainer) {
        rf::GameObject* label = rf::Instantiate(*stageNumberPrefab, &stageNumbersContainer->transform());
        if (label->transform.ChildCount() > 0)
          if (auto* text = label->transform.GetChild(0)->gameObject()->GetComponent<rf::Text>())
            text->text = std::to_string(n + 1);
        stageNumberTransforms.emplace_back(label->GetComponent<rf::RectTransform>());
      } else {
        // An empty entry keeps the labels on the same index as stages.
        stageNumberTransforms.emplace_back(nullptr);
      }
      // The stage's constructor has already lowered layerDecrementor by 2, so + 1 lies between
      // this stage's sprites and the next one's: after stage 0 it is -1, between 0 and -2.
      if (n == level && stageOutline) {
        stageOutline->transform.SetPosition(node->transform.position());
        for (rf::SpriteRenderer* s : stageOutline->GetComponentsInChildren<rf::SpriteRenderer>(true))
          s->sortingOrder = layerDecrementor + 1;
      }
    }
  }
}

void ChallengeMapManager::Start() {
  Initialize();
  rf::Camera* camera = rf::Camera::main();
  if (camera && stageNumbersContainer) {
    const glm::vec2 c = rf::ScreenRectOf(*stageNumbersContainer).center();
    numbersContainerAnchorPoint = camera->ScreenToWorldPoint({c.x, c.y, 10.0f});
  }
  rf::Debug::Log(fmt::format("Map labels anchored at ({:.2f}, {:.2f}, {:.2f})", numbersContainerAnchorPoint.x,
                             numbersContainerAnchorPoint.y, numbersContainerAnchorPoint.z));
  // Needs the target height that Initialize has just set. For level 20 that is -70, so the camera
  // may go from 1 down to -69.
  if (CMapCameraController::instance)
    CMapCameraController::instance->bordersRange = {1.0f, nextUncompleteStageCoordY + 1.0f};
}

void ChallengeMapManager::FixedUpdate() {
  if (!isInitialized || isLanded || !ballTransform) return;
  glm::vec3& p = ballTransform->transform.localPosition;
  // Speed is updated before position, so the ball already moves on its first step. The last step
  // may pass the target; the next one then snaps the ball onto it.
  if (p.y > nextUncompleteStageCoordY) {
    actualSpeed += acceleration * rf::Time::fixedDeltaTime;
    p.y += actualSpeed * rf::Time::fixedDeltaTime;
    return;
  }
  isLanded = true;
  p = {0, nextUncompleteStageCoordY, 0};
  if (splash) splash->SetActive(true);
  if (ballAnimator) ballAnimator->SetEnabled(true);
  if (ChallengeMapStage* stage = StageAt(actualStageIndex)) stage->ClearClouds();
  if (tapBar) tapBar->SetActive(true);
}

// Turns the ball's height into the nearest stage number: -8 / -3.5 is about 2.29, so stage 2.
void ChallengeMapManager::LateUpdate() {
  if (!isInitialized || !ballTransform) return;
  // nearbyint rounds halves to even in the default rounding mode.
  actualStageIndex = static_cast<int32_t>(
      std::nearbyint(ballTransform->transform.localPosition.y / -ChallengeMapStage::kStageStep));
  // Only a move down the trail counts. StageAt gives null in a loop that was not built, and the
  // index still advances past it.
  if (previousStageIndex < actualStageIndex) {
    if (ChallengeMapStage* stage = StageAt(previousStageIndex)) stage->PlayPassEffects();
    previousStageIndex = actualStageIndex;
  }
  if (isLanded && rf::Input::GetMouseButtonDown(0))
    if (ChallengeMapStage* stage = StageAt(actualStageIndex)) stage->StartLevel();
  // Where the labels stand on screen and how large is a renderer's business alone: a headless run
  // skips them, and a window places them on its first frame.
  if (rf::Screen::IsDrawn()) PlaceLabels();
}

void ChallengeMapManager::PlaceLabels() {
  rf::Camera* camera = rf::Camera::main();
  if (!camera || !stageNumbersContainer) return;
  const rf::UiRect container = rf::ScreenRectOf(*stageNumbersContainer);
  const rf::Canvas* canvas = rf::CanvasOf(*stageNumbersContainer->gameObject());
  const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
  const float ballY = ballTransform->transform.position().y;
  const size_t count = std::min(stages.size(), stageNumberTransforms.size());
  // Every label's point goes through the camera in one call, which reads its pose once.
  stageAt_.assign(count, glm::vec3(0.0f));
  labelOnScreen_.assign(count, glm::vec3(0.0f));
  // A loop's stages share their group's pose: one walk up the chain for each group.
  stagePoses_.assign(count, nullptr);
  // Entries without a label or a stage node stay null and are skipped in the last loop, so one
  // index serves every array.
  for (size_t i = 0; i < count; ++i)
    if (stageNumberTransforms[i] && stages[i].stageTransform)
      stagePoses_[i] = &stages[i].stageTransform->transform;
  rf::Transform::Positions(stagePoses_, stageAt_);
  for (size_t i = 0; i < count; ++i) labelOnScreen_[i] = stageAt_[i] + glm::vec3(stageNumberOffset, 0);
  camera->WorldToScreenPoints(labelOnScreen_, labelOnScreen_);
  for (size_t i = 0; i < count; ++i) {
    rf::RectTransform* label = stageNumberTransforms[i].get();
    if (!label || !stages[i].stageTransform) continue;
    const glm::vec3 at = stageAt_[i];
    const glm::vec3 screen = labelOnScreen_[i];
    // With both anchors at the lower-left corner, the position is the distance from the
    // container's corner in canvas units: screen x 500, corner 100 and scale 2 give 200.
    label->anchorMin = label->anchorMax = {0, 0};
    label->anchoredPosition = (glm::vec2(screen) - container.min) / scale;
    // Labels shrink with distance from the ball: up to 3 units away the scale is 1.3 * 0.8 = 1.04,
    // at 9 it is 0.52, and from 15 on it is 0, which hides the label.
    const float d = std::clamp(std::abs(at.y - ballY), 3.0f, 15.0f);
    const float f = 1.0f - d / 15.0f;
    label->transform().localScale = {1.3f * f, 1.3f * f, 1.3f};
  }
}

// Searches because a stage's number need not be its index: with loops 0, 2 and 3 built in full,
// stage 60 stands at index 30. The pointer holds only until stages is rebuilt.
ChallengeMapStage* ChallengeMapManager::StageAt(int n) {
  for (ChallengeMapStage& s : stages)
    if (s.stageIndex == n) return &s;
  return nullptr;
}

rf::RectTransform* ChallengeMapManager::LabelAt(int n) {
  for (size_t i = 0; i < stages.size() && i < stageNumberTransforms.size(); ++i)
    if (stages[i].stageIndex == n) return stageNumberTransforms[i].get();
  return nullptr;
}

// --- Camera --------------------------------------------------------------------------------------

void CMapCameraController::FixedUpdate() {
  if (!ballTransform) return;
  rf::Transform& t = transform();
  const float ballY = ballTransform->transform.position().y;
  if (ballY >= t.position().y) return;
  // bordersRange.x is the highest, .y the lowest height; the camera never moves up.
  const float y = std::clamp(ballY, std::min(bordersRange.y, bordersRange.x), bordersRange.x);
  const glm::vec3 from = t.position();
  // Each step covers a fifth of what is left: from 0 towards -10 it goes to -2, then to -3.6.
  glm::vec3 to = from + (glm::vec3(0, y, -10.0f) - from) * 0.2f;
  // The clamped target can lie above the camera, as with the camera at -75 and a lowest height of
  // -69; this line keeps it at -75.
  to.y = std::min(to.y, from.y);
  t.SetPosition(to);
}

void CMapCameraController::SetBorders(float minCoordY, float maxCoordY) {
  // The pair is stored highest first, against the argument order: SetBorders(-69, 1) stores {1,
  // -69}.
  bordersRange = {maxCoordY, minCoordY};
}
