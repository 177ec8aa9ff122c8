#pragma once
// The game's content, loaded once for every benchmark of the program.
#include <cstdlib>
#include <string>

#include "core/game_scene.h"

inline GameAssets& BenchAssets() {
  static GameAssets assets = [] {
    GameAssets a;
    std::string error;
    if (!LoadGameAssets(RINGFALL_DATA_DIR, a, error)) std::abort();
    return a;
  }();
  return assets;
}
