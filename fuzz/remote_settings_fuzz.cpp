// Fuzz target: the remote settings document, which stands for a server's answer. A document that
// is accepted must survive everything the service does with it (copies, comparisons, lookups).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sandbox/remote_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json values;
  std::string problem;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!rf::RemoteSettings::ParseDocument(text, values, problem)) {
    if (problem.empty()) __builtin_trap();
    return 0;
  }
  const nlohmann::json copy = values;  // the completion hands a copy to the main thread
  if (copy != values) __builtin_trap();
  for (const char* key : {"TIME_SHOW_INTERS", "ENABLE_BANNER", "ENABLE_RATE"}) {
    auto it = values.find(key);
    if (it != values.end() && it->is_number()) (void)it->get<double>();
  }
  (void)values.dump();
  return 0;
}
