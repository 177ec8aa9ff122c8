#pragma once
// The analytics SDK stand-in: a dependency check that answers on a worker thread, and events
// appended to the events file (source "analytics", optional "params").
#include <cstdint>
#include <functional>
#include <string_view>

namespace rf::AnalyticsSdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

// "Available", "UnavailableMissing", ...
std::string_view DependencyStatusName(DependencyStatus status);
// What later dependency checks answer (Available by default; tests and tools). Any thread.
void SetCheckResult(DependencyStatus status);
// Checks (and where it can, fixes) the SDK's dependencies; done is called once, on a worker
// thread, with the status. Any thread.
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
// Waits for every check started so far, up to timeoutMs; true when all finished. Not from a check.
bool WaitForChecks(int64_t timeoutMs);

// Sends an event with no parameters. Any thread.
void LogEvent(std::string_view name);
// Sends an event with one numeric parameter. Any thread.
void LogEvent(std::string_view name, std::string_view parameter, double value);

}  // namespace rf::AnalyticsSdk
