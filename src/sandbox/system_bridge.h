#pragma once
// Bridge to the platform's system classes (on a phone, the Android runtime). Headless it knows a
// few classes by name; the system log class writes to the engine's debug log. Main thread.
#include <string>
#include <string_view>
#include <vector>

namespace rf::SystemBridge {

// A handle to a system class; invalid when the class is unknown.
struct ClassHandle {
  std::string className;
  bool valid = false;
  // "class android.util.Log", or "null" for an invalid handle.
  std::string ToString() const { return valid ? "class " + className : "null"; }
};

// The class of that fully qualified name ("android.util.Log", "analytics.InstanceIdResult",
// "tasks.OnSuccessListener"); an invalid handle for others.
ClassHandle FindClass(std::string_view className);
// Calls a static void method with text arguments. Known: "android.util.Log" "d"(tag, text), which
// writes "D/tag: text". False for an invalid handle or an unknown method.
bool CallStatic(const ClassHandle& cls, std::string_view method, const std::vector<std::string>& args);

}  // namespace rf::SystemBridge
