#pragma once
// Recycled memory for scene objects and components. A scene load frees several hundred objects and
// then makes as many of the same few sizes; keeping freed blocks in per-size lists turns each of those
// allocations into a pop from a list instead of a trip through the general heap. Each thread keeps its
// own lists; a block may be freed on any thread. Sanitizer builds go straight to the heap, so that
// use-after-free and leaks are still caught.
#include <cstddef>

namespace rf::ObjectPool {

// Size in bytes up to which blocks are recycled; larger ones come from the heap every time.
constexpr size_t kMaxPooledSize = 1024;

namespace detail {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
constexpr size_t kGranule = 16;
constexpr size_t kClasses = kMaxPooledSize / kGranule;
// Enough for the objects of a few scenes of every size; beyond that, blocks go back to the heap.
constexpr unsigned kMaxPerClass = 4096;
struct FreeBlock {
  FreeBlock* next;
};
struct FreeList {
  FreeBlock* head = nullptr;
  unsigned count = 0;
};
enum : unsigned char { kUnarmed, kArmed, kClosed };  // the thread's lists: not used yet, in use, emptied
extern thread_local constinit FreeList t_lists[kClasses];
extern thread_local constinit unsigned char t_state;
// Size class of a size in 1..kMaxPooledSize.
constexpr size_t ClassOf(size_t size) {
  return (size - 1) / kGranule;
}
void* AllocateSlow(size_t size);
void FreeSlow(void* block, size_t size) noexcept;
}  // namespace detail

// A block of at least size bytes, aligned for any ordinary type; never null (throws like new).
inline void* Allocate(size_t size) {
  using namespace detail;
  if constexpr (kPooling) {
    if (size - 1 < kMaxPooledSize) {  // also refuses 0
      FreeList& list = t_lists[ClassOf(size)];
      if (FreeBlock* b = list.head) {
        list.head = b->next;
        --list.count;
        return b;
      }
    }
  }
  return AllocateSlow(size);
}

// Returns a block from Allocate; size must be the size it was asked for. Any thread.
inline void Free(void* block, size_t size) noexcept {
  using namespace detail;
  if constexpr (kPooling) {
    if (block && t_state == kArmed && size - 1 < kMaxPooledSize) {
      FreeList& list = t_lists[ClassOf(size)];
      if (list.count < kMaxPerClass) {
        auto* b = static_cast<FreeBlock*>(block);
        b->next = list.head;
        list.head = b;
        ++list.count;
        return;
      }
    }
  }
  FreeSlow(block, size);
}

// Blocks kept for reuse on the calling thread (tests and tools).
size_t CachedBlocks();

}  // namespace rf::ObjectPool
