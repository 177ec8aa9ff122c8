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

// A block of at least size bytes, aligned for any ordinary type; never null (throws like new).
void* Allocate(size_t size);
// Returns a block from Allocate; size must be the size it was asked for. Any thread.
void Free(void* block, size_t size) noexcept;
// Blocks kept for reuse on the calling thread (tests and tools).
size_t CachedBlocks();

}  // namespace rf::ObjectPool
