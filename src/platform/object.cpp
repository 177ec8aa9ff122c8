#include "platform/object.h"

#include <algorithm>
#include <atomic>

#include "platform/pool_allocator.h"

namespace rf {

namespace {
std::atomic<uint64_t> g_nextId{1};
thread_local RefCopyLog* t_copyLog = nullptr;

// Each thread takes numbers in runs from the shared counter: a scene load numbers hundreds of
// objects, and a locked increment for each of them costs more than the rest of the numbering.
constexpr uint64_t kIdRun = 1024;
thread_local constinit uint64_t t_nextId = 0;
thread_local constinit uint64_t t_endId = 0;

uint64_t NextId() {
  if (t_nextId == t_endId) {
    t_nextId = g_nextId.fetch_add(kIdRun, std::memory_order_relaxed);
    t_endId = t_nextId + kIdRun;
  }
  return t_nextId++;
}
}  // namespace

Object::Object() : id_(NextId()) {}

Object::Object(const Object& other) : name(other.name), id_(NextId()) {}

Object::~Object() {
  if (token_) token_->target = nullptr;
}

const std::shared_ptr<LifeToken>& Object::Token() const {
  if (!token_) {
    token_ = std::allocate_shared<LifeToken>(PoolAllocator<LifeToken>{});
    token_->target = const_cast<Object*>(this);
  }
  return token_;
}

RefBase::RefBase(const RefBase& other) : token_(other.token_) {
  if (t_copyLog) t_copyLog->copies_.push_back(this);
}

RefBase::~RefBase() {
  if (t_copyLog) {
    auto& v = t_copyLog->copies_;
    auto it = std::find(v.rbegin(), v.rend(), this);
    if (it != v.rend()) v.erase(std::next(it).base());
  }
}

RefCopyLog::RefCopyLog() : previous_(t_copyLog) {
  t_copyLog = this;
}

RefCopyLog::~RefCopyLog() {
  t_copyLog = previous_;
}

}  // namespace rf
