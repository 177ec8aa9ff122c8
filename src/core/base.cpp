/*
 * Builds a level's tower once, when the scene wakes, then turns it under the player's drag while
 * the ball is active. Awake reads the stored level, widens the template groups and picks a bonus,
 * tutorial or random tower; only then does it set up the extras that read the built tower. The
 * builders share currentYOffset, which sinks as layers are added to platforms from the top down.
 * They call SizeColumn after the last layer because it stretches the column to the final offset.
 * Template choices and angles draw on the shared rf::Random sequence, so adding or reordering a
 * draw changes the towers that follow.
 */
#include "core/base.h"

#include <algorithm>
#include <cmath>

#include "core/main_camera.h"
#include "core/mc.h"
#include "state/saved_keys.h"

namespace {

// Sign of a random integer in [-5, 5): +1 for 0..4, -1 for -5..-1.
float RandomSign() {
  return rf::Random::Range(-5, 5) >= 0 ? 1.0f : -1.0f;
}

bool Roll5Percent() {
  // The upper bound is exclusive: 0 to 4 out of 0 to 99 are hits.
  return rf::Random::Range(0, 100) < 5;
}

// An empty group gives null without drawing from the random sequence, and an entry may itself be
// null, so callers test the result before building from it.
const rf::GameObject* RandomTemplate(const std::vector<rf::Ref<rf::GameObject>>& group) {
  if (group.empty()) return nullptr;
  return group[static_cast<size_t>(rf::Random::Range(0, static_cast<int32_t>(group.size())))].get();
}

void Append(std::vector<rf::Ref<rf::GameObject>>& to, const std::vector<rf::Ref<rf::GameObject>>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// A level past the table's end keeps using the last entry: with 40 entries, n = 90 reads entry 39.
// An empty table means no layers of that kind.
int32_t CountAt(const std::vector<int32_t>& table, int n) {
  if (table.empty()) return 0;
  return table[static_cast<size_t>(std::clamp(n, 0, static_cast<int>(table.size()) - 1))];
}

glm::quat Yaw(float degrees) {
  return rf::AngleAxis(degrees, {0, 1, 0});
}

}  // namespace

void Base::Awake() {
  rf::Time::targetFrameRate = 60;
  speedHistory.clear();
  // A damaged store may hold a negative or huge level; keep the index where its arithmetic
  // (level factor, counts, schedules) stays defined.
  currentLevel = std::clamp(rf::Store::GetInt(Keys::currentLevel, 0), 0, kMaxLevelIndex);
  mc* ball = mc::Instance();
  // Without a ball in the scene the normal game's rules apply.
  const GameType gameId = ball ? ball->gameId : GAME_NORMAL;
  const int L = currentLevel;

  if (gameId == GAME_EASIER) {
    const int f = rf::Store::GetInt(Keys::FailsCount, 0);
    isMidAvailable = f <= 5;
    isHardAvailable = f <= 2;
  }

  // L is zero-based, so in shown level numbers the bonus towers are 2, 4, 6 in the first case, 3,
  // 6, 9 in the second and 6, 12, 18 otherwise.
  if (gameId == GAME_REWARD_EACH) {
    isRewardLevel = L % 2 != 0;
  } else if (gameId == GAME_WOF_RL_2 || gameId == GAME_REWARD_2) {
    isRewardLevel = (L + 1) % 3 == 0;
  } else {
    isRewardLevel = (L + 1) % 6 == 0;
  }

  // The groups must be widened before a tower is built, since CreateLevel draws straight from
  // them. Both additions can apply together; the second starts at the level shown as 3.
  if (gameId == GAME_NEW_BLOCKS) {
    Append(begin, beginAdd);
    Append(easy, easyAdd);
    Append(mid, midAdd);
    Append(hard, hardAdd);
    rf::Debug::Log("--- New Blocks");
  }
  if (L >= 2) {
    Append(begin, beginAddnew);
    Append(easy, easyAddnew);
    Append(mid, midAddnew);
    Append(hard, hardAddnew);
  }

  // The bonus test comes first, so it wins over a tutorial template: in the onboarding game index
  // 5 is a bonus tower, as (5 + 1) % 6 is 0. The length is 30 to 49 layers.
  if (isRewardLevel) {
    CreateRewardLevel(rf::Random::Range(30, 50));
  } else if (gameId == GAME_ONBOARD && L >= 0 && L < static_cast<int>(tutorialLevels.size()) &&
             tutorialLevels[static_cast<size_t>(L)]) {
    rf::Debug::Log("--- Current Level: " + std::to_string(L + 1) + " / " +
                   std::to_string(tutorialLevels.size()));
    CreateLevel(*tutorialLevels[static_cast<size_t>(L)]);
  } else {
    CreateLevel();
  }

  // The marker takes its place from platforms, so this has to follow the build. Entry 0 is rounded
  // here because it is already in the list and does not pass through GeneratePlatform.
  if (gameId == GAME_NEW_RECORD) TryActivateNewRecord();
  if (gameId == GAME_SMOOTHER_PLT && !platforms.empty() && platforms[0]) ApplyRoundedMeshes(*platforms[0]);
  if (gameId == GAME_GRAD_BAR) {
    isTowerRecoloringAvailable = true;
    startCoordY = ball ? ball->transform().position().y : 0.0f;
    // Measured after the build, because CreateLevel moves finishCoordY to the finish it has just
    // placed.
    levelLength = startCoordY - finishCoordY;
    if (mainBranch) {
      if (auto* renderer = mainBranch->GetComponent<rf::MeshRenderer>()) towerMaterial = renderer->material();
    }
    if (towerMaterial) {
      baseTowerColorMain = towerMaterial->GetColor("_ColorMain");
      baseTowerColorMid = towerMaterial->GetColor("_MidColor");
      baseTowerColorSpec = towerMaterial->GetColor("_SpecColor");
      // Only the HSV brightness drops, and it stops at black: 0.9 becomes 0.2, while 0.5 becomes
      // 0.
      targetTowerColorMain = GetCorrectedColor(baseTowerColorMain, 0, 0, -0.7f);
      targetTowerColorMid = GetCorrectedColor(baseTowerColorMid, 0, 0, -0.7f);
      targetTowerColorSpec = GetCorrectedColor(baseTowerColorSpec, 0, 0, -0.7f);
    }
  }
}

// Keeps entry 0, the starting platform, which the bonus tower also needs as its template, and
// destroys the layers below it.
void Base::ClearLayers() {
  for (size_t i = 1; i < platforms.size(); ++i)
    if (platforms[i]) rf::Destroy(platforms[i].get());
  // The size test matters for an empty list, where resize(1) would add a null layer.
  if (platforms.size() > 1) platforms.resize(1);
}

// Random tower: four bands of rising difficulty, then the finish. Unlike the two template
// overloads it does not reset currentYOffset, so layers continue down from the height already
// stored there.
void Base::CreateLevel() {
  ClearLayers();
  constructAngle = -20;
  const int L = currentLevel;
  const int n = std::clamp(L, 0, 90);
  rf::Debug::Log("LEVEL " + std::to_string(L));
  // Each count is divided by 3 on its own and rounds down: table entries 10, 8, 5 and 2 give 3, 2,
  // 1 and 0 layers, so T is 6.
  const int B = CountAt(beginCount, n) / 3;
  const int E = CountAt(easyCount, n) / 3;
  const int M = CountAt(midCount, n) / 3;
  const int H = CountAt(hardCount, n) / 3;
  const int T = B + E + M + H;
  mc* ball = mc::Instance();
  const GameType gameId = ball ? ball->gameId : GAME_NORMAL;

  // The loop runs to T inclusive because the extra last step places the finish. With bands of 3,
  // 2, 1 and 0, steps 0 to 2 are begin, 3 and 4 easy, 5 mid and 6 the finish.
  for (int i = 0; i <= T; ++i) {
    if (i < B) {
      if (const rf::GameObject* t = RandomTemplate(begin)) GeneratePlatform(*t);
      // In this band and the next the turn comes after placing, so it sets the following layer's
      // angle and the first layer stands at -20. The mid and hard bands turn before they place.
      const float s = RandomSign();
      constructAngle += s * static_cast<float>(rf::Random::Range(20, 60));
      currentYOffset -= 15;
    } else if (i < B + E) {
      const rf::GameObject* t = Roll5Percent() ? RandomTemplate(begin) : RandomTemplate(easy);
      if (t) GeneratePlatform(*t);
      const float s = RandomSign();
      constructAngle += s * static_cast<float>(rf::Random::Range(60, 80));
      currentYOffset -= 15;
    } else if (i < B + E + M && isMidAvailable) {
      const float s = RandomSign();
      constructAngle += s * static_cast<float>(rf::Random::Range(80, 120));
      // The second roll happens only if the first misses, so the shares are 5% begin, 4.75% easy
      // and 90.25% mid.
      const rf::GameObject* t = Roll5Percent()   ? RandomTemplate(begin)
                                : Roll5Percent() ? RandomTemplate(easy)
                                                 : RandomTemplate(mid);
      if (t) GeneratePlatform(*t);
      currentYOffset -= 17.5f;
    } else if (i < T && isHardAvailable) {
      const float s = RandomSign();
      constructAngle += s * static_cast<float>(rf::Random::Range(90, 180));
      const rf::GameObject* t = Roll5Percent()   ? RandomTemplate(mid)
                                : Roll5Percent() ? RandomTemplate(easy)
                                                 : RandomTemplate(hard);
      if (t) GeneratePlatform(*t);
      currentYOffset -= 18;
    } else {
      const float s = RandomSign();
      constructAngle += s * static_cast<float>(rf::Random::Range(90, 180));
      if (finish) {
        // The finish goes through GeneratePlatform like a layer, which makes it the last entry of
        // platforms.
        rf::GameObject* layer = GeneratePlatform(*finish);
        finishCoordY = layer->transform.position().y;
        if ((gameId == GAME_COINS || gameId == GAME_T_ROAD_COINS) && finishCoinSet) {
          rf::GameObject* set = rf::Instantiate(*finishCoinSet, layer->transform.position(),
                                                glm::quat(1, 0, 0, 0), &layer->transform);
          coinSetInstance = set;
        }
      }
    }
    // The offset has already moved on, so the boost hangs 5 units above the next layer's height.
    // The last layers get none: with T = 20 the last step that may roll is 13. The roll is drawn
    // before boost is tested, so a missing template does not shift the random sequence.
    if (i < T - 6 && Roll5Percent() && boost) {
      rf::Instantiate(*boost, {0, currentYOffset + 5, 0}, Yaw(constructAngle), &Tower());
    }
  }
  SizeColumn();
}

rf::GameObject* Base::GeneratePlatform(const rf::GameObject& tmpl) {
  rf::GameObject* layer = rf::Instantiate(tmpl, {0, currentYOffset, 0}, Yaw(constructAngle), &Tower());
  mc* ball = mc::Instance();
  if (ball && ball->gameId == GAME_SMOOTHER_PLT) ApplyRoundedMeshes(*layer);
  platforms.emplace_back(layer);
  return layer;
}

void Base::ApplyRoundedMeshes(rf::GameObject& layer) {
  for (rf::Transform* child : layer.transform.children()) {
    auto* filter = child->gameObject()->GetComponent<rf::MeshFilter>();
    if (!filter || !filter->mesh) continue;
    // A mesh of exactly 72 vertices counts as a half piece; any other count gets the quarter mesh.
    filter->mesh = filter->mesh->vertexCount == 72 ? roundedHalfPlatformMesh : roundedQuarterPlatformMesh;
  }
}

void Base::SizeColumn() {
  if (!mainBranch) return;
  // For a column mesh reaching 1 unit either side of its centre, this puts the top at 90 and the
  // bottom at currentYOffset. An offset of -300 gives centre -105 and half-height 195, which spans
  // 90 to -300.
  mainBranch->transform.SetPosition({0, currentYOffset * 0.5f + 45, 0});
  mainBranch->transform.localScale = {9.9f, (90 - currentYOffset) * 0.5f, 9.9f};
}

void Base::CreateRewardLevel(int length) {
  const float seed = rf::Random::Range(1.0f, 500.0f);
  mc* ball = mc::Instance();
  const GameType gameId = ball ? ball->gameId : GAME_NORMAL;
  const bool coins = gameId == GAME_COINS || gameId == GAME_T_ROAD_COINS;
  if (platforms.empty() || !platforms[0]) {
    rf::Debug::LogError("Bonus level needs the starting platform");
    return;
  }
  // Held as its own reference, because platforms grows in the loop and may move its elements.
  rf::Ref<rf::GameObject> start = platforms[0];
  rf::Ref<rf::GameObject> coinPoint;
  for (int i = 0; i < length; ++i) {
    // Steps of 0.25 through the noise keep neighbouring layers at similar angles, and the seed
    // selects a different curve for each tower. A value of 0.5 means no turn, 0.75 means 45
    // degrees.
    const float p = rf::Noise::Perlin(static_cast<float>(i) * 0.25f, seed);
    rf::GameObject* layer =
        rf::Instantiate(*start, {0, currentYOffset, 0}, Yaw((p - 0.5f) * 180.0f), &Tower());
    if (coins && layer->transform.ChildCount() > 3) {
      rf::GameObject* holder = layer->transform.GetChild(3)->gameObject();
      // The holder moves from the layer to the tower, so it no longer depends on its layer.
      holder->transform.SetParent(&Tower());
      holder->SetActive(true);
      if (holder->transform.ChildCount() > 0) {
        rf::GameObject* point = holder->transform.GetChild(0)->gameObject();
        // A coin goes halfway between this layer's point and the previous one, so the first point
        // only starts the chain.
        if (coinPoint && coin) {
          const glm::vec3 mid = (coinPoint->transform.position() + point->transform.position()) * 0.5f;
          rf::Instantiate(*coin, mid, glm::quat(1, 0, 0, 0), &Tower());
        }
        coinPoint = point;
      }
    }
    platforms.emplace_back(layer);
    currentYOffset -= 15;
  }
  // The bonus tower stands on its column like every other (it used to keep the scene's stub).
  SizeColumn();
  if (!finish) return;
  rf::GameObject* fin = rf::Instantiate(*finish, {0, currentYOffset, 0}, glm::quat(1, 0, 0, 0), &Tower());
  platforms.emplace_back(fin);
  if (coins) {
    if (finishCoinSet)
      coinSetInstance =
          rf::Instantiate(*finishCoinSet, fin->transform.position(), glm::quat(1, 0, 0, 0), &fin->transform);
    if (MainCamera* cam = MainCamera::Instance()) cam->SetBloom(true);
  }
}

// Every child of the template counts as a layer, and the last child sets the finish height, so the
// template must list its layers from top to bottom. Each child lowers the offset by 18 whatever
// its real spacing: 12 children size the column down to -216.
void Base::CreateLevel(const rf::GameObject& tmpl) {
  rf::World::Current().ReadyResource(tmpl);
  currentYOffset = 0;
  ClearLayers();
  rf::GameObject* tower = rf::Instantiate(tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0), &Tower());
  for (rf::Transform* child : tower->transform.children()) {
    platforms.emplace_back(child->gameObject());
    currentYOffset -= 18;
  }
  if (tower->transform.ChildCount() > 0)
    finishCoordY = tower->transform.GetChild(tower->transform.ChildCount() - 1)->position().y;
  SizeColumn();
}

