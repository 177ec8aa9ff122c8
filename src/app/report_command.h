#pragma once
// `ringfall report`: the autoplay bot plays many seeds of every variant (or those given), one
// process per run on as many cores as asked, and a balancing report is written into a folder:
// index.html (self-contained, charts inline), the charts as SVG files and the tables as CSV.
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/app.h"

struct ReportCommandOptions {
  int levels = 10;                    // levels each run sets out to win
  int seeds = 10;                     // runs per variant, seeds S, S + 1, ... (S from --seed, 1 by default)
  std::vector<std::string> variants;  // cohort names; empty: all 41
  int jobs = 0;                       // runs at once; 0: one per core
  float skill = 0.9f;
  bool noAds = false;
  std::string out = "report";
};

CLI::App* AddReportCommand(CLI::App& cli, ReportCommandOptions& o);
int RunReportCommand(const CommonOptions& common, const ReportCommandOptions& o);
