// Building the tower of level index 90, and a whole load of the game scene with that tower.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_assets.h"
#include "core/base.h"
#include "core/game_scene.h"
#include "core/run_setup.h"
#include "platform/engine.h"

namespace {

struct GameWorld {
  GameWorld() {
    rf::Debug::SetConsoleEnabled(false);
    InstallGame(world, BenchAssets(), {.physics = true, .ads = false});
    world.LoadSceneNow(kGameSceneIndex);
  }
  RunSetup run{GameSceneRun(90)};
  rf::World world;
};

void BM_GameSceneLoadLevel90(benchmark::State& state) {
  GameWorld g;
  for (auto _ : state) {
    g.world.LoadSceneNow(kGameSceneIndex);
    benchmark::DoNotOptimize(Base::Instance());
  }
  state.counters["layers"] = static_cast<double>(Base::Instance()->platforms.size());
}
BENCHMARK(BM_GameSceneLoadLevel90)->Unit(benchmark::kMicrosecond);

void BM_CreateLevel90(benchmark::State& state) {
  GameWorld g;
  Base* base = Base::Instance();
  for (auto _ : state) {
    base->currentYOffset = BenchAssets().tower.settings.currentYOffset;
    base->CreateLevel();
    g.world.Step(0);  // the replaced layers die at the end of the frame
  }
}
BENCHMARK(BM_CreateLevel90)->Unit(benchmark::kMicrosecond);

}  // namespace
