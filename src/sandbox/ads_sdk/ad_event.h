#pragma once
// One event of an ads SDK object: a list of handlers keyed by their owner, so that an owner can
// unbind exactly what it bound. Handlers are added and removed from any thread and called on the
// SDK's event thread, outside the list's lock (a handler may bind, unbind or call into the SDK).
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "sandbox/ads_sdk/ad_object.h"

namespace rf::ads {

template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(AdObject& sender, const Args& args)>;

  // Binds handler under owner (an address only used as a key). Any thread.
  void Add(const void* owner, Handler handler) {
    auto shared = std::make_shared<const Handler>(std::move(handler));
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(owner, std::move(shared));
  }
  // Unbinds every handler of owner. Any thread; a call already running finishes.
  void Remove(const void* owner) {
    std::vector<Entry> dropped;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    auto it = std::stable_partition(handlers_.begin(), handlers_.end(),
                                    [owner](const Entry& e) { return e.first != owner; });
    dropped.assign(std::make_move_iterator(it), std::make_move_iterator(handlers_.end()));
    handlers_.erase(it, handlers_.end());
  }
  // Unbinds everything. Any thread.
  void Clear() {
    std::vector<Entry> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(handlers_);
  }
  // Number of bound handlers. Any thread.
  int Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(handlers_.size());
  }
  // Calls the handlers bound now, in binding order. SDK event thread.
  void Raise(AdObject& sender, const Args& args) const {
    std::vector<Entry> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (const auto& entry : snapshot) (*entry.second)(sender, args);
  }

 private:
  using Entry = std::pair<const void*, std::shared_ptr<const Handler>>;
  mutable std::mutex mutex_;
  std::vector<Entry> handlers_;
};

}  // namespace rf::ads
