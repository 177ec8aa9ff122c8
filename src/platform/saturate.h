#pragma once
// Adding to stored counters: a saved value may sit at the edge of its range (edited, or counted up
// for years), and a signed overflow is undefined, so sums stop at the ends of int32_t instead.
#include <cstdint>
#include <limits>

namespace rf {

// a + b, clamped to [INT32_MIN, INT32_MAX]. Any thread.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

}  // namespace rf
