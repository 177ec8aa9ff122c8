// Loading the challenge map scene: the scene built and its first frame, in which the map builds
// the loops, stages and labels the stored level needs (target: under 1 ms at level 95, where two
// loops are copied beside the first and 90 labels are made).
#include <benchmark/benchmark.h>

#include "bench_assets.h"
#include "challenges/challenge_map_manager.h"
#include "core/base.h"
#include "core/game_scene.h"
#include "core/run_setup.h"
#include "platform/engine.h"

namespace {

void BM_MapSceneLoad(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  RunSetup run(GameSceneRun(level));
  rf::Debug::SetConsoleEnabled(false);
  rf::World world;
  InstallGame(world, BenchAssets(), {.physics = false, .ads = false});
  Base::currentLevel = level;
  size_t stages = 0;
  for (auto _ : state) {
    world.LoadSceneNow(kMapSceneIndex);
    world.Step(1.0f / 60);
    stages = rf::FindObjectOfType<ChallengeMapManager>()->stages.size();
  }
  state.counters["stages"] = static_cast<double>(stages);
}
BENCHMARK(BM_MapSceneLoad)->Arg(0)->Arg(45)->Arg(95)->ArgName("level")->Unit(benchmark::kMicrosecond);

}  // namespace
