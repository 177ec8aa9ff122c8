#include "core/mc.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "ads/orv_ads_manage.h"
#include "challenges/challenge_manager.h"
#include "challenges/challenge_map_manager.h"
#include "core/ab_test.h"
#include "core/base.h"
#include "core/game_scene.h"
#include "core/main_camera.h"
#include "core/saved_keys.h"
#include "platform/game_service.h"
#include "platform/haptics.h"
#include "platform/rigidbody.h"
#include "platform/ui_rect.h"
#include "publisher/halcyra.h"
#include "screens/localization_manager.h"
#include "screens/task_manager.h"
#include "screens/trophies_road_manager.h"
#include "screens/ui.h"
#include "skins/skin_achievement_manager.h"
#include "skins/skin_manager.h"

namespace {

constexpr float kBallScale = 1.816f;
constexpr float kKickSpeed = 60.0f;
constexpr float kUpsideDownGravityY = 0.65f;

void Show(const rf::Ref<rf::GameObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

void ShowEffect(const rf::Ref<rf::ParticleSystem>& effect, bool visible) {
  if (effect && effect->gameObject()->activeSelf() != visible) effect->gameObject()->SetActive(visible);
}

void Play(const rf::Ref<rf::ParticleSystem>& effect) {
  if (effect) effect->Play();
}

void Play(const rf::Ref<rf::AudioSource>& sound) {
  if (sound) sound->Play();
}

void SetText(const rf::Ref<rf::Text>& label, std::string text) {
  if (label && label->text != text) label->text = std::move(text);
}

// The device's gravity; a sensor that reports nothing usable counts as no sensor.
glm::vec3 DeviceGravity() {
  const glm::vec3 g = rf::Input::Gravity();
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    static bool logged = false;
    if (!logged) rf::Debug::LogWarning("Device gravity is not a vector; taken as none");
    logged = true;
    return glm::vec3(0.0f);
  }
  return g;
}

SkinAchievementManager* SkinConditions() {
  return SkinAchievementManager::instance.get();
}

const glm::quat kPickupTurn = rf::AngleAxis(-90.0f, {1, 0, 0});

}  // namespace

mc::mc() {
  for (int i = 0; i < GAME_TYPE_MAX; ++i)
    versionNames[static_cast<size_t>(i)] = std::string(kCohortNames[static_cast<size_t>(i)]);
  awardMessages = {"NICE!", "PERFECT!", "GODLIKE!", "WOW!"};
}

// --- Creation, start, quit -----------------------------------------------------------------------

void mc::Awake() {
  AdsManager::GetInstance();
  SelectVariant();
  if (ChallengeMapManager::IsMapShowingAvailable()) rf::SceneManager::LoadScene(kMapSceneIndex);
  isRotatingAvailable = true;
  currency = rf::Store::GetInt(Keys::currency, 0);
  bestScore = rf::Store::GetInt(Keys::bestScore, 0);
  isNewRecordMade = score > bestScore;
  previousDecals.clear();
}

