#pragma once
// The bit pattern of a float, for comparing or hashing values exactly (std::bit_cast is missing from
// the browser build's standard library).
#include <cstdint>
#include <cstring>

namespace rf {

// v's 32 bits as an integer; any thread.
inline uint32_t FloatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace rf
