#include "sandbox/ads_sdk/sandbox_random.h"

namespace rf::ads {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void SandboxRandom::Seed(uint64_t seed) {
  uint64_t x = seed;
  s0 = SplitMix(x);
  s1 = SplitMix(x);
  if (s0 == 0 && s1 == 0) s1 = 1;  // the all-zero state never leaves zero
}

uint32_t SandboxRandom::NextU32() {
  uint64_t a = s0;
  const uint64_t b = s1;
  s0 = b;
  a ^= a << 23;
  s1 = a ^ b ^ (a >> 17) ^ (b >> 26);
  return static_cast<uint32_t>((s1 + b) >> 32);
}

int64_t SandboxRandom::Range(int64_t minInclusive, int64_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(maxExclusive - minInclusive);
  if (span > 0xFFFFFFFFull) span = 0xFFFFFFFFull;  // ranges here are latencies and indices
  // Multiply-shift of a 32-bit draw: no modulo bias worth the name for these spans.
  return minInclusive + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32);
}

double SandboxRandom::Value() {
  return NextU32() / 4294967296.0;
}

}  // namespace rf::ads
