/*
 * Looks up a collider's tag and mesh shape through its owner on each call, so later changes to the
 * object show without any update here.
 */
#include "platform/collider.h"

#include "platform/game_object.h"
#include "platform/mesh.h"

namespace rf {

const std::string& Collider::tag() const {
  RF_ASSERT(gameObject() != nullptr, "collider is not attached to an object");
  return gameObject()->tag;
}

const RingSector* MeshCollider::ringSector() const {
  if (!gameObject()) return nullptr;
  const MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
  if (!filter || !filter->mesh || !filter->mesh->ringSector) return nullptr;
  return &*filter->mesh->ringSector;
}

}  // namespace rf
