#pragma once
// The ball controller: owns the ball, holds the active variant and the run's score, and runs
// the flow of a level. One per game scene; its creation step runs before every other one.
#include <array>
#include <string>
#include <vector>

#include "core/game_type.h"
#include "managers/base_scene_manager.h"
#include "platform/engine.h"

class ABTestContent;

class mc : public BaseSceneManager<mc> {
  RF_COMPONENT(mc)

  // --- Variants ---
  std::array<std::string, GAME_TYPE_MAX> versionNames;  // cohort names in value order
  GameType gameId = GAME_NORMAL;                        // the active variant
  rf::Ref<ABTestContent> abTestContent;

  // --- Run state ---
  static inline int32_t score = 0;  // survives scene reloads; reset only by a restart
  int32_t currency = 0;
  int32_t bestScore = 0;
  bool isNewRecordMade = false;
  bool isRotatingAvailable = false;
  bool isActive = true;
  bool isGameStarted = false;
  bool isChallenge = false;
  int32_t direction = 1;
  int32_t currentPlatformId = 0;
  std::vector<rf::Ref<rf::GameObject>> previousDecals;

  mc();
  int ExecutionOrder() const override { return -1000; }
  void Awake() override;

  // Chooses gameId from the publisher's cohort; keeps the scene's starting value when none matches.
  void SelectVariant();

  // Debug switches: erase the store, force cohort k, reload the scene.
  void StartBase();
  void StartWorld();
  void StartShort();
  void StartAnimations();
  void StartRevive();
  void StartNewPlatforms();
  void StartRandomPositive();
  void StartMoreGP();
  void StartEndInterstitial();
  void StartEasierLevels();
  void StartRewardLevelEach();
  void StartRewardLevelEachTwo();
  void StartEasierOnboard();
  void StartAchivSkins();
  void StartWOF();
  void StartRewardLevelEachTwoWOF();
  void StartRewardLevelEachFiveWOF();
  void StartSmoothPlatforms();
  void StartGradientBar();
  void StartNewRecord();
  void StartShakingOnBreak();
  void StartShakingOnFail();
  void StartCoins();
  void StartTrophiesRoad();
  void StartTrophiesRoadCoins();
  void StartNewSkinConditions();

 private:
  void DebugSwitch(int k);
};
