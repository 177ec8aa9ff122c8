// One physics step of a ball among a tower of ten pieces a layer: 40 layers (a long level) and
// 400 (far beyond any level), to show that a step costs what is near the ball, not the tower's height.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/rigidbody.h"
#include "platform/world.h"

namespace {

struct Scene {
  rf::World world;
  rf::PhysicsWorld physics;
  rf::GameObject* ball = nullptr;
  rf::Rigidbody* body = nullptr;

  explicit Scene(int layers) {
    rf::GameObject* tower = world.Create("Tower");
    for (int layer = 0; layer < layers; ++layer) {
      rf::GameObject* l = tower->CreateChild("layer" + std::to_string(layer));
      l->transform.localPosition = {0, -16.0f * layer, 0};
      l->transform.localRotation = rf::AngleAxis(37.0f * layer, {0, 1, 0});
      for (int i = 0; i < 10; ++i) {
        rf::GameObject* piece = l->CreateChild("piece" + std::to_string(i));
        piece->transform.localRotation = rf::AngleAxis(33.0f * i, {0, 1, 0});
        piece->AddComponent<rf::RingSectorCollider>()->sector = {5, 12, -15, 15, 1};
      }
    }
    ball = world.Create("Ball");
    body = ball->AddComponent<rf::Rigidbody>();
    ball->AddComponent<rf::SphereCollider>()->radius = 1.0f;
  }
  // One measured step; kept out of line so that a profiler can count it alone
  // (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredStep*').
  [[gnu::noinline]] void MeasuredStep() { physics.Step(world, 0.02f); }
  void Place(float y, float vy) {
    ball->transform.localPosition = {0, y, -8.5f};
    body->velocity = {0, vy, 0};
  }
};

// The ball between two layers of the middle of the tower.
void BM_PhysicsStepFalling(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  const int middle = static_cast<int>(state.range(0)) / 2;
  s.Place(-16.0f * middle + 8.0f, -60.0f);
  s.physics.Step(s.world, 0.02f);  // the first step gathers the scene
  for (auto _ : state) {
    s.Place(-16.0f * middle + 8.0f, -60.0f);
    s.MeasuredStep();
  }
  benchmark::DoNotOptimize(s.ball->transform.localPosition);
}
BENCHMARK(BM_PhysicsStepFalling)->Arg(40)->Arg(400)->ArgName("layers");

// The ball landing on a piece of a layer (a resting touch after the first step).
void BM_PhysicsStepLanding(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  const int middle = static_cast<int>(state.range(0)) / 2;
  s.Place(-16.0f * middle + 1.6f, -60.0f);
  s.physics.Step(s.world, 0.02f);  // the first step gathers the scene and raises the touch
  for (auto _ : state) {
    s.Place(-16.0f * middle + 1.6f, -60.0f);
    s.MeasuredStep();
  }
  benchmark::DoNotOptimize(s.ball->transform.localPosition);
}
BENCHMARK(BM_PhysicsStepLanding)->Arg(40)->Arg(400)->ArgName("layers");

}  // namespace
