/*
 * Builds the renderer's meshes on the CPU and checks their vertices and indices directly, so no
 * graphics context is needed. Ring sectors are compared with the same sector description that
 * answers the angle test, stock shapes with their unit sizes, and faceted copies with the welded
 * meshes they came from. One winding helper serves all three tests: it weighs each triangle's
 * index order against its corner normals, so a change to either one alone shows up.
 */
#include "platform/window/geometry.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace rf::window {
namespace {

// Every triangle's cross(b - a, c - a) points into the shape (against the outward normals of its
// corners): the winding the renderer's back-face culling relies on. Degenerate triangles fail.
void ExpectInwardWinding(const MeshData& m, const char* what) {
  // A failed ASSERT in a void helper leaves only the helper; the calling test goes on to its next
  // check.
  ASSERT_EQ(m.indices.size() % 3, 0u) << what;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    // Using at() turns an index past the vertex array into an exception instead of a stray read.
    const Vertex& a = m.vertices.at(m.indices[t]);
    const Vertex& b = m.vertices.at(m.indices[t + 1]);
    const Vertex& c = m.vertices.at(m.indices[t + 2]);
    const glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
    // The sum is not normalised because only the sign of the dot product below matters.
    const glm::vec3 outward = a.normal + b.normal + c.normal;
    ASSERT_GT(glm::length(cross), 1e-7f) << what << ": triangle " << t / 3 << " is degenerate";
    EXPECT_LT(glm::dot(cross, outward), 0.0f) << what << ": triangle " << t / 3 << " winds outwards";
  }
}

TEST(RingSectorMesh, FollowsTheColliderShapeAndTheSharedVertexLayout) {
  struct Case {
    RingSector sector;
    int vertices;
  };
  // The counts fit one segment per started 12 degrees: 90 / 12 = 7.5 gives 8, 20 / 12 gives 2, and
  // 5 / 12 still gives 1. Segments + 1 stations of four vertices each, plus 8 more, make the
  // total.
  const Case cases[] = {
      {{5, 12, 270, 90, 1}, kHalfRingVertexCount},  // half ring, wrapping through 0
      {{5, 12, 315, 45, 1}, 4 * (8 + 1) + 8},       // quarter
      {{5, 12, 0, 360, 1}, 4 * (30 + 1) + 8},       // full ring
      {{5, 12, 350, 10, 2}, 4 * (2 + 1) + 8},       // 20 degrees: two segments
      {{0, 3, 0, 5, 0.5f}, 4 * (1 + 1) + 8},        // sliver with no hole
  };
  for (const Case& c : cases) {
    const MeshData m = BuildRingSectorMesh(c.sector);
    const std::string what = RingSectorMeshName(c.sector);
    EXPECT_EQ(static_cast<int>(m.vertices.size()), c.vertices) << what;
    EXPECT_EQ(static_cast<int>(m.vertices.size()), RingSectorVertexCount(c.sector)) << what;
    const int stations = RingSectorSegmentCount(c.sector) + 1;
    for (int i = 0; i < stations; ++i) {
      const glm::vec3* p[4];
      // Stations fill the front of the vertex array in angle order, four corners each, so corner k
      // of station i is at 4 * i + k.
      for (int k = 0; k < 4; ++k) p[k] = &m.vertices[static_cast<size_t>(4 * i + k)].position;
      const float half = c.sector.thickness / 2;
      // inner-top, outer-top, outer-bottom, inner-bottom
      const float radius[4] = {c.sector.innerRadius, c.sector.outerRadius, c.sector.outerRadius,
                               c.sector.innerRadius};
      const float height[4] = {half, half, -half, -half};
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(std::hypot(p[k]->x, p[k]->z), radius[k], 1e-4f) << what << " station " << i;
        EXPECT_NEAR(p[k]->y, height[k], 1e-6f) << what << " station " << i;
        // Every station lies inside the sector the collider tests against.
        if (radius[k] > 0) {
          // Angles run from +z towards +x, hence atan2(x, z) and not the usual (y, x). Corners on
          // the axis are skipped because they have no direction. The end stations lie on the
          // sector's limits, so ContainsAngle has to accept those too.
          const float deg = std::atan2(p[k]->x, p[k]->z) * 180.0f / 3.14159265f;
          EXPECT_TRUE(c.sector.ContainsAngle(deg)) << what << " station " << i << " at " << deg;
        }
      }
    }
    // The first and last stations sit on the sector's two ends.
    const glm::vec3 first = m.vertices[1].position;
    // Offset 1 is the outer-top corner, which has a usable angle even when the inner radius is 0.
    const glm::vec3 last = m.vertices[static_cast<size_t>(4 * (stations - 1) + 1)].position;
    EXPECT_NEAR(NormalizeDeg(std::atan2(first.x, first.z) * 180.0f / 3.14159265f),
                NormalizeDeg(c.sector.startDeg), 1e-2f)
        << what;
    // A full ring ends in the direction it started, where a tiny rounding error may fall on either
    // side of the angle wrap.
    if (c.sector.SpanDeg() < 360.0f) {
      EXPECT_NEAR(NormalizeDeg(std::atan2(last.x, last.z) * 180.0f / 3.14159265f),
                  NormalizeDeg(c.sector.endDeg), 1e-2f)
          << what;
    }
    // With no hole, the inner corners of all stations meet on the axis, so triangles between them
    // have no area and would fail the helper's degenerate check.
    if (c.sector.innerRadius > 0) ExpectInwardWinding(m, what.c_str());
  }
}

