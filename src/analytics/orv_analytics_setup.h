#pragma once
// Starts the analytics SDK: checks its dependencies at start and raises the flag that lets
// analytics events through. The check answers on a worker thread, which only writes `init`.
#include <atomic>
#include <string_view>

#include "platform/engine.h"

class Orv_AnalyticsSetup : public rf::Component {
  RF_COMPONENT(Orv_AnalyticsSetup)
 public:
  static inline rf::Ref<Orv_AnalyticsSetup> instance;
  static inline std::atomic<bool> init{false};  // written by the check's worker thread

  void Awake() override;
  void Start() override;
  // Sends an event with no parameters once the SDK is ready; nothing before. Main thread.
  static void analysticEvent(std::string_view text);
  void checkUninstalls();
};
