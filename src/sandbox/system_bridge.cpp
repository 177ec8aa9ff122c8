/*
 * Looks classes up in a fixed list of names and runs the one static call it implements; callers
 * pass the handle from FindClass on to CallStatic.
 */
#include "sandbox/system_bridge.h"

#include "platform/log.h"

namespace rf::SystemBridge {

ClassHandle FindClass(std::string_view className) {
  static constexpr std::string_view kKnown[] = {"android.util.Log", "analytics.InstanceIdResult",
                                                "tasks.OnSuccessListener"};
  for (std::string_view known : kKnown)
    if (known == className) return ClassHandle{std::string(className), true};
  // Keeps the name asked for; the valid flag, not an empty name, marks the failure.
  return ClassHandle{std::string(className), false};
}

bool CallStatic(const ClassHandle& cls, std::string_view method, const std::vector<std::string>& args) {
  if (!cls.valid) return false;
  if (cls.className == "android.util.Log" && method == "d" && args.size() == 2) {
    Debug::Log("D/" + args[0] + ": " + args[1]);
    return true;
  }
  return false;
}

}  // namespace rf::SystemBridge
