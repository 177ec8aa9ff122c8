/*
 * Looks up the platform's log class once in Start and hands it to each static log call; a second
 * logger destroys itself in Awake.
 */
#include "analytics/orv_logger.h"

void Orv_Logger::Awake() {
  if (_instance && _instance.get() != this) {
    rf::Destroy(gameObject());
    return;
  }
  _instance = this;
  rf::DontDestroyOnLoad(gameObject());
}

void Orv_Logger::Start() {
  log = rf::SystemBridge::FindClass("android.util.Log");
}

void Orv_Logger::debug(std::string_view text) {
  if (Orv_Logger* logger = _instance.get())
    rf::SystemBridge::CallStatic(logger->log, "d", {std::string(kTag), std::string(text)});
}
