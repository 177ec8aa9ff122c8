#pragma once
// The game's content, loaded once for every benchmark of the program.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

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

// The content with every level's count tables scaled up so that level index 90 builds about
// `layers` layers: a synthetic tower far taller than any level, for how costs grow with the height.
// The layers are the game's own templates in the game's mix of difficulty groups.
inline GameAssets TallTowerAssets(int layers) {
  GameAssets a = BenchAssets();
  rf::TowerContent& t = a.tower;
  std::vector<int32_t>* tables[] = {&t.beginCount, &t.easyCount, &t.midCount, &t.hardCount};
  // Base::CreateLevel builds count / 3 layers of each group, plus the finish.
  int built = 0;
  for (const std::vector<int32_t>* table : tables)
    if (!table->empty()) built += table->at(std::min<size_t>(90, table->size() - 1)) / 3;
  if (built <= 0) std::abort();
  const double k = static_cast<double>(layers - 1) / built;
  for (std::vector<int32_t>* table : tables)
    for (int32_t& count : *table) count = static_cast<int32_t>(std::lround(count * k));
  return a;
}
