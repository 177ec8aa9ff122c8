// The renderer's own CPU work per frame for the tower of level index 90: reading the scene into
// draw batches (no GL, so it runs headless), and what it hands to GL. The GL side and the software
// rasteriser are measured by `ringfall play --bench` under Xvfb.
#ifdef RINGFALL_HAS_WINDOW
#include <benchmark/benchmark.h>

#include <string>

#include "bench_assets.h"
#include "core/base.h"
#include "core/game_scene.h"
#include "core/run_setup.h"
#include "platform/engine.h"
#include "platform/window/frame_scene.h"
#include "platform/window/particles.h"

namespace {

void BM_FrameSceneLevel90(benchmark::State& state) {
  rf::Debug::SetConsoleEnabled(false);
  RunSetup run(GameSceneRun(90));
  rf::World world;
  InstallGame(world, BenchAssets(), {.physics = true, .ads = false});
  world.LoadSceneNow(kGameSceneIndex);
  world.Step(1.0f / 60);
  rf::window::FrameScene scene;
  rf::window::ParticleField particles;
  for (auto _ : state) {
    rf::window::BuildFrameScene(world, 720, 1280, {360, 640}, false, scene);
    particles.Update(scene.emitters, 1.0f / 60);
    benchmark::DoNotOptimize(scene.opaque.data());
  }
  state.counters["renderers"] = scene.meshRenderers;
  state.counters["batches"] = static_cast<double>(scene.opaque.size() + scene.transparent.size());
  state.counters["ui_items"] = static_cast<double>(scene.ui.size());
}
BENCHMARK(BM_FrameSceneLevel90)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
