/*
 * Objects form a tree through their transforms, and a parent owns its children through the raw
 * pointers in children_, deleting them in its destructor. Whether an object is active in the tree
 * is worked out by walking up the parents, not stored. Changes are reported to the world only when
 * the object has one.
 */
#include "platform/game_object.h"

#include "platform/world.h"

namespace rf {

GameObject::GameObject(std::string objectName) {
  name = std::move(objectName);
}

// Children and components are not copied here, only the object's own settings and local transform.
GameObject::GameObject(CopyOf, const GameObject& src)
    : Object(src), tag(src.tag), layer(src.layer), activeSelf_(src.activeSelf_) {
  transform.localPosition = src.transform.localPosition;
  transform.localRotation = src.transform.localRotation;
  transform.localScale = src.transform.localScale;
}

GameObject::~GameObject() {
  // Children first, so that no child outlives the transform it points at.
  for (Transform* child : transform.children_) delete child->gameObject();
  transform.children_.clear();
  // Cleared in the body, while the transform and other members still exist for the components'
  // destructors.
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Must be read before the flag changes. Under an inactive parent both was and now are false, so
  // OnActivityChanged is not called.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  if (world_) {
    world_->NoteTreeChange();
    world_->NotePartsChangeUnder(*this);
  }
  const bool now = activeInHierarchy();
  if (world_ && was != now) world_->OnActivityChanged(this, now);
}

GameObject* GameObject::CreateChild(std::string childName) {
  auto child = std::make_unique<GameObject>(std::move(childName));
  GameObject* raw = child.get();
  // AdoptChild links only the transforms, so the world is passed on here.
  raw->world_ = world_;
  AdoptChild(std::move(child));
  return raw;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  child->transform.parent_ = &transform;
  transform.children_.push_back(&child->transform);
  (void)child.release();  // owned through children_ from here
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (world_) world_->OnComponentAttached(raw);
}

GameObject* GameObject::Find(std::string_view objectName) {
  return World::Current().Find(objectName);
}

}  // namespace rf
