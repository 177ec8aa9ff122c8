#include "sandbox/ads_sdk/ad_network.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/assert.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/threads.h"

namespace rf::ads::Network {
namespace {

using Clock = std::chrono::steady_clock;

struct Task {
  Clock::time_point due;
  uint64_t seq;
  std::function<void()> run;
};
struct Later {
  bool operator()(const Task& a, const Task& b) const {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
};

struct State {
  std::mutex mutex;
  std::condition_variable wake;  // the event thread waits here
  std::condition_variable idle;  // WaitIdle waits here
  std::priority_queue<Task, std::vector<Task>, Later> queue;
  uint64_t nextSeq = 0;
  bool running = false;  // delivering a task now
  bool stop = false;
  bool held = false;
  bool shuttingDown = false;  // work posted meanwhile is dropped, never starts a new thread
  std::thread thread;
  std::thread::id threadId;
  AdNetworkConfig config;
  RandomStream random;  // the network's own stream of the engine generator; under mutex
  std::string appId;
  bool initialized = false;
  bool virtualTime = false;  // due times follow virtualMs, moved only by AdvanceVirtualTime
  int64_t virtualMs = 0;
  bool pumping = false;  // virtual time: the event thread runs tasks only inside WaitIdle
  bool inPump = false;   // no threads: a task runs on the main thread inside Pump
  std::atomic<uint64_t> events{0};
  // At program exit without a Shutdown (an early return, a benchmark run): the event thread is
  // still stopped and joined, as a joinable std::thread must never be destroyed.
  ~State() {
    std::thread last;
    {
      std::lock_guard lock(mutex);
      stop = true;
      shuttingDown = true;
      last = std::move(thread);
      wake.notify_all();
    }
    if (last.joinable()) last.join();
  }
};

State& S() {
  static State s;
  return s;
}

// The network's present. Caller holds s.mutex.
Clock::time_point NowLocked(const State& s) {
  return s.virtualTime ? Clock::time_point(std::chrono::milliseconds(s.virtualMs)) : Clock::now();
}

// Nothing is due now: the queue is empty, held, or (in virtual time) waits for a later time.
bool NothingDueLocked(const State& s) {
  return s.queue.empty() || s.held || (s.virtualTime && s.queue.top().due > NowLocked(s));
}

// Runs a task outside the lock, logging what it throws.
void RunTask(Task& task) {
  try {
    task.run();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Ads SDK event handler failed: ") + e.what());
  } catch (...) {
    Debug::LogError("Ads SDK event handler failed");
  }
  task.run = nullptr;  // captured objects die outside the lock too
}

// No threads: runs every task due now on the calling thread, in due order, the ones they post
// for now included. Caller holds lock (released around each task).
void PumpLocked(State& s, std::unique_lock<std::mutex>& lock) {
  if (s.inPump) return;  // a task that waits for the network must not run the queue inside itself
  while (!NothingDueLocked(s)) {
    Task task = std::move(const_cast<Task&>(s.queue.top()));
    s.queue.pop();
    s.running = true;
    s.inPump = true;
    lock.unlock();
    RunTask(task);
    lock.lock();
    s.inPump = false;
    s.running = false;
  }
}

void Loop() {
  State& s = S();
  std::unique_lock lock(s.mutex);
  while (!s.stop) {
    if (s.held || s.queue.empty() || (s.virtualTime && !s.pumping)) {
      s.wake.wait(lock);
      continue;
    }
    const auto due = s.queue.top().due;
    if (due > NowLocked(s)) {
      if (s.virtualTime) {
        s.idle.notify_all();
        s.wake.wait(lock);
      } else {
        s.wake.wait_until(lock, due);
      }
      continue;
    }
    Task task = std::move(const_cast<Task&>(s.queue.top()));
    s.queue.pop();
    s.running = true;
    lock.unlock();
    RunTask(task);
    lock.lock();
    s.running = false;
    if (NothingDueLocked(s)) s.idle.notify_all();
  }
}

// Starts the thread if it is not running. Caller holds s.mutex.
void EnsureThreadLocked(State& s) {
  if constexpr (!kHasThreads) return;
  if (s.thread.joinable() || s.shuttingDown) return;
  s.stop = false;
  s.thread = std::thread(Loop);
  s.threadId = s.thread.get_id();
}

int64_t DrawLatency(RandomStream& r, const AdKindBehaviour& k) {
  // Latencies are milliseconds: a day fits many times over in the stream's 32-bit range.
  constexpr int64_t kMaxMs = std::numeric_limits<int32_t>::max() - 1;
  const auto lo = static_cast<int32_t>(std::clamp<int64_t>(k.loadLatencyMinMs, 0, kMaxMs));
  const auto hi = static_cast<int32_t>(std::clamp<int64_t>(k.loadLatencyMaxMs, 0, kMaxMs));
  return r.Range(lo, hi + 1);
}

// Uniform in [0, 1): a rate of 1 always passes `Unit(r) < rate`, a rate of 0 never does.
double Unit(RandomStream& r) {
  return r.NextU32() / 4294967296.0;
}

const AdKindBehaviour& KindOf(const AdNetworkConfig& c, AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return c.banner;
    case AdKind::Interstitial:
      return c.interstitial;
    case AdKind::Rewarded:
      return c.rewarded;
  }
  return c.banner;
}

}  // namespace

void Configure(const AdNetworkConfig& config) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.config = config;
  s.random = RandomStream(config.seed);
}

