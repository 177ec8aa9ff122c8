#include "platform/physics/sphere_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "platform/float_bits.h"

namespace rf {

namespace {

// Bisection steps back to the touch: the interval shrinks below a millionth of a step.
constexpr int kBisections = 20;
// Moving into a surface means the motion's direction has at least this much against the normal.
constexpr float kApproachCos = 1e-4f;
// How much faster than the centre moves a distance may change, with room for a frame that is a
// rotation only up to rounding (PosedShape::DistanceErrorBound checks it within 1e-5).
constexpr float kLipschitz = 1.0001f;

bool SameBits(glm::vec3 a, glm::vec3 b) {
  return FloatBits(a.x) == FloatBits(b.x) && FloatBits(a.y) == FloatBits(b.y) &&
         FloatBits(a.z) == FloatBits(b.z);
}

}  // namespace

bool IsSideTouch(glm::vec3 normal, glm::vec3 freeAxes) {
  if (freeAxes == glm::vec3(1.0f)) return false;
  const glm::vec3 free = normal * freeAxes;
  return glm::dot(free, free) < kSideTouchShare * kSideTouchShare;
}

SweepHit SweepSphere(const PosedShape& shape, glm::vec3 from, glm::vec3 to, float radius, SweepMode mode,
                     glm::vec3 freeAxes, std::optional<float> fromDistance) {
  SweepHit out;
  const glm::vec3 path = to - from;
  const float length = glm::length(path);
  if (!std::isfinite(length)) return out;
  const glm::vec3 dir = length > 0.0f ? path / length : glm::vec3(0.0f);
  const bool solid = mode == SweepMode::Solid;
  const auto inside = [&](float gap) { return solid ? gap < 0.0f : gap <= 0.0f; };
  const auto meets = [&](const SurfacePoint& s) {
    return glm::dot(s.normal, dir) < -kApproachCos && !IsSideTouch(s.normal, freeAxes);
  };
  const float minStep = std::max(radius * kSweepMinStepFraction, 1e-4f);

  // Twice the most by which a query along the way may be off: what a bound from one query to
  // another must leave in hand. Asked only once a bound is tried.
  float knownSlack = -1.0f;
  const auto Slack = [&] {
    if (knownSlack < 0.0f) {
      const glm::vec3 spread = glm::abs(from - shape.origin) + glm::abs(path);
      knownSlack = 2.0f * shape.DistanceErrorBound(spread.x + spread.y + spread.z);
    }
    return knownSlack;
  };
  // How far a centre computed along the way may lie off the exact segment (rounding, generously).
  const glm::vec3 extent = glm::abs(from) + glm::abs(path);
  const float roundingOfCentres = 1e-6f * std::max({extent.x, extent.y, extent.z});

  // Most queries need only the distance; the nearest point and its normal are asked of the same
  // centre again where a decision or the answer reads them.
  float t = 0.0f;
  glm::vec3 at = from;
  float distance = fromDistance ? *fromDistance : shape.Distance(at);
  float gap = distance - radius;
  if (inside(gap)) {
    // Overlapping at the start: a trigger is entered at once; a solid stops the ball only if it
    // moves further in (moving out, there is nothing of this solid ahead to stop at).
    out.surface = shape.Surface(at);
    out.hit = !solid || (length > 0.0f && meets(out.surface));
    out.t = 0.0f;
    return out;
  }
  while (true) {
    // A stop: a solid touched while moving into it (a trigger stops only inside, caught below).
    if (solid ? gap <= kContactTolerance : gap <= 0.0f) {
      const SurfacePoint s = shape.Surface(at);
      if (!solid || meets(s)) {
        out.hit = true;
        out.t = t;
        out.surface = s;
        return out;
      }
    }
    if (length == 0.0f || t >= 1.0f) return out;
    // Clear of the solid for the rest of the way: no centre still to be asked could stop or
    // enter, as the distance changes no faster than the centre moves (with the queries' and the
    // centres' rounding in hand). The steps ahead would only have said so.
    if (distance - ((1.0f - t) * length * kLipschitz + Slack() + roundingOfCentres) >
        radius + (solid ? kContactTolerance : 0.0f))
      return out;
    const float t1 = std::min(1.0f, t + std::max(gap, minStep) / length);
    const glm::vec3 at1 = from + path * t1;
    const float distance1 = shape.Distance(at1);
    if (inside(distance1 - radius)) {
      // Went in between t and t1: close in on the entry. lo stays outside, hi inside.
      float lo = t;
      float hi = t1;
      glm::vec3 atLo = at;
      glm::vec3 atHi = at1;
      // Most halvings are settled without a query: the distance changes no faster than the
      // centre moves, so a midpoint nearer to a queried point than that point's distance to the
      // surface (less the queries' rounding) is on the same side. Only the last halvings, close
      // to the surface, ask the shape; every halving still lands where a query would have.
      const float slack = Slack();
      glm::vec3 knownOut = at;  // the latest centres queried on each side, and their distances
      float distanceOut = distance;
      glm::vec3 knownIn = at1;
      float distanceIn = distance1;
      for (int i = 0; i < kBisections; ++i) {
        const float mid = 0.5f * (lo + hi);
        const glm::vec3 atMid = from + path * mid;
        bool in;
        if (SameBits(atMid, knownOut)) {
          in = false;  // halvings finer than the floats' spacing land on a centre already asked
        } else if (SameBits(atMid, knownIn)) {
          in = true;
        } else if (distanceOut - (glm::length(atMid - knownOut) * kLipschitz + slack) > radius) {
          in = false;
        } else if (distanceIn + (glm::length(atMid - knownIn) * kLipschitz + slack) < radius) {
          in = true;
        } else {
          const float d = shape.Distance(atMid);
          in = inside(d - radius);
          (in ? knownIn : knownOut) = atMid;
          (in ? distanceIn : distanceOut) = d;
        }
        if (in) {
          hi = mid;
          atHi = atMid;
        } else {
          lo = mid;
          atLo = atMid;
        }
      }
      // A solid stops the ball at the last moment outside; a trigger counts from the entry.
      const SurfacePoint s = shape.Surface(solid ? atLo : atHi);
      // Into a solid from the side: it passes this one.
      if (solid && IsSideTouch(s.normal, freeAxes)) return out;
      out.hit = true;
      out.t = solid ? lo : hi;
      out.surface = s;
      return out;
    }
    t = t1;
    at = at1;
    distance = distance1;
    gap = distance1 - radius;
  }
}

}  // namespace rf
