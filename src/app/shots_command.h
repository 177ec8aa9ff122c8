#pragma once
// `ringfall shots DIR`: pictures of every screen (start, the first level's start with its drag
// hint, playing, death with the revive offer, win, wheel, its prize's coin burst, trophies road,
// dialog, the shop's two kinds, challenges, the challenge map), in English and in Japanese, at the
// size asked (9:16 by default) and at 9:21 of the same width, drawn off-screen with no display,
// written as DIR/<screen>[_ja][_tall].png; with --compare REFDIR each is compared to its committed
// reference, and the contrast of every label against what is behind it is checked.
#include <string>

#include <CLI/CLI.hpp>

#include "app/app.h"

struct ShotsCommandOptions {
  std::string dir;
  std::string compare;  // reference pictures; empty: none compared
  int width = 720, height = 1280;
  float tolerance = 0.03f;  // share of pixels that may differ from the reference
  float minContrast = 3.0f;
};

CLI::App* AddShotsCommand(CLI::App& cli, ShotsCommandOptions& o);
// 0 when every picture was written (and matched, and read well); 1 otherwise; 77 when this machine
// offers no off-screen GL context (nothing could be drawn).
int RunShotsCommand(const CommonOptions& common, const ShotsCommandOptions& o);
