#pragma once
// Whole runs of the game, headless and as fast as the CPU allows: the autoplay bot plays (and its
// input is recorded), or a recording is played back. The same seed and input give the same run,
// frame for frame, so a recording is a complete bug report.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_record.h"
#include "platform/store.h"

struct SimConfig {
  std::string contentDir;
  std::optional<std::string> cohort;  // publisher cohort; absent: none (the baseline)
  uint64_t seed = 1;
  float skill = 0.9f;                   // the bot's aim
  int levels = 3;                       // levels to win before the run ends (bot runs)
  int maxFramesPerLevel = 60 * 60 * 5;  // a level not won within five minutes of play ends the run
  bool ads = true;                      // run the advertising stack on the sandbox network, in virtual time
  std::vector<std::string> adsOptions;  // "kind.key=value" settings of the sandbox network
  // Makes the run's store; null: a memory store. (The real SQLite store lives outside the core.)
  std::function<std::unique_ptr<rf::KeyValueBackend>()> makeStore;
  std::string startDate = "2026-01-01";  // the local date the run starts on, YYYY-MM-DD
  std::string language = "en";           // the device language the run reports ("ja", "pt-BR", ...)
};

// What the tower of a level is made of, as built when the level opened.
struct SimTower {
  int layers = 0;                      // platform layers, the start and the finish included
  int easy = 0, middle = 0, hard = 0;  // layers from each group of templates (added ones included)
  int pieces = 0;
  int dangerous = 0;  // pieces that kill an uncharged ball
  int gaps = 0;       // openings between pieces, over all layers
  int boosts = 0;
  int coins = 0;  // coins placed on the tower
};

// One level of a run: every attempt at one level index, until it was won or the run ended.
struct SimLevel {
  std::string variant;  // cohort name of the variant
  int gameId = 0;
  int level = 0;  // level index
  bool bonus = false;
  std::string outcome;  // "won", or "unfinished" when the run ended first
  int score = 0;        // run score when the level ended
  int deaths = 0;
  int revives = 0;
  int restarts = 0;
  int frames = 0;
  int mapVisits = 0;   // challenge map scenes shown during the level (or just before it)
  int taskLevels = 0;  // task levels started during the level
  int coins = 0;       // change of the coin balance over the level
  int adsShown = 0;    // full-screen ads (interstitial or rewarded) that opened during the level
  SimTower tower;
};

struct SimResult {
  std::vector<SimLevel> levels;
  int frames = 0;
  int won = 0;
  int deaths = 0;
  int mapVisits = 0;
  int taskLevels = 0;
  double seconds = 0;  // real time the frames took (set-up not counted)
  int finalScore = 0;
  int finalLevel = 0;  // stored "currentLevel"
  int storedKeys = 0;
  int skinsBought = 0, skinsApplied = 0;  // through the shop's slots
  std::string digest;                     // of the final score, level and every stored key and value
  std::vector<rf::InputEvent> input;      // what the bot did (bot runs)
};

// Called now and then with frames played and the frame budget of the run.
using SimProgress = std::function<void(int frames, int budget)>;

// Plays a run with the bot. False with error when the content cannot be loaded.
bool RunSimulation(const SimConfig& config, SimResult& out, std::string& error,
                   const SimProgress& progress = {});
// Plays a recording back for exactly `frames` frames, without the bot.
// False with error naming the first option of config.adsOptions that the ad network cannot read.
bool CheckAdsOptions(const SimConfig& config, std::string& error);
bool ReplaySimulation(const SimConfig& config, const std::vector<rf::InputEvent>& events, int frames,
                      SimResult& out, std::string& error, const SimProgress& progress = {});

// A recording: the run's seed, cohort, skill and ads switch, its length, its final digest and
// every input event. Written as one JSON object.
bool WriteRecording(const std::string& path, const SimConfig& config, const SimResult& result);
// Reads a recording into config (seed, cohort, skill, ads), events, frames and digest; false with
// error naming the file and the problem.
bool ReadRecording(const std::string& path, SimConfig& config, std::vector<rf::InputEvent>& events,
                   int& frames, std::string& digest, std::string& error);
// The same for a recording's text; source names it in the error.
bool ParseRecording(std::string_view text, const std::string& source, SimConfig& config,
                    std::vector<rf::InputEvent>& events, int& frames, std::string& digest,
                    std::string& error);