TEST(StockMeshes, ClosedShapesWindConsistentlyAndHaveTheUnitSizes) {
  const MeshData cylinder = BuildCylinder();
  const MeshData sphere = BuildSphere();
  const MeshData cube = BuildCube();
  ExpectInwardWinding(cylinder, "cylinder");
  ExpectInwardWinding(sphere, "sphere");
  ExpectInwardWinding(cube, "cube");
  for (const Vertex& v : sphere.vertices) EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
  for (const Vertex& v : cylinder.vertices) {
    // An upper bound only, so vertices nearer the axis are allowed; the height check below is
    // exact, putting every vertex at y = 1 or -1.
    EXPECT_LE(std::hypot(v.position.x, v.position.z), 0.5f + 1e-5f);
    EXPECT_NEAR(std::fabs(v.position.y), 1.0f, 1e-6f);
  }
  // What a mesh asset draws as: its sector first, then its stock name.
  Mesh ring{"r", 0, RingSector{5, 12, 270, 90, 1}};
  EXPECT_EQ(BuildMeshFor(ring).vertices.size(), static_cast<size_t>(kHalfRingVertexCount));
  EXPECT_EQ(BuildMeshFor(Mesh{"column", 0, std::nullopt}).vertices.size(), cylinder.vertices.size());
  EXPECT_EQ(BuildMeshFor(Mesh{"ball", 0, std::nullopt}).vertices.size(), sphere.vertices.size());
  // A name that matches no stock shape falls back to the cube, compared here by vertex count
  // alone.
  EXPECT_EQ(BuildMeshFor(Mesh{"unknown", 0, std::nullopt}).vertices.size(), cube.vertices.size());
}

TEST(FacetedMesh, SameTrianglesEachLitByItsOwnOutwardFaceNormal) {
  const MeshData sources[] = {BuildRingSectorMesh({5, 12, 270, 90, 1}),
                              BuildRingSectorMesh({5, 12, 0, 360, 1}), BuildCube()};
  for (const MeshData& m : sources) {
    const MeshData f = Faceted(m);
    EXPECT_TRUE(f.flatShaded);
    ASSERT_EQ(f.indices.size(), m.indices.size());
    // One vertex per index means no corner is shared, which lets each triangle carry its own
    // normal: 12 triangles would give 36 vertices.
    ASSERT_EQ(f.vertices.size(), m.indices.size());
    // This settles the normals' sign; the perpendicular checks below would also pass for a normal
    // pointing inwards.
    ExpectInwardWinding(f, "faceted");
    for (size_t t = 0; t < f.indices.size(); t += 3) {
      const Vertex* v[3];
      for (size_t k = 0; k < 3; ++k) {
        v[k] = &f.vertices.at(f.indices[t + k]);
        // The same corner, in the same order, as the welded mesh's triangle.
        EXPECT_EQ(v[k]->position, m.vertices[m.indices[t + k]].position) << "triangle " << t / 3;
      }
      const glm::vec3 n = v[0]->normal;
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
      EXPECT_EQ(v[1]->normal, n);
      EXPECT_EQ(v[2]->normal, n);
      // On the face's plane: square to both edges.
      EXPECT_NEAR(glm::dot(n, v[1]->position - v[0]->position), 0.0f, 1e-4f);
      EXPECT_NEAR(glm::dot(n, v[2]->position - v[0]->position), 0.0f, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace rf::window
