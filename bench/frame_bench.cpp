// One frame of the game scene during play on the towers of level indices 0, 30 and 90 (how frame
// cost grows with the tower), one physics step there, and the simulation's throughput.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_assets.h"
#include "core/base.h"
#include "core/game_scene.h"
#include "core/mc.h"
#include "core/run_setup.h"
#include "core/simulation.h"
#include "platform/engine.h"
#include "platform/rigidbody.h"

namespace {

// The game scene of the run's level, started and played for a second.
void StartGame(rf::World& world) {
  rf::Debug::SetConsoleEnabled(false);
  InstallGame(world, BenchAssets(), {.physics = true, .ads = false});
  world.LoadSceneNow(kGameSceneIndex);
  world.RunFrames(2, 1.0f / 60);
  mc::Instance()->isGameStarted = true;
  world.RunFrames(60, 1.0f / 60);
}

// One measured frame; kept out of line so that a profiler can count it alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(rf::World& world) {
  world.Step(1.0f / 60);
}

// Game logic and physics of one frame: the ball bounces, the tower is read, the screens update.
void BM_GameFrame(benchmark::State& state) {
  RunSetup run(GameSceneRun(static_cast<int>(state.range(0))));
  rf::World world;
  StartGame(world);
  for (auto _ : state) MeasuredFrame(world);
  state.counters["layers"] = static_cast<double>(Base::Instance()->platforms.size());
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(30)->Arg(90)->ArgName("level")->Unit(benchmark::kMicrosecond);

// One physics step of the game's own tower with the ball falling between two layers of its middle.
void BM_GamePhysicsStepFalling(benchmark::State& state) {
  RunSetup run(GameSceneRun(static_cast<int>(state.range(0))));
  rf::World world;
  StartGame(world);
  Base* base = Base::Instance();
  rf::GameObject* layer = base->platforms[base->platforms.size() / 2].get();
  const float y = layer->transform.position().y + 8.0f;
  rf::Transform& ball = mc::Instance()->transform();
  auto* body = mc::Instance()->gameObject()->GetComponent<rf::Rigidbody>();
  const glm::vec3 at{ball.position().x, y, ball.position().z};
  for (auto _ : state) {
    ball.SetPosition(at);
    body->velocity = {0, -60, 0};
    world.physicsStep(1.0f / 60);
  }
  state.counters["layers"] = static_cast<double>(base->platforms.size());
}
BENCHMARK(BM_GamePhysicsStepFalling)->Arg(0)->Arg(30)->Arg(90)->ArgName("level");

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