void mc::Start() {
  Halcyra::ShowCrossPromo();
  abTestContent =
      ABTestContent::instance ? ABTestContent::instance.get() : rf::FindObjectOfType<ABTestContent>();
  UI* ui = UI::Instance();
  if (!rf::Store::HasKey(Keys::currentLevel) && ui) ui->isNewCative = true;
  currentObjectLevel = rf::Store::GetInt(Keys::currentObjectLevel, 0);
  if (gameId == GAME_REVIVE_MONEY) {
    currency = rf::Store::GetInt(Keys::currency, Keys::kReviveMoneyCurrencyDefault);
    SetText(currencyText, std::to_string(currency));
  }
  if (abTestContent) {
    Show(abTestContent->bgPicture, true);
    if (gameId == GAME_NEW_UI) {
      auto font = std::make_shared<rf::Font>(rf::Font{abTestContent->newUiFont});
      for (const rf::Ref<rf::Text>* t :
           {&scoreNowText, &scoreText, &levelUpText, &restartPercentage, &AddMoneyRestartText, &levelFrom,
            &levelTo, &newRecord, &best, &levelText, &currencyText})
        if (*t) (*t)->font = font;
      for (const rf::Ref<rf::GameObject>* tmpl : {&popUpPlus, &popUpPlusLarge}) {
        if (!*tmpl || (*tmpl)->transform.ChildCount() == 0) continue;
        if (auto* text = (*tmpl)->transform.GetChild(0)->gameObject()->GetComponent<rf::Text>()) {
          text->font = font;
          if (tmpl == &popUpPlusLarge) text->fontStyle = rf::FontStyle::Normal;
        }
      }
      if (restartMenu && restartMenu->transform.ChildCount() > 3)
        if (auto* text = restartMenu->transform.GetChild(3)->gameObject()->GetComponent<rf::Text>())
          text->font = font;
      for (const rf::Ref<rf::Text>* t : {&levelFrom, &levelTo})
        if (*t)
          if (auto* rect = (*t)->gameObject()->GetComponent<rf::RectTransform>())
            rect->anchoredPosition += glm::vec2(2.5f, -8.0f);
    }
  }
  if (ChallengeManager* challenges = ChallengeManager::GetInstance())
    challenges->ChallengePointsEarned(ChallengeManager::CT_Game_Start, 1, false);
  UpdateObjects();
  currentPlatform = nullptr;
  SetText(best, LocalizationManager::Text("BEST_SCORE") + " " +
                    std::to_string(rf::Store::GetInt(Keys::bestScore, 0)));
  if (!rf::GameService::IsAuthenticated())
    rf::GameService::Authenticate([](bool success) {
      rf::Debug::Log(std::string("Authentication finished: ") + (success ? "True" : "False"));
    });
  Halcyra::OnGameStarted();
  if (needOpenChallenges) {
    needOpenChallenges = false;
    if (ui) ui->OpenChallenges();
    if (needOpenChallengePopUp)
      if (TaskManager* tasks = TaskManager::GetInstance()) tasks->ShowPopUp(tasks->currentId);
    needOpenChallengePopUp = false;
  }
  if (LayerCount() < 2) rf::Debug::LogError("The tower has no layer below the ball");
}

void mc::OnApplicationQuit() {
  ChallengeMapManager::SetStartShowingFlag(true);
}

// --- Helpers -------------------------------------------------------------------------------------

int32_t mc::F() const {
  return Base::currentLevel + 1;
}

int mc::LayerCount() const {
  Base* base = Base::Instance();
  return base ? static_cast<int>(base->platforms.size()) : 0;
}

rf::GameObject* mc::LayerAt(int index) const {
  Base* base = Base::Instance();
  if (!base || index < 0 || index >= static_cast<int>(base->platforms.size())) return nullptr;
  return base->platforms[static_cast<size_t>(index)].get();
}

bool mc::IsTask(int taskType) const {
  if (!isChallenge) return false;
  TaskManager* tasks = TaskManager::GetInstance();
  return tasks && tasks->taskType == taskType;
}

int mc::TaskTarget() const {
  TaskManager* tasks = TaskManager::GetInstance();
  const TaskDescr* task = tasks ? tasks->Current() : nullptr;
  return task ? task->value : 0;
}

void mc::Haptic(bool medium) {
  rf::Haptics::Impact(medium ? rf::HapticImpact::Medium : rf::HapticImpact::Light);
}

void mc::SplashMark(rf::GameObject& piece) {
  if (decal.empty() || !decal[0]) return;
  const glm::vec3 ball = transform().position();
  const glm::vec3 at{ball.x, piece.transform.position().y + 1.5f, ball.z};
  rf::GameObject* mark = rf::Instantiate(*decal[0], at, glm::quat(1, 0, 0, 0), &piece.transform);
  mark->transform.localScale = glm::vec3(0.001f);
  mark->transform.localRotation = rf::AngleAxis(static_cast<float>(rf::Random::Range(-180, 180)), {0, 0, 1});
  lastDecal_ = mark;
}

