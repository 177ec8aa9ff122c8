// The ball controller: creation, start, quit and the small operations the other files share.
#include "core/mc.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "challenges/challenge_manager.h"
#include "challenges/challenge_map_manager.h"
#include "core/ab_test.h"
#include "core/base.h"
#include "core/mc_detail.h"
#include "core/scene_ids.h"
#include "platform/ui/ui_rect.h"
#include "publisher/halcyra.h"
#include "sandbox/game_service.h"
#include "sandbox/haptics.h"
#include "screens/localization_manager.h"
#include "screens/task_manager.h"
#include "screens/ui.h"
#include "skins/skin_manager.h"
#include "state/saved_keys.h"

using namespace mc_detail;  // NOLINT: the shared helpers of the ball controller's files

mc::mc() {
  for (int i = 0; i < GAME_TYPE_MAX; ++i)
    versionNames[static_cast<size_t>(i)] = std::string(kCohortNames[static_cast<size_t>(i)]);
  awardMessages = {"NICE!", "PERFECT!", "GODLIKE!", "WOW!"};
}

// --- Creation, start, quit -----------------------------------------------------------------------

void mc::Awake() {
  AdsManager::GetInstance();
  // Must come before Start, which branches on gameId for the currency default and the fonts.
  SelectVariant();
  // The map is a scene of its own; a build without it opens straight on the game.
  if (ChallengeMapManager::IsMapShowingAvailable() && rf::SceneManager::HasScene(kMapSceneIndex))
    rf::SceneManager::LoadScene(kMapSceneIndex);
  isRotatingAvailable = true;
  currency = rf::Store::GetInt(Keys::currency, 0);
  bestScore = rf::Store::GetInt(Keys::bestScore, 0);
  // score is static and outlives a scene reload, so a run can arrive here already ahead: a score
  // of 120 against a saved best of 100 starts with the record counted as made.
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
    // Reads the same key as Awake with another default. A saved amount wins in both, so the
    // difference shows only while nothing has been stored yet.
    currency = rf::Store::GetInt(Keys::currency, Keys::kReviveMoneyCurrencyDefault);
    SetText(currencyText, std::to_string(currency));
  }
  if (abTestContent) {
    Show(abTestContent->bgPicture, true);
    if (gameId == GAME_NEW_UI) {
      auto font = std::make_shared<rf::Font>(rf::Font{abTestContent->newUiFont});
      for (const rf::Ref<rf::Text>* t : {&scoreNowText, &scoreText, &levelUpText, &restartPercentage,
                                         &levelFrom, &levelTo, &newRecord, &best, &levelText, &currencyText})
        if (*t) (*t)->font = font;
      // Changing the templates themselves gives the font to every pop-up copied from them later.
      // The text is expected on the first child; a template without children is skipped.
      for (const rf::Ref<rf::GameObject>* tmpl : {&popUpPlus, &popUpPlusLarge}) {
        if (!*tmpl || (*tmpl)->transform.ChildCount() == 0) continue;
        if (auto* text = (*tmpl)->transform.GetChild(0)->gameObject()->GetComponent<rf::Text>()) {
          text->font = font;
          if (tmpl == &popUpPlusLarge) text->fontStyle = rf::FontStyle::Normal;
        }
      }
      // The rest of the death screen is made the first time it shows: its texts take the font then.
      if (rf::GameObject* menu = restartMenu.get())
        menu->world()->BuildOnFirstActive(menu, [self = rf::Ref<mc>(this), font](rf::GameObject& built) {
          // This callback can run long after Start, so it holds the ball through a Ref and tests
          // it before use. Capturing font by value keeps the shared font alive until then.
          if (self && self->AddMoneyRestartText) self->AddMoneyRestartText->font = font;
          if (built.transform.ChildCount() > 3)
            if (auto* text = built.transform.GetChild(3)->gameObject()->GetComponent<rf::Text>())
              text->font = font;
        });
      // The shift is added to the position the labels already have, so it must run once per scene
      // load; a second pass would move them by (5, -16) in total.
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
    // Both flags are static and would survive the next reload, so they are cleared here to open
    // the screen once. The pop-up flag is dropped even when there is no TaskManager to show it,
    // and it has no effect unless the challenges screen was requested too.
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
  // Without a Base the tower counts as empty, so callers need no null check of their own.
  return base ? static_cast<int>(base->platforms.size()) : 0;
}

rf::GameObject* mc::LayerAt(int index) const {
  Base* base = Base::Instance();
  // Any index outside the tower gives null instead of reading past the list: with 8 layers, 0 to 7
  // are valid and -1 or 8 return null. Callers must therefore test the result.
  if (!base || index < 0 || index >= static_cast<int>(base->platforms.size())) return nullptr;
  return base->platforms[static_cast<size_t>(index)].get();
}

bool mc::IsTask(int taskType) const {
  // Outside a challenge the answer is false, whatever task type the TaskManager still holds.
  if (!isChallenge) return false;
  TaskManager* tasks = TaskManager::GetInstance();
  return tasks && tasks->taskType == taskType;
}

int mc::TaskTarget() const {
  TaskManager* tasks = TaskManager::GetInstance();
  const TaskDescr* task = tasks ? tasks->Current() : nullptr;
  // Zero stands for no manager or no current task. Unlike IsTask, this does not look at
  // isChallenge, so the caller has to know that a task is being played.
  return task ? task->value : 0;
}

void mc::Haptic(bool medium) {
  rf::Haptics::Impact(medium ? rf::HapticImpact::Medium : rf::HapticImpact::Light);
}

void mc::SplashMark(rf::GameObject& piece) {
  if (decal.empty() || !decal[0]) return;
  const glm::vec3 ball = transform().position();
  // The mark takes the ball's x and z but the piece's height, so it lies where the ball touched,
  // 1.5 above the piece's origin. Being a child of the piece, it moves and disappears with it.
  const glm::vec3 at{ball.x, piece.transform.position().y + 1.5f, ball.z};
  rf::GameObject* mark = rf::Instantiate(*decal[0], at, glm::quat(1, 0, 0, 0), &piece.transform);
  mark->transform.localScale = glm::vec3(0.001f);
  mark->transform.localRotation = rf::AngleAxis(static_cast<float>(rf::Random::Range(-180, 180)), {0, 0, 1});
  lastDecal_ = mark;
  // Dropping dead references first makes the limit below count only marks that still stand.
  std::erase_if(marks_, [](const rf::Ref<rf::GameObject>& m) { return !m; });  // gone with their layer
  marks_.emplace_back(mark);
  // Each call adds one mark, so removing one is enough to hold the limit: the 25th mark pushes out
  // the oldest, which is at the front because new ones are appended. The object is destroyed
  // before its entry is erased, since that entry is the way to reach it.
  if (marks_.size() > kMaxSplashMarks) {
    rf::Destroy(marks_.front().get());
    marks_.erase(marks_.begin());
  }
}

void mc::SpotColour() {
  SkinManager* skins = SkinManager::Instance();
  // The spot colour changes with skin 10 alone; for other skins the call does nothing.
  if (skins && skins->currentSkin == 10 && colorSchemen) colorSchemen->SwitchSpotColor();
}

void mc::RandomSpin() {
  if (!isRotatingAvailable) return;
  // Each axis is drawn separately, so the vector's length varies as well as its direction. While
  // rotation is unavailable the previous value stays.
  rotDirection = {rf::Random::Range(-1.0f, 1.0f), rf::Random::Range(-1.0f, 1.0f),
                  rf::Random::Range(-1.0f, 1.0f)};
}

void mc::Bounce() {
  // Only a request: the kick itself belongs to the end-of-frame step, so several contacts in one
  // frame raise the same flag rather than adding up.
  setUpvelocity = true;
  if (anim) anim->Play("Base Layer.Splash");
}

void mc::RequestInterstitial() {
  AdsManager* ads = AdsManager::GetInstance();
  if (!ads) return;
  // The variant picks which of the two ad calls is made; without an AdsManager the request is
  // silently dropped.
  if (gameId == GAME_END_INTERSTITIAL)
    ads->ShowForcedInterstitial();
  else
    ads->ShowInterstitial();
}

void mc::ReloadGameScene() {
  // The new scene brings a new ball with fresh fields, while the statics, score and the two
  // challenge flags, carry over. Anything the next Start should act on must be set in them before
  // this call.
  rf::SceneManager::LoadScene(kGameSceneName);
}
