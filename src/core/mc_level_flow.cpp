// The ball controller's level flow: win, fail and death, revive, restart, next level, coins.
#include "core/mc.h"

#include <algorithm>
#include <cmath>

#include "ads/orv_ads_manage.h"
#include "challenges/challenge_manager.h"
#include "core/base.h"
#include "core/main_camera.h"
#include "core/mc_detail.h"
#include "platform/rigidbody.h"
#include "platform/saturate.h"
#include "publisher/halcyra.h"
#include "screens/localization_manager.h"
#include "screens/task_manager.h"
#include "screens/trophies_road_manager.h"
#include "screens/ui.h"
#include "skins/skin_achievement_manager.h"
#include "state/saved_keys.h"

using namespace mc_detail;  // NOLINT: the shared helpers of the ball controller's files

// --- Outcome -------------------------------------------------------------------------------------

void mc::Win() {
  // Reaching the finish and passing below its height can both happen in one frame.
  if (isLevelFinished) return;
  isLevelFinished = true;
  Base::currentLevel += 1;
  if (!isChallenge) rf::Store::SetInt(Keys::currentLevel, Base::currentLevel);
  isActive = false;
  if (auto* body = gameObject()->GetComponent<rf::Rigidbody>()) body->isKinematic = true;
  rf::Store::SetInt(Keys::FailsCount, 0);
  if (gameId == GAME_ANIM)
    if (MainCamera* camera = MainCamera::Instance()) camera->GoUp();
  if (gameId == GAME_NEW_SKIN_CONDITIONS)
    if (SkinAchievementManager* skins = SkinConditions()) {
      skins->IncreaseValue(ThirtyLevel);
      if (DeviceGravity().y > kUpsideDownGravityY && isUpsideDownStarted) skins->IncreaseValue(UpsideDown);
    }
  if (isChallenge) {
    if (score < TaskTarget()) {
      Fail();
    } else {
      TaskManager* tasks = TaskManager::GetInstance();
      SetText(levelText, LocalizationManager::Text("CHALLENGE_PASSED",
                                                   std::to_string((tasks ? tasks->currentId : 0) + 1)));
      isChallenge = false;
      needOpenChallenges = true;
      needOpenChallengePopUp = false;
      StartCoroutine(TaskLevelNext());
      if (tasks) tasks->ChallengeDone(score);
    }
  } else {
    SetText(levelText, LocalizationManager::Text("LEVEL_PASSED", std::to_string(Base::currentLevel)));
    if (ChallengeManager* challenges = ChallengeManager::GetInstance())
      challenges->ChallengePointsEarned(ChallengeManager::CT_Level, 1, false);
    Base* base = Base::Instance();
    const bool bonus = base && base->isRewardLevel;
    if (bonus && gameId != GAME_COINS && gameId != GAME_T_ROAD_COINS) {
      if (UI* ui = UI::Instance()) ui->WheelofFortune();
    } else {
      StartCoroutine(NextLevel());
    }
  }
  scoreInRow = 0;
}

rf::Co mc::NextLevel() {
  // 1. Report the pass; the animated finish drops its figures one by one.
  Halcyra::TrackCustomEvent("Level Passed", {{"Level", static_cast<int32_t>(Base::currentLevel)}});
  if (gameId == GAME_ANIM && finishAnimPrefab) {
    const float y = transform().position().y;
    for (int i = 0; i < 10; ++i) {
      rf::Instantiate(*finishAnimPrefab, {0, y + 5.0f * static_cast<float>(i), 0}, glm::quat(1, 0, 0, 0));
      co_await rf::WaitForSeconds{0.1f};
    }
  }
  // 2. Sparks and the win menu.
  UI* ui = UI::Instance();
  if (ui) ui->PlaySparksVfx(&transform());
  Show(winMenu, true);
  Base* base = Base::Instance();
  const bool bonus = base && base->isRewardLevel;
  // 3. Coin variants: the coins fly to the counter, and the sequence waits for them.
  if (gameId == GAME_COINS || gameId == GAME_T_ROAD_COINS) {
    if (base) base->DisableCoinSet();
    if (ui) {
      ui->ActivateCoinsCollector(20, 20 + 5 * Base::currentLevel + (bonus ? coinsCollected : 0));
      rf::Ref<UI> screen(ui);
      // A named awaitable: g++ 12 destroys a capturing temporary in a co_await expression twice.
      rf::WaitUntil collected{[screen] { return !screen || screen->IsCollectingFinished(); }};
      co_await collected;
    }
  }
  // 4. Trophies-road variants: the banner and the road's presentation, waited for.
  if ((gameId == GAME_T_ROAD || gameId == GAME_T_ROAD_COINS) && !bonus) {
    ORV::Orv_AdsManage::ShowBanner(0);
    if (TrophiesRoadManager* road = TrophiesRoadManager::instance.get()) {
      road->ShowBanner();
      rf::Ref<TrophiesRoadManager> r(road);
      rf::WaitUntil presented{[r] { return !r || r->isPresentationFinished; }};
      co_await presented;
    }
  }
  // 5. A pause on the win menu, the interstitial, the skin condition, the next level.
  co_await rf::WaitForSeconds{1.5f};
  RequestInterstitial();
  if (gameId == GAME_NEW_SKIN_CONDITIONS)
    if (SkinAchievementManager* skins = SkinConditions()) {
      skins->IncreaseValue(TwoLevelsWitoutFail);
      skins->CheckResults();
    }
  ReloadGameScene();
}