void mc::SpotColour() {
  SkinManager* skins = SkinManager::Instance();
  if (skins && skins->currentSkin == 10 && colorSchemen) colorSchemen->SwitchSpotColor();
}

void mc::RandomSpin() {
  if (!isRotatingAvailable) return;
  rotDirection = {rf::Random::Range(-1.0f, 1.0f), rf::Random::Range(-1.0f, 1.0f),
                  rf::Random::Range(-1.0f, 1.0f)};
}

void mc::Bounce() {
  setUpvelocity = true;
  if (anim) anim->Play("Base Layer.Splash");
}

void mc::RequestInterstitial() {
  AdsManager* ads = AdsManager::GetInstance();
  if (!ads) return;
  if (gameId == GAME_END_INTERSTITIAL)
    ads->ShowForcedInterstitial();
  else
    ads->ShowInterstitial();
}

void mc::ReloadGameScene() {
  rf::SceneManager::LoadScene(kGameSceneName);
}

void mc::SelectVariant() {
  for (int i = 0; i < GAME_TYPE_MAX; ++i) {
    std::optional<std::string> cohort = Halcyra::GetPlayerCohort();  // asked afresh for every index
    if (cohort && *cohort == versionNames[static_cast<size_t>(i)]) gameId = static_cast<GameType>(i);
  }
}

void mc::DebugSwitch(int k) {
  rf::Store::DeleteAll();
  rf::Store::SetString(Keys::Halcyra_Cohort, versionNames[static_cast<size_t>(k)]);
  rf::SceneManager::LoadScene(rf::SceneManager::GetActiveScene().name);
}

void mc::StartBase() {
  DebugSwitch(GAME_NORMAL);
}
void mc::StartWorld() {
  DebugSwitch(GAME_WORLD);
}
void mc::StartShort() {
  DebugSwitch(GAME_SHORT);
}
void mc::StartAnimations() {
  DebugSwitch(GAME_ANIM);
}
void mc::StartRevive() {
  DebugSwitch(GAME_REVIVE_MONEY);
}
void mc::StartNewPlatforms() {
  DebugSwitch(GAME_NEW_BLOCKS);
}
void mc::StartRandomPositive() {
  DebugSwitch(GAME_POSITIVE_DEATH);
}
void mc::StartMoreGP() {
  DebugSwitch(GAME_NEW_GP);
}
void mc::StartEndInterstitial() {
  DebugSwitch(GAME_END_INTERSTITIAL);
}
void mc::StartEasierLevels() {
  DebugSwitch(GAME_EASIER);
}
void mc::StartRewardLevelEach() {
  DebugSwitch(GAME_REWARD_EACH);
}
void mc::StartRewardLevelEachTwo() {
  DebugSwitch(GAME_REWARD_2);
}
void mc::StartEasierOnboard() {
  DebugSwitch(GAME_ONBOARD);
}
void mc::StartAchivSkins() {
  DebugSwitch(GAME_ACHIV_SKINS);
}
void mc::StartWOF() {
  DebugSwitch(GAME_WOF);
}
void mc::StartRewardLevelEachTwoWOF() {
  DebugSwitch(GAME_WOF_RL_2);
}
void mc::StartRewardLevelEachFiveWOF() {
  DebugSwitch(GAME_WOF_RL_5);
}
void mc::StartSmoothPlatforms() {
  DebugSwitch(GAME_SMOOTHER_PLT);
}
void mc::StartGradientBar() {
  DebugSwitch(GAME_GRAD_BAR);
}
void mc::StartNewRecord() {
  DebugSwitch(GAME_NEW_RECORD);
}
void mc::StartShakingOnBreak() {
  DebugSwitch(GAME_SHAKE_BREAK);
}
void mc::StartShakingOnFail() {
  DebugSwitch(GAME_SHAKE_DEATH);
}
void mc::StartCoins() {
  DebugSwitch(GAME_COINS);
}
void mc::StartTrophiesRoad() {
  DebugSwitch(GAME_T_ROAD);
}
void mc::StartTrophiesRoadCoins() {
  DebugSwitch(GAME_T_ROAD_COINS);
}
void mc::StartNewSkinConditions() {
  DebugSwitch(GAME_NEW_SKIN_CONDITIONS);
}

