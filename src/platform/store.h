#pragma once
// The key-value store that holds every saved value: text keys to 32-bit ints or texts.
// Main thread only. Writes are visible at once; Flush makes them permanent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/kv_cache.h"

namespace rf {

// A storage medium. The facade below keeps one of these as the active store.
class KeyValueBackend {
 public:
  virtual ~KeyValueBackend() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  // The int under key, or fallback when absent or stored as text.
  virtual int32_t GetInt(std::string_view key, int32_t fallback) const = 0;
  // The text under key, or fallback when absent or stored as an int.
  virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Makes every write so far permanent; true on success (a failure is logged, data stays in memory).
  virtual bool Flush() = 0;
  // True when a value changed since the last flush.
  virtual bool Dirty() const = 0;
  // True while saved values cannot reach permanent storage (it could not be opened, or the last
  // flush failed); the backend has said why, once. A memory store never fails.
  virtual bool Failing() const { return false; }
  // Every key and value, in key order (digests, tools).
  virtual const std::map<std::string, StoreValue, std::less<>>& Entries() const = 0;
};

// What reading a store file without opening it for writing found.
enum class StoreRead { Missing, Read, Failed };

// Volatile store for tests and for runs with no data directory.
std::unique_ptr<KeyValueBackend> MakeMemoryStore();

// Static facade used by the game. Works on the backend set by SetBackend (a memory store until then).
namespace Store {
// Replaces the active backend; the store owns it. Main thread, between frames.
void SetBackend(std::unique_ptr<KeyValueBackend> backend);
KeyValueBackend& Backend();
bool HasKey(std::string_view key);
int32_t GetInt(std::string_view key, int32_t fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = "");
void SetInt(std::string_view key, int32_t value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
void DeleteAll();
// Commits pending writes (the frame loop also calls it at the end of a frame that wrote).
bool Flush();
// The active backend's Failing(): saved values are not being kept.
bool Failing();
}  // namespace Store

}  // namespace rf
