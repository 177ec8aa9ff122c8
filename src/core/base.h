#pragma once
// The tower builder: builds the level's tower of platform layers when the scene loads, keeps the
// list of layers the ball walks down, and turns the tower under the player's drag.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "managers/base_scene_manager.h"
#include "platform/color.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh.h"

class Base : public BaseSceneManager<Base> {
  RF_COMPONENT(Base)

  static inline int32_t currentLevel = 0;             // zero-based level index, shown to the player + 1
  static constexpr int32_t kMaxLevelIndex = 1000000;  // stored levels are read clamped to [0, this]

  // --- Tower ---
  float currentYOffset = 0;
  std::vector<rf::Ref<rf::GameObject>> platforms;  // top to bottom; entry 0 is the starting platform
  rf::Ref<rf::GameObject> mainBranch;
  rf::Ref<rf::GameObject> boost, reviveBlock, finish;
  std::vector<rf::Ref<rf::GameObject>> begin, easy, mid, hard;
  std::vector<rf::Ref<rf::GameObject>> beginAdd, easyAdd, midAdd, hardAdd;
  std::vector<rf::Ref<rf::GameObject>> beginAddnew, easyAddnew, midAddnew, hardAddnew;
  float constructAngle = 0;
  std::vector<int32_t> beginCount, easyCount, midCount, hardCount;
  std::vector<rf::Ref<rf::GameObject>> levels;          // whole-tower templates, one per task level
  std::vector<rf::Ref<rf::GameObject>> tutorialLevels;  // whole-tower templates of the onboarding
  std::shared_ptr<rf::Mesh> roundedHalfPlatformMesh, roundedQuarterPlatformMesh;
  rf::Ref<rf::GameObject> newRecordMarker;
  rf::Ref<rf::GameObject> finishCoinSet;
  rf::Ref<rf::GameObject> coin;
  rf::Ref<rf::GameObject> pdEffectsContainer;
  float finishCoordY = 0;
  float startCoordY = 0, levelLength = 0;
  bool isMidAvailable = true, isHardAvailable = true;
  bool isTowerRecoloringAvailable = false;
  bool isRewardLevel = false;
  rf::Ref<rf::GameObject> coinSetInstance;

  // --- Turning ---
  float rotateSpeed = 270;      // degrees for a drag across the whole screen width
  float minSwipeDistX = 0.01f;  // fling threshold
  float maxRotSpeed = 60;       // pixels counted per frame at most
  float currentAngle = 0;
  float currentAngleSpeed = 0;  // degrees per second
  glm::vec2 startPos{0, 0};
  std::vector<float> speedHistory;

  // --- Column fade ---
  std::shared_ptr<rf::Material> towerMaterial;
  rf::Color baseTowerColorMain, baseTowerColorMid, baseTowerColorSpec;
  rf::Color targetTowerColorMain, targetTowerColorMid, targetTowerColorSpec;

  void Awake() override;
  void Update() override;

  void CreateLevel();
  void CreateLevel(const rf::GameObject& tmpl);
  void CreateLevel(int levelId);
  void CreateRewardLevel(int length);
  rf::GameObject* GeneratePlatform(const rf::GameObject& tmpl);
  void SetNewRecord(int platformIndex);
  void TryActivateNewRecord();
  void Revive(int index);
  void DisableCoinSet();
  void PlayRandomConfetti();

  static rf::Color GetCorrectedColor(rf::Color baseColor, float dh, float ds, float dv);
  void LerpTowerColors(float progressFactor);

 private:
  void ReadInput();
  void ClearLayers();
  void SizeColumn();
  void ApplyRoundedMeshes(rf::GameObject& layer);
  rf::Transform& Tower() { return transform(); }
};