// A bad index logs an error and leaves the present tower standing. Otherwise the shared
// currentLevel becomes 0, which later readers such as SetNewRecord will see.
void Base::CreateLevel(int levelId) {
  if (levelId < 0 || levelId >= static_cast<int>(levels.size()) || !levels[static_cast<size_t>(levelId)]) {
    rf::Debug::LogError("No tower template for task level " + std::to_string(levelId));
    return;
  }
  rf::World::Current().ReadyResource(*levels[static_cast<size_t>(levelId)]);
  currentYOffset = 0;
  currentLevel = 0;
  ClearLayers();
  rf::GameObject* tower =
      rf::Instantiate(*levels[static_cast<size_t>(levelId)], {0, 0, 0}, glm::quat(1, 0, 0, 0), &Tower());
  rf::GameObject* last = nullptr;
  for (rf::Transform* child : tower->transform.children()) {
    // Boosts are not layers: counting them would shift the indexes in platforms and lengthen the
    // column.
    if (child->gameObject()->CompareTag("Boost")) continue;
    platforms.emplace_back(child->gameObject());
    last = child->gameObject();
    currentYOffset -= 18;
  }
  // The finish height follows the task tower: the normal tower's finish may lie above the task
  // tower's, and passing it would win the task half-way down.
  if (last) finishCoordY = last->transform.position().y;
  SizeColumn();
}

