#pragma once
// The ball controller: owns the ball, holds the active variant and the run's score, and runs
// the flow of a level. One per game scene; its creation step runs before every other one.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/color_schemen.h"
#include "core/game_type.h"
#include "managers/base_scene_manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/particle_system.h"
#include "platform/physic_material.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

class ABTestContent;

class mc : public BaseSceneManager<mc> {
  RF_COMPONENT(mc)

  // --- Variants ---
  std::array<std::string, GAME_TYPE_MAX> versionNames;  // cohort names in value order
  GameType gameId = GAME_NORMAL;                        // the active variant
  rf::Ref<ABTestContent> abTestContent;

  // --- Run state ---
  static inline int32_t score = 0;                    // survives scene reloads; reset only by a restart
  static inline bool needOpenChallenges = false;      // open the challenges screen at the next start
  static inline bool needOpenChallengePopUp = false;  // and the current task's pop-up with it
  int32_t scoreInRow = 1;                             // points of the next passed layer; also the charge
  int32_t scoreNow = 3;                     // never changed here; 0: no bounce, and a second touch kills
  int32_t currentPlatformId = 0;            // the next layer to pass
  rf::Ref<rf::GameObject> currentPlatform;  // piece of the last contact
  int32_t platformsInRow = 0;
  int32_t previousPlatformId = 0;
  bool isInBoost = false;
  int32_t boostCounter = 0;
  bool isActive = true;
  bool isGameStarted = false;
  bool isChallenge = false;
  int32_t direction = 1;
  glm::vec3 rotDirection{0.0f};
  bool isRotatingAvailable = false;
  bool setUpvelocity = false, setUpvelocityDown = false;
  float startDrag = 0, finalDrag = 0;
  int32_t coinsCollected = 0;
  bool isUpsideDownStarted = false;
  std::vector<rf::Ref<rf::GameObject>> previousDecals;
  int32_t currency = 0;
  int32_t bestScore = 0;
  bool isNewRecordMade = false;
  bool isLevelFinished = false;
  bool reviveShown = false;
  int deathNumber = 0;    // deaths in this scene so far; a revive belongs to one of them
  int revivedDeath = -1;  // the death a revive last undid
  int32_t sessionsCount = 0;
  int32_t currentObjectLevel = 0;
  std::vector<rf::Ref<rf::GameObject>> objects;  // cosmetic objects in buying order
  std::vector<int32_t> currencyList;             // price of the next object; one more than objects

  // --- Scene references ---
  std::vector<rf::Ref<rf::GameObject>> decal;  // splash mark templates; entry 0 is used
  rf::Ref<rf::GameObject> psPickup;            // pass effect, copied at every pass
  rf::Ref<rf::ParticleSystem> psSplash, psGlow, extraSplash, psBurn, psBurn1, extraSplashRecord,
      extraSplashDeath;
  rf::Ref<rf::AudioSource> pass, splash, death;
  std::shared_ptr<rf::PhysicMaterial> mat;  // the ball's surface
  std::shared_ptr<rf::Material> mcMat;      // given to smashed pieces
  rf::Ref<rf::Animator> anim;
  rf::Ref<rf::GameObject> ballModel;  // the model that spins
  rf::Ref<rf::Text> scoreNowText, scoreText, levelFrom, levelTo, currencyText;
  rf::Ref<rf::GameObject> bestUI, LevelPassedPin;
  rf::Ref<rf::GameObject> canvas;                     // parent of the score pop-ups
  rf::Ref<rf::GameObject> popUpPlus, popUpPlusLarge;  // pop-up templates: plain and large
  rf::Ref<::colorSchemen> colorSchemen;
  std::vector<std::string> awardMessages;
  rf::Ref<rf::GameObject> restartMenu;  // death screen; child 3 is its text
  rf::Ref<rf::Text> restartPercentage, AddMoneyRestartText;
  rf::Ref<rf::GameObject> winMenu;
  rf::Ref<rf::Text> levelText, newRecord, best;
  rf::Ref<rf::GameObject> bgOld, bgNew;
  rf::Ref<rf::GameObject> finishAnimPrefab;  // dropped above the ball after an animated win
  rf::Ref<rf::GameObject> AnimatedButton;
  rf::Ref<rf::Text> levelUpText, currencyWbText;
  rf::Ref<rf::Image> progressBar;  // level progress, drawn by the screen controller

  mc();
  int ExecutionOrder() const override { return -1000; }
  void Awake() override;
  void Start() override;
  void Update() override;
  // The end-of-frame step: bounce kick and finish height.
  void LateUpdate() override;
  void OnCollisionEnter(const rf::Collision& collision) override;
  void OnTriggerEnter(rf::Collider& other) override;
  void OnApplicationQuit() override;

  // Level factor F: the level index + 1.
  int32_t F() const;
  // Breaks the layer the ball is above (platform is not used).
  void ForceDestroy(rf::GameObject* platform, bool isBounce);
  void Boost();
  // Applies the current task's gravity, controls and camera tilt (the normal ones outside tasks).
  void UpdateParameters();
  void Win();
  void Fail();
  void Revive();
  // True while death `death` of this ball can still be undone: the ball lies dead from it, the level
  // is not won, and no revive has undone it yet.
  bool CanRevive(int death) const;
  void Restart();
  void AddMoney(int money);
  void UpdateObjects();
  void LevelUp();
  void PlayConfetti();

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
  void SplashMark(rf::GameObject& piece);
  void SpotColour();
  void RandomSpin();
  void Bounce();
  void Haptic(bool medium);
  bool IsTask(int taskType) const;
  int TaskTarget() const;
  void StartPopUp(int points);
  void NextLevelOrWheel();
  void RequestInterstitial();
  void ReloadGameScene();
  rf::Co LayerDestruction(rf::Ref<rf::GameObject> layer);
  rf::Co ScorePopUp(int points);
  rf::Co BoostSequence();
  rf::Co NextLevel();
  rf::Co TaskLevelNext();
  rf::Co DeathSequence();
  rf::GameObject* LayerAt(int index) const;
  rf::Ref<rf::GameObject> lastDecal_;
  // Splash marks still standing, oldest first: a ball that keeps bouncing on one layer (a player
  // waiting on the start screen) would otherwise add objects to the scene without end.
  static constexpr size_t kMaxSplashMarks = 24;
  std::vector<rf::Ref<rf::GameObject>> marks_;
  rf::CoroutineHandle deathSequence_;
  int LayerCount() const;
};
