#include "platform/dispatcher.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace rf::MainThreadDispatcher {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> actions;
  // Set with the lock held whenever actions is not empty: most frames find nothing to run, and
  // then a drain neither locks nor allocates.
  std::atomic<bool> pending{false};
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

void Enqueue(std::function<void()> action) {
  if (!action) return;
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.actions.push_back(std::move(action));
  q.pending.store(true, std::memory_order_release);
}

void Drain() {
  Queue& q = TheQueue();
  if (!q.pending.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.actions);
    q.pending.store(false, std::memory_order_relaxed);
  }
  // Run outside the lock: actions may enqueue more (they wait for the next drain).
  for (auto& action : batch) {
    try {
      action();
    } catch (const std::exception& e) {
      // One faulty action must not drop the rest of the batch or escape into the frame loop.
      Debug::LogError(std::string("Main-thread action failed: ") + e.what());
    } catch (...) {
      Debug::LogError("Main-thread action failed");
    }
  }
}

int Pending() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return static_cast<int>(q.actions.size());
}

void Clear() {
  std::vector<std::function<void()>> dropped;
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    dropped.swap(q.actions);
    q.pending.store(false, std::memory_order_relaxed);
  }
  // Destroyed outside the lock: a captured object's destructor may enqueue.
}

}  // namespace rf::MainThreadDispatcher
