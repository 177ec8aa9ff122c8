#include "sandbox/analytics_sdk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/threads.h"
#include "sandbox/events_file.h"

namespace rf::AnalyticsSdk {
namespace {
std::atomic<DependencyStatus> checkResult{DependencyStatus::Available};
std::mutex mutex;
std::condition_variable finished;
int running = 0;

// The check threads not yet joined; the last ones are joined at program exit.
struct CheckThreads {
  std::vector<std::thread> threads;
  ~CheckThreads() {
    for (std::thread& t : threads)
      if (t.joinable()) t.join();
  }
};
CheckThreads& Workers() {
  static CheckThreads workers;
  return workers;
}
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

void SetCheckResult(DependencyStatus status) {
  checkResult.store(status);
}

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  {
    std::lock_guard lock(mutex);
    ++running;
  }
  auto check = [done = std::move(done)] {
    const DependencyStatus status = checkResult.load();
    if (done) done(status);
    std::lock_guard lock(mutex);
    --running;
    finished.notify_all();
  };
  // Without threads the check answers at once, as one that finished before the caller looked would.
  if constexpr (!kHasThreads) {
    check();
    return;
  }
  // Every check thread is joined: the next check joins the ones before it (long finished), and
  // the last ones are joined at program exit.
  std::vector<std::thread> earlier;
  {
    std::lock_guard lock(mutex);
    earlier.swap(Workers().threads);
  }
  for (std::thread& t : earlier) t.join();
  std::thread worker(std::move(check));
  std::lock_guard lock(mutex);
  Workers().threads.push_back(std::move(worker));
}

bool WaitForChecks(int64_t timeoutMs) {
  std::unique_lock lock(mutex);
  if (running == 0) return true;  // the usual answer, asked every frame: without reading a clock
  return finished.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return running == 0; });
}

void LogEvent(std::string_view name) {
  EventsFile::Append("analytics", name);
}

void LogEvent(std::string_view name, std::string_view parameter, double value) {
  EventsFile::Append("analytics", name, {{"params", {{std::string(parameter), value}}}});
}

}  // namespace rf::AnalyticsSdk