// --- Frame step ------------------------------------------------------------------------------------

void mc::Update() {
  const int f = F();
  if (isChallenge) {
    SetText(levelFrom, "");
    SetText(levelTo, "");
  } else {
    SetText(levelFrom, std::to_string(f));
    SetText(levelTo, std::to_string(f + 1));
  }
  if (isChallenge && TaskTarget() == 0) {
    SetText(scoreNowText, "");
    SetText(scoreText, "");
    Show(bestUI, false);
  } else {
    SetText(scoreNowText, std::to_string(scoreNow));
    SetText(scoreText, std::to_string(score));
  }
  SetText(currencyText, std::to_string(currency));

  const float dt = rf::Time::deltaTime;
  if (isActive && ballModel)
    ballModel->transform.localRotation *= rf::EulerDegrees(rotDirection * 1000.0f * dt);
  if (isRotatingAvailable) rotDirection += (glm::vec3(0.0f) - rotDirection) * std::min(1.0f, 2 * dt);

  const int n = LayerCount() - 1;
  if (n > 0 && currentPlatformId / n == 1) Show(LevelPassedPin, true);
  if (auto* body = gameObject()->GetComponent<rf::Rigidbody>()) {
    const float t =
        n > 0 ? std::clamp(static_cast<float>(currentPlatformId) / static_cast<float>(n), 0.0f, 1.0f) : 0.0f;
    body->drag = startDrag + (finalDrag - startDrag) * t;
  }

  if (rf::GameObject* layer = LayerAt(currentPlatformId);
      layer && transform().position().y < layer->transform.position().y) {
    // Whether the ball touched this layer is decided before the layer starts flying apart.
    rf::GameObject* touched = currentPlatform.get();
    const bool touchedThisLayer = touched && touched->transform.parent() == &layer->transform;
    if (pass) {
      pass->pitch = 1 + 0.2f * static_cast<float>(scoreInRow) / static_cast<float>(f);
      pass->Play();
    }
    StartCoroutine(LayerDestruction(layer));
    if (UI* ui = UI::Instance()) ui->Play();
    Show(bestUI, false);
    const bool perfects = IsTask(TASK_PERFECTS), platformsTask = IsTask(TASK_PLATFORMS);
    const bool normalScoring = !isChallenge || IsTask(TASK_HIGH_SCORE);
    if (!touchedThisLayer) {
      if (psPickup) rf::Instantiate(*psPickup, layer->transform.position(), kPickupTurn);
      const int p = scoreInRow;
      ++currentPlatformId;
      StartPopUp(p);
      if (perfects) {
        if (scoreInRow >= 4) ++score;
        scoreInRow += f;
      } else if (platformsTask) {
        scoreInRow += f;
      } else if (normalScoring) {
        score += scoreInRow;
        scoreInRow += f;
      }
      if (++platformsInRow > 5)
        if (SkinAchievementManager* skins = SkinConditions()) skins->SetChallengeStatus(SixFloors, true);
    } else {
      if (psPickup) rf::Instantiate(*psPickup, touched->transform.position(), kPickupTurn);
      ++currentPlatformId;
      if (IsTask(TASK_HIGH_SCORE)) {
        score += scoreInRow;
        StartPopUp(scoreInRow);
        scoreInRow = 1;
      } else if (perfects) {
        StartPopUp(scoreInRow);
        if (scoreInRow >= 4) ++score;
        scoreInRow = f;
      } else if (platformsTask) {
        StartPopUp(scoreInRow);
        scoreInRow = f;
      } else if (!isChallenge) {
        score += scoreInRow;
        StartPopUp(scoreInRow);
        scoreInRow = f;
      }
      platformsInRow = 0;
    }
    currentPlatform = nullptr;
  }

  const bool charged = scoreInRow > 3 * f || isInBoost;
  if (colorSchemen) {
    if (charged)
      colorSchemen->GlowOn();
    else
      colorSchemen->GlowOff();
  }
  ShowEffect(psGlow, charged);
  const bool burning = scoreInRow > 2 * f || isInBoost;
  ShowEffect(psBurn, burning);
  ShowEffect(psBurn1, burning);
  if (mat) mat->bounciness = scoreNow != 0 ? 0.9f : 0.0f;
}

