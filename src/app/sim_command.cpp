/*
 * Adds the `sim` and `replay` subcommands to the command line and runs them. The Add functions
 * bind flags to a SimCommandOptions, which the Run functions read after parsing. A sim fills a
 * SimConfig for each cohort, plays it through RunSimulation and prints the SimResult as text or
 * gathers it as JSON; a replay takes its config and input from a recording and uses the same
 * printers. Exit codes: 0 done, 1 a run or its files failed, 2 options or recording refused, 3 a
 * replay that ended in another state than its recording.
 */
#include "app/sim_command.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/cli_checks.h"
#include "core/game_type.h"
#include "core/simulation.h"
#ifndef __EMSCRIPTEN__
#include "platform/sqlite/sqlite_store.h"
#endif
#include "platform/local_date.h"

namespace {

// Far beyond any run anyone waits for; keeps the frame budget inside its counters.
constexpr int kMaxSimLevels = 100000;

// Redraws one line on stderr: the leading \r goes back to its start and no newline follows. 450
// frames of a budget of 1800 give 450 * 30 / 1800 = 7 marks and 23 spaces. The cap at width keeps
// width - filled from going negative, which as a size_t would ask for a huge string.
void PrintProgress(const std::string& label, int frames, int budget) {
  const int width = 30;
  const int filled = budget > 0 ? std::min(width, frames * width / budget) : 0;
  std::fprintf(stderr, "\r%-26s [%s%s] %d frames", label.c_str(),
               std::string(static_cast<size_t>(filled), '#').c_str(),
               std::string(static_cast<size_t>(width - filled), ' ').c_str(), frames);
  std::fflush(stderr);
}

nlohmann::json LevelJson(const SimLevel& l) {
  return {{"variant", l.variant}, {"gameId", l.gameId},       {"level", l.level},
          {"bonus", l.bonus},     {"outcome", l.outcome},     {"score", l.score},
          {"deaths", l.deaths},   {"revives", l.revives},     {"restarts", l.restarts},
          {"frames", l.frames},   {"mapVisits", l.mapVisits}, {"taskLevels", l.taskLevels}};
}

// Used by both commands, so a replay's JSON has the shape of one entry in sim's "runs". The rate
// falls back to 0 when no time was measured, since nlohmann::json would write an infinite quotient
// as null.
nlohmann::json RunJson(const std::string& cohort, const SimResult& r) {
  nlohmann::json levels = nlohmann::json::array();
  for (const SimLevel& l : r.levels) levels.push_back(LevelJson(l));
  return {{"cohort", cohort},
          {"levels", levels},
          {"summary",
           {{"won", r.won},
            {"deaths", r.deaths},
            {"mapVisits", r.mapVisits},
            {"taskLevels", r.taskLevels},
            {"frames", r.frames},
            {"framesPerSecond", r.seconds > 0 ? r.frames / r.seconds : 0.0},
            {"score", r.finalScore},
            {"level", r.finalLevel},
            {"storedKeys", r.storedKeys},
            {"skinsBought", r.skinsBought},
            {"skinsApplied", r.skinsApplied},
            {"digest", r.digest}}}};
}

// The heading and the rows use the same column widths in two separate format strings; change them
// together.
void PrintRun(const std::string& cohort, const SimResult& r) {
  std::printf("cohort %s\n", cohort.empty() ? "(none)" : cohort.c_str());
  std::printf("  %-26s %5s %-6s %-10s %6s %6s %7s %8s %7s %4s %5s\n", "variant", "level", "kind", "outcome",
              "score", "deaths", "revives", "restarts", "frames", "maps", "tasks");
  for (const SimLevel& l : r.levels)
    std::printf("  %-26s %5d %-6s %-10s %6d %6d %7d %8d %7d %4d %5d\n", l.variant.c_str(), l.level,
                l.bonus ? "bonus" : "normal", l.outcome.c_str(), l.score, l.deaths, l.revives, l.restarts,
                l.frames, l.mapVisits, l.taskLevels);
  std::printf("  skins bought %d, applied %d\n", r.skinsBought, r.skinsApplied);
  std::printf(
      "  won %d, deaths %d, map visits %d, task levels %d, %d frames in %.2f s (%.0f frames/s); final score "
      "%d, level %d, %d keys, digest "
      "%s\n",
      r.won, r.deaths, r.mapVisits, r.taskLevels, r.frames, r.seconds,
      r.seconds > 0 ? r.frames / r.seconds : 0.0, r.finalScore, r.finalLevel, r.storedKeys, r.digest.c_str());
}

}  // namespace

