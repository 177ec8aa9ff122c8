/*
 * Keeps a map of current values for reads beside a record of what a backend still has to write.
 * Set and Erase update both, replacing a key's earlier pending change, so only its last state is
 * written. MarkFlushed empties the pending side and leaves the values.
 */
#include "platform/kv_cache.h"

#include <utility>

namespace rf {

const StoreValue* KvCache::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int32_t KvCache::GetInt(std::string_view key, int32_t fallback) const {
  const StoreValue* v = Find(key);
  if (v == nullptr) return fallback;
  // Nothing is converted: a stored string "7" gives the fallback, not 7.
  const int32_t* i = std::get_if<int32_t>(v);
  return i ? *i : fallback;
}

std::string KvCache::GetString(std::string_view key, std::string_view fallback) const {
  const StoreValue* v = Find(key);
  if (v == nullptr) return std::string(fallback);
  const std::string* s = std::get_if<std::string>(v);
  return s ? *s : std::string(fallback);
}

void KvCache::Set(std::string_view key, StoreValue value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  auto change = changes_.find(key);
  if (change != changes_.end()) {
    change->second = std::move(value);
  } else {
    changes_.emplace(std::string(key), std::move(value));
  }
}

void KvCache::Erase(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  auto change = changes_.find(key);
  if (change != changes_.end()) {
    // The entry stays as nullopt; dropping it would lose the deletion of a key that storage may
    // still hold.
    change->second.reset();
  } else {
    changes_.emplace(std::string(key), std::nullopt);
  }
}

void KvCache::EraseAll() {
  // With no values, whatever is pending can only be deletions, which already leave nothing.
  if (values_.empty()) return;
  values_.clear();
  // The erase-all flag covers earlier changes; later ones are applied after the wipe.
  changes_.clear();
  eraseAll_ = true;
}

void KvCache::Load(std::string key, StoreValue value) {
  // Bypasses changes_, so load a key before writing it, or the two maps disagree.
  values_.insert_or_assign(std::move(key), std::move(value));
}

void KvCache::MarkFlushed() {
  changes_.clear();
  eraseAll_ = false;
}

}  // namespace rf