void mc::LateUpdate() {
  if (auto* body = gameObject()->GetComponent<rf::Rigidbody>()) {
    if (setUpvelocity) {
      body->velocity = {0, kKickSpeed, 0};
      setUpvelocity = false;
    } else if (setUpvelocityDown) {
      body->velocity = {0, -kKickSpeed, 0};
      setUpvelocityDown = false;
    }
  }
  Base* base = Base::Instance();
  if (base && !base->isRewardLevel && transform().position().y < base->finishCoordY && !isLevelFinished)
    Win();
}

// --- Contacts ------------------------------------------------------------------------------------

void mc::OnCollisionEnter(const rf::Collision& collision) {
  rf::GameObject* piece = collision.gameObject;
  if (!piece || !collision.collider) return;
  const int f = F();
  const std::string& tag = collision.collider->tag();
  if (isInBoost) {
    --boostCounter;
    if (tag == "Finish") {
      Win();
    } else {
      currentPlatform = piece;
      scoreInRow += f;
      SplashMark(*piece);
      Haptic(true);
      ForceDestroy(piece, true);
      SpotColour();
      RandomSpin();
      if (boostCounter <= 0) {
        Play(splash);
        setUpvelocity = true;
      } else {
        Play(pass);
        setUpvelocityDown = true;
      }
      if (anim) anim->Play("Base Layer.Splash");
    }
  } else {
    if (tag == "Fail") {
      if (scoreInRow > 3 * f) {
        currentPlatform = piece;
        scoreInRow = f;
        ForceDestroy(piece, true);
      } else {
        Fail();
      }
    }
    if (tag == "Finish") {
      Win();
    } else if (currentPlatform.get() != piece) {
      currentPlatform = piece;
      if (scoreInRow > 3 * f) {
        ForceDestroy(piece, true);
        scoreInRow = f;
      } else {
        scoreInRow = f;
        SplashMark(*piece);
        SpotColour();
        Haptic(true);
        RandomSpin();
        Play(splash);
        Bounce();
      }
    } else {
      UI* ui = UI::Instance();
      if (ui && ui->scrollingSplashShop && ui->scrollingSplashShop->activeInHierarchy())
        for (const rf::Ref<rf::GameObject>& d : previousDecals) Show(d, false);
      scoreInRow = f;
      lastDecal_ = nullptr;
      SplashMark(*piece);
      Haptic(false);
      if (gameId == GAME_ACHIV_SKINS && lastDecal_) previousDecals.push_back(lastDecal_);
      SpotColour();
      RandomSpin();
      Bounce();
      if (scoreNow != 0)
        Play(splash);
      else
        Fail();
    }
    if (gameId == GAME_NEW_SKIN_CONDITIONS) {
      SkinAchievementManager* skins = SkinConditions();
      Base* base = Base::Instance();
      const bool bonus = base && base->isRewardLevel;
      if (skins && !(bonus && currentPlatformId < 1)) {
        if (bonus) {
          skins->IncreaseValue(BonusLevelWithoutTouch);
          rf::Debug::Log("= BL Touch");
        }
        if (currentPlatformId >= 1) {
          skins->IncreaseValue(OneBounceOnly);
          if (currentPlatformId >= 2 && currentPlatformId > previousPlatformId)
            skins->DecreaseValue(OneBounceOnly);
        }
      }
    }
  }
  if (currentPlatformId <= 1 && DeviceGravity().y > kUpsideDownGravityY) isUpsideDownStarted = true;
  previousPlatformId = currentPlatformId;
  Play(psSplash);
}