rf::Co mc::TaskLevelNext() {
  Halcyra::TrackCustomEvent("Level Passed", {{"Level", static_cast<int32_t>(Base::currentLevel)}});
  Show(winMenu, true);
  co_await rf::WaitForSeconds{1.5f};
  RequestInterstitial();
  ReloadGameScene();
}

void mc::Fail() {
  ++deathNumber;
  deathSequence_ = StartCoroutine(DeathSequence());
  rf::Store::SetInt(Keys::FailsCount, rf::SaturatingAdd(rf::Store::GetInt(Keys::FailsCount, 0), 1));
  if (Base* base = Base::Instance()) base->SetNewRecord(currentPlatformId);
}

rf::Co mc::DeathSequence() {
  // 1. The ball stops and splashes; the death screen's progress line.
  scoreInRow = 0;
  isActive = false;
  if (auto* body = gameObject()->GetComponent<rf::Rigidbody>()) body->isKinematic = true;
  Play(extraSplashDeath);
  Play(death);
  transform().localScale = {2.3f, 1.7f, 2.3f};
  const int divisor = LayerCount() - 1;
  // A tower always has a start and a finish; a broken one shows no progress rather than dividing by 0.
  const int percent =
      divisor > 0
          ? static_cast<int>(static_cast<float>(currentPlatformId) * 100.0f / static_cast<float>(divisor))
          : 0;
  SetText(restartPercentage, std::to_string(percent) + "% " + LocalizationManager::Text("COMPLETED"));
  // 2. The shake variant shakes the camera; the revive offer opens (at most once a run).
  if (gameId == GAME_SHAKE_DEATH)
    if (MainCamera* camera = MainCamera::Instance()) camera->Shake(0.7f, 7, 1);
  UI* ui = UI::Instance();
  if (gameId == GAME_REVIVE_MONEY) {
    if (ui) ui->CheckReviveButtons(currency);
    if (!reviveShown && !isChallenge) {
      reviveShown = true;
      if (ui) ui->ShowRevive(6);
    }
  }
  if (!reviveShown && !isChallenge) {
    reviveShown = true;
    if (ui) ui->ShowRevive(4);
  }
  // 3. A failed challenge says so and asks for the challenge pop-up.
  if (rf::Store::HasKey(Keys::sessionsCount)) sessionsCount = rf::Store::GetInt(Keys::sessionsCount);
  if (isChallenge) {
    TaskManager* tasks = TaskManager::GetInstance();
    SetText(restartPercentage, LocalizationManager::Text("CHALLENGE_FAILED",
                                                         std::to_string((tasks ? tasks->currentId : 0) + 1)));
    needOpenChallengePopUp = true;
    needOpenChallenges = true;
  }
  // 4. Report the score; a new best score is stored and shown.
  rf::Debug::Log("Report Score: " + std::to_string(score));
  Halcyra::OnGameFinished(true, static_cast<float>(score), std::nullopt);
  if (rf::Store::GetInt(Keys::bestScore, 0) < score) {
    if (newRecord) newRecord->gameObject()->SetActive(true);
    rf::Store::SetInt(Keys::bestScore, score);
    SetText(newRecord, LocalizationManager::Text("NEW_RECORD") + "\n" + std::to_string(score));
  }
  if (ChallengeManager* challenges = ChallengeManager::GetInstance())
    challenges->ChallengePointsEarned(ChallengeManager::CT_Score, rf::Store::GetInt(Keys::bestScore, 0),
                                      true);
  // 5. Half a second later the restart menu, its background, and the skin condition reset.
  co_await rf::WaitForSeconds{0.5f};
  Show(restartMenu, true);
  if (gameId == GAME_POSITIVE_DEATH) {
    if (Base* base = Base::Instance()) base->PlayRandomConfetti();
  } else {
    Show(bgOld, false);
    Show(bgNew, true);
  }
  if (gameId == GAME_NEW_SKIN_CONDITIONS)
    if (SkinAchievementManager* skins = SkinConditions()) skins->ResetValue(TwoLevelsWitoutFail);
  Show(bestUI, false);
}

