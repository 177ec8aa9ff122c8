/*
 * Connects the buttons, panels and effects of the game's screens to the ball, the level, the
 * challenges, the ads and the store. Start reads the saved state and arranges the screen for the
 * current variant; Update and LateUpdate then keep the progress bar, the particles and the main
 * coin moving. Anything that takes time, such as the revive countdown, the wheel or the flying
 * coins, runs as a coroutine. The ball and the other managers are looked up when needed and tested
 * for null, and object references may be unset, so a scene can leave parts out.
 */
#include "screens/ui.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "ads/orv_ads_manage.h"
#include "challenges/challenge_manager.h"
#include "core/base.h"
#include "core/mc.h"
#include "core/scene_ids.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/local_date.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "publisher/halcyra.h"
#include "sandbox/game_service.h"
#include "screens/localization_manager.h"
#include "screens/pop_up.h"
#include "skins/side_scroll_panel.h"
#include "skins/skin_achievement_manager.h"
#include "state/saved_keys.h"

namespace {

void Show(const rf::Ref<rf::GameObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

bool CoinVariant(GameType g) {
  return g == GAME_COINS || g == GAME_T_ROAD_COINS;
}

GameType Variant() {
  mc* ball = mc::Instance();
  // Without a ball the screens behave as in the normal variant.
  return ball ? ball->gameId : GAME_NORMAL;
}

bool Visible(const rf::Ref<rf::GameObject>& object) {
  return object && object->activeSelf();
}

// The scrolling pages' skin preview: reverted, refreshed or kept by the page's panel.
void ResetPanel(rf::GameObject* page) {
  if (auto* panel = page ? page->GetComponent<SideScrollPanel>() : nullptr) panel->ResetSkin();
}
void UpdatePanel(rf::GameObject* page) {
  if (auto* panel = page ? page->GetComponent<SideScrollPanel>() : nullptr) panel->UpdatePanel();
}
void ApplyPanel(rf::GameObject* page) {
  if (auto* panel = page ? page->GetComponent<SideScrollPanel>() : nullptr) panel->ApplySkin();
}

// The dimming overlay of a shop tab: its second child.
void DimTab(const rf::Ref<rf::GameObject>& tab, bool dimmed) {
  if (tab && tab->transform.ChildCount() > 1) tab->transform.GetChild(1)->gameObject()->SetActive(dimmed);
}

}  // namespace

void UI::Awake() {
  // The answer can arrive after this object is gone, so the callback holds a Ref and tests it
  // instead of using a bare this.
  rf::Ref<UI> self(this);
  Halcyra::RequestGdprApplicability([self](bool applies) {
    if (self) self->isGdprAvailable = applies;
  });
  StartCoroutine(BlockingDelay());
  if (transitionOverlayRect) {
    // The cover hides the screen from the first moment; Start then either shrinks it through
    // Unfade or switches it off.
    transitionOverlayRect->gameObject()->SetActive(true);
    transitionOverlayRect->sizeDelta = {3000, 3000};
  }
}

rf::Co UI::BlockingDelay() {
  co_await rf::WaitForSeconds{0.3f};
  Show(blockingOverlay, false);
}

void UI::Start() {
  // A missing key means full volume; a stored value other than 1 means silence.
  rf::AudioListener::volume =
      rf::Store::HasKey(Keys::soundsOn) ? (rf::Store::GetInt(Keys::soundsOn) == 1 ? 1.0f : 0.0f) : 1.0f;
  mc* ball = mc::Instance();
  SetCurrencyValue(ball ? ball->currency : 0);
  const GameType g = Variant();
  Base* base = Base::Instance();
  const bool bonus = base && base->isRewardLevel;
  // On the road variants' bonus level the cover opens gradually, the counterpart of the one that
  // grew at the end of the trophies road.
  if ((g == GAME_T_ROAD || g == GAME_T_ROAD_COINS) && bonus) {
    StartCoroutine(Unfade());
  } else if (transitionOverlayRect) {
    transitionOverlayRect->gameObject()->SetActive(false);
  }
  Show(notify, g == GAME_CHALLENGES);
  if (CoinVariant(g)) {
    PrepareCoins();
    // On a bonus level the counter is moved by 160, shown at once and set to 0, replacing the
    // ball's balance written further up.
    if (bonus && currencyBlock) {
      if (auto* rect = currencyBlock->GetComponent<rf::RectTransform>()) rect->anchoredPosition.y -= 160;
      currencyBlock->SetActive(true);
      SetCurrencyValue(0);
    }
  }
  if (g == GAME_ACHIV_SKINS && currencyBlock)
    if (auto* rect = currencyBlock->GetComponent<rf::RectTransform>()) rect->anchoredPosition.y -= 160;
  if (ball && ball->progressBar) ball->progressBar->color = defaultColor;
  // The day streak comes before ClaimRewards, so a challenge completed by today's visit is already
  // counted there. ClaimRewards also computes the fillAmount used next, and the flush follows both
  // because both write to the store.
  ConsecutiveDays();
  ClaimRewards();
  if (filledShop) filledShop->SetFillAmount(fillAmount);
  rf::Store::Flush();
  Show(rateMeButton, Base::currentLevel > 0 && !ORV::Orv_AdsManage::isRatedMe());
  Show(mapButton, rf::SceneManager::HasScene(kMapSceneIndex));
  ShowSoundState();
  Show(claimButton, NextClaim() >= 0);
}

void UI::ConsecutiveDays() {
  const rf::LocalDateTime now = rf::LocalClock::Now();
  // Starting from now means that a first run, or a stored date that cannot be parsed, gives a
  // difference of 0 and leaves the streak alone.
  rf::LocalDateTime last = now;
  if (rf::Store::HasKey(Keys::DateInitialized)) {
    const std::string stored = rf::Store::GetString(Keys::DateInitialized);
    if (auto parsed = rf::ParseDateTime(stored))
      last = *parsed;
    else
      rf::Debug::LogWarning("DateInitialized: \"" + stored +
                            "\" is not a date; the day streak goes on from today");
  } else {
    rf::Store::SetString(Keys::DateInitialized, rf::FormatDateTime(now));
  }
  // Only the day of the year is compared, so a second start on the same day gives 0 and earns
  // nothing. From 31 December to 1 January the difference is 1 - 365 = -364, which the next line
  // turns into one day.
  int diff = now.DayOfYear() - last.DayOfYear();
  if (diff < -300) diff = 1;  // the year turned since the last start
  if (diff != 0)
    if (ChallengeManager* challenges = ChallengeManager::GetInstance())
      challenges->ChallengePointsEarned(ChallengeManager::CT_Days, diff == 1 ? 1 : 0, diff != 1);
  // Written on every start, so the next one measures from this visit and not from the first.
  rf::Store::SetString(Keys::DateInitialized, rf::FormatDateTime(now));
}

// The sound switch shows its state: child 0 is the "on" picture, child 1 the "off" one.
void UI::ShowSoundState() {
  if (!soundButton || soundButton->transform.ChildCount() < 2) return;
  const bool on = rf::AudioListener::volume > 0;
  soundButton->transform.GetChild(0)->gameObject()->SetActive(on);
  soundButton->transform.GetChild(1)->gameObject()->SetActive(!on);
}

void UI::SettingsClicked() {
  Halcyra::HideCrossPromo();
  // The sound button doubles as the record of whether the settings are open: hidden means this
  // click opens them, visible means it closes them.
  if (!Visible(soundButton)) {
    Show(soundButton, true);
    Show(shopButton, false);
    // Asked again each time; a late answer still shows the button, even after the panel closed.
    rf::Ref<UI> self(this);
    Halcyra::RequestGdprApplicability([self](bool applies) {
      if (self && applies) Show(self->gdprButton, true);
    });
  } else {
    Show(soundButton, false);
    Show(gdprButton, false);
    Show(shopButton, true);
  }
  if (click) click->Play();
}

void UI::ShowGDPR() {
  Halcyra::ShowGDPRSettings();
}

void UI::ShowGC() {
  rf::GameService::ShowLeaderboard();
  if (click) click->Play();
}

void UI::SoundsClicked() {
  // A missing key counts as on, so the first press switches sound off.
  const bool on = rf::Store::HasKey(Keys::soundsOn) && rf::Store::GetInt(Keys::soundsOn) != 1;
  // Here on is the new state, not the old one: a stored 1 becomes 0, and a stored 0 becomes 1.
  rf::Store::SetInt(Keys::soundsOn, on ? 1 : 0);
  rf::AudioListener::volume = on ? 1.0f : 0.0f;
  ShowSoundState();
  if (click) click->Play();
}

void UI::ChallengesClicked() {
  if (Variant() == GAME_CHALLENGES) {
    OpenChallenges();
    return;
  }
  if (skinsComingSoon) skinsComingSoon->Play("Base Layer.comingSoon", 0, 0.0f);
  // A second press restarts the 1.5 seconds; otherwise the first coroutine would hide the label
  // too early for it.
  StopCoroutine(comingSoon_);
  comingSoon_ = StartCoroutine(ComingSoon());
}

rf::Co UI::ComingSoon() {
  Show(comingSoonLabel, true);
  co_await rf::WaitForSeconds{1.5f};
  Show(comingSoonLabel, false);
}

void UI::OpenChallengeMap() {
  rf::SceneManager::LoadScene(kMapSceneIndex);
}

void UI::OpenRateMe() {
  ORV::Orv_AdsManage::RateMe();
}

rf::Co UI::Unfade() {
  float t = 0;
  while (t < 1) {
    // The cover shrinks from 3000 to 0 in about a third of a second and is then switched off; at t
    // = 0.5 it measures 1500.
    t += 3 * rf::Time::deltaTime;
    const float s = 3000 * (1 - std::min(t, 1.0f));
    if (transitionOverlayRect) transitionOverlayRect->sizeDelta = {s, s};
    co_await rf::NextFrame{};
  }
  if (transitionOverlayRect) transitionOverlayRect->gameObject()->SetActive(false);
}

void UI::Update() {
  mc* ball = mc::Instance();
  Base* base = Base::Instance();
  if (ball && base) {
    // The first platform is the start, so 11 platforms make 10 layers and a ball at platform 4
    // stands at 0.4. With one platform or none, layers is 0 or less and p stays 0 instead of
    // dividing by zero.
    const int layers = static_cast<int>(base->platforms.size()) - 1;
    const float p =
        layers > 0 ? static_cast<float>(ball->currentPlatformId) / static_cast<float>(layers) : 0.0f;
    if (ball->progressBar) ball->progressBar->SetFillAmount(p);
    if (psGrow) {
      psGrow->startColor = rf::Lerp(colorStart, colorEnd, p);
      // Where the particles grow is only drawn; headless nothing reads the effect's pose.
      rf::Camera* camera = rf::Screen::IsDrawn() ? rf::Camera::main() : nullptr;
      if (camera && pointStart && pointEnd) {
        const glm::vec2 from = rf::ScreenRectOf(*pointStart).center();
        const glm::vec2 to = rf::ScreenRectOf(*pointEnd).center();
        // Both ends of the bar are converted at the same depth of 1, so the particles can be
        // placed on the straight line between them in the world.
        const glm::vec3 screen[2] = {{from.x, from.y, 1.0f}, {to.x, to.y, 1.0f}};
        glm::vec3 world[2];
        camera->ScreenToWorldPoints(screen, world);
        // Puts the particles slightly ahead of the filled part, but not beyond the bar's end.
        const float f = std::min(p + 0.01f, 1.0f);
        const glm::vec3 a = world[0], b = world[1];
        psGrow->transform().SetPosition(a + (b - a) * f);
      }
    }
    if (p > 0.7f && blimAnimator) blimAnimator->SetEnabled(true);
  }
  // Applied every frame, so code that changes isNewCative need not touch the button itself.
  Show(newButton, isNewCative);
}

void UI::LateUpdate() {
  mc* ball = mc::Instance();
  // coinsPrepared_ guards the target scale: before PrepareCoins has read it from the coin, easing
  // towards it would spoil the coin's size.
  if (coinsPrepared_ && mainCoinRect && ball && ball->winMenu && ball->winMenu->activeInHierarchy()) {
    glm::vec3& s = mainCoinRect->transform().localScale;
    // Closes a fifth of the remaining gap each frame. After CoinFlight has enlarged a coin of
    // scale 1 to 1.2, the next values are 1.16 and 1.128.
    s += (mainCoinTargetScale - s) * 0.2f;
  }
}

void UI::Play() {
  if (mc* ball = mc::Instance()) ball->isGameStarted = true;
  Halcyra::HideCrossPromo();
  Show(MM, false);
}

void UI::SetCurrencyValue(int value) {
  // The number is the block's third child, so a block with fewer children is left as it is.
  if (!currencyBlock || currencyBlock->transform.ChildCount() < 3) return;
  if (auto* text = currencyBlock->transform.GetChild(2)->gameObject()->GetComponent<rf::Text>())
    text->text = std::to_string(value);
}

void UI::OpenShop() {
  // Opening the shop counts as having seen what is new; Update hides the mark on its next pass.
  isNewCative = false;
  Halcyra::HideCrossPromo();
  Show(currencyBlock, true);
  // Only the achievement-skins variant goes on to the scrolling pages and their tabs; the others
  // show the single shop panel and stop here.
  if (Variant() != GAME_ACHIV_SKINS) {
    Show(ShopUINew, true);
    return;
  }
  Show(shopButton, false);
  Show(settingsButton, false);
  Show(shopPlayButton, true);
  Show(skinShopTab, true);
  Show(splashShopTab, true);
  OpenScrollingShop(true);
}

void UI::OpenScrollingShop(bool isSkins) {
  const rf::Ref<rf::GameObject>& shown = isSkins ? scrollingSkinShop : scrollingSplashShop;
  const rf::Ref<rf::GameObject>& hidden = isSkins ? scrollingSplashShop : scrollingSkinShop;
  // The page being left drops its preview before it is hidden, and the other is refreshed once it
  // is active, so a skin merely looked at on one page does not carry over to the other.
  ResetPanel(hidden.get());
  Show(shown, true);
  Show(hidden, false);
  UpdatePanel(shown.get());
  DimTab(skinShopTab, !isSkins);
  DimTab(splashShopTab, isSkins);
}

void UI::CloseScrollingShop(bool saveSkin) {
  // This has to run before the loop that hides everything: Visible skips inactive pages, so
  // afterwards a preview would be neither applied nor reverted.
  for (const rf::Ref<rf::GameObject>* page : {&ShopUIScrollable, &ShopUIScrollableSplashes}) {
    if (!Visible(*page)) continue;
    if (saveSkin)
      ApplyPanel(page->get());
    else
      ResetPanel(page->get());
  }
  for (const rf::Ref<rf::GameObject>* hide :
       {&ShopUIScrollable, &ShopUIScrollableSplashes, &scrollingSkinShop, &scrollingSplashShop, &skinShopTab,
        &splashShopTab, &shopPlayButton, &shopCloseButton})
    Show(*hide, false);
  Show(shopButton, true);
  Show(settingsButton, true);
  Show(currencyBlock, false);
}

void UI::CloseShop() {
  Halcyra::ShowCrossPromo();
  Show(ShopUINew, false);
  Base* base = Base::Instance();
  // On a bonus level the block stays, because Start uses it there as the level's coin counter.
  if (!(base && base->isRewardLevel)) Show(currencyBlock, false);
}

void UI::OpenChallenges() {
  Halcyra::HideCrossPromo();
  Show(ChallengesUI, true);
}

void UI::CloseChallenges() {
  Halcyra::ShowCrossPromo();
  Show(ChallengesUI, false);
  if (mc* ball = mc::Instance()) ball->UpdateParameters();
}

void UI::PlaySparksVfx(rf::Transform*) {
  if (sparksVfx) sparksVfx->Play();
}

// --- Revive offer ------------------------------------------------------------------------------

rf::Co UI::ReviveCountdown(float timer) {
  Show(reviveBlock, true);
  float remaining = timer;
  while (remaining > 0) {
    remaining -= rf::Time::deltaTime;
    // The ring shows the share of time left: 3 of 6 seconds fill half of it.
    if (filledImage) filledImage->SetFillAmount(timer > 0 ? remaining / timer : 0.0f);
    co_await rf::NextFrame{};
  }
  Show(reviveBlock, false);
}

void UI::ShowRevive(float timer) {
  mc* ball = mc::Instance();
  // In this variant a player with money gets the coin offer, which has no countdown. Everyone else
  // gets the video offer, and only when a video is ready.
  if (Variant() == GAME_REVIVE_MONEY && ball && ball->currency != 0) {
    Show(reviveBlockCoins, true);
    return;
  }
  AdsManager* ads = AdsManager::GetInstance();
  if (!ads || !ads->IsVideoReady()) return;
  // Two countdowns at once would fight over the ring, and the older one would hide the block
  // before the new time was up.
  StopCoroutine(countdown_);
  countdown_ = StartCoroutine(ReviveCountdown(timer));
}

void UI::CheckReviveButtons(int coinsCount) {
  // Places the two offers side by side, video at -220 and coins at 220. The coin offer appears
  // only with at least one coin, and the countdown below hides only the video offer.
  if (reviveBlock)
    if (auto* r = reviveBlock->GetComponent<rf::RectTransform>()) r->anchoredPosition = {-220, -50};
  if (reviveBlockCoins)
    if (auto* r = reviveBlockCoins->GetComponent<rf::RectTransform>()) r->anchoredPosition = {220, -50};
  Show(reviveBlockCoins, coinsCount > 0);
  Show(reviveBlock, true);
  StopCoroutine(countdown_);
  countdown_ = StartCoroutine(ReviveCountdown(6));
}

void UI::Revive() {
  if (click) click->Play();
  Show(reviveBlock, false);
  rf::Ref<UI> self(this);
  // The reward is for this death of this ball: one that arrives after a reload, a win or another
  // revive is logged and dropped.
  mc* dead = mc::Instance();
  rf::Ref<mc> ball(dead);
  // Copied into the callback, so the reward is checked against the death the video was started
  // for, even if the ball has died again since. Without a ball the number is -1 and the callback
  // stops at its null test.
  const int death = dead ? dead->deathNumber : -1;
  ORV::Orv_AdsManage::ShowRewardedVideo(
      [self, ball, death] {
        if (!self || !ball || !ball->CanRevive(death)) {
          rf::Debug::LogWarning("Revive reward arrived after its death was over; dropped");
          return;
        }
        self->_callbackReward();
      },
      [self] {
        if (self) self->_callbackClose();
      });
}

void UI::_callbackReward() {
  Show(reviveBlock, false);
  // The ball is looked up again here; the video's callback has already checked that it may be
  // revived.
  if (mc* ball = mc::Instance()) ball->Revive();
}

void UI::ReviveCoins() {
  if (click) click->Play();
  mc* ball = mc::Instance();
  Show(reviveBlockCoins, false);
  // The coin pays for a revive that happens, never for one that cannot (the video's came first).
  if (!ball || !ball->CanRevive(ball->deathNumber)) {
    rf::Debug::LogWarning("Coin revive dropped: the ball is not lying dead from an unrevived death");
    return;
  }
  ball->AddMoney(-1);
  ball->Revive();
}

void UI::ReviveSuccessful(bool success) {
  if (!success) return;
  Show(reviveBlock, false);
  if (mc* ball = mc::Instance()) ball->Revive();
}

void UI::ClaimRewards() {
  ChallengeManager* challenges = ChallengeManager::GetInstance();
  if (!challenges) return;
  const int count = static_cast<int>(challenges->challengeRewarded.size());
  int done = 0;
  for (int i = 0; i < count; ++i)
    if (challenges->isChallengeDone(i)) ++done;
  // Compares with the count stored at the last start: with 3 stored and 4 done now, the mark for
  // something new is set. The new count is stored right after, so the same challenge does not set
  // it again next time.
  if (rf::Store::GetInt(Keys::skinUnlockCount, 0) < done) isNewCative = true;
  rf::Store::SetInt(Keys::skinUnlockCount, done);
  // An empty catalogue unlocks nothing rather than dividing by zero.
  fillAmount = count > 0 ? static_cast<float>(done) / static_cast<float>(count) : 0.0f;
}

int UI::NextClaim() const {
  ChallengeManager* challenges = ChallengeManager::GetInstance();
  if (!challenges) return -1;
  // The two lists can differ in length; stopping at the shorter one keeps the index valid in both.
  const int count =
      static_cast<int>(std::min(challenges->tasks.size(), challenges->challengeRewarded.size()));
  for (int i = 0; i < count; ++i)
    if (challenges->isChallengeDone(i) && !challenges->challengeRewarded[static_cast<size_t>(i)]) return i;
  return -1;
}

void UI::ClaimClicked() {
  const int id = NextClaim();
  if (id >= 0) OpenClaimPopup(id);
  // OpenClaimPopup has just marked this challenge as rewarded, so the second search finds the next
  // one, and the button goes away after the last.
  Show(claimButton, NextClaim() >= 0);
}

void UI::OpenClaimPopup(int id) {
  ChallengeManager* challenges = ChallengeManager::GetInstance();
  if (!challenges || id < 0 || id >= static_cast<int>(challenges->tasks.size())) {
    rf::Debug::LogError("OpenClaimPopup: there is no challenge " + std::to_string(id));
    return;
  }
  const ChallengeManager::ChallengeTask& task = challenges->tasks[static_cast<size_t>(id)];
  const std::string body =
      ReplaceAll(LocalizationManager::Text(task.description), "XXX", std::to_string(task.value));
  // The pop-up is given id + 1, so challenge 0 passes 1.
  if (popUp) popUp->ShowPopUp(nullptr, LocalizationManager::Text("SKIN_UNLOCKED"), body, id + 1, -1, -1);
  // In memory: the catalogue stores the list at its next save.
  if (id < static_cast<int>(challenges->challengeRewarded.size()))
    challenges->challengeRewarded[static_cast<size_t>(id)] = true;
  isNewCative = true;
  rf::Store::Flush();
}

// --- Wheel of fortune --------------------------------------------------------------------------

void UI::WheelofFortune() {
  StartCoroutine(WheelAppearance());
}

rf::Co UI::WheelAppearance() {
  if (mc* ball = mc::Instance()) ball->PlayConfetti();
  // Leaves the confetti a second to itself before the wheel covers the screen.
  co_await rf::WaitForSeconds{1.0f};
  Show(SpinWheel, true);
  if (Variant() == GAME_NEW_SKIN_CONDITIONS)
    if (SkinAchievementManager* skins = SkinAchievementManager::instance.get()) {
      skins->IncreaseValue(FiveBonusLevels);
      skins->CheckResults();
    }
}

void UI::Spin() {
  StartCoroutine(SpinSequence());
}

rf::Co UI::SpinSequence() {
  // Hiding the button keeps a second press from starting another spin over this one.
  if (fortuneSpinButtonRounded) fortuneSpinButtonRounded->gameObject()->SetActive(false);
  float elapsed = 0;
  // The result is drawn before the wheel moves; the animation only turns towards it, and the same
  // number later picks the prize.
  const int sector = rf::Random::Range(0, 8);
  // Eight sectors of 45 degrees make a turn, so the added 16 are two full turns. Sector 3 gives 19
  // * 45 = 855 degrees, which comes to rest at 135.
  const float target = static_cast<float>(sector + 16) * 45.0f;
  constexpr float kPi = 3.14159265f;
  while (elapsed < 2) {
    elapsed += rf::Time::deltaTime;
    // The sine climbs from 0 to 1 as elapsed goes from 0 to 2, so the wheel starts fast and slows
    // to a stop; after one second it has covered about 71 percent of the way.
    if (spinWheelRounded)
      spinWheelRounded->transform.localRotation =
          rf::AngleAxis(target * std::sin(elapsed * 0.25f * kPi), {0, 0, 1});
    co_await rf::NextFrame{};
  }
  co_await rf::WaitForSeconds{0.5f};
  Show(prizeBGRounded, true);
  if (prizeSound) prizeSound->Play();
  co_await rf::WaitForSeconds{0.5f};
  if (prizeMoneyTextRounded) prizeMoneyTextRounded->gameObject()->SetActive(true);
  const int prize = kPrizes[sector];
  elapsed = 0;
  while (elapsed < 1) {
    elapsed += rf::Time::deltaTime;
    // The clamp makes the last pass show the exact prize although elapsed has passed 1; before
    // that the value is cut to whole coins.
    const int shown = static_cast<int>(static_cast<float>(prize) * std::clamp(elapsed, 0.0f, 1.0f));
    if (prizeMoneyTextRounded) prizeMoneyTextRounded->text = "+" + std::to_string(shown);
    co_await rf::NextFrame{};
  }
  // The prize's coins fly from the plate to the counter, whose number rolls up as they land.
  if (coinCounterRoll && prizeBGRounded)
    if (auto* plate = prizeBGRounded->GetComponent<rf::RectTransform>())
      coinCounterRoll->Burst(rf::ScreenRectOf(*plate).center(), 12);
  // The whole prize is credited in one step; the rolling text and flying coins are display only.
  // It has to come before the scene is loaded again below.
  if (mc* ball = mc::Instance()) ball->AddMoney(prize);
  co_await rf::WaitForSeconds{1.5f};
  if (AdsManager* ads = AdsManager::GetInstance()) {
    if (Variant() == GAME_END_INTERSTITIAL)
      ads->ShowForcedInterstitial();
    else
      ads->ShowInterstitial();
  }
  // Loading the active scene again ends the spin and starts the next level from a fresh scene.
  rf::SceneManager::LoadScene(rf::SceneManager::GetActiveScene().name);
}

// --- Coin collection ---------------------------------------------------------------------------

void UI::PrepareCoins() {
  Show(coinPanel, true);
  // Read before any coin lands, so this is the coin's resting size, to which LateUpdate returns
  // it.
  if (mainCoinRect) mainCoinTargetScale = mainCoinRect->transform().localScale;
  coinsPrepared_ = true;
  // Without a source image or a panel the pool stays empty; CoinsCollecting still counts and pays,
  // just without flying coins.
  if (!coinSource || coinSource->transform().ChildCount() == 0 || !coinPanel) return;
  // The source's first child is the template. Each copy is moved to the panel at once, so child 0
  // remains the original.
  const rf::GameObject& image = *coinSource->transform().GetChild(0)->gameObject();
  for (int i = 0; i < 40; ++i) {
    rf::GameObject* copy = rf::Instantiate(image, &coinSource->transform());
    auto* rect = copy->GetComponent<rf::RectTransform>();
    if (rect) rect->anchoredPosition = {0, 0};
    copy->transform.SetParent(&coinPanel->transform);
    if (rect) {
      // Keep the copy where it was on screen: both parents share the canvas frame here.
      if (auto* source = coinSource.get()) rect->anchoredPosition = source->anchoredPosition;
      coinsRectsPool.emplace_back(rect);
    }
  }
}

rf::CoroutineHandle UI::ActivateCoinsCollector(int coinsCount, int totalValue) {
  return StartCoroutine(CoinsCollecting(coinsCount, totalValue));
}

rf::Co UI::CoinsCollecting(int coinsCount, int totalValue) {
  if (sparksVfx) sparksVfx->Play();
  float running = 0;
  const float speed = 5;
  // With a count of 0 the loop is skipped and so is the division inside it; the total is still
  // paid at the end.
  for (int i = 0; i < coinsCount; ++i) {
    // Each coin carries the sum so far, not its own share: a total of 25 over 10 coins adds 2.5
    // each time, and rounding the running sum rather than each share lets the last coin show 25.
    running += static_cast<float>(totalValue) / static_cast<float>(coinsCount);
    if (!coinsRectsPool.empty()) {
      // This must be a copy and not a reference, because pop_front destroys the front element.
      // CoinFlight puts the coin back at the end of the pool, so the coins are used in rotation.
      rf::Ref<rf::RectTransform> coin = coinsRectsPool.front();
      coinsRectsPool.pop_front();
      StartCoroutine(CoinFlight(coin, speed, static_cast<int>(std::nearbyint(running))));
    }
    co_await rf::WaitForSeconds{0.05f};
  }
  // One flight lasts 1 / 5 = 0.2 seconds, so this wait gives the last coin time to land before the
  // collection is reported as finished.
  co_await rf::WaitForSeconds{1.0f / speed};
  isCollectingFinished = true;
  if (sparksVfx) {
    if (auto* r = sparksVfx->gameObject()->GetComponent<rf::RectTransform>()) r->anchoredPosition = {0, 140};
    sparksVfx->Play();
  }
  // The balance changes once, by the full total; the flights alter only the number on the screen.
  if (mc* ball = mc::Instance()) ball->AddMoney(totalValue);
}

rf::Co UI::CoinFlight(rf::Ref<rf::RectTransform> coin, float speed, int shownValue) {
  if (!coin) co_return;
  coin->gameObject()->SetActive(true);
  coinsRectsPool.push_back(coin);
  const glm::vec2 start = coin->anchoredPosition;
  float t = 0;
  while (t < 1) {
    t += speed * rf::Time::deltaTime;
    // The coin may have been destroyed while the coroutine was waiting, so it is tested again
    // after each resume before it is used.
    if (!coin) co_return;
    // The goal is read every frame, so the flight follows a counter that moves; without a counter
    // the coin stays where it is.
    const glm::vec2 end = mainCoinRect ? mainCoinRect->anchoredPosition : start;
    coin->anchoredPosition = start + (end - start) * std::min(t, 1.0f);
    co_await rf::NextFrame{};
  }
  if (!coin) co_return;
  coin->gameObject()->SetActive(false);
  if (coinsIncrementText) coinsIncrementText->text = std::to_string(shownValue);
  // The pulse multiplies the current scale, so coins landing in quick succession add to each other
  // until LateUpdate eases the coin back.
  if (mainCoinRect) mainCoinRect->transform().localScale *= 1.2f;
}
