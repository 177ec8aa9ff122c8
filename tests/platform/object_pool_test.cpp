#include "platform/object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/object.h"

namespace rf {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// A freed block of a size comes back for the next request of about that size; blocks are usable
// over their whole size; large requests and blocks freed by another thread stay correct.
TEST(ObjectPoolTest, RecyclesBlocksBySize) {
  void* a = ObjectPool::Allocate(200);
  std::memset(a, 0xab, 200);
  const size_t cached = ObjectPool::CachedBlocks();
  ObjectPool::Free(a, 200);
  void* b = ObjectPool::Allocate(193);  // same 16-byte class
  if (kPooled) {
    EXPECT_EQ(ObjectPool::CachedBlocks(), cached);
    EXPECT_EQ(b, a);
  }
  std::memset(b, 0xcd, 193);
  ObjectPool::Free(b, 193);

  void* big = ObjectPool::Allocate(ObjectPool::kMaxPooledSize + 1);
  std::memset(big, 0, ObjectPool::kMaxPooledSize + 1);
  ObjectPool::Free(big, ObjectPool::kMaxPooledSize + 1);

  void* crossing = ObjectPool::Allocate(64);
  std::thread([crossing] { ObjectPool::Free(crossing, 64); }).join();
}

// Objects of every kind come from the pool and go back to it through their virtual destructor.
TEST(ObjectPoolTest, ObjectsUseThePool) {
  struct Big : Object {
    char payload[300] = {};
  };
  auto* first = new Big();
  first->name = "a long enough name to leave the small-string buffer";
  const auto firstAddress = reinterpret_cast<uintptr_t>(first);
  delete first;
  Object* second = new Big();
  if (kPooled) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second), firstAddress);
  }
  delete second;
}

}  // namespace
}  // namespace rf
