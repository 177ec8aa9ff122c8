#include "platform/physics/posed_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/collider.h"
#include "platform/float_bits.h"

namespace rf {

namespace {

// World y components of the three local axes of rotation q (the middle row of its matrix).
glm::vec3 UpRow(const glm::quat& q) {
  return {2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z),
          2.0f * (q.y * q.z - q.w * q.x)};
}

// World half height of a local box of these half extents turned by q.
float VerticalHalfExtent(const glm::quat& q, glm::vec3 half) {
  return glm::dot(glm::abs(UpRow(q)), half);
}

const RingSector* SectorOf(const Collider& collider, ShapeKind kind) {
  if (kind == ShapeKind::RingSector) return &static_cast<const RingSectorCollider&>(collider).sector;
  if (kind == ShapeKind::Mesh) return static_cast<const MeshCollider&>(collider).ringSector();
  return nullptr;
}

float RadialScale(const Pose& owner) {
  return std::max(std::abs(owner.scale.x), std::abs(owner.scale.z));
}

float MaxScale(const Pose& owner) {
  const glm::vec3 s = glm::abs(owner.scale);
  return std::max({s.x, s.y, s.z});
}

}  // namespace

bool ColliderKindOf(const Component& c, ShapeKind& kind) {
  // By type name rather than typeid: most components differ in its length, so a miss costs a
  // compare of two sizes instead of a string compare of mangled names.
  const std::string_view name = c.TypeName();
  if (name == RingSectorCollider::kTypeName)
    kind = ShapeKind::RingSector;
  else if (name == SphereCollider::kTypeName)
    kind = ShapeKind::Sphere;
  else if (name == MeshCollider::kTypeName)
    kind = ShapeKind::Mesh;
  else if (name == BoxCollider::kTypeName)
    kind = ShapeKind::Box;
  else
    return false;
  return true;
}

ColliderShapeKey ShapeKeyOf(const Collider& collider, ShapeKind kind) {
  ColliderShapeKey key;
  size_t n = 0;
  const auto put = [&](float v) { key.bits[n++] = FloatBits(v); };
  switch (kind) {
    case ShapeKind::RingSector:
    case ShapeKind::Mesh: {
      const RingSector* sector = SectorOf(collider, kind);
      if (!sector) {
        key.bits[5] = 1;  // no solid: a key no five sector values give with the sixth 0
        break;
      }
      for (float v :
           {sector->innerRadius, sector->outerRadius, sector->startDeg, sector->endDeg, sector->thickness})
        put(v);
      break;
    }
    case ShapeKind::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      for (float v : {box.center.x, box.center.y, box.center.z, box.size.x, box.size.y, box.size.z}) put(v);
      break;
    }
    case ShapeKind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      for (float v : {sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius}) put(v);
      break;
    }
  }
  return key;
}

bool ColliderBand(const Collider& collider, ShapeKind kind, const Pose& owner, float& minY, float& maxY) {
  glm::vec3 centre = owner.position;
  float e = 0.0f;
  switch (kind) {
    case ShapeKind::RingSector:
    case ShapeKind::Mesh: {
      const RingSector* s = SectorOf(collider, kind);
      if (!s || s->endDeg == s->startDeg) return false;  // spans nothing
      const float o = std::abs(s->outerRadius) * RadialScale(owner);
      e = VerticalHalfExtent(owner.rotation, {o, std::abs(s->thickness * owner.scale.y) * 0.5f, o});
      break;
    }
    case ShapeKind::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      centre = owner.TransformPoint(box.center);
      e = VerticalHalfExtent(owner.rotation, glm::abs(box.size * owner.scale) * 0.5f);
      break;
    }
    case ShapeKind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      centre = owner.TransformPoint(sphere.center);
      e = std::abs(sphere.radius) * MaxScale(owner);
      break;
    }
  }
  minY = centre.y - e;
  maxY = centre.y + e;
  return true;
}

