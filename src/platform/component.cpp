#include "platform/component.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace rf {

Component::~Component() = default;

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
  if (owner_ && owner_->world()) owner_->world()->NoteTreeChange();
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
