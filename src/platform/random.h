#pragma once
// The one seeded random generator. Same seed, same numbers, on every platform and standard
// library: the generator and the range mapping are our own. Main thread only.
#include <cstdint>

namespace rf {

// An independent stream with the same generator and range mapping as rf::Random, for a consumer
// that must not disturb the game's sequence (the autoplay bot, a sandboxed SDK). Not shared
// between threads.
class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 1);
  uint32_t NextU32();
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when max <= min.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  friend struct RandomAccess;
  uint64_t s0_, s1_;
};

}  // namespace rf

namespace rf::Random {

// Restarts the sequence from seed.
void InitState(uint64_t seed);
// Next raw 32-bit value.
uint32_t NextU32();
// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when max <= min.
int32_t Range(int32_t minInclusive, int32_t maxExclusive);
// Uniform float in [minInclusive, maxInclusive] (both ends reachable).
float Range(float minInclusive, float maxInclusive);
// Uniform float in [0, 1].
float Value();

// Generator state, so a run can be saved and resumed exactly.
struct State {
  uint64_t s0, s1;
};
State GetState();
void SetState(State state);

}  // namespace rf::Random

namespace rf::Noise {
// Two-dimensional Perlin noise, deterministic, in [0, 1] (about 0.5 at integer lattice points).
float Perlin(float x, float y);
}  // namespace rf::Noise
