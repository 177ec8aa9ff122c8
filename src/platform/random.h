#pragma once
// The one seeded random generator. Same seed, same numbers, on every platform and standard
// library: the generator and the range mapping are our own. Main thread only.
#include <cstdint>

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
