/*
 * Builds one JSON object per event, turns it into text outside the lock, then appends it to the
 * current path under the mutex, so lines from several threads do not mix.
 */
#include "sandbox/events_file.h"

#include <fstream>
#include <mutex>

#include "platform/log.h"

namespace rf::EventsFile {

namespace {
std::mutex g_mutex;
std::string g_path;
bool g_failureLogged = false;
}  // namespace

void SetPath(std::string path) {
  std::lock_guard lock(g_mutex);
  g_path = std::move(path);
  // A new path gets its own warning if it fails too.
  g_failureLogged = false;
}

const std::string& Path() {
  return g_path;
}

void Append(std::string_view source, std::string_view name, const nlohmann::json& fields) {
  nlohmann::json line = {{"source", source}, {"event", name}};
  // Merged after the two fixed keys, so a field called "source" or "event" replaces the argument's
  // value.
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  // Replacement characters stand in for invalid UTF-8, so a bad name never throws.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard lock(g_mutex);
  if (g_path.empty()) return;
  std::ofstream out(g_path, std::ios::app);
  if (out) out << text << '\n';
  if (!out && !g_failureLogged) {
    g_failureLogged = true;
    Debug::LogWarning("Events file " + g_path + " cannot be written; events are dropped");
  }
}

}  // namespace rf::EventsFile