// The index means something only together with its level, so both are stored and
// TryActivateNewRecord compares the level first.
void Base::SetNewRecord(int platformIndex) {
  rf::Store::SetInt(Keys::NR_P, platformIndex);
  rf::Store::SetInt(Keys::NR_L, currentLevel);
}

void Base::TryActivateNewRecord() {
  if (!rf::Store::HasKey(Keys::NR_L) || rf::Store::GetInt(Keys::NR_L) != currentLevel) return;
  const int p = rf::Store::GetInt(Keys::NR_P, -1);
  // A stored index outside the tower (a revive lengthened an earlier attempt) leaves it off.
  if (p < 0 || p >= static_cast<int>(platforms.size()) || !platforms[static_cast<size_t>(p)] ||
      !newRecordMarker)
    return;
  newRecordMarker->transform.SetPosition(platforms[static_cast<size_t>(p)]->transform.position());
  newRecordMarker->SetActive(true);
}

void Base::Revive(int index) {
  currentAngle = 0;
  if (index < 0 || index >= static_cast<int>(platforms.size()) || !platforms[static_cast<size_t>(index)] ||
      !reviveBlock) {
    rf::Debug::LogError("Revive at layer " + std::to_string(index) + " is outside the tower");
    return;
  }
  const float y = platforms[static_cast<size_t>(index)]->transform.position().y;
  rf::GameObject* block = rf::Instantiate(*reviveBlock, {0, y, 0}, Yaw(50), &Tower());
  // The block takes over the index at the same height, and the rest shift by one: after a revive
  // at 7, the old layer 7 is entry 8. Indexes held from before must allow for that.
  platforms.insert(platforms.begin() + index, rf::Ref<rf::GameObject>(block));
}

