// Building the tower of level index 90, and a whole load of the game scene with the towers of level
// indices 0, 30 and 90 and a synthetic one of 400 layers (how load cost grows with the tower).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_assets.h"
#include "core/base.h"
#include "core/game_scene.h"
#include "core/run_setup.h"
#include "platform/engine.h"

namespace {

struct GameWorld {
  explicit GameWorld(int level = 90, GameAssets& assets = BenchAssets()) : run(GameSceneRun(level)) {
    rf::Debug::SetConsoleEnabled(false);
    InstallGame(world, assets, {.physics = true, .ads = false});
    world.LoadSceneNow(kGameSceneIndex);
  }
  RunSetup run;
  rf::World world;
};

// Objects and components of a loaded scene, for reading load cost per object.
void CountTree(const rf::GameObject& go, size_t& objects, size_t& components) {
  ++objects;
  components += go.components().size();
  for (const rf::Transform* child : go.transform.children())
    CountTree(*child->gameObject(), objects, components);
}

// One measured load, out of line for a profiler (--toggle-collect='*MeasuredLoad*').
[[gnu::noinline]] void MeasuredLoad(rf::World& world) {
  world.LoadSceneNow(kGameSceneIndex);
}

// A load measured over and over, with the scene's size as counters.
void MeasureLoads(benchmark::State& state, GameWorld& g) {
  for (auto _ : state) {
    MeasuredLoad(g.world);
    benchmark::DoNotOptimize(Base::Instance());
  }
  state.counters["layers"] = static_cast<double>(Base::Instance()->platforms.size());
  size_t objects = 0, components = 0;
  for (const auto& root : g.world.Roots()) CountTree(*root, objects, components);
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["components"] = static_cast<double>(components);
}
void BM_GameSceneLoad(benchmark::State& state) {
  GameWorld g(static_cast<int>(state.range(0)));
  MeasureLoads(state, g);
}
BENCHMARK(BM_GameSceneLoad)->Arg(0)->Arg(30)->Arg(90)->ArgName("level")->Unit(benchmark::kMicrosecond);

// The load at level index 90 with its tower built of about 400 layers.
void BM_GameSceneLoadTallTower(benchmark::State& state) {
  GameAssets assets = TallTowerAssets(static_cast<int>(state.range(0)));
  GameWorld g(90, assets);
  MeasureLoads(state, g);
}
BENCHMARK(BM_GameSceneLoadTallTower)->Arg(400)->ArgName("layers")->Unit(benchmark::kMicrosecond);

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
