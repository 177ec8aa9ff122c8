#pragma once
// Meshes and the two components that draw one: MeshFilter names the mesh, MeshRenderer the
// material. Meshes and materials are shared assets (std::shared_ptr); copying a component
// (Instantiate) shares them.
#include <memory>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/ring_sector.h"

namespace rf {

// Geometry asset. Only what the game and the physics need: the renderer builds the vertices.
struct Mesh {
  std::string name;
  int vertexCount = 0;
  std::optional<RingSector> ringSector;  // set for platform pieces: the shape, in the mesh's frame
};

class MeshFilter : public Component {
  RF_COMPONENT(MeshFilter)
 public:
  std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Component {
  RF_COMPONENT(MeshRenderer)
 public:
  std::shared_ptr<Material> sharedMaterial;  // what is drawn; assigning it changes the material
  int sortingOrder = 0;                      // higher draws later within its queue

  MeshRenderer() = default;
  // Shares the original's material; a per-renderer instance of the original stays the
  // original's, so the copy's material() makes an instance of its own.
  MeshRenderer(const MeshRenderer& other);

  // The renderer's own instance of its material, made on first use as a copy of
  // sharedMaterial (named "<name> (Instance)") and put in sharedMaterial; changing it
  // changes this renderer only. With no material at all an empty instance is made.
  std::shared_ptr<Material> material();
  // True when sharedMaterial is the instance made by material().
  bool HasInstanceMaterial() const { return instance_ && instance_ == sharedMaterial; }

 private:
  std::shared_ptr<Material> instance_;
};

}  // namespace rf