void Base::DisableCoinSet() {
  if (coinSetInstance) coinSetInstance->SetActive(false);
}

void Base::PlayRandomConfetti() {
  if (!pdEffectsContainer || pdEffectsContainer->transform.ChildCount() == 0) return;
  const int i = rf::Random::Range(0, pdEffectsContainer->transform.ChildCount());
  pdEffectsContainer->transform.GetChild(i)->gameObject()->SetActive(true);
}

// --- Turning ---------------------------------------------------------------------------------

void Base::Update() {
  mc* ball = mc::Instance();
  if (ball && ball->isActive) {
    ReadInput();
    // The fling loses a twelfth of its speed per frame at 60 frames a second. The cap of 1 keeps a
    // frame longer than 0.2 seconds from reversing it.
    currentAngleSpeed += (0 - currentAngleSpeed) * std::min(1.0f, 5 * rf::Time::deltaTime);
    currentAngle += currentAngleSpeed * rf::Time::deltaTime;
    transform().localRotation = Yaw(currentAngle);
  }
  if (isTowerRecoloringAvailable && ball && levelLength != 0)
    LerpTowerColors((startCoordY - ball->transform().position().y) / levelLength);
}

void Base::ReadInput() {
  mc* ball = mc::Instance();
  const glm::vec2 pos = rf::Input::MousePosition();
  const float diff = pos.x - startPos.x;
  const float d = std::clamp(std::fabs(diff), 0.0f, maxRotSpeed);
  const float w = static_cast<float>(std::max(1, rf::Screen::Width()));
  const float sigma = diff >= 0 ? 1.0f : -1.0f;
  if (!ball || !ball->isGameStarted) return;
  const float dir = static_cast<float>(ball->direction);
  if (rf::Input::GetMouseButtonDown(0)) {
    speedHistory.clear();
    currentAngleSpeed = 0;
  } else if (rf::Input::GetMouseButton(0)) {
    currentAngleSpeed = 0;
    // On a screen 1080 wide, 27 pixels to the right give 270 * 0.025 = 6.75 degrees, negative. The
    // 60 pixel cap limits a frame to 15 degrees there.
    const float r = rotateSpeed * (d / w) * -sigma;
    // The history keeps the last four frames, and slow ones enter as 0, so a finger that rests
    // before lifting leaves no fling. Values are stored without dir, which is applied once on
    // release.
    speedHistory.push_back(d / w > minSwipeDistX ? r : 0.0f);
    if (speedHistory.size() == 5) speedHistory.erase(speedHistory.begin());
    currentAngle += r * dir;
  } else if (rf::Input::GetMouseButtonUp(0) && d > minSwipeDistX) {
    float sum = 0;
    for (float v : speedHistory) sum += v;
    // Four samples of -6.75 with dir 1 give -162 degrees per second, which coasts on for about 30
    // degrees at 60 frames a second.
    currentAngleSpeed = sum * 6 * dir;
  } else {
    return;
  }
  startPos = pos;
}

