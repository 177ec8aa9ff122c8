/*
 * Copies the shared material on first request so that one renderer can change it alone.
 */
#include "platform/mesh.h"

namespace rf {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), sharedMaterial(other.sharedMaterial), sortingOrder(other.sortingOrder) {}

std::shared_ptr<Material> MeshRenderer::material() {
  // Fails once sharedMaterial is reassigned, so the next call makes a new instance.
  if (HasInstanceMaterial()) return instance_;
  instance_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
  instance_->name = instance_->name.empty() ? "(Instance)" : instance_->name + " (Instance)";
  sharedMaterial = instance_;
  return instance_;
}

}  // namespace rf
