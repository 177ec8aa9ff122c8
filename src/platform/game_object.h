#pragma once
// A scene object: name, tag, activation, transform, components and owned children.
// Objects in the world are made with World::Create / Instantiate and die through Destroy.
// Objects outside any world (templates) are held by a std::unique_ptr and never run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/pool_allocator.h"
#include "platform/transform.h"

namespace rf {

class World;

class GameObject : public Object {
 public:
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{this};

  explicit GameObject(std::string objectName = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;

  // The world this object runs in, or nullptr for a template.
  World* world() const { return world_; }
  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent active.
  bool activeInHierarchy() const;
  // Immediate: components awake / enable / disable as the hierarchy's activity changes.
  void SetActive(bool active);
  bool CompareTag(std::string_view other) const { return tag == other; }

  // Makes a new child under this object (kept in this object's world, if any).
  GameObject* CreateChild(std::string childName);

  // Adds a component. In a running world it awakes at once when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->classId_ = detail::ClassIdOfType<T>();  // known here: spares a lookup by type at registration
    AttachComponent(std::move(c));
    return raw;
  }
  // First component of type T (or derived), or nullptr (no cast per call: see detail::IsA).
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = detail::As<T>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  // First component whose class is exactly T (classes derived from T do not count), matched by
  // class number: no cast and no virtual call, for lookups made every frame.
  template <class T>
  T* GetComponentExact() const {
    const uint32_t id = detail::ClassIdOfType<T>();
    for (const auto& c : components_)
      if (c->ClassId() == id && !c->IsDestroying()) return static_cast<T*>(c.get());
    return nullptr;
  }
  // First T on this object or a descendant, depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // Every T on this object and its descendants, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const PoolVector<std::unique_ptr<Component>>& components() const { return components_; }

  // First active object in the current world with this name, or nullptr.
  static GameObject* Find(std::string_view objectName);

 private:
  friend class World;
  friend class Transform;
  // A copy of src's name, tag, layer, local pose and activity, with no components or children yet
  // (World::Instantiate adds copies of those).
  struct CopyOf {};
  GameObject(CopyOf, const GameObject& src);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (T* t = detail::As<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    for (Transform* child : transform.children())
      child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  void AttachComponent(std::unique_ptr<Component> c);
  // Takes ownership of child and links it as the last child (its world is left as it is).
  void AdoptChild(std::unique_ptr<GameObject> child);

  World* world_ = nullptr;
  bool activeSelf_ = true;
  bool keepOnLoad_ = false;
  PoolVector<std::unique_ptr<Component>> components_;
  // The children are owned through transform.children_ (deleted with this object, in order).
};

}  // namespace rf