// --- Column fade -----------------------------------------------------------------------------

rf::Color Base::GetCorrectedColor(rf::Color baseColor, float dh, float ds, float dv) {
  const rf::Hsv hsv = rf::RGBToHSV(baseColor);
  // Hue is clamped rather than wrapped: 0.95 + 0.1 ends at 1, not 0.05.
  const float h = std::clamp(hsv.h + dh, 0.0f, 1.0f);
  const float s = std::clamp(hsv.s + ds, 0.0f, 1.0f);
  const float v = std::clamp(hsv.v + dv, 0.0f, 1.0f);
  rf::Color c = rf::HSVToRGB(h, s, v);
  c.a = 1;
  return c;
}

// A factor of 0, at the starting height, shows the darkened target colours; 1, at the finish,
// shows the base colours. The clamp holds the ends when the ball is outside that span.
void Base::LerpTowerColors(float progressFactor) {
  if (!towerMaterial) return;
  const float f = std::clamp(progressFactor, 0.0f, 1.0f);
  towerMaterial->SetColor("_ColorMain", rf::Lerp(targetTowerColorMain, baseTowerColorMain, f));
  towerMaterial->SetColor("_MidColor", rf::Lerp(targetTowerColorMid, baseTowerColorMid, f));
  towerMaterial->SetColor("_SpecColor", rf::Lerp(targetTowerColorSpec, baseTowerColorSpec, f));
}
