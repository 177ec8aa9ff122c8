#pragma once
// The shape every store backend shares: all values live in a KvCache, so reads never touch the
// medium and writes are visible at once; a backend says only how Flush makes the pending changes
// permanent (and whether it is failing). Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kv_cache.h"
#include "platform/log.h"
#include "platform/store.h"

namespace rf {

class CachedBackend : public KeyValueBackend {
 public:
  bool HasKey(std::string_view key) const final { return cache_.Has(key); }
  int32_t GetInt(std::string_view key, int32_t fallback) const final { return cache_.GetInt(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const final {
    return cache_.GetString(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) final { cache_.Set(key, value); }
  void SetString(std::string_view key, std::string_view value) final { cache_.Set(key, std::string(value)); }
  void DeleteKey(std::string_view key) final { cache_.Erase(key); }
  void DeleteAll() final { cache_.EraseAll(); }
  bool Dirty() const final { return cache_.Dirty(); }
  const std::map<std::string, StoreValue, std::less<>>& Entries() const final { return cache_.Values(); }

 protected:
  // Ends a flush that failed: logs error the first time in a row, so a lasting failure is said once
  // and not every frame. Returns false.
  bool FlushFailed(const std::string& error) {
    if (!flushFailing_) Debug::LogError(error);
    flushFailing_ = true;
    return false;
  }
  // Ends a flush that made every pending change permanent. Returns true.
  bool FlushSucceeded() {
    cache_.MarkFlushed();
    flushFailing_ = false;
    return true;
  }

  KvCache cache_;              // the values and the changes not yet made permanent
  bool flushFailing_ = false;  // the last flush failed and said so
};

}  // namespace rf
