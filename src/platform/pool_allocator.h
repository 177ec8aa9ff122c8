#pragma once
// A standard allocator over the recycled blocks of platform/object_pool.h, for the small lists and
// shared counters every scene object carries (its components, its children, its life token): a
// scene load makes and frees thousands of them, and the general heap is most of that cost.
#include <cstddef>
#include <vector>

#include "platform/object_pool.h"

namespace rf {

template <class T>
struct PoolAllocator {
  using value_type = T;

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  // Room for n values of T; never null (throws like new). Any thread.
  T* allocate(std::size_t n) { return static_cast<T*>(ObjectPool::Allocate(n * sizeof(T))); }
  // Returns what allocate(n) gave; n must be the same. Any thread.
  void deallocate(T* p, std::size_t n) noexcept { ObjectPool::Free(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

// A vector whose storage comes from the recycled blocks.
template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace rf
