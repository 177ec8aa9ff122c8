#pragma once
// First contact of a ball moving along a straight segment with a placed solid, found by
// conservative advancement on the solid's exact distance: the ball jumps by its gap to the
// solid (it cannot meet the solid sooner), and by at least kSweepMinStepFraction of its radius
// once it is close; a step that ends inside the solid is bisected back to the touch. So no
// speed carries it through a solid; only a graze shallower than about 1/500 of the radius
// between two close steps can go unseen.
#include <optional>

#include <glm/vec3.hpp>

#include "platform/physics/posed_shape.h"

namespace rf {

// Gap (units) at which a ball counts as touching a surface.
inline constexpr float kContactTolerance = 1e-3f;
// Smallest advance near a surface, as a fraction of the ball's radius.
inline constexpr float kSweepMinStepFraction = 0.125f;
// A body held on some axes meets a surface only where at least this share of the normal's length
// lies along its free axes; a touch with less is from the side, and the body slides past it.
inline constexpr float kSideTouchShare = 0.5f;

enum class SweepMode {
  Solid,    // the first touch while moving into the surface (a touch while moving away or along
            // it does not stop the ball)
  Overlap,  // the first moment the ball overlaps the solid (triggers)
};

struct SweepHit {
  bool hit = false;
  float t = 1.0f;        // fraction of the segment at the hit, in [0, 1]
  SurfacePoint surface;  // the solid's nearest surface point to the ball's centre at t
};

// Whether a touch with this surface normal is from the side for a body whose free axes are 1 in
// freeAxes and frozen ones 0 (never, with all three free).
bool IsSideTouch(glm::vec3 normal, glm::vec3 freeAxes);

// The first hit of a ball of radius (world units, > 0) whose centre moves from `from` to `to`.
// A solid is not met where the touch is from the side for freeAxes (see IsSideTouch). A caller
// that has asked shape.Distance(from) already passes the answer as fromDistance.
SweepHit SweepSphere(const PosedShape& shape, glm::vec3 from, glm::vec3 to, float radius, SweepMode mode,
                     glm::vec3 freeAxes = glm::vec3(1.0f), std::optional<float> fromDistance = std::nullopt);

}  // namespace rf
