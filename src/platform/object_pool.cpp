#include "platform/object_pool.h"

#include <new>

namespace rf::ObjectPool {

namespace detail {

// Constant-initialised, so reading them needs no guard; the drain below empties them at thread exit.
thread_local constinit FreeList t_lists[kClasses];
thread_local constinit unsigned char t_state = kUnarmed;

namespace {

struct Drain {
  Drain() = default;
  Drain(const Drain&) = delete;
  Drain& operator=(const Drain&) = delete;
  ~Drain() {
    for (FreeList& list : t_lists)
      while (list.head) {
        FreeBlock* b = list.head;
        list.head = b->next;
        ::operator delete(b);
      }
    // Objects that die later in this thread's exit (static templates) go straight to the heap.
    t_state = kClosed;
  }
  bool armed = true;
};
thread_local Drain t_drain;

}  // namespace

void* AllocateSlow(size_t size) {
  if (!kPooling || size - 1 >= kMaxPooledSize || t_state == kClosed) return ::operator new(size);
  // An empty list: a fresh block of the class's full size, so that it can be recycled for any size
  // of its class.
  return ::operator new((ClassOf(size) + 1) * kGranule);
}

void FreeSlow(void* block, size_t size) noexcept {
  if (!block) return;
  if (kPooling && t_state == kUnarmed && size - 1 < kMaxPooledSize) {
    (void)t_drain.armed;  // makes sure this thread's lists are emptied when it ends
    t_state = kArmed;
    Free(block, size);
    return;
  }
  ::operator delete(block);
}

}  // namespace detail

size_t CachedBlocks() {
  size_t n = 0;
  for (const detail::FreeList& list : detail::t_lists) n += list.count;
  return n;
}

}  // namespace rf::ObjectPool
