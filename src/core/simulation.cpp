#include "core/simulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/orv_ads_manage.h"
#include "ads/orv_mediation_wrapper.h"
#include "analytics/orv_log_event_controller.h"
#include "challenges/challenge_map_manager.h"
#include "challenges/challenge_ui.h"
#include "core/autoplay.h"
#include "core/autoplay_shop.h"
#include "core/base.h"
#include "core/game_scene.h"
#include "core/mc.h"
#include "core/run_setup.h"
#include "platform/device_language.h"
#include "platform/engine.h"
#include "platform/json_document.h"
#include "platform/rigidbody.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout.h"
#include "publisher/halcyra.h"
#include "sandbox/ads_sdk/ad_display.h"
#include "sandbox/ads_sdk/ad_network.h"
#include "sandbox/ads_sdk/ad_network_config.h"
#include "sandbox/ads_sdk/wall_clock.h"
#include "sandbox/analytics_sdk.h"
#include "sandbox/remote_settings.h"
#include "screens/pop_up.h"
#include "screens/ui.h"
#include "skins/shop_button.h"
#include "state/saved_keys.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRecordingVersion = 1;
constexpr int64_t kWaitMs = 10000;

// FNV-1a, 64 bits: a stable digest of text.
uint64_t Fnv(uint64_t h, std::string_view text) {
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Digest(int score, int level) {
  uint64_t h = 14695981039346656037ull;
  h = Fnv(h, "score=");
  h = Fnv(h, std::to_string(score));
  h = Fnv(h, ";level=");
  h = Fnv(h, std::to_string(level));
  h = Fnv(h, ";");
  for (const auto& [key, value] : rf::Store::Backend().Entries()) {
    h = Fnv(h, key);
    h = Fnv(h, "=");
    if (std::holds_alternative<int32_t>(value)) {
      h = Fnv(h, "i");
      h = Fnv(h, std::to_string(std::get<int32_t>(value)));
    } else {
      h = Fnv(h, "s");
      h = Fnv(h, std::get<std::string>(value));
    }
    h = Fnv(h, ";");
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// The scene's buttons, looked up again when the scene changes or now and then (dialogs come).
// One per run: a cache kept across runs would hand a new run the last run's stale list.
class ButtonFinder {
 public:
  // The centre of the active, interactable button named name, if there is one.
  std::optional<glm::vec2> Centre(std::string_view name) {
    rf::World& world = rf::World::Current();
    if (loads_ != world.LoadCount() || rf::Time::frameCount - frame_ > 30 || rf::Time::frameCount < frame_) {
      buttons_.clear();
      for (rf::Button* b : world.FindObjectsOfExactType<rf::Button>()) buttons_.emplace_back(b);
      loads_ = world.LoadCount();
      frame_ = rf::Time::frameCount;
    }
    for (const rf::Ref<rf::Button>& ref : buttons_) {
      rf::Button* b = ref.get();
      if (!b || b->gameObject()->name != name || !b->interactable || !b->isActiveAndEnabled()) continue;
      if (auto* rect = b->gameObject()->GetComponent<rf::RectTransform>())
        return rf::ScreenRectOf(*rect).center();
    }
    return std::nullopt;
  }

 private:
  std::vector<rf::Ref<rf::Button>> buttons_;
  int loads_ = -1, frame_ = -1000;
};

// What the bot does around the tower: starts runs, takes or refuses revives, restarts, spins the
// wheel, closes dialogs. Decisions are drawn from its own stream.
class Player {
 public:
  Player(uint64_t seed, float skill)
      : bot_(seed, skill),
        rng_(seed ^ 0xF10Full),
        shop_([this](std::string_view name) { return buttons_.Centre(name); }) {}

  void Frame(rf::InputFeed& feed) {
    if (!bot_.Busy()) Decide();
    bot_.Drive(feed);
  }

 private:
  void Decide() {
    mc* ball = mc::Instance();
    ++waited_;
    if (!ball) {
      TapThroughMap();
      return;
    }
    if (ball->isActive && ball->isGameStarted) {
      waited_ = 0;
      return;
    }
    // A short, human pause before every tap, and a look at the screen a few times a second.
    if (waited_ < 20 || waited_ % 5 != 0) return;
    if (ChallengeRoute(*ball) || shop_.Decide(bot_, rng_, rf::World::Current().LoadCount())) {
      waited_ = 0;
      return;
    }
    for (const char* name : {"fortuneSpinButtonRounded", "Ok", "play"}) {
      if (auto at = buttons_.Centre(name)) {
        bot_.Tap(*at);
        waited_ = 0;
        return;
      }
    }
    if (!ball->isActive && !ball->isLevelFinished) {
      // Dead: most revive offers are taken, else (or when none comes) restart.
      for (const char* name : {"reviveBlock", "reviveBlockCoins"}) {
        if (auto at = buttons_.Centre(name); at && rng_.Value() < 0.75f) {
          bot_.Tap(*at);
          waited_ = 0;
          return;
        }
      }
      if (waited_ > 150) {
        if (auto at = buttons_.Centre("tapToRestart")) {
          bot_.Tap(*at);
          waited_ = 0;
        }
      }
    }
  }

  // GAME_CHALLENGES, before a run starts: now and then the challenge list, a task from it, its
  // dialog's OK; a task that failed twice in a row is left, and a list reopened after a task
  // closed. True when it tapped.
  bool ChallengeRoute(const mc& ball) {
    if (ball.gameId != GAME_CHALLENGES || ball.isGameStarted) return false;
    UI* ui = UI::Instance();
    if (!ui) return false;
    const bool dialog = ui->popUpChallenges && ui->popUpChallenges->gameObject()->activeInHierarchy();
    if (dialog) {
      if (taskAttempts_ >= 2) return TapButton("Back");
      ++taskAttempts_;
      return TapButton("Ok");
    }
    if (ChallengeUI* list = ChallengeUI::Instance()) {
      if (taskAttempts_ > 0 || list->skins.empty()) {
        taskAttempts_ = 0;
        return TapButton("closeChallenges");
      }
      // A tile in the list's first screen (the rest lie under the footer until scrolled).
      const int visible = std::min(8, static_cast<int>(list->skins.size()));
      rf::GameObject* tile = list->skins[static_cast<size_t>(rng_.Range(0, visible))].get();
      auto* rect = tile ? tile->GetComponent<rf::RectTransform>() : nullptr;
      if (!rect) return false;
      bot_.Tap(rf::ScreenRectOf(*rect).center());
      return true;
    }
    const int loads = rf::World::Current().LoadCount();
    if (listAskedAt_ != loads) {
      listAskedAt_ = loads;
      if (rng_.Value() < 0.35f) return TapButton("challengeButton");
    }
    return false;
  }
  bool TapButton(const char* name) {
    auto at = buttons_.Centre(name);
    if (at) bot_.Tap(*at);
    return at.has_value();
  }

  // On the challenge map: once the ball has landed, a tap anywhere starts the level.
  void TapThroughMap() {
    if (waited_ < 20 || waited_ % 5 != 0) return;
    auto* map = rf::FindObjectOfType<ChallengeMapManager>();
    if (!map || !map->isLanded) return;
    bot_.Tap(
        {static_cast<float>(rf::Screen::Width()) * 0.5f, static_cast<float>(rf::Screen::Height()) * 0.5f});
    waited_ = 0;
  }

  AutoplayBot bot_;
  rf::RandomStream rng_;
  ButtonFinder buttons_;
  AutoplayShop shop_;  // after buttons_, which it looks through
  int waited_ = 0;
  int taskAttempts_ = 0;  // task starts since the list was last opened by the bot
  int listAskedAt_ = -1;  // scene load at which the bot last thought of the list
};

// Watches a run frame by frame and cuts it into levels.
class Observer {
 public:
  explicit Observer(SimResult& out) : out_(out) {}

  // After every frame.
  void Frame(const rf::World& world) {
    ++frames_;
    mc* ball = mc::Instance();
    if (world.LoadCount() != loads_) {
      loads_ = world.LoadCount();
      // The map shows between two game scenes; the level goes on across it.
      if (world.ActiveScene().buildIndex == kMapSceneIndex) {
        ++(levelOpen_ ? current_.mapVisits : mapVisitsBefore_);
        ++out_.mapVisits;
        return;
      }
      if (levelOpen_ && wonThisLoad_) CloseLevel("won");
      // A reload without a win is a restart; a task level's end is not.
      if (levelOpen_ && !wonThisLoad_ && !taskThisLoad_) ++current_.restarts;
      wonThisLoad_ = taskThisLoad_ = false;
      wasActive_ = true;
      if (!levelOpen_ && ball) OpenLevel(*ball);
    }
    if (!ball) return;
    if (ball->isChallenge && !taskThisLoad_) {
      taskThisLoad_ = true;
      ++current_.taskLevels;
      ++out_.taskLevels;
    }
    // A won task level is not a level of the run.
    if (ball->isLevelFinished && !taskThisLoad_) wonThisLoad_ = true;
    if (wasActive_ && !ball->isActive && !ball->isLevelFinished) {
      ++current_.deaths;
      ++out_.deaths;
    }
    if (!wasActive_ && ball->isActive) ++current_.revives;
    wasActive_ = ball->isActive;
  }
  // The run ended: the level under way, if it was played at all, ends unfinished.
  void Finish() {
    if (levelOpen_ && frames_ > levelStart_) CloseLevel(wonThisLoad_ ? "won" : "unfinished");
  }
  int framesInLevel() const { return frames_ - levelStart_; }
  bool levelOpen() const { return levelOpen_; }

 private:
  void OpenLevel(const mc& ball) {
    current_ = {};
    current_.mapVisits = mapVisitsBefore_;  // a map shown before the level's first scene
    mapVisitsBefore_ = 0;
    current_.gameId = ball.gameId;
    current_.variant = ball.gameId >= 0 && ball.gameId < GAME_TYPE_MAX
                           ? std::string(kCohortNames[static_cast<size_t>(ball.gameId)])
                           : "";
    current_.level = Base::currentLevel;
    current_.bonus = Base::Instance() && Base::Instance()->isRewardLevel;
    if (const Base* base = Base::Instance()) current_.tower = Composition(*base);
    coinsAtStart_ = rf::Store::GetInt(Keys::currency, 0);
    adsAtStart_ = rf::ads::AdDisplay::FullScreenOpenCount();
    levelStart_ = frames_;
    levelOpen_ = true;
  }
  void CloseLevel(const char* outcome) {
    current_.outcome = outcome;
    current_.score = mc::score;
    current_.frames = frames_ - levelStart_;
    current_.coins = rf::Store::GetInt(Keys::currency, 0) - coinsAtStart_;
    current_.adsShown = static_cast<int>(rf::ads::AdDisplay::FullScreenOpenCount() - adsAtStart_);
    if (current_.outcome == "won") ++out_.won;
    out_.levels.push_back(current_);
    levelOpen_ = false;
  }

  static SimTower Composition(const Base& base) {
    SimTower t;
    for (const rf::Ref<rf::GameObject>& ref : base.platforms) {
      const rf::GameObject* layer = ref.get();
      if (!layer) continue;
      ++t.layers;
      const std::string_view name = layer->name;
      if (name.starts_with("easy")) ++t.easy;
      if (name.starts_with("mid")) ++t.middle;
      if (name.starts_with("hard")) ++t.hard;
      const LayerShape shape = ShapeOfLayer(*layer);
      t.pieces += shape.pieces;
      t.dangerous += shape.dangerous;
      t.gaps += shape.gaps;
    }
    CountPickups(base.gameObject(), t);
    return t;
  }
  static void CountPickups(const rf::GameObject* object, SimTower& t) {
    for (const rf::Transform* child : object->transform.children()) {
      const rf::GameObject* go = child->gameObject();
      if (go->CompareTag("Boost")) ++t.boosts;
      if (go->CompareTag("CN")) ++t.coins;
      CountPickups(go, t);
    }
  }

  SimResult& out_;
  SimLevel current_;
  int coinsAtStart_ = 0;
  int64_t adsAtStart_ = 0;
  int frames_ = 0, levelStart_ = 0, loads_ = -1, mapVisitsBefore_ = 0;
  bool levelOpen_ = false, wonThisLoad_ = false, wasActive_ = true, taskThisLoad_ = false;
};

// The shared part of bot runs and replays: set-up, the frame loop, and the final state.
bool Run(const SimConfig& config, const std::function<void(rf::InputFeed&)>& drive,
         const std::function<bool(const Observer&, int frame)>& done, int budget, SimResult& out,
         std::string& error, const SimProgress& progress) {
  static GameAssets assets;
  static std::string loadedFrom;
  static rf::ads::AdNetworkConfig fileNetwork;  // as data/ads.json says, before a run's options
  if (loadedFrom != config.contentDir) {
    assets = GameAssets{};
    if (!LoadGameAssets(config.contentDir, assets, error)) return false;
    loadedFrom = config.contentDir;
    fileNetwork = assets.ads.network;
  }
  // The ads SDK runs in virtual time, moved by the frames, so its answers come at the same frame
  // in every run with that seed; runs are the release game in every build.
  RunOptions options;
  options.seed = config.seed;
  options.cohort = config.cohort;
  options.remoteSettingsPath = config.contentDir + "/remote_settings.json";
  options.fixedClocks = true;
  if (config.makeStore) options.store = config.makeStore();
  if (auto start = rf::ParseDateTime(config.startDate + " 00:00:00")) options.startDate = *start;
  options.releaseAds = true;
  RunSetup run(std::move(options));
  // The device language is the run's, never the machine's: the table column is part of the state.
  rf::SetDeviceLanguageOverride(
      rf::LanguageFromLocale(config.language).value_or(rf::SystemLanguage::English));
  GameAssets& a = assets;
  a.ads.network = fileNetwork;
  a.ads.network.seed = config.seed;
  for (const std::string& option : config.adsOptions) rf::ads::ApplyNetworkOption(a.ads.network, option);
  out = SimResult{};
  {
    rf::World world;
    InstallGame(world, a, {.physics = true, .ads = config.ads});
    Observer observer(out);
    world.beforeFrame = [&] { drive(rf::Input::Feed()); };
    world.LoadSceneNow(kGameSceneIndex);
    double pendingMs = 0;
    int frame = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (!done(observer, frame)) {
      // Worker threads report before the frame that drains them.
      rf::RemoteSettings::WaitForFetch(kWaitMs);
      rf::AnalyticsSdk::WaitForChecks(kWaitMs);
      pendingMs += kFrame * 1000.0;
      const auto ms = static_cast<int64_t>(pendingMs);
      pendingMs -= static_cast<double>(ms);
      rf::ads::Network::AdvanceVirtualTime(ms);
      rf::ads::WallClock::Advance(ms);
      rf::ads::Network::WaitIdle(kWaitMs);
      world.Step(kFrame);
      observer.Frame(world);
      ++frame;
      if (progress && frame % 600 == 0) progress(frame, budget);
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    observer.Finish();
    out.frames = frame;
    out.finalScore = mc::score;
    out.finalLevel = rf::Store::GetInt(Keys::currentLevel, 0);
    out.storedKeys = static_cast<int>(rf::Store::Backend().Entries().size());
    out.skinsBought = ShopButton::purchases;
    out.skinsApplied = ShopButton::applications;
    out.digest = Digest(out.finalScore, out.finalLevel);
  }
  return true;
}

}  // namespace

bool CheckAdsOptions(const SimConfig& config, std::string& error) {
  for (const std::string& option : config.adsOptions) {
    rf::ads::AdNetworkConfig scratch;
    if (std::string problem; !rf::ads::ApplyNetworkOption(scratch, option, &problem)) {
      error = "--ads " + option + ": " + problem;
      return false;
    }
  }
  return true;
}

bool RunSimulation(const SimConfig& config, SimResult& out, std::string& error, const SimProgress& progress) {
  Player player(config.seed, config.skill);
  rf::InputRecorder recorder;
  // In 64 bits: many levels times the per-level limit passes the range of int.
  const int64_t budget = std::max<int64_t>(0, int64_t{config.levels} * config.maxFramesPerLevel);
  const bool ok = Run(
      config,
      [&](rf::InputFeed& feed) {
        player.Frame(feed);
        recorder.Capture(rf::Time::frameCount, feed);
      },
      [&](const Observer& o, int frame) {
        return out.won >= config.levels || frame >= budget ||
               (o.levelOpen() && o.framesInLevel() >= config.maxFramesPerLevel);
      },
      static_cast<int>(std::min<int64_t>(budget, INT32_MAX)), out, error, progress);
  out.input = recorder.Events();
  return ok;
}

bool ReplaySimulation(const SimConfig& config, const std::vector<rf::InputEvent>& events, int frames,
                      SimResult& out, std::string& error, const SimProgress& progress) {
  rf::InputPlayer player(events);
  return Run(
      config, [&](rf::InputFeed& feed) { player.Apply(rf::Time::frameCount, feed); },
      [&](const Observer&, int frame) { return frame >= frames; }, frames, out, error, progress);
}

bool WriteRecording(const std::string& path, const SimConfig& c, const SimResult& r) {
  nlohmann::json events = nlohmann::json::array();
  for (const rf::InputEvent& e : r.input)
    events.push_back(
        {e.frame, e.pointerDown, e.pointer.x, e.pointer.y, e.keys, e.gravity.x, e.gravity.y, e.gravity.z});
  const nlohmann::json file = {{"version", kRecordingVersion},
                               {"seed", c.seed},
                               {"cohort", c.cohort ? nlohmann::json(*c.cohort) : nlohmann::json(nullptr)},
                               {"skill", c.skill},
                               {"ads", c.ads},
                               {"adsOptions", c.adsOptions},
                               {"language", c.language},
                               {"date", c.startDate},
                               {"frames", r.frames},
                               {"digest", r.digest},
                               {"events", events}};
  std::ofstream out(path);
  out << file.dump() << '\n';
  return static_cast<bool>(out);
}

namespace {

// A recording is a bug report from anyone: every field is checked for type and range, so a
// damaged or hand-edited file is refused with one line instead of aborting the replay.
constexpr rf::DocumentLimits kRecordingLimits{.maxBytes = size_t{64} << 20, .maxDepth = 4};
constexpr int64_t kMaxRecordedFrames = int64_t{60} * 60 * 60 * 24;  // a day of play
constexpr float kMaxPointer = 1.0e6f;                               // screen pixels, either way

bool FiniteFloat(const nlohmann::json& v, float limit, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > limit) return false;
  out = static_cast<float>(d);
  return true;
}

// A value as text, cut short: one line even for a huge value.
std::string Brief(const nlohmann::json& v) {
  std::string text = v.dump();
  if (text.size() > 80) text = text.substr(0, 77) + "...";
  return text;
}

bool ReadEvent(const nlohmann::json& e, int frames, rf::InputEvent& ev) {
  if (!e.is_array() || e.size() != 8 || !e[0].is_number_integer() || !e[1].is_boolean() ||
      !e[4].is_number_unsigned())
    return false;
  const int64_t frame = e[0].get<int64_t>();
  if (frame < 0 || frame > frames) return false;
  ev.frame = static_cast<int>(frame);
  ev.pointerDown = e[1].get<bool>();
  ev.keys = e[4].get<uint64_t>();
  return FiniteFloat(e[2], kMaxPointer, ev.pointer.x) && FiniteFloat(e[3], kMaxPointer, ev.pointer.y) &&
         FiniteFloat(e[5], 1.0e3f, ev.gravity.x) && FiniteFloat(e[6], 1.0e3f, ev.gravity.y) &&
         FiniteFloat(e[7], 1.0e3f, ev.gravity.z);
}

}  // namespace

// Reads a recording; false with a message naming the file and the problem.
bool ReadRecording(const std::string& path, SimConfig& c, std::vector<rf::InputEvent>& events, int& frames,
                   std::string& digest, std::string& error) {
  std::string text, problem;
  if (!rf::ReadDocumentFile(path, kRecordingLimits.maxBytes, text, problem)) {
    error = path + ": " + problem;
    return false;
  }
  return ParseRecording(text, path, c, events, frames, digest, error);
}

bool ParseRecording(std::string_view text, const std::string& path, SimConfig& c,
                    std::vector<rf::InputEvent>& events, int& frames, std::string& digest,
                    std::string& error) {
  nlohmann::json j;
  if (std::string problem; !rf::ParseJsonDocument(text, kRecordingLimits, j, problem)) {
    error = path + ": " + problem;
    return false;
  }
  const auto fail = [&](const std::string& problem) {
    error = path + ": " + problem;
    return false;
  };
  if (!j.is_object()) return fail("not a JSON recording");
  const auto version = j.find("version");
  if (version == j.end() || !version->is_number_integer() || version->get<int64_t>() != kRecordingVersion)
    return fail("recording version " + (version == j.end() ? std::string("(none)") : Brief(*version)) +
                " is not " + std::to_string(kRecordingVersion));
  if (!j.contains("seed") || !j["seed"].is_number_unsigned() || !j.contains("frames") ||
      !j["frames"].is_number_integer() || !j.contains("events") || !j["events"].is_array())
    return fail("needs seed, frames and events");
  const int64_t frameCount = j["frames"].get<int64_t>();
  if (frameCount < 0 || frameCount > kMaxRecordedFrames)
    return fail("\"frames\" must be from 0 to " + std::to_string(kMaxRecordedFrames));
  SimConfig read = c;
  read.seed = j["seed"].get<uint64_t>();
  read.cohort.reset();
  if (const auto it = j.find("cohort"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) return fail("\"cohort\" must be a text or null");
    read.cohort = it->get<std::string>();
  }
  if (const auto it = j.find("skill"); it != j.end()) {
    float skill = 0;
    if (!FiniteFloat(*it, 1.0f, skill) || skill < 0) return fail("\"skill\" must be a number from 0 to 1");
    read.skill = skill;
  }
  read.ads = true;
  if (const auto it = j.find("ads"); it != j.end()) {
    if (!it->is_boolean()) return fail("\"ads\" must be true or false");
    read.ads = it->get<bool>();
  }
  read.adsOptions.clear();
  if (const auto it = j.find("adsOptions"); it != j.end()) {
    if (!it->is_array()) return fail("\"adsOptions\" must be a list of texts");
    for (const auto& o : *it) {
      if (!o.is_string()) return fail("\"adsOptions\" must be a list of texts");
      read.adsOptions.push_back(o.get<std::string>());
    }
  }
  if (const auto it = j.find("language"); it != j.end()) {
    if (!it->is_string()) return fail("\"language\" must be a text");
    read.language = it->get<std::string>();
  }
  if (const auto it = j.find("date"); it != j.end()) {
    if (!it->is_string()) return fail("\"date\" must be a text");
    read.startDate = it->get<std::string>();
  }
  std::string problem;
  if (!CheckAdsOptions(read, problem)) return fail(problem);
  std::string readDigest;
  if (const auto it = j.find("digest"); it != j.end()) {
    if (!it->is_string()) return fail("\"digest\" must be a text");
    readDigest = it->get<std::string>();
  }
  std::vector<rf::InputEvent> readEvents;
  readEvents.reserve(j["events"].size());
  for (const auto& e : j["events"]) {
    rf::InputEvent ev;
    if (!ReadEvent(e, static_cast<int>(frameCount), ev))
      return fail("event " + Brief(e) + " is not [frame, down, x, y, keys, gx, gy, gz] within the run");
    if (!readEvents.empty() && ev.frame < readEvents.back().frame)
      return fail("event " + Brief(e) + " comes before the event ahead of it");
    readEvents.push_back(ev);
  }
  c = std::move(read);
  events.insert(events.end(), readEvents.begin(), readEvents.end());
  frames = static_cast<int>(frameCount);
  digest = std::move(readDigest);
  return true;
}
