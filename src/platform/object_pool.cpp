#include "platform/object_pool.h"

#include <new>

namespace rf::ObjectPool {

namespace {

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

// Constant-initialised, so reading them needs no guard; the drain below empties them at thread exit.
thread_local FreeList t_lists[kClasses];
thread_local bool t_closed = false;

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
    t_closed = true;
  }
  bool armed = true;
};
thread_local Drain t_drain;

size_t ClassOf(size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* Allocate(size_t size) {
  if (!kPooling || size == 0 || size > kMaxPooledSize || t_closed) return ::operator new(size);
  const size_t c = ClassOf(size);
  FreeList& list = t_lists[c];
  if (FreeBlock* b = list.head) {
    list.head = b->next;
    --list.count;
    return b;
  }
  (void)t_drain.armed;  // makes sure this thread's lists are emptied when it ends
  return ::operator new((c + 1) * kGranule);
}

void Free(void* block, size_t size) noexcept {
  if (!block) return;
  if (!kPooling || size == 0 || size > kMaxPooledSize || t_closed) {
    ::operator delete(block);
    return;
  }
  FreeList& list = t_lists[ClassOf(size)];
  if (list.count >= kMaxPerClass) {
    ::operator delete(block);
    return;
  }
  (void)t_drain.armed;
  auto* b = static_cast<FreeBlock*>(block);
  b->next = list.head;
  list.head = b;
  ++list.count;
}

size_t CachedBlocks() {
  size_t n = 0;
  for (const FreeList& list : t_lists) n += list.count;
  return n;
}

}  // namespace rf::ObjectPool
