#pragma once
// World placement of one object as the physics step sees it: position, rotation and the product
// of the scales down the hierarchy. Composed top-down while the step walks the scene, so no
// object's transform chain is walked twice.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/transform.h"

namespace rf {

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  // World point of a point in the owner's local frame (scale applied), as Transform does.
  glm::vec3 TransformPoint(glm::vec3 local) const { return position + rotation * (scale * local); }
};

// The pose of an object whose parent has pose parent and whose local values are in local.
inline Pose ComposePose(const Pose& parent, const Transform& local) {
  return Pose{parent.TransformPoint(local.localPosition), parent.rotation * local.localRotation,
              parent.scale * local.localScale};
}

}  // namespace rf
