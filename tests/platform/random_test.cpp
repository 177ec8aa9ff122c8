/*
 * Checks a seeded random generator, its stream object and a noise function against pinned values
 * and range rules. Random keeps one global state behind static calls, so the fixture saves it
 * before a test and restores it afterwards. Tests that compare exact sequences set the seed or the
 * raw state first, because a draw moves the state on.
 */
#include "platform/random.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include <gtest/gtest.h>

namespace rf {
namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Random::GetState(); }
  void TearDown() override { Random::SetState(saved_); }
  Random::State saved_{};
};

// Pinned outputs: any change to the generator, the seeding or the mapping shows here.
TEST_F(RandomTest, GoldenSequences) {
  Random::InitState(1);
  const uint32_t seed1[] = {0x4ff5bb8du, 0xf4bb6363u, 0x676ce74bu, 0x85a5e215u, 0xce7f0a02u};
  for (uint32_t v : seed1) EXPECT_EQ(Random::NextU32(), v);

  Random::InitState(42);
  const uint32_t seed42[] = {0xe6c71559u, 0x13b69ac9u, 0x879006cbu, 0x52d5476eu, 0x78795b7bu};
  for (uint32_t v : seed42) EXPECT_EQ(Random::NextU32(), v);

  Random::InitState(7);
  const int32_t ints[] = {37, -5, 8, 95, 54, 15};
  for (int32_t v : ints) EXPECT_EQ(Random::Range(-5, 100), v);

  // The same seed as the integer run, so both start from the same raw draw. 0.0331 lies about
  // 0.4066 of the way from -2 to 3, and 0.4066 of the 105 integers starting at -5 is offset 42,
  // which is the 37 above.
  Random::InitState(7);
  const float floats[] = {0.03309021517634392f, -1.9857534170150757f, -1.3739101886749268f};
  for (float v : floats) EXPECT_EQ(Random::Range(-2.0f, 3.0f), v);
}

TEST_F(RandomTest, StateRoundTripsAndZeroStateIsRepaired) {
  Random::InitState(99);
  Random::NextU32();
  Random::State s = Random::GetState();
  uint32_t a = Random::NextU32(), b = Random::NextU32();
  Random::SetState(s);
  EXPECT_EQ(Random::NextU32(), a);
  EXPECT_EQ(Random::NextU32(), b);

  // A generator built from xors, shifts and rotations can't leave an all-zero state and would
  // return 0 forever. The OR fails only if both draws are zero.
  Random::SetState({0, 0});
  EXPECT_NE(Random::NextU32() | Random::NextU32(), 0u);
}

TEST_F(RandomTest, IntegerRangeIsHalfOpenAndCoversEveryValue) {
  Random::InitState(3);
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    int32_t v = Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // The seven values are -3 to 3; the upper bound 4 is excluded.
  EXPECT_EQ(seen.size(), 7u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Range(5, 6), 5);

  // The widest span stays inside the type.
  constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // The width here is 2^32 - 1, which overflows int32_t if it is computed as a signed difference.
  for (int i = 0; i < 1000; ++i) ASSERT_LT(Random::Range(lo, hi), hi);
}

TEST_F(RandomTest, EmptyOrReversedRangesReturnMin) {
  const int32_t cases[][2] = {{5, 5}, {5, 4}, {0, -100}, {std::numeric_limits<int32_t>::max(), 0}};
  for (auto [a, b] : cases) EXPECT_EQ(Random::Range(a, b), a) << a << ", " << b;
}

TEST_F(RandomTest, FloatRangeIsClosedAndNeverLeavesIt) {
  Random::InitState(5);
  // The ends differ in kind: 0.1 and 0.3 have no exact float, 1e-30 vanishes when added to -1e30,
  // and the last range has no width and must give exactly 2.
  const float cases[][2] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {0.1f, 0.3f}, {-1e30f, 1e-30f}, {2.0f, 2.0f}};
  for (auto [a, b] : cases) {
    for (int i = 0; i < 2000; ++i) {
      float v = Random::Range(a, b);
      ASSERT_GE(v, a) << a << ", " << b;
      ASSERT_LE(v, b) << a << ", " << b;
    }
  }
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
  // Reversed ends still stay between them.
  for (int i = 0; i < 100; ++i) {
    float v = Random::Range(1.0f, -1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST_F(RandomTest, FloatEndsAreReachedByTheExtremeRawValues) {
  // xoroshiro128+ returns s0 + s1 and NextU32 keeps its high half, so these states give the raw
  // values 2^32-1 and 0 next; they must land exactly on the ends.
  Random::SetState({0xFFFFFFFF00000000ull, 0x00000000FFFFFFFFull});
  // The two words add without a carry to all ones, so the high half is 2^32-1.
  EXPECT_EQ(Random::Range(-2.0f, 3.0f), 3.0f);
  // The sum is 1, so the high half is 0 although the state itself is not all zero and needs no
  // repair.
  Random::SetState({1ull, 0ull});
  EXPECT_EQ(Random::Range(-2.0f, 3.0f), -2.0f);
}

TEST(Noise, StaysInUnitRangeAndIsDeterministic) {
  float lo = 1.0f, hi = 0.0f;
  for (int i = -200; i < 200; ++i) {
    for (int j = -50; j < 50; ++j) {
      float x = static_cast<float>(i) * 0.173f, y = static_cast<float>(j) * 0.291f;
      float n = Noise::Perlin(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      ASSERT_EQ(n, Noise::Perlin(x, y));
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
  }
  // It actually varies, and lattice points sit at the middle.
  EXPECT_LT(lo, 0.25f);
  EXPECT_GT(hi, 0.75f);
  EXPECT_EQ(Noise::Perlin(3.0f, -7.0f), 0.5f);
  // Floats this large are whole numbers, so this is a lattice point too, but one far outside the
  // range of an integer cell index.
  EXPECT_EQ(Noise::Perlin(1e20f, -1e20f), 0.5f);
  EXPECT_EQ(Noise::Perlin(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0.5f);
  // Pinned sample so the table or the gradients cannot change unnoticed.
  EXPECT_NEAR(Noise::Perlin(0.37f, 4.81f), 0.477490842, 1e-6);
}

}  // namespace
}  // namespace rf

TEST(RandomStream, MatchesTheGlobalSequenceWithoutDisturbingIt) {
  rf::Random::InitState(99);
  rf::RandomStream stream(99);
  rf::Random::InitState(99);
  const rf::Random::State before = rf::Random::GetState();
  std::vector<int32_t> fromStream;
  for (int i = 0; i < 8; ++i) fromStream.push_back(stream.Range(0, 1000));
  const rf::Random::State after = rf::Random::GetState();
  EXPECT_EQ(before.s0, after.s0);
  EXPECT_EQ(before.s1, after.s1);
  // The global generator still stands at its seeded start, so its draws must repeat the stream's.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rf::Random::Range(0, 1000), fromStream[static_cast<size_t>(i)]);
}