void mc::OnTriggerEnter(rf::Collider& other) {
  rf::GameObject& pickup = *other.gameObject();
  if (other.CompareTag("Boost")) {
    isInBoost = true;
    StartCoroutine(BoostSequence());
    if (gameId == GAME_NEW_SKIN_CONDITIONS)
      if (SkinAchievementManager* skins = SkinConditions()) skins->IncreaseValue(TenAccelerators);
  } else if (other.CompareTag("CN")) {
    rf::Transform& t = pickup.transform;
    // A coin is counted once: the ball bouncing back through a collected coin enters it again.
    if (t.ChildCount() > 0 && !t.GetChild(0)->gameObject()->activeSelf()) return;
    if (t.ChildCount() > 1)
      if (auto* effect = t.GetChild(1)->gameObject()->GetComponent<rf::ParticleSystem>()) effect->Play();
    if (t.ChildCount() > 0) t.GetChild(0)->gameObject()->SetActive(false);
    ++coinsCollected;
    if (UI* ui = UI::Instance()) ui->SetCurrencyValue(coinsCollected);
  }
}

// --- Breaking through ----------------------------------------------------------------------------

void mc::ForceDestroy(rf::GameObject*, bool isBounce) {
  const int n = LayerCount() - 1;
  if (currentPlatformId < 0 || currentPlatformId >= n) return;
  rf::GameObject* layer = LayerAt(currentPlatformId);
  const int f = F();
  Play(extraSplash);
  StartPopUp(scoreInRow);
  if (IsTask(TASK_PLATFORMS))
    score += 1;
  else if (!isChallenge || IsTask(TASK_HIGH_SCORE))
    score += scoreInRow;
  if (layer) {
    if (psPickup) {
      rf::GameObject* fx = rf::Instantiate(*psPickup, layer->transform.position(), kPickupTurn);
      if (auto* effect = fx->GetComponent<rf::ParticleSystem>()) effect->Play();
    }
    for (rf::Transform* child : layer->transform.children())
      if (auto* renderer = child->gameObject()->GetComponent<rf::MeshRenderer>())
        renderer->sharedMaterial = mcMat;
    StartCoroutine(LayerDestruction(layer));
  } else {
    rf::Debug::LogError("Layer " + std::to_string(currentPlatformId) +
                        " is gone; breaking through it anyway");
  }
  Haptic(true);
  if (isBounce) {
    Play(splash);
    Bounce();
  } else if (pass) {
    pass->pitch = 1 + 0.2f * static_cast<float>(scoreInRow) / static_cast<float>(f);
    pass->Play();
  }
  ++currentPlatformId;
  if (gameId == GAME_SHAKE_BREAK)
    if (MainCamera* camera = MainCamera::Instance()) camera->Shake(0.7f, 7, 1);
}

void mc::Boost() {
  isInBoost = true;
  StartCoroutine(BoostSequence());
}

rf::Co mc::BoostSequence() {
  for (int k = 0; k < 5; ++k) {
    scoreInRow += F();
    ForceDestroy(nullptr, false);
    co_await rf::WaitForSecondsRealtime{0.15f};
  }
  isInBoost = false;
}

