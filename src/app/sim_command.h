#pragma once
// `ringfall sim` (the autoplay bot plays headless) and `ringfall replay FILE` (a recording of a
// sim run played back).
#include <string>

#include <CLI/CLI.hpp>

#include "app/app.h"

struct SimCommandOptions {
  int levels = 3;
  bool allCohorts = false;
  float skill = 0.9f;
  bool json = false;
  bool noAds = false;
  std::string record;                    // sim: write the run's recording here
  std::string startDate = "2026-01-01";  // sim: the local date the run starts on
  std::string replay;                    // replay: the recording to play
  std::string store = "memory";          // memory, or sqlite: the real store on a scratch file
};

CLI::App* AddSimCommand(CLI::App& cli, SimCommandOptions& o);
CLI::App* AddReplayCommand(CLI::App& cli, SimCommandOptions& o);
int RunSimCommand(const CommonOptions& common, const SimCommandOptions& o);
int RunReplayCommand(const CommonOptions& common, const SimCommandOptions& o);
