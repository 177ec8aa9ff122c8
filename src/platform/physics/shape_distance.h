#pragma once
// Signed distance from a point to the solid shapes the colliders describe, each in its own
// frame (origin at the shape's centre, unscaled: sizes are already multiplied by the scale).
// Exact for every point: the step builds its sweeps on these, so an error here would let a
// ball through a layer.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/ring_sector.h"

namespace rf {

// The nearest point of a shape's surface to a query point.
struct SurfacePoint {
  float distance = 0.0f;      // units; negative inside the solid
  glm::vec3 point{0.0f};      // on the surface
  glm::vec3 normal{0, 1, 0};  // unit, outward at point (from the solid towards the query point)
};

// A ring sector prepared for distance queries: the slab spans y in [-halfThickness,
// halfThickness]; in the xz plane it lies between the two radii and, unless full, between the
// rays along startDir and endDir (angle a is the direction (sin a, cos a) in (x, z)).
struct SectorSlab {
  float innerRadius = 0.0f;
  float outerRadius = 0.0f;
  float halfThickness = 0.0f;
  bool full = false;    // the whole ring: no side faces
  bool reflex = false;  // spans more than 180 degrees
  glm::vec2 startDir{0, 1};
  glm::vec2 endDir{0, 1};
  glm::vec2 midDir{0, 1};
};

// The slab of sector with its radii scaled by radialScale and its thickness by heightScale
// (both taken as absolute values). A sector spanning 0 degrees gives no solid: returns false.
bool MakeSectorSlab(const RingSector& sector, float radialScale, float heightScale, SectorSlab& out);

// True when the direction of q (x, z) lies within the slab's angles, both rays included.
bool SectorContainsDirection(const SectorSlab& slab, glm::vec2 q);

// Nearest surface point of the slab to p.
SurfacePoint SectorSlabSurface(const SectorSlab& slab, glm::vec3 p);
// Nearest surface point of the box with these half extents (each >= 0) to p.
SurfacePoint BoxSurface(glm::vec3 halfExtents, glm::vec3 p);
// Nearest surface point of the ball of this radius to p.
SurfacePoint SphereSurface(float radius, glm::vec3 p);

// The distance alone of the matching *Surface query, the same to the last bit, for the many
// queries (a sweep's steps) that read nothing else.
float SectorSlabDistance(const SectorSlab& slab, glm::vec3 p);
float BoxDistance(glm::vec3 halfExtents, glm::vec3 p);
float SphereDistance(float radius, glm::vec3 p);

}  // namespace rf
