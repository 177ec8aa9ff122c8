// One frame of the game scene during play on the level-90 tower, and the simulation's throughput.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_assets.h"
#include "core/base.h"
#include "core/game_scene.h"
#include "core/mc.h"
#include "core/run_setup.h"
#include "core/simulation.h"
#include "platform/engine.h"

namespace {

// Game logic and physics of one frame: the ball bounces, the tower is read, the screens update.
void BM_GameFrameLevel90(benchmark::State& state) {
  rf::Debug::SetConsoleEnabled(false);
  RunSetup run(GameSceneRun(90));
  rf::World world;
  InstallGame(world, BenchAssets(), {.physics = true, .ads = false});
  world.LoadSceneNow(kGameSceneIndex);
  world.RunFrames(2, 1.0f / 60);
  mc::Instance()->isGameStarted = true;
  world.RunFrames(60, 1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
  state.counters["layers"] = static_cast<double>(Base::Instance()->platforms.size());
}
BENCHMARK(BM_GameFrameLevel90)->Unit(benchmark::kMicrosecond);

// Whole bot runs of five levels (no ads), frames per second of simulation.
void BM_SimulationFiveLevels(benchmark::State& state) {
  rf::Debug::SetConsoleEnabled(false);
  SimConfig c;
  c.contentDir = RINGFALL_DATA_DIR;
  c.levels = 5;
  c.skill = 0.8f;
  c.ads = state.range(0) != 0;
  int64_t frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    SimResult r;
    std::string error;
    if (!RunSimulation(c, r, error)) state.SkipWithError(error.c_str());
    frames += r.frames;
    seconds += r.seconds;
  }
  state.counters["frames/s"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
}
BENCHMARK(BM_SimulationFiveLevels)->Arg(0)->Arg(1)->ArgName("ads")->Unit(benchmark::kMillisecond);

}  // namespace