// CLI11 keeps references to the members of o and writes them while parsing, so o must outlive the
// parse. A flag that is not given leaves the member's default from the struct.
CLI::App* AddSimCommand(CLI::App& cli, SimCommandOptions& o) {
  CLI::App* sim =
      cli.add_subcommand("sim", "Let the autoplay bot play headless, as fast as the machine allows");
  sim->add_option("--levels", o.levels, "Levels to win in each run")->check(CLI::Range(1, kMaxSimLevels));
  sim->add_flag("--all-cohorts", o.allCohorts, "One run for each of the 41 cohorts");
  sim->add_option("--skill", o.skill, "The bot's aim, 0 to 1")
      ->check(FiniteNumber())
      ->check(CLI::Range(0.0, 1.0));
  sim->add_flag("--json", o.json, "Print JSON");
  sim->add_flag("--no-ads", o.noAds, "Run without the advertising stack");
  sim->add_option(
         "--store", o.store,
         "Where the run keeps its saved values: memory, or sqlite (the real store, on a scratch file "
         "removed afterwards)")
      ->check(CLI::IsMember({"memory", "sqlite"}));
  sim->add_option("--date", o.startDate, "The local date the run starts on, YYYY-MM-DD (default 2026-01-01)")
      ->check([](const std::string& d) {
        // A CLI11 check passes by returning an empty string; other text is the error shown.
        // Midnight is added because the parser takes a date with a time: "2026-01-01" is tested as
        // "2026-01-01 00:00:00".
        return rf::ParseDateTime(d + " 00:00:00") ? std::string()
                                                  : std::string("not a date YYYY-MM-DD: ") + d;
      });
  sim->add_option("--record", o.record, "Write the run's recording (seed, cohort, input) to this file");
  return sim;
}

// Shares the options struct with sim but fills only replay and json.
CLI::App* AddReplayCommand(CLI::App& cli, SimCommandOptions& o) {
  CLI::App* replay = cli.add_subcommand("replay", "Play a recording of a sim run back headless");
  replay->add_option("file", o.replay, "The recording")->required()->check(CLI::ExistingFile);
  replay->add_flag("--json", o.json, "Print JSON");
  return replay;
}

namespace {

// A temporary directory, removed with everything in it when this goes.
class ScratchDir {
 public:
  ScratchDir() = default;
  // Not copyable: two owners of one path would each remove it, the first while the other still
  // uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // The error_code form ignores a failed removal instead of throwing from a destructor. The path
  // stays empty until Make succeeds, so otherwise nothing is removed.
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Makes the directory; its path, or "" when none can be made.
  std::string Make() {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "ringfall-sim-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so tmpl holds the real name afterwards and needs a
    // writable buffer.
    if (ec || mkdtemp(tmpl.data()) == nullptr) return {};
    path_ = tmpl;
    return path_;
  }

 private:
  std::string path_;
};

}  // namespace

