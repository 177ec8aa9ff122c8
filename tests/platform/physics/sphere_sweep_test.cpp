#include "platform/physics/sphere_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

// The sweep as a plain conservative advance with a query at every halving: the answer the
// sweep's shortcuts must keep, bit for bit.
rf::SweepHit Plain(const rf::PosedShape& shape, glm::vec3 from, glm::vec3 to, float radius,
                   rf::SweepMode mode, glm::vec3 freeAxes) {
  rf::SweepHit out;
  const glm::vec3 path = to - from;
  const float length = glm::length(path);
  const glm::vec3 dir = length > 0.0f ? path / length : glm::vec3(0.0f);
  const bool solid = mode == rf::SweepMode::Solid;
  const auto inside = [&](float gap) { return solid ? gap < 0.0f : gap <= 0.0f; };
  const auto meets = [&](const rf::SurfacePoint& s) {
    return glm::dot(s.normal, dir) < -1e-4f && !rf::IsSideTouch(s.normal, freeAxes);
  };
  const float minStep = std::max(radius * rf::kSweepMinStepFraction, 1e-4f);
  float t = 0.0f;
  rf::SurfacePoint s = shape.Surface(from);
  if (inside(s.distance - radius)) {
    out.hit = !solid || (length > 0.0f && meets(s));
    out.t = 0.0f;
    out.surface = s;
    return out;
  }
  while (true) {
    const float gap = s.distance - radius;
    if (solid ? gap <= rf::kContactTolerance && meets(s) : gap <= 0.0f) {
      out.hit = true;
      out.t = t;
      out.surface = s;
      return out;
    }
    if (length == 0.0f || t >= 1.0f) return out;
    const float t1 = std::min(1.0f, t + std::max(gap, minStep) / length);
    const rf::SurfacePoint s1 = shape.Surface(from + path * t1);
    if (inside(s1.distance - radius)) {
      float lo = t, hi = t1;
      rf::SurfacePoint sLo = s, sHi = s1;
      for (int i = 0; i < 20; ++i) {
        const float mid = 0.5f * (lo + hi);
        const rf::SurfacePoint sm = shape.Surface(from + path * mid);
        (inside(sm.distance - radius) ? hi : lo) = mid;
        (inside(sm.distance - radius) ? sHi : sLo) = sm;
      }
      if (solid && rf::IsSideTouch(sLo.normal, freeAxes)) return out;
      out.hit = true;
      out.t = solid ? lo : hi;
      out.surface = solid ? sLo : sHi;
      return out;
    }
    t = t1;
    s = s1;
  }
}

uint32_t Bits(float v) {
  return std::bit_cast<uint32_t>(v);
}

// Landings onto a piece's face, its rims and its corners, head-on and slanting, at the heights of
// short and very tall towers, for solids and triggers: the same hit, moment and surface point.
TEST(SphereSweep, LandsWhereAQueryAtEveryHalvingWould) {
  const rf::RingSector pieces[] = {{5, 12, -15, 15, 1}, {4.5f, 9, -40, 40, 0.6f}, {0, 6, 0, 360, 2}};
  int hits = 0;
  for (const rf::RingSector& piece : pieces)
    for (float height : {0.0f, -318.0f, -3200.0f})
      for (float turnDeg : {0.0f, 163.0f, 185.0f, 201.3f})
        for (float offsetDeg : {-20.0f, -14.0f, -3.0f, 0.0f, 9.0f, 15.5f}) {
          rf::PosedShape shape;
          shape.kind = rf::ShapeKind::RingSector;
          ASSERT_TRUE(rf::MakeSectorSlab(piece, 1, 1, shape.slab));
          shape.toWorld = glm::mat3_cast(glm::angleAxis(glm::radians(turnDeg), glm::vec3(0, 1, 0)));
          shape.rigid = rf::IsRotation(shape.toWorld);
          ASSERT_TRUE(shape.rigid);
          shape.origin = {0.0f, height, 0.0f};
          // The ball on its path round the axis, just above the face, falling or slanting down.
          const float a = glm::radians(turnDeg + offsetDeg);
          const glm::vec3 over(8.5f * std::sin(a), height + piece.thickness / 2 + 1.1f, 8.5f * std::cos(a));
          for (glm::vec3 move : {glm::vec3(0, -1.2f, 0), glm::vec3(0.3f, -1.0f, -0.4f),
                                 glm::vec3(0, -0.05f, 0), glm::vec3(1.5f, -0.2f, 0.0f)})
            for (glm::vec3 freeAxes : {glm::vec3(1.0f), glm::vec3(0, 1, 0)})
              for (rf::SweepMode mode : {rf::SweepMode::Solid, rf::SweepMode::Overlap}) {
                const rf::SweepHit want = Plain(shape, over, over + move, 1.0f, mode, freeAxes);
                const rf::SweepHit got = rf::SweepSphere(shape, over, over + move, 1.0f, mode, freeAxes);
                hits += want.hit;
                ASSERT_EQ(got.hit, want.hit);
                ASSERT_EQ(Bits(got.t), Bits(want.t)) << height << " " << turnDeg << " " << offsetDeg;
                ASSERT_EQ(Bits(got.surface.distance), Bits(want.surface.distance));
                for (int k = 0; k < 3; ++k) {
                  ASSERT_EQ(Bits(got.surface.point[k]), Bits(want.surface.point[k]));
                  ASSERT_EQ(Bits(got.surface.normal[k]), Bits(want.surface.normal[k]));
                }
              }
        }
  EXPECT_GT(hits, 500);  // most of the table lands; a table that missed would prove nothing
}

}  // namespace
