#pragma once
// Persistent managers: one instance for the whole program run, made on first use from the
// template resource named exactly like the class, kept under the "GameManagers" object.
#include <string>

#include "platform/engine.h"

template <class T>
class BaseGameManager : public rf::Component {
 public:
  // The cached instance, or a fresh copy of the class's template; none (and a logged error)
  // when the template or its T component is missing.
  static T* GetInstance() {
    if (T* cached = instance_.get()) return cached;
    rf::World& world = rf::World::Current();
    rf::GameObject* tmpl = world.LoadResource(T::kTypeName);
    if (!tmpl || !tmpl->GetComponent<T>()) {
      rf::Debug::LogError("Prefab for game manager " + std::string(T::kTypeName) + " is not found");
      return nullptr;
    }
    rf::GameObject* holder = world.Find("GameManagers");
    if (!holder) {
      holder = world.Create("GameManagers");
      world.DontDestroyOnLoad(holder);
    }
    rf::GameObject* copy = world.Instantiate(*tmpl, &holder->transform);
    instance_ = copy->GetComponent<T>();
    return instance_.get();
  }

  // Forgets the cached instance (a new world in tests).
  static void ResetInstance() { instance_ = nullptr; }

 private:
  static inline rf::Ref<T> instance_;
};

// Registers T's template in the current world so GetInstance can find it.
template <class T>
T* RegisterGameManagerTemplate() {
  auto tmpl = std::make_unique<rf::GameObject>(std::string(T::kTypeName));
  T* c = tmpl->AddComponent<T>();
  rf::World::Current().AddResource(std::string(T::kTypeName), std::move(tmpl));
  return c;
}
