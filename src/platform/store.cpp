/*
 * Forwards the static facade's calls to one process-wide backend, which SetBackend replaces and
 * Backend creates on demand as a memory store. Values written before SetBackend stay with the
 * backend being replaced and are not carried over, so the lasting one has to be set before the
 * first write that matters.
 */
#include "platform/store.h"

#include <utility>

#include "platform/assert.h"
#include "platform/cached_backend.h"

namespace rf {
namespace {

class MemoryStore final : public CachedBackend {
 public:
  // No medium lies behind the cache, so a flush only marks it as flushed and cannot fail.
  bool Flush() override {
    cache_.MarkFlushed();
    return true;
  }
};

// Never destroyed: static destruction order at exit is unknown, so the frame loop flushes at quit.
std::unique_ptr<KeyValueBackend>& Active() {
  static auto* backend = new std::unique_ptr<KeyValueBackend>;
  return *backend;
}

}  // namespace

std::unique_ptr<KeyValueBackend> MakeMemoryStore() {
  return std::make_unique<MemoryStore>();
}

namespace Store {

void SetBackend(std::unique_ptr<KeyValueBackend> backend) {
  RF_ASSERT(backend != nullptr, "Store::SetBackend needs a backend");
  // The assignment destroys the previous backend, so a reference kept from an earlier Backend()
  // call is dead from here on.
  Active() = std::move(backend);
}

KeyValueBackend& Backend() {
  auto& backend = Active();
  if (!backend) backend = MakeMemoryStore();
  return *backend;
}

bool HasKey(std::string_view key) {
  return Backend().HasKey(key);
}
int32_t GetInt(std::string_view key, int32_t fallback) {
  return Backend().GetInt(key, fallback);
}
std::string GetString(std::string_view key, std::string_view fallback) {
  return Backend().GetString(key, fallback);
}
void SetInt(std::string_view key, int32_t value) {
  Backend().SetInt(key, value);
}
void SetString(std::string_view key, std::string_view value) {
  Backend().SetString(key, value);
}
void DeleteKey(std::string_view key) {
  Backend().DeleteKey(key);
}
void DeleteAll() {
  Backend().DeleteAll();
}
bool Flush() {
  return Backend().Flush();
}
bool Failing() {
  return Backend().Failing();
}

}  // namespace Store

}  // namespace rf