bool ColliderBound(const Collider& collider, ShapeKind kind, const Pose& owner, glm::vec3& centre,
                   float& radius) {
  float r = 0.0f;
  switch (kind) {
    case ShapeKind::RingSector:
    case ShapeKind::Mesh: {
      const RingSector* s = SectorOf(collider, kind);
      SectorSlab slab;
      if (!s || !MakeSectorSlab(*s, RadialScale(owner), owner.scale.y, slab)) return false;
      const float in = slab.innerRadius;
      const float out = slab.outerRadius;
      float flat = out;  // about the axis, for sectors of half a turn and more
      centre = glm::vec3(0.0f);
      const float cosHalf = glm::dot(slab.startDir, slab.midDir);
      if (!slab.full && !slab.reflex && cosHalf > 0.0f) {
        // About a point on the middle ray: the farthest points are the four corners.
        const float m = 0.5f * (in + out);
        const float outer = m * m + out * out - 2.0f * m * out * cosHalf;
        const float inner = m * m + in * in - 2.0f * m * in * cosHalf;
        flat = std::sqrt(std::max({outer, inner, 0.0f}));
        centre = glm::vec3(slab.midDir.x * m, 0.0f, slab.midDir.y * m);
      }
      r = std::sqrt(flat * flat + slab.halfThickness * slab.halfThickness);
      break;
    }
    case ShapeKind::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      centre = owner.scale * box.center;
      r = glm::length(glm::abs(box.size * owner.scale) * 0.5f);
      break;
    }
    case ShapeKind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      centre = owner.scale * sphere.center;
      r = std::abs(sphere.radius) * MaxScale(owner);
      break;
    }
  }
  if (!std::isfinite(r) || !std::isfinite(centre.x + centre.y + centre.z)) return false;
  radius = r * 1.001f + 1e-3f;  // rounding, generously
  return true;
}

inline glm::vec3 PosedShape::Local(glm::vec3 world) const {
  // toWorld is a rotation, so its transpose takes world offsets into the shape's frame; a row
  // vector times toWorld is that product term for term, without building the transpose.
  return (world - origin) * toWorld;
}

float PosedShape::Distance(glm::vec3 world) const {
  const glm::vec3 local = Local(world);
  switch (kind) {
    case ShapeKind::RingSector:
    case ShapeKind::Mesh:
      return SectorSlabDistance(slab, local);
    case ShapeKind::Box:
      return BoxDistance(halfExtents, local);
    case ShapeKind::Sphere:
      return SphereDistance(radius, local);
  }
  return SurfacePoint{}.distance;
}

bool IsRotation(const glm::mat3& m) {
  const auto near = [](float v, float want) { return std::abs(v - want) <= 1e-5f; };
  const glm::vec3 &x = m[0], &y = m[1], &z = m[2];
  return near(glm::dot(x, x), 1.0f) && near(glm::dot(y, y), 1.0f) && near(glm::dot(z, z), 1.0f) &&
         near(glm::dot(x, y), 0.0f) && near(glm::dot(x, z), 0.0f) && near(glm::dot(y, z), 0.0f);
}

float PosedShape::DistanceErrorBound(float reach) const {
  constexpr float kInfinite = std::numeric_limits<float>::infinity();
  // Distances in the shape's frame are world distances only when the frame is a rotation.
  if (!rigid) return kInfinite;
  float size = 0.0f;
  switch (kind) {
    case ShapeKind::RingSector:
    case ShapeKind::Mesh:
      size = slab.outerRadius + slab.halfThickness;
      break;
    case ShapeKind::Box:
      size = halfExtents.x + halfExtents.y + halfExtents.z;
      break;
    case ShapeKind::Sphere:
      size = radius;
      break;
  }
  // A query rounds a few dozen times, each by at most 2^-24 of the sizes in play (the point's
  // offset in the frame, the shape's dimensions): about 1e-6 of them. Ten times that, and a floor.
  const float bound = 1e-5f * (reach + size) + 1e-6f;
  return std::isfinite(bound) ? bound : kInfinite;
}

SurfacePoint PosedShape::Surface(glm::vec3 world) const {
  const glm::vec3 local = Local(world);
  SurfacePoint s;
  switch (kind) {
    case ShapeKind::RingSector:
    case ShapeKind::Mesh:
      s = SectorSlabSurface(slab, local);
      break;
    case ShapeKind::Box:
      s = BoxSurface(halfExtents, local);
      break;
    case ShapeKind::Sphere:
      s = SphereSurface(radius, local);
      break;
  }
  s.point = origin + toWorld * s.point;
  s.normal = toWorld * s.normal;
  return s;
}

bool PoseCollider(const Collider& collider, ShapeKind kind, const Pose& owner, PosedShape& out) {
  out.kind = kind;
  out.toWorld = glm::mat3_cast(owner.rotation);
  out.rigid = IsRotation(out.toWorld);
  switch (kind) {
    case ShapeKind::RingSector:
    case ShapeKind::Mesh: {
      const RingSector* s = SectorOf(collider, kind);
      if (!s || !MakeSectorSlab(*s, RadialScale(owner), owner.scale.y, out.slab)) return false;
      out.origin = owner.position;
      return true;
    }
    case ShapeKind::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      out.origin = owner.TransformPoint(box.center);
      out.halfExtents = glm::abs(box.size * owner.scale) * 0.5f;
      return true;
    }
    case ShapeKind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      out.origin = owner.TransformPoint(sphere.center);
      out.toWorld = glm::mat3(1.0f);
      out.rigid = true;
      out.radius = std::abs(sphere.radius) * MaxScale(owner);
      return true;
    }
  }
  return false;
}

}  // namespace rf