int RunSimCommand(const CommonOptions& common, const SimCommandOptions& o) {
  // Each run would write the same recording file, so only the last would remain.
  if (o.allCohorts && !o.record.empty()) {
    std::fprintf(stderr, "ringfall: --record takes one run; leave out --all-cohorts\n");
    return 2;
  }
  std::vector<std::optional<std::string>> cohorts;
  if (o.allCohorts) {
    for (std::string_view name : kCohortNames) cohorts.emplace_back(std::string(name));
  } else {
    // An unset cohort is still an entry, so this branch gives exactly one run, with or without
    // --cohort.
    cohorts.push_back(common.cohort);
  }
  // Declared outside the loop so that the directory outlasts all runs and is removed on each
  // return below.
  ScratchDir scratchDir;
  std::string scratch;
  int storeFiles = 0;
  if (o.store == "sqlite") {
    scratch = scratchDir.Make();
    if (scratch.empty()) {
      std::fprintf(stderr, "ringfall: --store sqlite: no scratch directory can be made\n");
      return 1;
    }
  }
  // The progress line is only for a terminal; in a redirected stderr its carriage returns would
  // pile up as text.
  const bool tty = isatty(fileno(stderr)) != 0;
  nlohmann::json runs = nlohmann::json::array();
  int won = 0, deaths = 0, frames = 0;
  double seconds = 0;
  for (const auto& cohort : cohorts) {
    SimConfig c;
    c.contentDir = common.contentDir;
    c.cohort = cohort;
    // Without --seed each cohort starts from seed 1, so repeated calls begin from the same seed.
    c.seed = common.seed.value_or(1);
    c.skill = o.skill;
    c.levels = o.levels;
    c.ads = !o.noAds;
    c.adsOptions = common.adsOptions;
    if (!scratch.empty()) {
      // A fresh file per run: sim never touches the player's saved state.
      const std::string file = scratch + "/run-" + std::to_string(++storeFiles) + ".sqlite3";
#ifndef __EMSCRIPTEN__
      // The path is captured by value because file goes out of scope before RunSimulation gets the
      // config.
      c.makeStore = [file]() -> std::unique_ptr<rf::KeyValueBackend> { return rf::OpenSqliteStore(file); };
#endif
    }
    c.language = common.language.value_or("en");
    c.startDate = o.startDate;
    SimResult r;
    std::string error;
    if (!CheckAdsOptions(c, error)) {
      std::fprintf(stderr, "ringfall: %s\n", error.c_str());
      return 2;
    }
    const std::string label = cohort ? *cohort : "(no cohort)";
    SimProgress progress;
    // Left empty when stderr is no terminal. The lambda refers to label, which lives as long as
    // this iteration.
    if (tty) progress = [&](int f, int budget) { PrintProgress(label, f, budget); };
    if (!RunSimulation(c, r, error, progress)) {
      std::fprintf(stderr, "ringfall: %s\n", error.c_str());
      return 1;
    }
    // Wipes the progress line: it takes 67 columns plus the digits of the frame count for a label
    // of up to 26 characters, so 80 spaces cover it.
    if (tty) std::fprintf(stderr, "\r%80s\r", "");
    won += r.won, deaths += r.deaths, frames += r.frames, seconds += r.seconds;
    // JSON is held back until all runs are done, so stdout carries one document; a run that fails
    // returns first and prints none. Text comes out run by run.
    if (o.json) {
      runs.push_back(RunJson(cohort.value_or(""), r));
    } else {
      PrintRun(cohort.value_or(""), r);
    }
    if (!o.record.empty() && !WriteRecording(o.record, c, r)) {
      std::fprintf(stderr, "ringfall: cannot write the recording %s\n", o.record.c_str());
      return 1;
    }
  }
  // Total frames over total time, not the mean of the rates: 1000 frames in 1 s and 1000 in 3 s
  // give 500, not 667.
  const double fps = seconds > 0 ? frames / seconds : 0;
  if (o.json) {
    std::cout
        << nlohmann::json{{"runs", runs},
                          {"summary",
                           {{"won", won}, {"deaths", deaths}, {"frames", frames}, {"framesPerSecond", fps}}}}
               .dump(2)
        << '\n';
  } else if (cohorts.size() > 1) {
    std::printf("all: %zu runs, won %d, deaths %d, %d frames (%.0f frames/s)\n", cohorts.size(), won, deaths,
                frames, fps);
  }
  return 0;
}

// Only the content directory comes from the command line; the rest of the config is left to
// ReadRecording.
int RunReplayCommand(const CommonOptions& common, const SimCommandOptions& o) {
  SimConfig c;
  c.contentDir = common.contentDir;
  std::vector<rf::InputEvent> events;
  int frames = 0;
  std::string recorded, error;
  if (!ReadRecording(o.replay, c, events, frames, recorded, error)) {
    std::fprintf(stderr, "ringfall: %s\n", error.c_str());
    return 2;
  }
  SimResult r;
  if (!ReplaySimulation(c, events, frames, r, error)) {
    std::fprintf(stderr, "ringfall: %s\n", error.c_str());
    return 1;
  }
  if (o.json) {
    std::cout << RunJson(c.cohort.value_or(""), r).dump(2) << '\n';
  } else {
    PrintRun(c.cohort.value_or(""), r);
  }
  // Compared after printing, so the result is shown even when the states differ. A recording
  // without a digest skips the comparison.
  if (!recorded.empty() && recorded != r.digest) {
    std::fprintf(stderr, "ringfall: the replay ended in state %s, the recording in %s\n", r.digest.c_str(),
                 recorded.c_str());
    return 3;
  }
  return 0;
}