rf::Co mc::LayerDestruction(rf::Ref<rf::GameObject> layer) {
  float t = 0, v = 0;
  if (gameId == GAME_ANIM)
    if (UI* ui = UI::Instance()) {
      if (ui->psGrow) ui->psGrow->Play();
      if (ui->blimAnimator) ui->blimAnimator->Play("Base Layer.Blim");
    }
  if (!layer) co_return;
  if (auto* animator = layer->GetComponent<rf::Animator>()) animator->SetEnabled(false);
  std::vector<rf::Ref<rf::GameObject>> pieces;
  for (rf::Transform* child : layer->transform.children()) pieces.emplace_back(child->gameObject());
  // The pieces' own shapes stop the ball; none may catch it while they fly.
  for (const rf::Ref<rf::GameObject>& piece : pieces)
    for (const auto& c : piece->components())
      if (auto* collider = dynamic_cast<rf::Collider*>(c.get())) collider->SetEnabled(false);
  for (const rf::Ref<rf::GameObject>& piece : pieces) piece->transform.SetParent(nullptr);
  while (t < 1) {
    const float dt = rf::Time::deltaTime;
    t += dt;
    v += dt * rf::Physics::gravity.y;
    const glm::quat turn = rf::EulerDegrees(45 * dt, 90 * dt, 20 * dt);
    for (const rf::Ref<rf::GameObject>& piece : pieces) {
      rf::GameObject* p = piece.get();
      if (!p) continue;
      const glm::vec3 out = p->transform.forward() * dt * 100.0f;
      p->transform.localPosition += glm::vec3(out.x, v * dt, out.z);
      p->transform.localRotation *= turn;
    }
    co_await rf::NextFrame{};
  }
  for (const rf::Ref<rf::GameObject>& piece : pieces) Show(piece, false);
  Show(layer, false);
}

void mc::StartPopUp(int points) {
  StartCoroutine(ScorePopUp(points));
}

rf::Co mc::ScorePopUp(int points) {
  const int f = F();
  const int charge = scoreInRow;
  rf::Ref<rf::GameObject> plain, large, record;
  auto make = [this](const rf::Ref<rf::GameObject>& tmpl, glm::vec2 at) -> rf::GameObject* {
    if (!tmpl || !canvas) return nullptr;
    rf::GameObject* copy = rf::Instantiate(*tmpl, &canvas->transform);
    if (auto* rect = copy->GetComponent<rf::RectTransform>()) rect->anchoredPosition = at;
    if (auto* animator = copy->GetComponent<rf::Animator>()) animator->Play("Base Layer.plus");
    copy->SetActive(true);
    return copy;
  };
  auto label = [](rf::GameObject* popUp) -> rf::Text* {
    if (!popUp || popUp->transform.ChildCount() == 0) return nullptr;
    return popUp->transform.GetChild(0)->gameObject()->GetComponent<rf::Text>();
  };
  plain = make(popUpPlus, {0, 0});
  if (rf::Text* text = label(plain.get())) text->text = "+" + std::to_string(points);
  if (charge == 3 * f || charge == 5 * f) {
    large = make(popUpPlusLarge, {300, 0});
    if (gameId == GAME_NEW_GP)
      if (rf::Text* text = label(large.get()))
        text->text =
            awardMessages[static_cast<size_t>(rf::Random::Range(0, static_cast<int>(awardMessages.size())))];
  }
  if (gameId == GAME_NEW_RECORD && bestScore > 0) {
    Base* base = Base::Instance();
    rf::GameObject* marker = base ? base->newRecordMarker.get() : nullptr;
    // Only a marker standing in this tower counts: a hidden one marks no previous run.
    if (marker && marker->activeSelf() && marker->transform.position().y >= transform().position().y &&
        !isNewRecordMade) {
      isNewRecordMade = true;
      Play(extraSplashRecord);
      record = make(popUpPlusLarge, {300, 0});
      if (rf::Text* text = label(record.get())) text->text = "NEW RECORD";
      marker->SetActive(false);
    }
  }
  co_await rf::WaitForSeconds{0.95f};
  // Both large pop-ups go: a record pop-up over a long-fall pop-up would otherwise stay up.
  for (rf::Ref<rf::GameObject>* p : {&plain, &large, &record})
    if (*p) rf::Destroy(p->get());
}

// --- Task physics --------------------------------------------------------------------------------

