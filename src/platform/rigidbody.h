#pragma once
// A moving body, data only: the physics step integrates it. Physics::gravity is the one global
// gravity vector.
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/component.h"

namespace rf {

// Axes a body may not move along or turn about; combine with |.
enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
  RF_COMPONENT(Rigidbody)
 public:
  static constexpr bool kPartOfPhysics = true;  // for World::PartsVersion
  glm::vec3 velocity{0.0f};                     // world units per second
  glm::vec3 angularVelocity{0.0f};              // radians per second, world axes
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;            // moved only by its transform; velocity is ignored
  uint32_t constraints = kFreezeNone;  // RigidbodyConstraints bits

  bool IsFrozen(RigidbodyConstraints axes) const { return (constraints & axes) == axes; }
};

struct Physics {
  // World units per second squared. Process-wide: scene loads and new worlds keep it.
  static inline glm::vec3 gravity{0.0f, -140.0f, 0.0f};
};

}  // namespace rf