AdNetworkConfig Config() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.config;
}

void Initialize(std::string_view appId) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.initialized) return;
  s.initialized = true;
  s.appId = std::string(appId);
  EnsureThreadLocked(s);
  Debug::Log(fmt::format("Ads SDK initialized for application {}", s.appId));
}

bool IsInitialized() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.initialized;
}

void Shutdown() {
  State& s = S();
  RF_ASSERT(!OnEventThread(), "the ads SDK cannot be shut down from its own event thread");
  std::thread thread;
  decltype(s.queue) dropped;
  {
    std::lock_guard lock(s.mutex);
    s.stop = true;
    s.initialized = false;
    s.appId.clear();
    s.held = false;
    s.shuttingDown = true;
    thread = std::move(s.thread);
    s.wake.notify_all();
  }
  if (thread.joinable()) thread.join();
  {
    std::lock_guard lock(s.mutex);
    dropped.swap(s.queue);
    s.threadId = {};
    s.shuttingDown = false;
    s.idle.notify_all();
  }
  // Pending tasks (and what they captured) are released here, outside the lock.
}

void Post(int64_t delayMs, std::function<void()> task) {
  if (!task) return;
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.shuttingDown) return;
  EnsureThreadLocked(s);
  if (delayMs < 0) delayMs = 0;
  s.queue.push(Task{NowLocked(s) + std::chrono::milliseconds(delayMs), s.nextSeq++, std::move(task)});
  s.wake.notify_one();
}

bool OnEventThread() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if constexpr (!kHasThreads) return s.inPump;
  return s.thread.joinable() && std::this_thread::get_id() == s.threadId;
}

LoadOutcome DrawLoad(AdKind kind) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  const AdKindBehaviour& k = KindOf(s.config, kind);
  LoadOutcome out;
  out.latencyMs = DrawLatency(s.random, k);
  if (!s.initialized) {
    out.filled = false;
    out.message = "Ads SDK not initialized";
    return out;
  }
  out.filled = Unit(s.random) < k.fillRate;
  if (!out.filled) {
    const auto n = static_cast<int64_t>(k.failureMessages.size());
    out.message = n > 0 ? k.failureMessages[static_cast<size_t>(s.random.Range(0, static_cast<int32_t>(n)))]
                        : "No fill";
  }
  return out;
}

ShowOutcome DrawShow(AdKind kind) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  const AdKindBehaviour& k = KindOf(s.config, kind);
  ShowOutcome out;
  out.failed = Unit(s.random) < k.showFailRate;
  if (out.failed) out.message = "Ad failed to show";
  out.leaves = Unit(s.random) < k.leaveRate;
  out.durationMs = k.showDurationMs;
  out.rewardMode = k.rewardMode;
  return out;
}

void SetHeld(bool held) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.held = held;
  s.wake.notify_all();
}

bool WaitIdle(int64_t timeoutMs) {
  State& s = S();
  RF_ASSERT(!OnEventThread(), "WaitIdle would wait for itself on the ads SDK thread");
  std::unique_lock lock(s.mutex);
  if constexpr (!kHasThreads) {
    // Real time: what is due now runs; later work waits for a later pump (nothing can wait here).
    PumpLocked(s, lock);
    return s.virtualTime ? NothingDueLocked(s) : s.queue.empty();
  }
  if (!s.virtualTime)
    return s.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&s] { return !s.running && s.queue.empty(); });
  // Virtual time: the event thread works only now, while the caller waits, so what it raises
  // always lands between the same two frames.
  if (!s.running && NothingDueLocked(s)) return true;  // a quiet frame: no thread switch at all
  s.pumping = true;
  s.wake.notify_all();
  const bool idle = s.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&s] { return !s.running && NothingDueLocked(s); });
  s.pumping = false;
  return idle;
}

void Pump() {
  if constexpr (kHasThreads) return;
  State& s = S();
  std::unique_lock lock(s.mutex);
  PumpLocked(s, lock);
}

void UseVirtualTime(int64_t startMs) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.virtualTime = true;
  s.virtualMs = startMs;
  s.wake.notify_all();
}

void AdvanceVirtualTime(int64_t deltaMs) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (deltaMs > 0) s.virtualMs += deltaMs;
  // Waking the event thread only for due work keeps a quiet frame free of thread switches.
  if (!NothingDueLocked(s)) s.wake.notify_all();
}

void UseRealTime() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.virtualTime = false;
  s.wake.notify_all();
}

uint64_t EventsRaised() {
  return S().events.load();
}

void CountEvent() {
  S().events.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace rf::ads::Network