void mc::UpdateParameters() {
  TaskManager* tasks = TaskManager::GetInstance();
  const TASK_TYPE type = isChallenge && tasks ? tasks->taskType : TASK_NONE;
  MainCamera* camera = MainCamera::Instance();
  switch (type) {
    case TASK_GRAVITY_HIGH:
      rf::Physics::gravity = {0, -210, 0};
      break;
    case TASK_GRAVITY_LOW:
      rf::Physics::gravity = {0, -90, 0};
      break;
    case TASK_REVERSE_CONTROLS:
      direction = -1;
      break;
    case TASK_REVERSE_CAMERA:
      direction = -1;
      if (camera) camera->transform().localRotation = rf::EulerDegrees(33, 0, 180);
      break;
    default:
      if (camera) camera->transform().localRotation = rf::EulerDegrees(33, 0, 0);
      direction = 1;
      rf::Physics::gravity = {0, -140, 0};
      break;
  }
}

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
      SetText(levelText, "Challenge " + std::to_string((tasks ? tasks->currentId : 0) + 1) + " passed");
      isChallenge = false;
      needOpenChallenges = true;
      needOpenChallengePopUp = false;
      StartCoroutine(TaskLevelNext());
      if (tasks) tasks->ChallengeDone(score);
    }
  } else {
    SetText(levelText, "Level " + std::to_string(Base::currentLevel) + " passed");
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
  Halcyra::TrackCustomEvent("Level Passed", {{"Level", static_cast<int32_t>(Base::currentLevel)}});
  if (gameId == GAME_ANIM && finishAnimPrefab) {
    const float y = transform().position().y;
    for (int i = 0; i < 10; ++i) {
      rf::Instantiate(*finishAnimPrefab, {0, y + 5.0f * static_cast<float>(i), 0}, glm::quat(1, 0, 0, 0));
      co_await rf::WaitForSeconds{0.1f};
    }
  }
  UI* ui = UI::Instance();
  if (ui) ui->PlaySparksVfx(&transform());
  Show(winMenu, true);
  Base* base = Base::Instance();
  const bool bonus = base && base->isRewardLevel;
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
  if ((gameId == GAME_T_ROAD || gameId == GAME_T_ROAD_COINS) && !bonus) {
    ORV::Orv_AdsManage::ShowBanner(0);
    if (TrophiesRoadManager* road = TrophiesRoadManager::instance.get()) {
      road->ShowBanner();
      rf::Ref<TrophiesRoadManager> r(road);
      rf::WaitUntil presented{[r] { return !r || r->isPresentationFinished; }};
      co_await presented;
    }
  }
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
  deathSequence_ = StartCoroutine(DeathSequence());
  rf::Store::SetInt(Keys::FailsCount, rf::Store::GetInt(Keys::FailsCount, 0) + 1);
  if (Base* base = Base::Instance()) base->SetNewRecord(currentPlatformId);
}

rf::Co mc::DeathSequence() {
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
  if (rf::Store::HasKey(Keys::sessionsCount)) sessionsCount = rf::Store::GetInt(Keys::sessionsCount);
  if (isChallenge) {
    TaskManager* tasks = TaskManager::GetInstance();
    SetText(restartPercentage, "Challenge " + std::to_string((tasks ? tasks->currentId : 0) + 1) + " Failed");
    needOpenChallengePopUp = true;
    needOpenChallenges = true;
  }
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

void mc::Revive() {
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
  sessionsCount =
      (rf::Store::HasKey(Keys::sessionsCount) ? rf::Store::GetInt(Keys::sessionsCount) : sessionsCount) + 1;
  rf::Store::SetInt(Keys::sessionsCount, sessionsCount);
  score = 0;
  RequestInterstitial();
  ReloadGameScene();
}

// --- Coins and cosmetic objects ------------------------------------------------------------------

void mc::AddMoney(int money) {
  currency = std::max(0, currency + money);
  UI* ui = UI::Instance();
  if (ui && ui->currencyBlock && ui->currencyBlock->transform.ChildCount() > 2)
    if (auto* text = ui->currencyBlock->transform.GetChild(2)->gameObject()->GetComponent<rf::Text>())
      text->text = std::to_string(currency);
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
