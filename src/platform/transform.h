#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// Local values are public fields; world values are computed through the parents on demand.
// A Transform is part of its GameObject and lives exactly as long.
#include <span>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/pool_allocator.h"

namespace rf {

class GameObject;

// Rotation from Euler angles in degrees, applied about z, then x, then y (yaw last).
glm::quat EulerDegrees(glm::vec3 degrees);
glm::quat EulerDegrees(float x, float y, float z);
// Euler angles in degrees (each in [0, 360)) of a rotation made by EulerDegrees.
glm::vec3 ToEulerDegrees(glm::quat rotation);
// ToEulerDegrees(rotation).y, bit for bit, at a fraction of the cost (the bot reads it every frame).
float YawDegrees(glm::quat rotation);
// Rotation of angle degrees about axis (need not be normalised).
glm::quat AngleAxis(float degrees, glm::vec3 axis);

class Transform {
 public:
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Child i in order; asserts on an index out of range.
  Transform* GetChild(int index) const;
  const PoolVector<Transform*>& children() const { return children_; }
  // The first direct child named name, or nullptr (its children are not searched).
  Transform* FindChild(std::string_view name) const;
  int GetSiblingIndex() const;
  // Moves this object to place index among its siblings (clamped to the list; drawing follows the
  // order). No effect on a root. Main thread.
  void SetSiblingIndex(int index);

  // Moves this object under parent (nullptr: to the scene root). With worldPositionStays the
  // world position, rotation and scale are kept; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // True when ancestor is this transform or one of its parents.
  bool IsChildOf(const Transform* ancestor) const;

  glm::mat4 LocalToWorld() const;
  glm::vec3 position() const;
  // Each of `of`'s world positions into out (as long as of), equal to its position() bit for bit;
  // neighbours with one parent share its walk up the chain. A null entry gives 0. Main thread.
  static void Positions(std::span<const Transform* const> of, std::span<glm::vec3> out);
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(glm::quat world);
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerDegrees(degrees)); }
  glm::vec3 localEulerAngles() const { return ToEulerDegrees(localRotation); }
  void SetLocalEulerAngles(glm::vec3 degrees) { localRotation = EulerDegrees(degrees); }
  // Turns by degrees about the world axis.
  void Rotate(glm::vec3 axis, float degrees);

  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  PoolVector<Transform*> children_;  // owns the children's objects (GameObject deletes them)
};

}  // namespace rf
