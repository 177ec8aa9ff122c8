/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the parent links on each call. Nothing is cached, so a change to a parent shows at once in
 * its children and the cost grows with depth. A parent's child list also owns the children's game
 * objects while the world owns the roots, so SetParent moves ownership together with the link.
 */
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/game_object.h"
#include "platform/world.h"

namespace rf {

// Turns about z first, then x, then y. For example (0, 90, 0) takes +z to +x.
glm::quat EulerDegrees(glm::vec3 d) {
  glm::mat4 m = glm::eulerAngleYXZ(glm::radians(d.y), glm::radians(d.x), glm::radians(d.z));
  return glm::normalize(glm::quat_cast(m));
}

glm::quat EulerDegrees(float x, float y, float z) {
  return EulerDegrees(glm::vec3(x, y, z));
}

namespace {

float WrapRadiansToDegrees(float rad) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below, while 450
  // becomes 90.
  float deg = std::fmod(glm::degrees(rad), 360.0f);
  if (deg < 0) deg += 360.0f;
  if (deg >= 359.9995f) deg = 0;  // keep -0.0004 reading as 0, not 359.9996
  return deg;
}

}  // namespace

// The angles may differ from those the rotation was built from: x comes back within 90 degrees of
// level, so (100, 0, 0) reads as about (80, 180, 180), the same rotation.
glm::vec3 ToEulerDegrees(glm::quat q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  return {WrapRadiansToDegrees(x), WrapRadiansToDegrees(y), WrapRadiansToDegrees(z)};
}

float YawDegrees(glm::quat q) {
  // The two entries of the rotation matrix the yaw is read from, as mat4_cast makes them, and the
  // yaw as extractEulerAngleYXZ takes it: the same operations, so the same bits.
  const glm::quat n = glm::normalize(q);
  const float qxx = n.x * n.x;
  const float qyy = n.y * n.y;
  const float qxz = n.x * n.z;
  const float qwy = n.w * n.y;
  // For a yaw of 90, y and w are both about 0.7071, so m20 is 1, m22 is 0 and the angle is 90.
  const float m20 = 2.0f * (qxz + qwy);
  const float m22 = 1.0f - 2.0f * (qxx + qyy);
  return WrapRadiansToDegrees(glm::atan(m20, m22));
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
  // Axes are nearly always unit already; normalising one of length 1 multiplies it by exactly 1.
  const glm::vec3 unit = glm::dot(axis, axis) == 1.0f ? axis : glm::normalize(axis);
  return glm::angleAxis(glm::radians(degrees), unit);
}

Transform* Transform::GetChild(int index) const {
  RF_ASSERT(index >= 0 && index < ChildCount(), "child index out of range");
  return children_[static_cast<size_t>(index)];
}

// Looks at direct children only; among equal names the first in sibling order wins.
Transform* Transform::FindChild(std::string_view name) const {
  for (Transform* child : children_)
    if (child->gameObject()->name == name) return child;
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  const int from = GetSiblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(c.size()) - 1);
  if (from == to) return;
  // Rotating only the span between the two places keeps the others in order: in A B C D, moving A
  // to 2 gives B C A D, and moving D to 1 gives A D B C.
  if (from < to)
    std::rotate(c.begin() + from, c.begin() + from + 1, c.begin() + to + 1);
  else
    std::rotate(c.begin() + to, c.begin() + from, c.begin() + from + 1);
  if (World* world = owner_->world()) world->NoteTreeChange();
}

// Counts a transform as a child of itself, which lets SetParent's check also reject parenting an
// object to itself. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

glm::mat4 Transform::LocalToWorld() const {
  // Read right to left: scale, then rotate, then translate, then the parent's own matrix.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1.0f), localScale);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::Positions(std::span<const Transform* const> of, std::span<glm::vec3> out) {
  RF_ASSERT(out.size() >= of.size(), "Transform::Positions needs an output per transform");
  const Transform* shared = nullptr;
  glm::mat4 parentToWorld(1.0f);
  for (size_t i = 0; i < of.size(); ++i) {
    const Transform* t = of[i];
    if (!t || !t->parent_) {
      out[i] = t ? t->localPosition : glm::vec3(0.0f);
      continue;
    }
    // The matrix is rebuilt only when the parent differs from the last one used, so input grouped
    // by parent is cheapest: parents A A B A cost three builds, A A A B two.
    if (t->parent_ != shared) {
      shared = t->parent_;
      parentToWorld = shared->LocalToWorld();
    }
    // The same sum as TransformPoint's, so the same bits.
    out[i] = glm::vec3(parentToWorld * glm::vec4(t->localPosition, 1.0f));
  }
}

void Transform::SetPosition(glm::vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(glm::quat world) {
  // World rotation is parent times local, so the inverse goes on the left. Normalising stops
  // rounding errors from building up.
  localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits under a parent with unequal scales.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale : localScale;
}

void Transform::Rotate(glm::vec3 axis, float degrees) {
  // The new turn is multiplied on the left, so axis is a world direction, not a local one.
  SetRotation(glm::normalize(AngleAxis(degrees, axis) * rotation()));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  RF_ASSERT(!newParent || !newParent->IsChildOf(this), "cannot parent an object under itself");
  GameObject* self = owner_;
  World* world = self->world();
  RF_ASSERT(!newParent || newParent->owner_->world() == world,
            "parent and child must belong to the same world (or both be templates)");
  // Activity and world pose are taken before any link changes, because they are worked out through
  // the current parent.
  const bool wasActive = self->activeInHierarchy();
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();

  std::unique_ptr<GameObject> owned;
  if (parent_) {
    auto& kids = parent_->children_;
    kids.erase(std::find(kids.begin(), kids.end(), this));
    // Holds the object between leaving the old owner and joining the new one.
    owned.reset(self);  // the parent's list owned it
  } else {
    RF_ASSERT(world != nullptr, "a template root is owned by its holder and cannot be re-parented");
    owned = world->ReleaseRoot(self);
  }
  parent_ = newParent;
  if (newParent) {
    // Joins as the last sibling.
    newParent->children_.push_back(this);
    (void)owned.release();  // owned through the new parent's list
  } else {
    world->TakeRoot(std::move(owned));
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes 3. A zero
    // parent scale gives 0 instead of a division by zero.
    localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0);
  }
  const bool nowActive = self->activeInHierarchy();
  if (world) {
    world->NoteTreeChange();
    world->NotePartsChangeUnder(*self);
  }
  // Comes last, so whatever reacts to the change finds links, pose and ownership already settled.
  if (world && wasActive != nowActive) world->OnActivityChanged(self, nowActive);
}

}  // namespace rf
