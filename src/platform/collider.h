#pragma once
// Collision shapes, data only: the physics step reads them and reports contacts and trigger
// entries to the components of the objects involved. A collider's tag is its object's tag.
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/physic_material.h"
#include "platform/ring_sector.h"

namespace rf {

class GameObject;

// Base of every shape. A disabled collider (or one on an inactive object) takes no part.
class Collider : public Component {
 public:
  static constexpr bool kPartOfPhysics = true;     // for World::PartsVersion
  bool isTrigger = false;                          // reports entries instead of stopping bodies
  std::shared_ptr<PhysicMaterial> sharedMaterial;  // nullptr: the default surface

  // The owner's tag ("Fail", "Finish", ...); asserts that the collider is attached.
  const std::string& tag() const;
  bool CompareTag(std::string_view other) const { return tag() == other; }
};

// A ring-sector slab in the owner's local frame.
class RingSectorCollider : public Collider {
  RF_COMPONENT(RingSectorCollider)
 public:
  RingSector sector;
};

class SphereCollider : public Collider {
  RF_COMPONENT(SphereCollider)
 public:
  glm::vec3 center{0.0f};  // local
  float radius = 0.5f;     // local units (scaled by the largest axis of the owner's scale)
};

class BoxCollider : public Collider {
  RF_COMPONENT(BoxCollider)
 public:
  glm::vec3 center{0.0f};  // local
  glm::vec3 size{1.0f};    // local, full extents
};

// Takes its shape from the owner's MeshFilter: the mesh's ring sector, in the local frame.
class MeshCollider : public Collider {
  RF_COMPONENT(MeshCollider)
 public:
  // The sector of the owner's mesh, or nullptr when the owner has no MeshFilter, no mesh or a
  // mesh without a ring-sector shape. Valid until the mesh changes.
  const RingSector* ringSector() const;
};

// One contact as reported to OnCollisionEnter of each side: the other side's collider and
// object, the contact point and normal (world, pointing from the other side towards this one)
// and the velocity of this side relative to the other at the contact.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 relativeVelocity{0.0f};
};

}  // namespace rf
