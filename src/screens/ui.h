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
#include "screens/coin_burst.h"

class popUp;

class UI : public BaseSceneManager<UI> {
  RF_COMPONENT(UI)

  // --- Screens and controls ---
  rf::Ref<rf::GameObject> MM;  // start screen
  rf::Ref<rf::GameObject> soundButton, gdprButton, gcButton, rateMeButton, shopButton, settingsButton;
  rf::Ref<rf::GameObject> challengeButton, notify, newButton;
  rf::Ref<rf::Image> filledShop;
  rf::Ref<rf::Animator> skinsComingSoon;
  rf::Ref<rf::GameObject> mapButton;        // the map control: shown while the build has the map scene
  rf::Ref<rf::GameObject> claimButton;      // shown while a done challenge waits to be announced
  rf::Ref<rf::GameObject> comingSoonLabel;  // shown while the coming-soon animation plays
  rf::Ref<rf::GameObject> ShopUINew, scrollingSkinShop, scrollingSplashShop, ChallengesUI;
  // The scrolling shop of GAME_ACHIV_SKINS: its two pages, the tabs that switch them (child 1 of
  // each is its dimming overlay) and the two controls that leave it.
  rf::Ref<rf::GameObject> ShopUIScrollable, ShopUIScrollableSplashes;
  rf::Ref<rf::GameObject> skinShopTab, splashShopTab, shopPlayButton, shopCloseButton;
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
  rf::Ref<CoinCounterRoll> coinCounterRoll;  // the heads-up counter: rolls its number, takes coin bursts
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
  void OpenScrollingShop(bool isSkins);
  void CloseScrollingShop(bool saveSkin);
  void OpenChallenges();
  void CloseChallenges();
  // Bound to the start screen's controls.
  void SettingsClicked();
  void ShowGDPR();
  void ShowGC();
  void SoundsClicked();
  void ChallengesClicked();
  void OpenChallengeMap();
  void OpenRateMe();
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
  // Announces the skin unlocked by challenge id and marks the challenge rewarded.
  void OpenClaimPopup(int id);
  // The start screen's claim control: announces the first done challenge not yet rewarded.
  void ClaimClicked();
  // That challenge's index, or -1.
  int NextClaim() const;

  // Wheel of fortune.
  void WheelofFortune();
  void Spin();

  // Coin collection.
  rf::CoroutineHandle ActivateCoinsCollector(int coinsCount, int totalValue);
  bool IsCollectingFinished() const { return isCollectingFinished; }

 private:
  rf::Co BlockingDelay();
  rf::Co ComingSoon();
  void ConsecutiveDays();
  void ShowSoundState();
  rf::Co ReviveCountdown(float timer);
  rf::Co Unfade();
  rf::Co WheelAppearance();
  rf::Co SpinSequence();
  rf::Co CoinsCollecting(int coinsCount, int totalValue);
  rf::Co CoinFlight(rf::Ref<rf::RectTransform> coin, float speed, int shownValue);
  void PrepareCoins();
  bool coinsPrepared_ = false;
  rf::CoroutineHandle countdown_;
  rf::CoroutineHandle comingSoon_;
};
