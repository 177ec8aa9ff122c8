#pragma once
// `ringfall play`: the game in a real window (when built with the window target).
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/app.h"

struct PlayCommandOptions {
  int width = 720;
  int height = 1280;
  bool fullscreen = false;
  std::string screenshot;
  int frames = 0;
  double seconds = 0;
  int level = -1;
  bool bench = false;
  bool noVsync = false;
  bool overlay = false;
  bool startRun = false;
  bool skipMap = false;  // open the game scene even when the challenge map is due
  double fixedStep = 0;
  std::string showAd;            // "interstitial" or "rewarded": shown once loaded
  bool devPanel = false;         // the ad test panel shown from the start (F2 toggles it)
  bool wholeFrames = false;      // every frame drawn whole (the pictures are the same: for comparing)
  bool checkKeptFrames = false;  // the last frame compared with the same drawn whole
  std::string sound;             // "on" / "off": stored as the game's sound switch; empty: as saved
  std::vector<int> skins;  // ball, splash and column skin stored before the game starts; empty: as saved
  std::string openShop;    // "balls", "splashes" or "columns": the shop opened on that tab at start
};

// Adds the `play` command and its options to cli; the options land in options.
CLI::App* AddPlayCommand(CLI::App& cli, PlayCommandOptions& options);
int RunPlayCommand(const CommonOptions& common, const PlayCommandOptions& options);
