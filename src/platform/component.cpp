#include "platform/component.h"

#include <unordered_map>

#include "platform/game_object.h"
#include "platform/world.h"

namespace rf {

Component::~Component() = default;

namespace detail {

uint32_t ClassIdOf(const std::type_info& type) {
  // Keyed by the type_info's address: one object per class in a program, and were a class ever to
  // have two, it would only get two numbers, each still naming components of one class.
  static std::unordered_map<const std::type_info*, uint32_t> ids;
  return ids.try_emplace(&type, static_cast<uint32_t>(ids.size() + 1)).first->second;
}

}  // namespace detail

uint32_t Component::LookUpClassId() const {
  classId_ = detail::ClassIdOf(typeid(*this));
  return classId_;
}

Transform& Component::transform() const {
  RF_ASSERT(owner_ != nullptr, "component is not attached to an object");
  return owner_->transform;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (owner_ && owner_->world()) {
    owner_->world()->NoteTreeChange();
    owner_->world()->NotePartChange(*this);
  }
  if (!owner_ || !owner_->world() || !owner_->activeInHierarchy() || !awoken_) return;
  if (enabled && !onEnableCalled_) {
    onEnableCalled_ = true;
    OnEnable();
  } else if (!enabled && onEnableCalled_) {
    onEnableCalled_ = false;
    OnDisable();
  }
}

CoroutineHandle Component::StartCoroutine(Co co) {
  return World::Current().StartCoroutine(std::move(co), this);
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
  World::Current().StopCoroutine(handle);
}

void Component::StopAllCoroutines() {
  World::Current().StopCoroutinesOf(this);
}

}  // namespace rf
