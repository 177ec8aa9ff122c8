// One frame of the game scene during play on the towers of level indices 0, 30 and 90 and on a
// synthetic tower of 400 layers (how frame cost grows with the tower), one physics step there, and
// the simulation's throughput.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench_assets.h"
#include "core/base.h"
#include "core/game_scene.h"
#include "core/mc.h"
#include "core/run_setup.h"
#include "core/simulation.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/rigidbody.h"

namespace {

// The game scene of the run's level, started and played for a second.
void StartGame(rf::World& world, GameAssets& assets = BenchAssets()) {
  rf::Debug::SetConsoleEnabled(false);
  InstallGame(world, assets, {.physics = true, .ads = false});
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

// The same frame at level index 90 with its tower built of about 400 layers.
void BM_GameFrameTallTower(benchmark::State& state) {
  GameAssets assets = TallTowerAssets(static_cast<int>(state.range(0)));
  RunSetup run(GameSceneRun(90));
  rf::World world;
  StartGame(world, assets);
  for (auto _ : state) MeasuredFrame(world);
  state.counters["layers"] = static_cast<double>(Base::Instance()->platforms.size());
}
BENCHMARK(BM_GameFrameTallTower)->Arg(400)->ArgName("layers")->Unit(benchmark::kMicrosecond);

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

// One physics step; out of line for a profiler (--toggle-collect='*MeasuredPhysicsStep*').
[[gnu::noinline]] void MeasuredPhysicsStep(rf::World& world) {
  world.physicsStep(1.0f / 60);
}

// One physics step of the game's own tower with the ball landing on a plain piece of its middle
// layer, turned under the ball: it meets the piece within the step and bounces off (a touch that
// goes on from the step before, so no handler runs).
void BM_GamePhysicsStepLanding(benchmark::State& state) {
  RunSetup run(GameSceneRun(static_cast<int>(state.range(0))));
  rf::World world;
  StartGame(world);
  Base* base = Base::Instance();
  rf::Transform& ball = mc::Instance()->transform();
  const auto* ballCollider = mc::Instance()->gameObject()->GetComponent<rf::SphereCollider>();
  auto* body = mc::Instance()->gameObject()->GetComponent<rf::Rigidbody>();
  const rf::RingSectorCollider* piece = nullptr;
  for (size_t k = base->platforms.size() / 2; k < base->platforms.size() && !piece; ++k)
    for (rf::Transform* child : base->platforms[k]->transform.children()) {
      const auto* c = child->gameObject()->GetComponent<rf::RingSectorCollider>();
      if (c && !c->isTrigger && !child->gameObject()->CompareTag("Fail") && c->sector.SpanDeg() >= 20) {
        piece = c;
        break;
      }
    }
  if (!piece) return state.SkipWithError("no plain piece below the middle of the tower");
  // Pieces are built centred on their local +z; turn their layer so that this one's middle lies
  // under the ball (a turn about the vertical axis, as the player's drag does).
  rf::Transform& layer = *piece->gameObject()->transform.parent();
  const glm::vec3 mid = piece->gameObject()->transform.rotation() * glm::vec3(0, 0, 1);
  const float turn =
      glm::degrees(std::atan2(ball.position().x, ball.position().z) - std::atan2(mid.x, mid.z));
  layer.localRotation = rf::AngleAxis(turn, {0, 1, 0}) * layer.localRotation;
  const float radius = ballCollider->radius * ball.localScale.y;
  const float top = piece->gameObject()->transform.position().y + piece->sector.thickness / 2;
  const glm::vec3 at{ball.position().x, top + radius + 0.1f, ball.position().z};
  const auto place = [&] {
    ball.SetPosition(at);
    body->velocity = {0, -60, 0};
  };
  place();
  world.physicsStep(1.0f / 60);  // the touch begins: the ball's handlers run once
  for (auto _ : state) {
    place();
    MeasuredPhysicsStep(world);
  }
  if (!(body->velocity.y > 0.0f)) state.SkipWithError("the ball did not land");  // it bounces off
  state.counters["layers"] = static_cast<double>(base->platforms.size());
}
BENCHMARK(BM_GamePhysicsStepLanding)->Arg(0)->Arg(30)->Arg(90)->ArgName("level");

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
