// The ball controller's frame step: passing layers, scoring, contacts, triggers, smashing and boosts.
#include "core/mc.h"

#include <algorithm>
#include <cmath>

#include "core/base.h"
#include "core/main_camera.h"
#include "core/mc_detail.h"
#include "platform/input.h"
#include "platform/rigidbody.h"
#include "platform/ui/ui_rect.h"
#include "sandbox/haptics.h"
#include "screens/localization_manager.h"
#include "screens/task_manager.h"
#include "screens/ui.h"
#include "skins/skin_achievement_manager.h"

using namespace mc_detail;  // NOLINT: the shared helpers of the ball controller's files

// --- Frame step ------------------------------------------------------------------------------------

void mc::Update() {
  const int f = F();
  if (isChallenge) {
    SetText(levelFrom, "");
    SetText(levelTo, "");
  } else {
    SetNumber(levelFrom, f);
    SetNumber(levelTo, f + 1);
  }
  if (isChallenge && TaskTarget() == 0) {
    SetText(scoreNowText, "");
    SetText(scoreText, "");
    Show(bestUI, false);
  } else {
    SetNumber(scoreNowText, scoreNow);
    SetNumber(scoreText, score);
  }
  SetNumber(currencyText, currency);

  const float dt = rf::Time::deltaTime;
  if (isActive && ballModel)
    ballModel->transform.localRotation *= rf::EulerDegrees(rotDirection * 1000.0f * dt);
  // Decays the spin toward zero by twice the frame time, capped at a full step. A 0.02 s frame
  // removes 4% of it; a frame of 0.5 s or longer lands exactly on zero instead of overshooting
  // into reverse.
  if (isRotatingAvailable) rotDirection += (glm::vec3(0.0f) - rotDirection) * std::min(1.0f, 2 * dt);

  const int n = LayerCount() - 1;
  // Integer division makes this true once the ball reaches the last index: with n = 20, 19 / 20 is
  // 0 and 20 / 20 is 1. The n > 0 test guards the division.
  if (n > 0 && currentPlatformId / n == 1) Show(LevelPassedPin, true);
  if (auto* body = gameObject()->GetComponentExact<rf::Rigidbody>()) {
    // Share of the tower passed, from 0 to 1, used to blend the drag. At layer 10 with n = 20 the
    // drag is halfway between startDrag and finalDrag.
    const float t =
        n > 0 ? std::clamp(static_cast<float>(currentPlatformId) / static_cast<float>(n), 0.0f, 1.0f) : 0.0f;
    body->drag = startDrag + (finalDrag - startDrag) * t;
  }

  if (rf::GameObject* layer = LayerAt(currentPlatformId);
      layer && transform().position().y < layer->transform.position().y) {
    // Whether the ball touched this layer is decided before the layer starts flying apart.
    rf::GameObject* touched = currentPlatform.get();
    // currentPlatform holds the piece last hit, so its parent tells which layer was touched.
    // LayerDestruction unparents the pieces, and the comparison would fail after that.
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
    // A layer passed without contact lengthens the streak in scoreInRow; a touched one pays out
    // and then resets it. Under a challenge task not named in these branches, score and streak
    // both stay as they are.
    if (!touchedThisLayer) {
      if (psPickup) rf::Instantiate(*psPickup, layer->transform.position(), kPickupTurn);
      const int p = scoreInRow;
      ++currentPlatformId;
      StartPopUp(p);
      if (perfects) {
        // Tested before the streak grows, against a fixed 4 that does not scale with f. With f = 2
        // the streak reads 2 and then 4 after a bounce, so the second untouched layer is the first
        // to earn a point.
        if (scoreInRow >= 4) ++score;
        scoreInRow += f;
      } else if (platformsTask) {
        // Passing earns no point under this task; ForceDestroy adds one for each layer broken.
        scoreInRow += f;
      } else if (normalScoring) {
        // Pays the streak first and raises it afterwards. With f = 1, three untouched layers after
        // a bounce pay 1, 2 and 3, six points together.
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
    // Forgetting the piece makes the next contact count as a first touch in OnCollisionEnter.
    currentPlatform = nullptr;
  }

  // Outside a boost this is the same limit that lets OnCollisionEnter break a piece, so the glow
  // shows when the ball can smash. With f = 1 the ball burns from a streak of 3 and glows from 4.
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
  // With scoreNow at 0 the ball does not rebound by its material, and OnCollisionEnter fails it on
  // a repeated contact with the same piece.
  if (mat) mat->bounciness = scoreNow != 0 ? 0.9f : 0.0f;
}

// Applies the kicks that contacts requested, after Update. Each flag is consumed once and replaces
// the whole velocity, sideways motion included. If both are set, the upward kick goes first and
// the downward one waits for the next frame.
void mc::LateUpdate() {
  if (auto* body = gameObject()->GetComponentExact<rf::Rigidbody>()) {
    if (setUpvelocity) {
      body->velocity = {0, kKickSpeed, 0};
      setUpvelocity = false;
    } else if (setUpvelocityDown) {
      body->velocity = {0, -kKickSpeed, 0};
      setUpvelocityDown = false;
    }
  }
  Base* base = Base::Instance();
  // Catches a ball that drops past the finish height without a contact. Reward levels skip this
  // test and finish through the contact with the "Finish" collider.
  if (base && !base->isRewardLevel && transform().position().y < base->finishCoordY && !isLevelFinished)
    Win();
}

// --- Contacts ------------------------------------------------------------------------------------

void mc::OnCollisionEnter(const rf::Collision& collision) {
  rf::GameObject* piece = collision.gameObject;
  if (!piece || !collision.collider) return;
  const int f = F();
  const std::string& tag = collision.collider->tag();
  // During a boost a "Fail" piece breaks like any other; the tag matters here only for the finish.
  if (isInBoost) {
    --boostCounter;
    if (tag == "Finish") {
      Win();
    } else {
      currentPlatform = piece;
      // Raised before ForceDestroy, which adds scoreInRow to the score, so the hit is paid at the
      // higher streak.
      scoreInRow += f;
      SplashMark(*piece);
      Haptic(true);
      ForceDestroy(piece, true);
      SpotColour();
      RandomSpin();
      // The counter drops by one per contact. From 2, the first hit leaves 1 and drives the ball
      // down to the next layer; the second leaves 0 and sends it up.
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
        // Marking the piece as current sends the code below to the repeated-contact branch.
        currentPlatform = piece;
        // Reset before the break, so ForceDestroy pays f here. With f = 1 and a streak of 5, this
        // adds 1 under normal scoring, while the ordinary piece below adds 5 because its reset
        // follows the break.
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
      // Cleared first so that the push below cannot record a decal left over from an earlier
      // contact.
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
      // On a reward level, contacts before the ball has got past layer 0 do not count toward the
      // skin conditions.
      if (skins && !(bonus && currentPlatformId < 1)) {
        if (bonus) {
          skins->IncreaseValue(BonusLevelWithoutTouch);
          rf::Debug::Log("= BL Touch");
        }
        if (currentPlatformId >= 1) {
          skins->IncreaseValue(OneBounceOnly);
          // From layer 2 on, the first contact on a newly reached layer takes back the increase
          // just made, while a repeated contact on the same layer keeps it. This relies on
          // previousPlatformId still holding the layer of the previous contact.
          if (currentPlatformId >= 2 && currentPlatformId > previousPlatformId)
            skins->DecreaseValue(OneBounceOnly);
        }
      }
    }
  }
  // Latched by a contact on layer 0 or 1 while the device is held upside down. Win checks the
  // device again, so both the start and the end of the run must be upside down.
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
    // Child 0 is hidden on collection and so doubles as the collected flag; the effect sits on
    // child 1 and can keep playing after that.
    if (t.ChildCount() > 1)
      if (auto* effect = t.GetChild(1)->gameObject()->GetComponent<rf::ParticleSystem>()) effect->Play();
    if (t.ChildCount() > 0) t.GetChild(0)->gameObject()->SetActive(false);
    // Kept apart from currency. In the coin variants NextLevel adds it to the payout of a bonus
    // level.
    ++coinsCollected;
    if (UI* ui = UI::Instance()) ui->SetCurrencyValue(coinsCollected);
  }
}

// --- Breaking through ----------------------------------------------------------------------------

void mc::ForceDestroy(rf::GameObject*, bool isBounce) {
  const int n = LayerCount() - 1;
  // The piece argument is unused: the layer is chosen by currentPlatformId alone, which is why
  // BoostSequence may pass null. The last layer is not broken here; with n = 20, indices 0 to 19
  // pass, and any other returns before score or counter change.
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
    // Has to run before LayerDestruction, which detaches the pieces this loop finds as children.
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
  // Moves on to the next layer, so the height test in Update does not score this one a second
  // time.
  ++currentPlatformId;
  if (gameId == GAME_SHAKE_BREAK)
    if (MainCamera* camera = MainCamera::Instance()) camera->Shake(0.7f, 7, 1);
}

void mc::Boost() {
  isInBoost = true;
  StartCoroutine(BoostSequence());
}

rf::Co mc::BoostSequence() {
  // Breaks up to five layers, raising the streak before each. With f = 1, a streak of 1 and no
  // contacts between, normal scoring pays 2 + 3 + 4 + 5 + 6 = 20. The waits use real time, so the
  // boost lasts about 0.75 s whatever the time scale.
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
  // The pieces are listed first because unparenting them changes the layer's child list. The
  // references also let the flight skip a piece destroyed on the way.
  std::vector<rf::Ref<rf::GameObject>> pieces;
  for (rf::Transform* child : layer->transform.children()) pieces.emplace_back(child->gameObject());
  // The pieces' own shapes stop the ball; none may catch it while they fly.
  for (const rf::Ref<rf::GameObject>& piece : pieces)
    for (const auto& c : piece->components())
      if (auto* collider = rf::detail::As<rf::Collider>(c.get())) collider->SetEnabled(false);
  // Without a parent, a piece's local position is its world position, so the flight below can add
  // world-space steps to it.
  for (const rf::Ref<rf::GameObject>& piece : pieces) piece->transform.SetParent(nullptr);
  // The frame's turn depends on the step alone, which rarely changes: made again only when it does.
  float turnDt = -1;
  glm::quat turn{1, 0, 0, 0};
  while (t < 1) {
    const float dt = rf::Time::deltaTime;
    t += dt;
    // Builds up the fall speed from the current gravity. At -140 and a 0.02 s frame, the first
    // step gives -2.8 and moves a piece down by 0.056.
    v += dt * rf::Physics::gravity.y;
    // The flying pieces touch nothing (their shapes are off) and only a renderer reads their
    // poses: a headless run keeps the flight's clock and skips them.
    if (rf::Screen::IsDrawn()) {
      if (dt != turnDt) {
        turn = rf::EulerDegrees(45 * dt, 90 * dt, 20 * dt);
        turnDt = dt;
      }
      for (const rf::Ref<rf::GameObject>& piece : pieces) {
        rf::GameObject* p = piece.get();
        if (!p) continue;
        const glm::vec3 out = p->transform.forward() * dt * 100.0f;
        p->transform.localPosition += glm::vec3(out.x, v * dt, out.z);
        p->transform.localRotation *= turn;
      }
    }
    co_await rf::NextFrame{};
  }
  // The pieces are no longer children of the layer, so hiding the layer alone would leave them
  // visible.
  for (const rf::Ref<rf::GameObject>& piece : pieces) Show(piece, false);
  Show(layer, false);
}

void mc::StartPopUp(int points) {
  StartCoroutine(ScorePopUp(points));
}

rf::Co mc::ScorePopUp(int points) {
  const int f = F();
  // Copied before the wait below, since the streak may change while the pop-up is on screen.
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
  // Exact matches show the large pop-up at two points of a streak instead of on every later layer.
  // With f = 2 those are 6 and 10.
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
      // Together with hiding the marker, this keeps later pop-ups from announcing the record
      // again.
      isNewRecordMade = true;
      Play(extraSplashRecord);
      record = make(popUpPlusLarge, {300, 0});
      if (rf::Text* text = label(record.get())) text->text = LocalizationManager::Text("NEW_RECORD");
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
  // Without a challenge or a task manager the type is TASK_NONE, which takes the default case.
  const TASK_TYPE type = isChallenge && tasks ? tasks->taskType : TASK_NONE;
  MainCamera* camera = MainCamera::Instance();
  // The task cases change just their own settings and leave the others as they were; the default
  // case is the one that restores direction and gravity, and the camera if there is one.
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
      // The 180 degree roll turns the picture upside down and swaps left and right, so the
      // direction changes sign with it.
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
