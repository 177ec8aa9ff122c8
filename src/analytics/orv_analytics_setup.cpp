#include "analytics/orv_analytics_setup.h"

#include "platform/dispatcher.h"
#include "sandbox/analytics_sdk.h"
#include "sandbox/system_bridge.h"

void Orv_AnalyticsSetup::Awake() {
  if (instance && instance.get() != this) {
    rf::Destroy(gameObject());
    return;
  }
  instance = this;
}

void Orv_AnalyticsSetup::Start() {
  if (instance.get() != this) return;
  // Captures nothing of this object: the answer may come after it is gone. It answers on a worker
  // thread at any moment; handed to the main thread, it lands between two frames, so whether the
  // events of a frame reach the analytics SDK never depends on thread timing.
  rf::AnalyticsSdk::CheckAndFixDependenciesAsync([](rf::AnalyticsSdk::DependencyStatus status) {
    rf::MainThreadDispatcher::Enqueue([status] {
      if (status == rf::AnalyticsSdk::DependencyStatus::Available) {
        init.store(true);
      } else {
        rf::Debug::LogError("Could not resolve all analytics dependencies: " +
                            std::string(rf::AnalyticsSdk::DependencyStatusName(status)));
      }
    });
  });
}

void Orv_AnalyticsSetup::analysticEvent(std::string_view text) {
  if (init.load()) rf::AnalyticsSdk::LogEvent(text);
}

void Orv_AnalyticsSetup::checkUninstalls() {
  rf::Debug::Log("setup unsinstall call 1");
  rf::Debug::Log("setup unsinstall call 2 ");
  const auto result = rf::SystemBridge::FindClass("analytics.InstanceIdResult");
  rf::Debug::Log("setup unsinstall call 3 " + result.ToString());
  const auto listener = rf::SystemBridge::FindClass("tasks.OnSuccessListener");
  rf::Debug::Log("setup unsinstall call 4 " + listener.ToString());
  rf::Debug::Log("setup unsinstall call 6");
}
