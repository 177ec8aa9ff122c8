/*
 * Fetches a settings file on a worker and hands the parsed object to the main thread, where it
 * replaces the held values and the handlers run. The worker gets copies of the path and generation
 * and does not touch State itself; the queued completion does. Fetch joins the worker before it,
 * so at most one read runs at a time. The getters look only at the held values, so a fetch shows
 * in them once the dispatcher has drained.
 */
#include "sandbox/remote_settings.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/dispatcher.h"
#include "platform/json_document.h"
#include "platform/log.h"
#include "platform/threads.h"

namespace rf::RemoteSettings {
namespace {

using nlohmann::json;

struct State {
  std::string path;  // "" until the program sets it
  json values = json::object();
  std::map<int, CompletedHandler> handlers;
  int nextId = 1;
  bool fetchedOnce = false;
  uint64_t generation = 0;  // bumped by Reset: completions of older fetches are dropped
  std::thread worker;
  std::shared_ptr<std::promise<void>> done;
  std::future<void> doneFuture;
  // A read still running at program exit is waited for; it only posts to the dispatcher.
  ~State() {
    if (worker.joinable()) worker.join();
  }
};

State& S() {
  static State s;
  return s;
}

void JoinWorker(State& s) {
  if (s.worker.joinable()) s.worker.join();
}

// The file stands for a server's answer: its size and nesting are limited before it is parsed.
constexpr DocumentLimits kLimits{.maxBytes = size_t{1} << 20, .maxDepth = 16};

// Worker thread: reads and parses; posts the completion or logs why there is none.
void ReadFile(std::string path, uint64_t generation, std::shared_ptr<std::promise<void>> done) {
  if (path.empty()) {
    Debug::LogWarning("Remote settings: no source file set; stored values stay in force");
    done->set_value();
    return;
  }
  std::string text, problem;
  if (!ReadDocumentFile(path, kLimits.maxBytes, text, problem)) {
    // Says "not found" only when the check itself worked; if existence could not be determined, ec
    // is set and the reader's own problem text is logged.
    if (std::error_code ec; !std::filesystem::exists(path, ec) && !ec)
      Debug::LogWarning("Remote settings: " + path + " not found; stored values stay in force");
    else
      Debug::LogWarning("Remote settings: " + path + " " + problem + "; stored values stay in force");
    done->set_value();
    return;
  }
  json parsed;
  if (!ParseDocument(text, parsed, problem)) {
    Debug::LogWarning("Remote settings: " + path + " is malformed (" + problem +
                      "); stored values stay in force");
    done->set_value();
    return;
  }
  MainThreadDispatcher::Enqueue([parsed = std::move(parsed), generation] {
    State& s = S();
    // A fetch begun at generation 0 and followed by Reset finds 1 here, so it neither stores
    // values nor calls handlers.
    if (generation != s.generation) return;
    // Compared before the values are replaced; handlers also run when nothing changed, with
    // changed false.
    const bool changed = parsed != s.values;
    s.values = parsed;
    // Copy: a handler may subscribe or unsubscribe.
    const auto handlers = s.handlers;
    for (const auto& [id, handler] : handlers)
      if (handler) handler(true, changed, 200);
  });
  // Set after the completion is queued, so once WaitForFetch returns true the next drain can
  // deliver it.
  done->set_value();
}

// The pointer leads into the held values, so it must not be kept past a completion or Reset.
const json* Find(std::string_view key) {
  const json& v = S().values;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

}  // namespace

bool ParseDocument(std::string_view text, nlohmann::json& values, std::string& problem) {
  if (!ParseJsonDocument(text, kLimits, values, problem)) return false;
  if (!values.is_object()) {
    problem = "not an object";
    // The caller gets an empty object back, not the array or plain value that was parsed.
    values = json::object();
    return false;
  }
  return true;
}

void SetSourcePath(std::string path) {
  S().path = std::move(path);
}

int Subscribe(CompletedHandler handler) {
  State& s = S();
  const int id = s.nextId++;
  s.handlers.emplace(id, std::move(handler));
  // The handler is already registered, so it hears of this fetch. A failed fetch also sets
  // fetchedOnce, so later subscribers do not start another.
  if (!s.fetchedOnce) Fetch();
  return id;
}

void Unsubscribe(int id) {
  S().handlers.erase(id);
}

void Fetch() {
  State& s = S();
  // Also required by std::thread: assigning to one that is still joinable ends the program.
  JoinWorker(s);  // one fetch at a time; a file read is short
  s.fetchedOnce = true;
  s.done = std::make_shared<std::promise<void>>();
  s.doneFuture = s.done->get_future();
  if constexpr (kHasThreads)
    s.worker = std::thread(ReadFile, s.path, s.generation, s.done);
  else
    ReadFile(s.path, s.generation, s.done);  // the completion still comes through the dispatcher
}

bool WaitForFetch(int64_t timeoutMs) {
  State& s = S();
  // No valid future means no fetch since the start or the last Reset, so there is nothing to wait
  // for.
  if (!s.doneFuture.valid()) return true;
  if (s.doneFuture.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready) return false;
  JoinWorker(s);
  return true;
}

int32_t GetInt(std::string_view key, int32_t fallback) {
  const json* v = Find(key);
  if (!v) return fallback;
  if (v->is_number()) {
    // Goes through double so fractions and large numbers can be range-checked before the cast: 3.9
    // gives 3, while 2147483648 gives the fallback.
    const double d = v->get<double>();
    if (std::isfinite(d) && d >= std::numeric_limits<int32_t>::min() &&
        d <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(d);
  }
  Debug::LogWarning(fmt::format("Remote settings: \"{}\" is not a 32-bit integer; using {}", key, fallback));
  return fallback;
}

bool GetBool(std::string_view key, bool fallback) {
  const json* v = Find(key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  // Integers count as booleans, 0 being false and 5 true; a number written as 1.0 is a float and
  // gives the fallback.
  if (v->is_number_integer()) return v->get<int64_t>() != 0;
  Debug::LogWarning(fmt::format("Remote settings: \"{}\" is not a boolean; using {}", key, fallback));
  return fallback;
}

bool HasKey(std::string_view key) {
  return Find(key) != nullptr;
}

void Reset() {
  State& s = S();
  // After the join the worker can queue nothing more, and raising the generation below disarms
  // what it has queued.
  JoinWorker(s);
  s.values = json::object();
  s.handlers.clear();
  s.fetchedOnce = false;
  ++s.generation;
  s.doneFuture = {};
  s.done.reset();
}

}  // namespace rf::RemoteSettings
