#pragma once
// Writes lines to the platform's system log (on a phone, the Android log) through the bridge to
// system classes. One instance, kept across scene loads. Main thread.
#include <string_view>

#include "platform/engine.h"
#include "sandbox/system_bridge.h"

class Orv_Logger : public rf::Component {
  RF_COMPONENT(Orv_Logger)
 public:
  static constexpr std::string_view kTag = "Ringfall";
  static inline rf::Ref<Orv_Logger> _instance;
  rf::SystemBridge::ClassHandle log;

  void Awake() override;
  void Start() override;
  // A debug-level line in the system log (nothing while there is no logger).
  static void debug(std::string_view text);
};
