#pragma once
// The ad network's own seeded generator (xorshift128+ seeded through splitmix64, with our own
// range mapping, so a seed gives the same run on every standard library). Not thread-safe: the
// network uses it on its event thread only.
#include <cstdint>

namespace rf::ads {

struct SandboxRandom {
  uint64_t s0 = 0x9E3779B97F4A7C15ull;
  uint64_t s1 = 0xD1B54A32D192ED03ull;

  // Restarts the sequence from seed.
  void Seed(uint64_t seed);
  // Next raw 32-bit value.
  uint32_t NextU32();
  // Uniform integer in [minInclusive, maxExclusive) (span capped at 2^32 - 1); minInclusive when
  // max <= min.
  int64_t Range(int64_t minInclusive, int64_t maxExclusive);
  // Uniform double in [0, 1).
  double Value();
};

}  // namespace rf::ads
