#pragma once
// Triangle meshes built on the CPU for the renderer: ring pieces from the same RingSector the
// colliders use, and the few stock shapes the game's meshes name. No GL here, so it is tested
// headless. Vertices are in the mesh's own frame. Every triangle a-b-c has cross(b - a, c - a)
// pointing into the shape: through the left-handed camera (x right, y up, looking along +z) that
// is counter-clockwise on screen, GL's default front face.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/mesh.h"
#include "platform/ring_sector.h"

namespace rf::window {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles, three per face
  bool flatShaded = false;        // shade per face (drawn through Faceted)
};

// The piece of sector, vertex layout as RingSectorVertexCount states: segments + 1 stations of
// (inner-top, outer-top, outer-bottom, inner-bottom), then two end caps of 4. A full ring has no
// end caps' faces (its cap vertices are kept so the count matches). Flat shaded.
MeshData BuildRingSectorMesh(const RingSector& sector);
// Closed cylinder of radius 0.5 from y = -1 to 1 (the column's unit shape), smooth sides.
MeshData BuildCylinder(int segments = 32);
// Sphere of radius 0.5 about the origin (the ball's unit shape), smooth.
MeshData BuildSphere(int rings = 16, int segments = 24);
// Axis-aligned cube of side 1 about the origin (meshes of unknown shape), flat shaded.
MeshData BuildCube();
// The triangles of m, each on three vertices of its own that carry the face's outward normal, so
// a flat-shaded mesh is lit per face without screen derivatives (which a software rasteriser pays
// for every fragment). Same triangles in the same order; flatShaded is kept.
MeshData Faceted(const MeshData& m);
// What the renderer draws for mesh: its ring sector when it has one, else the stock shape its
// name names ("column", "ball"), else a cube.
MeshData BuildMeshFor(const Mesh& mesh);

}  // namespace rf::window
