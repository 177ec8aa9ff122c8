#pragma once
// Per-scene managers: the instance living in the loaded scene, found on first use and found
// again after a reload (the cached reference reads as none once its scene is gone).
#include "platform/engine.h"

template <class T>
class BaseSceneManager : public rf::Component {
 public:
  // The scene's T, or nullptr when the loaded scene has none.
  static T* Instance() {
    if (T* cached = instance_.get(); cached && !cached->IsDestroying()) return cached;
    instance_ = rf::World::HasCurrent() ? rf::World::Current().FindObjectOfType<T>() : nullptr;
    return instance_.get();
  }

 private:
  static inline rf::Ref<T> instance_;
};
