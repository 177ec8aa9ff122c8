#pragma once
// In-memory image of a key-value store plus the changes not yet made permanent.
// Backends read from it only; a persistent backend writes the pending changes at Flush.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rf {

using StoreValue = std::variant<int32_t, std::string>;

class KvCache {
 public:
  // Pending change of one key: the new value, or nullopt when the key was deleted.
  using Changes = std::map<std::string, std::optional<StoreValue>, std::less<>>;

  // The value under key, or nullptr. The pointer lives until the next write.
  const StoreValue* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  int32_t GetInt(std::string_view key, int32_t fallback) const;
  std::string GetString(std::string_view key, std::string_view fallback) const;

  // Writes that change nothing (same value and type, deleting an absent key) leave the cache clean.
  void Set(std::string_view key, StoreValue value);
  void Erase(std::string_view key);
  void EraseAll();

  // Puts a value read from permanent storage; not a pending change.
  void Load(std::string key, StoreValue value);

  // True when some change is not yet permanent.
  bool Dirty() const { return eraseAll_ || !changes_.empty(); }
  // True when every earlier key must be removed before the changes are applied.
  bool PendingEraseAll() const { return eraseAll_; }
  const Changes& PendingChanges() const { return changes_; }
  // Called once the pending changes are permanent.
  void MarkFlushed();

  size_t Size() const { return values_.size(); }
  // Every key and value, in key order.
  const std::map<std::string, StoreValue, std::less<>>& Values() const { return values_; }

 private:
  std::map<std::string, StoreValue, std::less<>> values_;
  Changes changes_;
  bool eraseAll_ = false;
};

}  // namespace rf
