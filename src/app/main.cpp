// The ringfall program: one command per job, all of them headless except `play`.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/app.h"
#include "app/play_command.h"
#include "app/sim_command.h"
#include "platform/log.h"

#ifndef RINGFALL_DATA_DIR
#define RINGFALL_DATA_DIR "data"
#endif

int main(int argc, char** argv) {
  // Whole lines on stdout: warnings on stderr then never land inside a result line of a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  CLI::App cli{"Ringfall: drag to turn the tower, drop the ball through the gaps."};
  cli.set_version_flag("--version", std::string("ringfall ") + RINGFALL_VERSION);
  cli.require_subcommand(0, 1);
  cli.fallthrough();  // common options may also follow the command

  CommonOptions common;
  common.contentDir = RINGFALL_DATA_DIR;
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
  cli.add_option(
      "--ads", common.adsOptions,
      "A setting of the sandbox ad network, \"kind.key=value\" (e.g. rewarded.fillRate=0.5); repeatable");

  CLI::App* tower = cli.add_subcommand("tower", "Build the level's tower headless and print it");
  int level = -1;
  bool json = false;
  tower->add_option("--level", level, "Level index (default: the saved level)")
      ->check(CLI::NonNegativeNumber);
  tower->add_option("--cohort", cohort, "Publisher cohort name");
  tower->add_option("--seed", seed, "Seed of the random generator");
  tower->add_flag("--json", json, "Print JSON");

  PlayCommandOptions play;
  CLI::App* playCmd = AddPlayCommand(cli, play);

  SimCommandOptions sim;
  CLI::App* simCmd = AddSimCommand(cli, sim);
  CLI::App* replayCmd = AddReplayCommand(cli, sim);

  CLI11_PARSE(cli, argc, argv);
  if (!cohort.empty() || *cohortOpt) common.cohort = cohort;
  if (*seedOpt || tower->count("--seed")) common.seed = seed;
  // Warnings and errors reach the user on standard error unless asked otherwise.
  rf::LogLevel minimum = rf::LogLevel::Warning;
  rf::Debug::ParseLogLevel(logLevel, minimum);
  rf::Debug::SetConsoleLevel(minimum);
  rf::Debug::SetConsoleEnabled(!quiet);

  if (*tower) return RunTowerCommand(common, level, json);
  if (*playCmd) return RunPlayCommand(common, play);
  if (*simCmd) return RunSimCommand(common, sim);
  if (*replayCmd) return RunReplayCommand(common, sim);
  std::puts(cli.help().c_str());
  return 0;
}
