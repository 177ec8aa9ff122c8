#pragma once
// The remote settings service: integers and booleans by key, refreshed from a JSON file (an
// object of key to value) read on a worker thread. Completion is raised on the main thread
// (through the main-thread dispatcher); when the file is missing or malformed one line is logged,
// nothing completes and the values already held stay in force.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rf::RemoteSettings {

// fromServer, changed, response code: what the service reports on completion.
using CompletedHandler = std::function<void(bool fromServer, bool changed, int32_t responseCode)>;

// Parses a settings document (an object of key to value, size and nesting limited) into values;
// false with problem otherwise. What a fetch does with the file's text. Any thread.
bool ParseDocument(std::string_view text, nlohmann::json& values, std::string& problem);

// Sets the file the next fetch reads. Main thread.
void SetSourcePath(std::string path);
// Adds a completion handler; returns its id. The first subscription starts a fetch when none has
// run yet (the service's refresh schedule). Main thread.
int Subscribe(CompletedHandler handler);
// Removes the handler of id (unknown ids are ignored). Main thread.
void Unsubscribe(int id);
// Starts reading the source file on a worker thread; the completion follows at a later drain of
// the main-thread dispatcher. Main thread.
void Fetch();
// Waits for the worker of the last fetch, up to timeoutMs; true when it finished. Main thread.
bool WaitForFetch(int64_t timeoutMs);

// The value under key, or fallback when absent or of another type (logged). Main thread.
int32_t GetInt(std::string_view key, int32_t fallback);
bool GetBool(std::string_view key, bool fallback);
bool HasKey(std::string_view key);

// Forgets values, handlers and the fetch state; a pending completion is dropped (tests, program end).
// Main thread.
void Reset();

}  // namespace rf::RemoteSettings
