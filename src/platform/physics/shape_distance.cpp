#include "platform/physics/shape_distance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace rf {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

glm::vec2 Direction(float deg) {
  const float r = deg * kDegToRad;
  return {std::sin(r), std::cos(r)};
}

// |q| sin(angle of q - angle of d): positive when q lies on the increasing-angle side of d.
float Side(glm::vec2 d, glm::vec2 q) {
  return q.x * d.y - q.y * d.x;
}

// Nearest boundary point of the flat annular sector to q, with the outward normal of that
// boundary piece (used when q lies on the boundary itself, where q - point has no direction).
struct Boundary2 {
  float distance = std::numeric_limits<float>::infinity();
  glm::vec2 point{0.0f};
  glm::vec2 featureNormal{0.0f};

  void Offer(glm::vec2 q, glm::vec2 candidate, glm::vec2 normal) {
    const float d = glm::length(q - candidate);
    if (d < distance) {
      distance = d;
      point = candidate;
      featureNormal = normal;
    }
  }
};

// SectorContainsDirection, inlined into the distance queries that ask it most.
inline bool ContainsDirection(const SectorSlab& slab, glm::vec2 q) {
  if (slab.full) return true;
  const float fromStart = Side(slab.startDir, q);
  const float fromEnd = Side(slab.endDir, q);
  // Up to a half turn the sector is the meet of two half planes; beyond it, the complement
  // of the (less than half turn) open sector from end round to start.
  if (!slab.reflex) return fromStart >= 0.0f && fromEnd <= 0.0f;
  return !(fromEnd > 0.0f && fromStart < 0.0f);
}

}  // namespace

bool MakeSectorSlab(const RingSector& sector, float radialScale, float heightScale, SectorSlab& out) {
  const float span = sector.SpanDeg();
  if (span <= 0.0f) return false;
  radialScale = std::abs(radialScale);
  out.innerRadius = std::max(0.0f, sector.innerRadius) * radialScale;
  out.outerRadius = std::max(0.0f, sector.outerRadius) * radialScale;
  out.halfThickness = std::abs(sector.thickness * heightScale) * 0.5f;
  out.full = span >= 360.0f;
  out.reflex = span > 180.0f;
  out.startDir = Direction(sector.startDeg);
  out.endDir = Direction(sector.startDeg + span);
  out.midDir = Direction(sector.startDeg + span * 0.5f);
  return out.outerRadius > out.innerRadius;
}

bool SectorContainsDirection(const SectorSlab& slab, glm::vec2 q) {
  return ContainsDirection(slab, q);
}

