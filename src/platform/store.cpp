#include "platform/store.h"

#include <utility>

#include "platform/assert.h"
#include "platform/kv_cache.h"

namespace rf {
namespace {

class MemoryStore final : public KeyValueBackend {
 public:
  bool HasKey(std::string_view key) const override { return cache_.Has(key); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override {
    return cache_.GetInt(key, fallback);
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return cache_.GetString(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) override { cache_.Set(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    cache_.Set(key, std::string(value));
  }
  void DeleteKey(std::string_view key) override { cache_.Erase(key); }
  void DeleteAll() override { cache_.EraseAll(); }
  bool Flush() override {
    cache_.MarkFlushed();
    return true;
  }
  bool Dirty() const override { return cache_.Dirty(); }
  const std::map<std::string, StoreValue, std::less<>>& Entries() const override { return cache_.Values(); }

 private:
  KvCache cache_;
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
