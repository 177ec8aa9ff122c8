#pragma once
// The shape every store backend shares: all values live in a KvCache, so reads never touch the
// medium and writes are visible at once; a backend says only how Flush makes the pending changes
// permanent (and whether it is failing). Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kv_cache.h"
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
  KvCache cache_;  // the values and the changes not yet made permanent
};

}  // namespace rf
