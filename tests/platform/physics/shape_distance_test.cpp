#include "platform/physics/shape_distance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/posed_shape.h"

namespace {

// The distance-only queries must give the nearest-point query's distance to the last bit: the
// sweep decides on one and answers with the other, and the sim's digests follow every bit.
TEST(ShapeDistance, TheDistanceAloneIsTheSurfacesDistanceBitForBit) {
  const rf::RingSector sectors[] = {{5, 12, 300, 60, 1},
                                    {2, 12, 30, 300, 1},
                                    {5, 12, 0, 360, 1},
                                    {0, 6, 80, 100, 2},
                                    {4.5f, 9, -15, 15, 0.7f}};
  const glm::quat turns[] = {glm::quat(1, 0, 0, 0), glm::angleAxis(2.3f, glm::vec3(0, 1, 0)),
                             glm::normalize(glm::quat(0.9f, 0.2f, -0.3f, 0.1f))};
  const glm::vec3 origins[] = {{0, 0, 0}, {0.3f, -3187.5f, -0.2f}};
  for (const glm::quat& turn : turns)
    for (const glm::vec3& origin : origins)
      for (int kind = 0; kind < 7; ++kind) {  // the five sectors, a box, a ball
        rf::PosedShape shape;
        shape.origin = origin;
        shape.toWorld = glm::mat3_cast(turn);
        if (kind < 5) {
          shape.kind = rf::ShapeKind::RingSector;
          ASSERT_TRUE(rf::MakeSectorSlab(sectors[kind], 1.0f, 1.0f, shape.slab));
        } else if (kind == 5) {
          shape.kind = rf::ShapeKind::Box;
          shape.halfExtents = {3, 0.5f, 1.5f};
        } else {
          shape.kind = rf::ShapeKind::Sphere;
          shape.radius = 2.5f;
        }
        // A lattice through the inside, the rims, the faces and beyond; odd steps so that points
        // fall on every side of every feature.
        for (int ix = -9; ix <= 9; ++ix)
          for (int iz = -9; iz <= 9; ++iz)
            for (float y : {-2.1f, -0.49f, -0.1f, 0.0f, 0.35f, 0.5f, 1.3f}) {
              const glm::vec3 p = origin + glm::vec3(ix * 1.37f, y, iz * 1.41f);
              ASSERT_EQ(std::bit_cast<uint32_t>(shape.Surface(p).distance),
                        std::bit_cast<uint32_t>(shape.Distance(p)))
                  << "kind " << kind << " at " << p.x << "," << p.y << "," << p.z;
            }
      }
}

}  // namespace
