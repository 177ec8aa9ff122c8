#include "platform/random.h"

#include <array>
#include <cmath>

#include "platform/log.h"

namespace rf {
namespace {

// splitmix64: spreads a seed (even 0 or 1) over the generator's whole state.
constexpr uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

constexpr Random::State Seeded(uint64_t seed) {
  uint64_t x = seed;
  uint64_t s0 = SplitMix64(x);
  uint64_t s1 = SplitMix64(x);
  return Random::State{s0, s1};
}

constexpr uint64_t kDefaultSeed = 1;

// xoroshiro128+ (24, 16, 37).
uint64_t Next(uint64_t& s0, uint64_t& s1) {
  uint64_t a = s0, b = s1;
  uint64_t result = a + b;
  b ^= a;
  s0 = Rotl(a, 24) ^ b ^ (b << 16);
  s1 = Rotl(b, 37);
  return result;
}

// Multiply-and-shift with rejection of the biased low part: unbiased for every span up to 2^32-1.
template <class NextFn>
int32_t MapRange(int32_t minInclusive, int32_t maxExclusive, NextFn next) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  uint64_t m = static_cast<uint64_t>(next()) * span;
  auto low = static_cast<uint32_t>(m);
  if (low < span) {
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(next()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

// 0 and 2^32-1 map to the two ends exactly; the sum is done in double so that rounding
// cannot step outside the range, and clamped for ranges too wide for double to be exact.
float MapRange(float minInclusive, float maxInclusive, uint32_t raw) {
  double u = static_cast<double>(raw) / 4294967295.0;
  double a = minInclusive, b = maxInclusive;
  double r = a + (b - a) * u;
  double lo = a < b ? a : b;
  double hi = a < b ? b : a;
  if (r < lo) r = lo;
  if (r > hi) r = hi;
  return static_cast<float>(r);
}

RandomStream& Gen() {
  static RandomStream gen(kDefaultSeed);
  return gen;
}

}  // namespace

struct RandomAccess {
  static Random::State Get(const RandomStream& r) { return {r.s0_, r.s1_}; }
  static void Set(RandomStream& r, Random::State s) {
    r.s0_ = s.s0;
    r.s1_ = s.s1;
  }
};

RandomStream::RandomStream(uint64_t seed) {
  Random::State s = Seeded(seed);
  s0_ = s.s0;
  s1_ = s.s1;
}

// The high half: the low bits of xoroshiro128+ are its weakest.
uint32_t RandomStream::NextU32() {
  return static_cast<uint32_t>(Next(s0_, s1_) >> 32);
}

int32_t RandomStream::Range(int32_t minInclusive, int32_t maxExclusive) {
  return MapRange(minInclusive, maxExclusive, [this] { return NextU32(); });
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
  return MapRange(minInclusive, maxInclusive, NextU32());
}

namespace Random {

void InitState(uint64_t seed) {
  Gen() = RandomStream(seed);
}

uint32_t NextU32() {
  return Gen().NextU32();
}

int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
  return Gen().Range(minInclusive, maxExclusive);
}

float Range(float minInclusive, float maxInclusive) {
  return Gen().Range(minInclusive, maxInclusive);
}

float Value() {
  return Range(0.0f, 1.0f);
}

State GetState() {
  return RandomAccess::Get(Gen());
}

void SetState(State state) {
  if (state.s0 == 0 && state.s1 == 0) {
    // The all-zero state would yield zeros forever.
    Debug::LogWarning("Random state of all zeros is invalid; reseeding with the default seed");
    InitState(kDefaultSeed);
    return;
  }
  RandomAccess::Set(Gen(), state);
}

}  // namespace Random

namespace Noise {
namespace {

// A fixed shuffle of 0..255 made with our own generator, so the noise is ours and the same
// everywhere; doubled to spare the wrap-around.
constexpr std::array<uint8_t, 512> MakePermutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
  uint64_t x = 0x52696E67u;
  for (int i = 255; i > 0; --i) {
    auto j = static_cast<int>(SplitMix64(x) % static_cast<uint64_t>(i + 1));
    uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  std::array<uint8_t, 512> doubled{};
  for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
  return doubled;
}

constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

double Fade(double t) {
  return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}
double Lerp(double a, double b, double t) {
  return a + t * (b - a);
}

// Eight gradients: the axes and the diagonals; keeps the result within [-1, 1].
double Grad(int hash, double x, double y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

// Lattice cell index modulo 256 and the offset inside the cell, for any finite coordinate.
void Cell(double v, int& index, double& offset) {
  double f = std::floor(v);
  offset = v - f;
  double wrapped = std::fmod(f, 256.0);
  if (wrapped < 0) wrapped += 256.0;
  index = static_cast<int>(wrapped) & 255;
}

}  // namespace

float Perlin(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  int xi, yi;
  double xf, yf;
  Cell(x, xi, xf);
  Cell(y, yi, yf);
  double u = Fade(xf), v = Fade(yf);
  int aa = kPerm[kPerm[xi] + yi];
  int ab = kPerm[kPerm[xi] + yi + 1];
  int ba = kPerm[kPerm[xi + 1] + yi];
  int bb = kPerm[kPerm[xi + 1] + yi + 1];
  double n = Lerp(Lerp(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u),
                  Lerp(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u), v);
  double mapped = (n + 1.0) * 0.5;
  if (mapped < 0.0) mapped = 0.0;
  if (mapped > 1.0) mapped = 1.0;
  return static_cast<float>(mapped);
}

}  // namespace Noise
}  // namespace rf
