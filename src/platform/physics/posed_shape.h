#pragma once
// A collider's solid placed in the world for one physics step: its kind, its frame and its
// prepared dimensions. The step first bounds every collider by a cheap vertical band and
// prepares the full shape only for those near a moving body.
#include <array>
#include <cstdint>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/pose.h"
#include "platform/physics/shape_distance.h"

namespace rf {

class Collider;
class Component;

enum class ShapeKind { RingSector, Mesh, Box, Sphere };

// The collider kind of component c, or false when c is no collider. Matches the four engine
// shapes exactly (a class derived from one of them is not taken for it); cheap, for every
// component every step.
bool ColliderKindOf(const Component& c, ShapeKind& kind);

// World heights [minY, maxY] that hold the collider's whole solid when its owner has pose
// owner; false when it has no solid (a mesh without a sector, an empty sector).
bool ColliderBand(const Collider& collider, ShapeKind kind, const Pose& owner, float& minY, float& maxY);

// A ball that holds the collider's whole solid when its owner has pose owner: centre in the
// owner's turned but unscaled frame (world centre: owner.position + owner.rotation * centre),
// radius in units, a little generous. False when it has no solid.
bool ColliderBound(const Collider& collider, ShapeKind kind, const Pose& owner, glm::vec3& centre,
                   float& radius);

// The bits of the collider's own values that its solid is made from (a sector's five, a box's
// centre and size, a ball's centre and radius; a mesh collider's sector): with equal keys and an
// owner pose of equal bits, PoseCollider and ColliderBand give equal bits.
struct ColliderShapeKey {
  std::array<uint32_t, 6> bits{};
  bool operator==(const ColliderShapeKey&) const = default;
};
ColliderShapeKey ShapeKeyOf(const Collider& collider, ShapeKind kind);

struct PosedShape {
  ShapeKind kind = ShapeKind::Sphere;
  glm::vec3 origin{0.0f};       // world centre of the shape's frame
  glm::mat3 toWorld{1.0f};      // rotation of the shape's frame
  SectorSlab slab;              // RingSector, Mesh
  glm::vec3 halfExtents{0.0f};  // Box
  float radius = 0.0f;          // Sphere
  bool rigid = false;           // toWorld is a rotation up to rounding (IsRotation): PoseCollider sets it

  // Nearest surface point of the solid to a world point, in world terms.
  SurfacePoint Surface(glm::vec3 world) const;
  // Surface(world).distance, bit for bit, without the point and the normal.
  float Distance(glm::vec3 world) const;
  // The most by which Distance may differ from the exact distance of the point it is given, for
  // points within reach (units, along each axis summed) of origin: rounding, with a wide margin.
  // Infinite where nothing can be promised (a frame not known to be rigid, values not finite).
  float DistanceErrorBound(float reach) const;

 private:
  // The world point in the shape's frame: one expression for both queries, so both see the
  // same local point.
  glm::vec3 Local(glm::vec3 world) const;
};

// Whether m is a rotation up to rounding: unit columns at right angles, within 1e-5.
bool IsRotation(const glm::mat3& m);

// The solid of collider (of the given kind, attached to an object with pose owner) as placed
// now. Ring sectors and mesh colliders use the sector in the owner's frame, radii scaled by
// the larger horizontal scale and thickness by the vertical one; boxes scale per axis; spheres
// by the largest axis. False when the collider has no solid.
bool PoseCollider(const Collider& collider, ShapeKind kind, const Pose& owner, PosedShape& out);

}  // namespace rf