bool mc::CanRevive(int death) const {
  return !isActive && !isLevelFinished && death == deathNumber && revivedDeath != death;
}

void mc::Revive() {
  // One death, one revive: a second payment for it, or a reward that arrives after a win, does
  // nothing to the ball.
  if (!CanRevive(deathNumber)) {
    rf::Debug::LogWarning("Revive dropped: the ball is not lying dead from an unrevived death");
    return;
  }
  revivedDeath = deathNumber;
  // A revive that comes before the death screen opened keeps it from opening over play.
  StopCoroutine(deathSequence_);
  transform().localScale = glm::vec3(kBallScale);
  isActive = true;
  if (auto* body = gameObject()->GetComponent<rf::Rigidbody>()) body->isKinematic = false;
  Show(restartMenu, false);
  if (currentPlatformId > 0) {
    currentPlatformId -= 1;
  } else {
    rf::Debug::LogWarning("Revive above the first layer; the ball stays at layer 0");
  }
  transform().SetPosition(transform().position() + glm::vec3(0, 20, 0));
  if (Base* base = Base::Instance()) base->Revive(currentPlatformId);
  if (MainCamera* camera = MainCamera::Instance())
    camera->transform().SetPosition(camera->transform().position() + glm::vec3(0, 20, 0));
}

void mc::Restart() {
  sessionsCount = rf::SaturatingAdd(
      rf::Store::HasKey(Keys::sessionsCount) ? rf::Store::GetInt(Keys::sessionsCount) : sessionsCount, 1);
  rf::Store::SetInt(Keys::sessionsCount, sessionsCount);
  score = 0;
  RequestInterstitial();
  ReloadGameScene();
}

// --- Coins and cosmetic objects ------------------------------------------------------------------

void mc::AddMoney(int money) {
  currency = std::max(0, rf::SaturatingAdd(currency, money));
  if (UI* ui = UI::Instance()) ui->SetCurrencyValue(currency);
  rf::Store::SetInt(Keys::currency, currency);
}

void mc::UpdateObjects() {
  for (size_t i = 0; i < objects.size(); ++i)
    if (static_cast<int>(i) < currentObjectLevel) Show(objects[i], true);
  if (currentObjectLevel < 0 || currentObjectLevel >= static_cast<int>(currencyList.size())) {
    if (!currencyList.empty())
      rf::Debug::LogError("No price for cosmetic object " + std::to_string(currentObjectLevel));
    return;
  }
  const int price = currencyList[static_cast<size_t>(currentObjectLevel)];
  if (currency < price) Show(AnimatedButton, false);
  SetText(levelUpText, std::to_string(price));
}

void mc::LevelUp() {
  if (currentObjectLevel < 0 || currentObjectLevel >= static_cast<int>(currencyList.size())) {
    rf::Debug::LogError("No price for cosmetic object " + std::to_string(currentObjectLevel));
    return;
  }
  const int price = currencyList[static_cast<size_t>(currentObjectLevel)];
  if (currency < price) return;
  if (currentObjectLevel >= static_cast<int>(objects.size())) {
    if (UI* ui = UI::Instance()) ui->ShopClicked();
    return;
  }
  AddMoney(-price);
  SetText(currencyWbText, std::to_string(currency));
  const size_t bought = static_cast<size_t>(currentObjectLevel);
  ++currentObjectLevel;
  rf::Store::SetInt(Keys::currentObjectLevel, currentObjectLevel);
  UpdateObjects();
  if (objects[bought])
    if (auto* animator = objects[bought]->GetComponent<rf::Animator>()) animator->Play("Base Layer.appear");
}

void mc::PlayConfetti() {
  Play(extraSplashRecord);
}
