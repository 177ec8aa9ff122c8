#pragma once
// The controller of everything drawn over the game scene: the start screen, the heads-up
// progress bar and coin counter, the shop and challenges screens, the revive offer, the wheel
// of fortune and the coin collection animation. One per game scene.
#include <deque>
#include <glm/vec3.hpp>

#include "managers/base_scene_manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/color.h"
#include "platform/engine.h"
#include "platform/particle_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

class popUp;

class UI : public BaseSceneManager<UI> {
  RF_COMPONENT(UI)

  // --- Screens and controls ---
  rf::Ref<rf::GameObject> MM;  // start screen
  rf::Ref<rf::GameObject> soundButton, gdprButton, gcButton, rateMeButton, shopButton, settingsButton;
  rf::Ref<rf::GameObject> challengeButton, notify, newButton;
  rf::Ref<rf::Image> filledShop;
  rf::Ref<rf::Animator> skinsComingSoon;
  rf::Ref<rf::GameObject> ShopUINew, scrollingSkinShop, scrollingSplashShop, ChallengesUI;
  // The scrolling shop's controls: leave keeping the skin, leave without, the two page tabs (each
  // with a dimming overlay as child 1).
  rf::Ref<rf::GameObject> shopPlayButton, shopCloseButton, skinShopTab, splashShopTab;
  rf::Ref<rf::GameObject> currencyBlock;  // child 2 holds the coin number text
  rf::Ref<rf::GameObject> blockingOverlay;
  rf::Ref<rf::RectTransform> transitionOverlayRect;
  rf::Ref<rf::ParticleSystem> psGrow;
  rf::Ref<rf::RectTransform> pointStart, pointEnd;
  rf::Ref<rf::Animator> blimAnimator;
  rf::Ref<rf::ParticleSystem> sparksVfx;
  rf::Ref<rf::AudioSource> click;
  rf::Ref<::popUp> popUp, popUpChallenges;
  rf::Color defaultColor = rf::Colors::white;
  rf::Color colorStart = rf::Colors::white, colorEnd = rf::Colors::white;

  // --- Revive offer ---
  rf::Ref<rf::GameObject> reviveBlock;
  rf::Ref<rf::Image> filledImage;
  rf::Ref<rf::GameObject> reviveBlockCoins;

  // --- Wheel of fortune ---
  rf::Ref<rf::GameObject> SpinWheel;
  rf::Ref<rf::Button> fortuneSpinButtonRounded;
  rf::Ref<rf::GameObject> spinWheelRounded;
  rf::Ref<rf::GameObject> prizeBGRounded;
  rf::Ref<rf::Text> prizeMoneyTextRounded;
  rf::Ref<rf::AudioSource> prizeSound;
  static constexpr int kPrizes[8] = {500, 100, 50, 200, 300, 100, 75, 50};

  // --- Coin collection ---
  rf::Ref<rf::GameObject> coinPanel;
  rf::Ref<rf::RectTransform> coinSource;  // child 0 is the coin image copied into the pool
  rf::Ref<rf::RectTransform> mainCoinRect;
  rf::Ref<rf::Text> coinsIncrementText;
  std::deque<rf::Ref<rf::RectTransform>> coinsRectsPool;
  glm::vec3 mainCoinTargetScale{1.0f};
  bool isCollectingFinished = false;

  // --- State ---
  bool isNewCative = false;
  float fillAmount = 0;
  bool isGdprAvailable = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void Play();
  void SetCurrencyValue(int value);
  void ShopClicked() { OpenShop(); }
  void OpenShop();
  void CloseShop();
  // The scrolling shop (GAME_ACHIV_SKINS): show the skin or the splash page, or leave it.
  void OpenScrollingShop(bool isSkins);
  void CloseScrollingShop(bool saveSkin);
  void OpenChallenges();
  void CloseChallenges();
  void PlaySparksVfx(rf::Transform* targetObjectTransform);

  // Revive offer.
  void ShowRevive(float timer);
  void CheckReviveButtons(int coinsCount);
  void Revive();
  void _callbackReward();
  void _callbackClose() {}
  void ReviveCoins();
  void ReviveSuccessful(bool success);
  void ClaimRewards();

  // Wheel of fortune.
  void WheelofFortune();
  void Spin();

  // Coin collection.
  rf::CoroutineHandle ActivateCoinsCollector(int coinsCount, int totalValue);
  bool IsCollectingFinished() const { return isCollectingFinished; }

 private:
  rf::Co BlockingDelay();
  rf::Co ReviveCountdown(float timer);
  rf::Co Unfade();
  rf::Co WheelAppearance();
  rf::Co SpinSequence();
  rf::Co CoinsCollecting(int coinsCount, int totalValue);
  rf::Co CoinFlight(rf::Ref<rf::RectTransform> coin, float speed, int shownValue);
  void PrepareCoins();
  bool coinsPrepared_ = false;
  rf::CoroutineHandle countdown_;
};
