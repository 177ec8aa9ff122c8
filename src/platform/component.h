#pragma once
// Behaviour attached to a GameObject. Game classes derive from Component, declare
// RF_COMPONENT(ClassName) in their body and override the lifecycle steps they need.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/coroutine.h"
#include "platform/object.h"

namespace rf {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Which frame steps a component class overrides; the world ticks only those.
enum StepFlags : uint32_t {
  kStepUpdate = 1u << 0,
  kStepLateUpdate = 1u << 1,
  kStepFixedUpdate = 1u << 2,
  // Creation and end steps a class overrides: the world skips calling the empty ones.
  kStepAwake = 1u << 3,
  kStepOnEnable = 1u << 4,
  kStepStart = 1u << 5,
  kStepOnDisable = 1u << 6,
  kStepOnDestroy = 1u << 7,
  // Not a step: a collider or a body (a class with kPartOfPhysics), whose comings and goings the
  // world counts for the physics step (World::PartsVersion).
  kPartOfPhysics = 1u << 8,
};

class Component : public Object {
 public:
  Component() = default;
  // Copies settings only: the copy belongs to no object until Instantiate attaches it.
  Component(const Component& other) : Object(other), enabled_(other.enabled_), classId_(other.classId_) {}
  ~Component() override;

  // The object this component is attached to; never null while the component is attached.
  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  // Enables or disables; calls OnEnable / OnDisable when the object is active.
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Runs co (already started: its first step ran in the caller) under this component; it is
  // stopped when the component is destroyed. Returns a handle that can stop or await it.
  CoroutineHandle StartCoroutine(Co co);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines();

  // Lifecycle steps, called by the world on the main thread.
  virtual void Awake() {}        // once, when the object is first active (scene load: in order)
  virtual void OnEnable() {}     // after Awake and at every re-activation
  virtual void Start() {}        // once, before the first Update
  virtual void Update() {}       // every frame
  virtual void LateUpdate() {}   // every frame, after all Updates and sequences
  virtual void FixedUpdate() {}  // every physics step
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision&) {}  // a contact began
  virtual void OnTriggerEnter(Collider&) {}           // entered a trigger

  // Lower runs earlier in every step; scene load awakes components in this order.
  virtual int ExecutionOrder() const { return 0; }

  // Provided by RF_COMPONENT.
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual std::string_view TypeName() const = 0;
  virtual uint32_t Steps() const = 0;

  // A small number naming this component's exact class (1 and up), the same for every component of
  // that class for the life of the process. Found on first use, then kept (copies inherit it).
  uint32_t ClassId() const { return classId_ != 0 ? classId_ : LookUpClassId(); }

 private:
  friend class World;
  friend class GameObject;
  uint32_t LookUpClassId() const;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and no OnDisable since
  bool registered_ = false;
  uint64_t order_ = 0;  // creation order, for stable stepping
  // ExecutionOrder() and Steps(), read once when registered: both are fixed per class, and the
  // registry is sorted and split by them at every structure change.
  int executionOrder_ = 0;
  uint32_t steps_ = 0;
  mutable uint32_t classId_ = 0;  // 0: not looked up yet
  uint64_t slot_ = 0;             // grows with the place in the world's registry, for merging its lists
};

namespace detail {

// The class number of the class whose type_info is type (main thread).
uint32_t ClassIdOf(const std::type_info& type);

// The class number of exactly T.
template <class T>
uint32_t ClassIdOfType() {
  static const uint32_t id = ClassIdOf(typeid(T));
  return id;
}

// Whether c is a T (T itself or derived from it). Decided by one dynamic_cast per pair of T and
// exact class, then read from a table: lookups made every frame cast nothing. Main thread only.
template <class T>
bool IsA(const Component& c) {
  static std::vector<int8_t> known;  // by class number: 0 not asked yet, 1 a T, -1 not
  const uint32_t id = c.ClassId();
  if (id >= known.size()) known.resize(id + 16, 0);
  int8_t& k = known[id];
  if (k == 0) k = dynamic_cast<const T*>(&c) ? 1 : -1;
  return k > 0;
}

// c as a T, or nullptr when it is not one.
template <class T>
T* As(Component* c) {
  if (!c || !IsA<T>(*c)) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(c);
  } else {
    return dynamic_cast<T*>(c);  // a class that is not a component: a cross cast
  }
}

template <class T>
constexpr uint32_t StepsOf() {
  uint32_t s = 0;
  if (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) s |= kStepUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) s |= kStepLateUpdate;
  if (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) s |= kStepFixedUpdate;
  if (!std::is_same_v<decltype(&T::Awake), decltype(&Component::Awake)>) s |= kStepAwake;
  if (!std::is_same_v<decltype(&T::OnEnable), decltype(&Component::OnEnable)>) s |= kStepOnEnable;
  if (!std::is_same_v<decltype(&T::Start), decltype(&Component::Start)>) s |= kStepStart;
  if (!std::is_same_v<decltype(&T::OnDisable), decltype(&Component::OnDisable)>) s |= kStepOnDisable;
  if (!std::is_same_v<decltype(&T::OnDestroy), decltype(&Component::OnDestroy)>) s |= kStepOnDestroy;
  if constexpr (requires { T::kPartOfPhysics; }) s |= kPartOfPhysics;
  return s;
}
}  // namespace detail

}  // namespace rf

// Declares the type name, copying and frame-step flags of a component class.
#define RF_COMPONENT(ClassName)                             \
 public:                                                    \
  static constexpr std::string_view kTypeName = #ClassName; \
  std::unique_ptr<::rf::Component> Clone() const override { \
    return std::make_unique<ClassName>(*this);              \
  }                                                         \
  std::string_view TypeName() const override {              \
    return kTypeName;                                       \
  }                                                         \
  uint32_t Steps() const override {                         \
    return ::rf::detail::StepsOf<ClassName>();              \
  }                                                         \
                                                            \
 public:
