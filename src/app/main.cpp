// The ringfall program: one command per job, all of them headless except `play`.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/app.h"
#include "app/content_dir.h"
#include "app/play_command.h"
#ifdef RINGFALL_HAS_REPORT
#include "app/report_command.h"
#endif
#include "app/shots_command.h"
#include "app/sim_command.h"
#include "platform/device_language.h"
#include "platform/log.h"

#ifndef RINGFALL_BUILD_TYPE
#define RINGFALL_BUILD_TYPE "unknown"
#endif

namespace {

// A raw string, so its line breaks and indents reach the help text unchanged. Levels count from 0
// on the command line, hence --level 5 for level 6.
constexpr const char* kExamples = R"(Examples:
  ringfall                                  play in a window (the same as `ringfall play`)
  ringfall play --level 5 --fullscreen      play level 6 on the whole screen
  ringfall sim --levels 5 --seed 3          the autoplay bot plays 5 levels headless
  ringfall sim --levels 5 --record run.json ... and keeps its input in a recording
  ringfall replay run.json                  play a recording back, check it ends the same
  ringfall tower --level 0 --json           the level's tower, built headless
  ringfall report --levels 30 --seeds 20    balancing report of all variants, on every core
  ringfall shots /tmp/shots                 a picture of every screen, with no display needed

Saved progress lives in $XDG_DATA_HOME/ringfall (or ~/.local/share/ringfall); --data-dir DIR uses DIR.)";

}  // namespace

// Binds every option to a local variable, parses, settles the settings common to the commands,
// then runs the one command chosen and returns its result as the exit status.
int main(int argc, char** argv) {
  // Whole lines on stdout: warnings on stderr then never land inside a result line of a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  CLI::App cli{
      "Ringfall: drag to turn the tower, drop the ball through the gaps.\n"
      "With no command, ringfall plays the game in a window."};
  cli.set_version_flag("--version",
                       std::string("ringfall ") + RINGFALL_VERSION + " (" + RINGFALL_BUILD_TYPE + ")");
  cli.footer(kExamples);
  // At most one command per run, so the dispatch at the end finds one match or falls through to
  // play.
  cli.require_subcommand(0, 1);
  cli.fallthrough();  // common options may also follow the command

  CommonOptions common;
  // Set before the option is bound, so it stays unless --content replaces it. The directory check
  // applies only to a value the user gives, so an empty default passes parsing and is caught
  // afterwards.
  common.contentDir = DefaultContentDir();
  std::string cohort;
  uint64_t seed = 1;
  cli.add_option("--data-dir", common.dataDir, "Player data directory (default: $XDG_DATA_HOME/ringfall)");
  cli.add_option("--content", common.contentDir, "Game content directory")->check(CLI::ExistingDirectory);
  auto* cohortOpt = cli.add_option("--cohort", cohort, "Publisher cohort name (selects the game variant)");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
  bool quiet = false;
  std::string logLevel = "warning";
  cli.add_flag("--quiet", quiet, "Print no warnings or errors on standard error (the log file keeps them)");
  cli.add_option("--log-level", logLevel, "Lowest level printed on standard error")
      ->check(CLI::IsMember({"info", "warning", "error"}));
  std::string language;
  auto* languageOpt = cli.add_option(
      "--language", language,
      "Language of the texts instead of the device's: en, de, it, es, pt, ja, zh-Hans, fr or ru (also pt-BR, "
      "zh-CN, ...)");
  cli.add_option(
      "--ads", common.adsOptions,
      "A setting of the sandbox ad network, \"kind.key=value\" (e.g. rewarded.fillRate=0.5); repeatable");

  // The parser writes into these option structs through references, so they must stay alive until
  // parsing is done; the returned command pointers tell later which command was given.
  PlayCommandOptions play;
  CLI::App* playCmd = AddPlayCommand(cli, play);

  SimCommandOptions sim;
  CLI::App* simCmd = AddSimCommand(cli, sim);
  // Shares its options struct with sim, which cannot clash because only one of the two commands
  // can be given.
  CLI::App* replayCmd = AddReplayCommand(cli, sim);
#ifdef RINGFALL_HAS_REPORT  // the report starts processes and draws with PLplot: desktop only
  ReportCommandOptions report;
  CLI::App* reportCmd = AddReportCommand(cli, report);
  reportCmd->group("Headless runs");
#endif
  playCmd->group("Playing");
  simCmd->group("Headless runs");
  replayCmd->group("Headless runs");

  ShotsCommandOptions shots;
  CLI::App* shotsCmd = AddShotsCommand(cli, shots);
  shotsCmd->group("Developer tools");

  CLI::App* tower = cli.add_subcommand("tower", "Build the level's tower headless and print it");
  tower->group("Developer tools");
  // Stands for "not given": the check below refuses negative numbers, so -1 cannot come from the
  // user.
  int level = -1;
  bool json = false;
  tower->add_option("--level", level, "Level index (default: the saved level)")
      ->check(CLI::NonNegativeNumber);
  // These two write to the same variables as the common options, so the values are picked up in
  // one place after parsing.
  tower->add_option("--cohort", cohort, "Publisher cohort name");
  tower->add_option("--seed", seed, "Seed of the random generator");
  tower->add_flag("--json", json, "Print JSON");

  // Returns from main for --help, --version and parse errors, so nothing below runs on a half-read
  // command line.
  CLI11_PARSE(cli, argc, argv);
  if (!cohort.empty() || *cohortOpt) common.cohort = cohort;
  // Asks whether the option was given, not what it holds: --seed 1 equals the initial value, yet
  // must count as a chosen seed. Both places it can be given are checked.
  if (*seedOpt || tower->count("--seed")) common.seed = seed;
  // Warnings and errors reach the user on standard error unless asked otherwise.
  rf::LogLevel minimum = rf::LogLevel::Warning;
  rf::Debug::ParseLogLevel(logLevel, minimum);
  rf::Debug::SetConsoleLevel(minimum);
  rf::Debug::SetConsoleEnabled(!quiet);
  if (common.contentDir.empty()) {
    std::fputs(
        "ringfall: the game's content (share/ringfall beside bin/) is missing; give it with --content DIR\n",
        stderr);
    return 1;
  }
  if (*languageOpt) {
    // An unknown tag does not stop the program: the text is replaced by "en", which both the
    // stored option and the device override below then use.
    const std::optional<rf::SystemLanguage> chosen = rf::LanguageFromLocale(language);
    if (!chosen || *chosen == rf::SystemLanguage::Unknown) {
      std::fprintf(stderr, "ringfall: --language %s: not a language of the game; English is used\n",
                   language.c_str());
      language = "en";
    }
    common.language = language;
    rf::SetDeviceLanguageOverride(rf::LanguageFromLocale(language));
  }

  if (*tower) return RunTowerCommand(common, level, json);
  if (*shotsCmd) return RunShotsCommand(common, shots);
  if (*playCmd) return RunPlayCommand(common, play);
  if (*simCmd) return RunSimCommand(common, sim);
  if (*replayCmd) return RunReplayCommand(common, sim);
#ifdef RINGFALL_HAS_REPORT
  if (*reportCmd) return RunReportCommand(common, report);
#endif
  return RunPlayCommand(common, play);  // no command: play, as games do
}