namespace {

// What the nearest-point query and the distance-only one share: the point in the plane, its
// place against the sector, and how far above or below the slab it is.
struct SlabPlace {
  glm::vec2 q;
  float rho;  // |q|, read only where the direction is within the sector
  bool angleIn;
  bool inside2;  // within the sector in the plane
  float dy;      // |y| beyond the half thickness; negative within it
};

inline SlabPlace PlaceOn(const SectorSlab& slab, glm::vec3 p) {
  SlabPlace at;
  at.q = {p.x, p.z};
  at.angleIn = ContainsDirection(slab, at.q);
  at.rho = at.angleIn ? glm::length(at.q) : 0.0f;
  at.inside2 = at.angleIn && at.rho >= slab.innerRadius && at.rho <= slab.outerRadius;
  at.dy = std::abs(p.y) - slab.halfThickness;
  return at;
}

// Calls offer(candidate, normal) for each boundary point of the flat sector that may be nearest
// to q, always in the same order.
template <class Offer>
inline void OfferBoundary(const SectorSlab& slab, const SlabPlace& at, Offer offer) {
  if (at.angleIn) {
    const glm::vec2 dir = at.rho > 0.0f ? at.q / at.rho : slab.midDir;
    offer(dir * slab.outerRadius, dir);
    if (slab.innerRadius > 0.0f) offer(dir * slab.innerRadius, -dir);
  }
  if (!slab.full) {
    // The side faces are the radial segments along the two rays; the sector lies on the
    // increasing-angle side of the start ray and the decreasing side of the end ray.
    const glm::vec2 rays[2] = {slab.startDir, slab.endDir};
    const glm::vec2 normals[2] = {{-slab.startDir.y, slab.startDir.x}, {slab.endDir.y, -slab.endDir.x}};
    for (int i = 0; i < 2; ++i) {
      const float s = std::clamp(glm::dot(at.q, rays[i]), slab.innerRadius, slab.outerRadius);
      offer(rays[i] * s, normals[i]);
    }
  }
}

// Distance of a point off the slab from its in-plane distance d2 (signed) and its dy.
float OutsideDistance(float d2, float dy) {
  const float ex = std::max(d2, 0.0f);
  const float ey = std::max(dy, 0.0f);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

SurfacePoint SectorSlabSurface(const SectorSlab& slab, glm::vec3 p) {
  const SlabPlace at = PlaceOn(slab, p);
  const glm::vec2 q = at.q;
  const float h = slab.halfThickness;
  const float sy = p.y >= 0.0f ? 1.0f : -1.0f;
  SurfacePoint out;
  if (at.inside2 && at.dy > 0.0f) {
    // Straight above or below a face: the nearest point is on it, whatever the rim does (the
    // general case below gives the same bits: its in-plane part is then never read).
    out.point = {q.x, std::clamp(p.y, -h, h), q.y};
    out.distance = OutsideDistance(0.0f, at.dy);
    out.normal = out.distance > 1e-6f ? (p - out.point) / out.distance : glm::vec3(0.0f, sy, 0.0f);
    return out;
  }

  Boundary2 b;
  OfferBoundary(slab, at, [&](glm::vec2 candidate, glm::vec2 normal) { b.Offer(q, candidate, normal); });

  // Outward normal in the plane at the boundary point.
  glm::vec2 n2 = b.featureNormal;
  if (b.distance > 1e-6f) n2 = (at.inside2 ? b.point - q : q - b.point) / b.distance;
  const float d2 = at.inside2 ? -b.distance : b.distance;
  const float dy = at.dy;

  if (d2 <= 0.0f && dy <= 0.0f) {
    // Inside: the nearest face wins.
    if (dy > d2) {
      out.distance = dy;
      out.point = {p.x, sy * h, p.z};
      out.normal = {0.0f, sy, 0.0f};
    } else {
      out.distance = d2;
      out.point = {b.point.x, p.y, b.point.y};
      out.normal = {n2.x, 0.0f, n2.y};
    }
    return out;
  }
  const glm::vec2 flat = d2 > 0.0f ? b.point : q;
  out.point = {flat.x, std::clamp(p.y, -h, h), flat.y};
  out.distance = OutsideDistance(d2, dy);
  const float ex = std::max(d2, 0.0f);
  const float ey = std::max(dy, 0.0f);
  if (out.distance > 1e-6f) {
    out.normal = (p - out.point) / out.distance;
  } else if (ey >= ex) {
    out.normal = {0.0f, sy, 0.0f};
  } else {
    out.normal = {n2.x, 0.0f, n2.y};
  }
  return out;
}

float SectorSlabDistance(const SectorSlab& slab, glm::vec3 p) {
  const SlabPlace at = PlaceOn(slab, p);
  if (at.inside2 && at.dy > 0.0f) return OutsideDistance(0.0f, at.dy);
  // The nearest boundary point's distance: sqrt is monotonic and correctly rounded, so the
  // root of the least squared length is the least of the lengths, bit for bit.
  float least = std::numeric_limits<float>::infinity();
  OfferBoundary(slab, at, [&](glm::vec2 candidate, glm::vec2) {
    const glm::vec2 d = at.q - candidate;
    const float squared = glm::dot(d, d);
    if (squared < least) least = squared;
  });
  const float distance = std::sqrt(least);
  const float d2 = at.inside2 ? -distance : distance;
  if (d2 <= 0.0f && at.dy <= 0.0f) return at.dy > d2 ? at.dy : d2;
  return OutsideDistance(d2, at.dy);
}

SurfacePoint BoxSurface(glm::vec3 half, glm::vec3 p) {
  const glm::vec3 excess = glm::abs(p) - half;
  SurfacePoint out;
  if (excess.x <= 0.0f && excess.y <= 0.0f && excess.z <= 0.0f) {
    int axis = 0;
    if (excess.y > excess[axis]) axis = 1;
    if (excess.z > excess[axis]) axis = 2;
    const float s = p[axis] >= 0.0f ? 1.0f : -1.0f;
    out.distance = excess[axis];
    out.point = p;
    out.point[axis] = s * half[axis];
    out.normal = glm::vec3(0.0f);
    out.normal[axis] = s;
    return out;
  }
  out.point = glm::clamp(p, -half, half);
  out.distance = glm::length(p - out.point);
  if (out.distance > 1e-6f) {
    out.normal = (p - out.point) / out.distance;
  } else {
    int axis = 0;
    if (excess.y > excess[axis]) axis = 1;
    if (excess.z > excess[axis]) axis = 2;
    out.normal = glm::vec3(0.0f);
    out.normal[axis] = p[axis] >= 0.0f ? 1.0f : -1.0f;
  }
  return out;
}

SurfacePoint SphereSurface(float radius, glm::vec3 p) {
  const float len = glm::length(p);
  SurfacePoint out;
  out.normal = len > 1e-6f ? p / len : glm::vec3(0, 1, 0);
  out.distance = len - radius;
  out.point = out.normal * radius;
  return out;
}

float BoxDistance(glm::vec3 half, glm::vec3 p) {
  const glm::vec3 excess = glm::abs(p) - half;
  if (excess.x <= 0.0f && excess.y <= 0.0f && excess.z <= 0.0f) {
    int axis = 0;
    if (excess.y > excess[axis]) axis = 1;
    if (excess.z > excess[axis]) axis = 2;
    return excess[axis];
  }
  return glm::length(p - glm::clamp(p, -half, half));
}

float SphereDistance(float radius, glm::vec3 p) {
  return glm::length(p) - radius;
}

}  // namespace rf
