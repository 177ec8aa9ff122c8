// Drawing the skins' pictures, which happens once per process at start-up: every picture at once
// (what a window shows over its first frames and the shop), and the start-up of a headless run
// (content loading, which registers the pictures without drawing them).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/game_scene.h"
#include "platform/texture_library.h"
#include "skins/skin_art.h"

namespace {

// Every picture drawn, as a window does once it has shown each skin and the shop.
void BM_SkinArtDrawAll(benchmark::State& state) {
  int pictures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rf::Textures::Clear();
    state.ResumeTiming();
    SkinArt::Draw();
    pictures = 0;
    for (const std::string& name : SkinArt::Names()) {
      benchmark::DoNotOptimize(rf::Textures::Find(name));
      ++pictures;
    }
  }
  state.counters["pictures"] = pictures;
}
BENCHMARK(BM_SkinArtDrawAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// The content loading of a run's start, pictures included as start-up does them.
void BM_LoadGameAssets(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    rf::Textures::Clear();
    state.ResumeTiming();
    GameAssets assets;
    std::string error;
    if (!LoadGameAssets(RINGFALL_DATA_DIR, assets, error)) std::abort();
    benchmark::DoNotOptimize(assets.shop.slots.data());
  }
}
BENCHMARK(BM_LoadGameAssets)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
