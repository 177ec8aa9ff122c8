#pragma once
// A shared_ptr that two threads may read and replace: copies in and out under a leaf lock (held
// for the pointer copy only, never while calling anything), so readers always get a live object.
#include <memory>
#include <mutex>

template <class T>
class SharedSlot {
 public:
  // The object held now (null when none). Any thread.
  std::shared_ptr<T> load() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  // Replaces the object; the old one is released outside the lock. Any thread.
  void store(std::shared_ptr<T> value) { exchange(std::move(value)); }
  // Replaces the object and returns the old one. Any thread.
  std::shared_ptr<T> exchange(std::shared_ptr<T> value) {
    std::lock_guard lock(mutex_);
    value_.swap(value);
    return value;
  }
  explicit operator bool() const { return load() != nullptr; }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};
