#pragma once
// Identity of engine objects and safe references to them.
// Every GameObject and Component is an Object. A Ref<T> reads as none once its target is
// destroyed, so a stale reference is never followed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/assert.h"
#include "platform/object_pool.h"

namespace rf {

class Object;

// Shared between an object and the references to it; cleared when the object dies.
struct LifeToken {
  Object* target = nullptr;
};

class Object {
 public:
  std::string name;

  Object();
  // A copy is a new object: it gets a fresh identity and copies only the name.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Objects come from recycled blocks (platform/object_pool.h): scene loads make and free hundreds.
  static void* operator new(std::size_t size) { return ObjectPool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { ObjectPool::Free(block, size); }
  // Over-aligned kinds (none today) keep the heap's aligned forms.
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(block, align);
  }

  // Unique for the life of the process.
  uint64_t InstanceId() const { return id_; }
  // The token references hold; made on first use (most objects are never referenced) and kept
  // alive by the references after the object dies.
  const std::shared_ptr<LifeToken>& Token() const;
  // True once Destroy was called on this object (or an ancestor); it dies at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 private:
  friend class World;
  mutable std::shared_ptr<LifeToken> token_;
  uint64_t id_;
  bool destroying_ = false;
};

// Untyped part of Ref. While Instantiate copies a hierarchy, every copied reference is noted
// so that references into the copied hierarchy can be pointed at the copies.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* target) {
    if (target) token_ = target->Token();
  }
  RefBase(const RefBase& other);
  RefBase& operator=(const RefBase& other) {
    token_ = other.token_;
    return *this;
  }
  RefBase(RefBase&& other) noexcept = default;
  RefBase& operator=(RefBase&& other) noexcept = default;
  ~RefBase();

  // The target, or nullptr when there is none or it was destroyed.
  Object* GetObject() const { return token_ && token_->target ? token_->target : nullptr; }
  // Points this reference at target (nullptr clears it).
  void Retarget(const Object* target) { token_ = target ? target->Token() : nullptr; }

 private:
  std::shared_ptr<LifeToken> token_;
};

// Safe reference to a GameObject or a Component of type T.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* target) : RefBase(target) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : RefBase(other) {}

  // The target, or nullptr once it is destroyed.
  T* get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const {
    T* p = get();
    RF_ASSERT(p != nullptr, "followed a reference that reads as none");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

// While alive, notes every RefBase copy made on this thread (used by Instantiate).
class RefCopyLog {
 public:
  RefCopyLog();
  ~RefCopyLog();
  RefCopyLog(const RefCopyLog&) = delete;
  RefCopyLog& operator=(const RefCopyLog&) = delete;
  const std::vector<RefBase*>& Copies() const { return copies_; }

 private:
  friend class RefBase;
  std::vector<RefBase*> copies_;
  RefCopyLog* previous_;
};

}  // namespace rf
