/*
 * Builds indexed triangle meshes in memory for ring pieces, cylinders, spheres and cubes, each
 * vertex with a position and a normal. BuildMeshFor picks the shape for a Mesh and calls its
 * builder with the default detail; Faceted is a separate step that takes a finished mesh and
 * splits its shared vertices. The round shapes get their points from Direction. The corner order
 * given to Quad or written straight into the indices decides which way a face looks, and Faceted
 * derives its normals from that order. No state is kept between calls.
 */
#include "platform/window/geometry.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace rf::window {

namespace {

// Unit vector in the xz plane, with 0 degrees along +z and 90 along +x, so growing angles turn
// from +z towards +x.
glm::vec3 Direction(float deg) {
  const float r = glm::radians(deg);
  return {std::sin(r), 0.0f, std::cos(r)};
}

// Appends the quad a-b-c-d as two triangles wound like a-b-c.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

}  // namespace

MeshData BuildRingSectorMesh(const RingSector& s) {
  MeshData m;
  m.flatShaded = true;
  // Must be at least 1, since the station angles are divided by it.
  const int segments = RingSectorSegmentCount(s);
  const float span = s.SpanDeg();
  const bool full = span >= 360.0f;
  const float top = s.thickness * 0.5f;
  const float bottom = -top;
  m.vertices.reserve(static_cast<size_t>(RingSectorVertexCount(s)));
  for (int i = 0; i <= segments; ++i) {
    // Both ends are included: start 30, span 90 and 3 segments give stations at 30, 60, 90 and 120
    // degrees. On a full ring the last station lies where the first does.
    const glm::vec3 dir = Direction(s.startDeg + span * static_cast<float>(i) / static_cast<float>(segments));
    const glm::vec3 up(0, 1, 0);
    // Each corner is shared by two faces, so its normal is the diagonal between them; Faceted
    // replaces it with true face normals.
    m.vertices.push_back({dir * s.innerRadius + up * top, glm::normalize(up - dir)});
    m.vertices.push_back({dir * s.outerRadius + up * top, glm::normalize(up + dir)});
    m.vertices.push_back({dir * s.outerRadius + up * bottom, glm::normalize(dir - up)});
    m.vertices.push_back({dir * s.innerRadius + up * bottom, glm::normalize(-dir - up)});
  }
  // Four faces between neighbouring stations i (a) and i + 1 (b).
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = static_cast<uint32_t>(4 * i);
    const uint32_t b = a + 4;
    Quad(m, a + 0, b + 0, b + 1, a + 1);  // top
    Quad(m, a + 1, b + 1, b + 2, a + 2);  // outer side
    Quad(m, a + 2, b + 2, b + 3, a + 3);  // bottom
    Quad(m, a + 3, b + 3, b + 0, a + 0);  // inner side
  }
  // End caps: own vertices so their faces are flat even under smooth shading.
  for (int cap = 0; cap < 2; ++cap) {
    const int station = cap == 0 ? 0 : segments;
    const glm::vec3 dir = Direction(s.startDeg + (cap == 0 ? 0.0f : span));
    // (dir.z, 0, -dir.x) points towards growing angles. The start cap negates it to face away from
    // the piece: at 0 degrees dir is +z and the start cap's normal is -x.
    const glm::vec3 side = glm::normalize(glm::vec3(dir.z, 0.0f, -dir.x)) * (cap == 0 ? -1.0f : 1.0f);
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int k = 0; k < 4; ++k)
      m.vertices.push_back({m.vertices[static_cast<size_t>(4 * station + k)].position, side});
    if (full) continue;
    // The caps look in opposite directions, so the end cap takes the same four corners in reverse
    // to keep its winding.
    if (cap == 0)
      Quad(m, first + 0, first + 1, first + 2, first + 3);
    else
      Quad(m, first + 0, first + 3, first + 2, first + 1);
  }
  return m;
}

MeshData BuildCylinder(int segments) {
  MeshData m;
  if (segments < 3) segments = 3;
  // The seam station is stored twice, at i = 0 and i = segments, so neighbours are always a and a
  // + 2 with no wrap-around. 32 segments give 66 side vertices.
  for (int i = 0; i <= segments; ++i) {
    const glm::vec3 dir = Direction(360.0f * static_cast<float>(i) / static_cast<float>(segments));
    m.vertices.push_back({dir * 0.5f + glm::vec3(0, 1, 0), dir});
    m.vertices.push_back({dir * 0.5f - glm::vec3(0, 1, 0), dir});
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = static_cast<uint32_t>(2 * i);
    Quad(m, a + 1, a + 0, a + 2, a + 3);
  }
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? 1.0f : -1.0f;
    const glm::vec3 n(0, y, 0);
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    // The caps repeat the rim with vertical normals; sharing the side's vertices would smooth the
    // shading over the sharp edge.
    m.vertices.push_back({glm::vec3(0, y, 0), n});
    for (int i = 0; i <= segments; ++i)
      m.vertices.push_back(
          {Direction(360.0f * static_cast<float>(i) / static_cast<float>(segments)) * 0.5f + n, n});
    for (int i = 0; i < segments; ++i) {
      const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
      if (cap == 0)
        m.indices.insert(m.indices.end(), {centre, a + 1, a});
      else
        m.indices.insert(m.indices.end(), {centre, a, a + 1});
    }
  }
  return m;
}

MeshData BuildSphere(int rings, int segments) {
  MeshData m;
  if (rings < 2) rings = 2;
  if (segments < 3) segments = 3;
  for (int r = 0; r <= rings; ++r) {
    const float polar = glm::radians(180.0f * static_cast<float>(r) / static_cast<float>(rings));
    for (int s = 0; s <= segments; ++s) {
      const glm::vec3 around = Direction(360.0f * static_cast<float>(s) / static_cast<float>(segments));
      const glm::vec3 n = around * std::sin(polar) + glm::vec3(0, std::cos(polar), 0);
      m.vertices.push_back({n * 0.5f, n});
    }
  }
  // Vertices per ring, seam included, so a + row is the point straight below a. 16 rings of 24
  // segments give 17 * 25 = 425 vertices and 720 triangles, the poles having one per segment.
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      // At the poles one corner pair coincides: keep the triangle that has area.
      if (r > 0) m.indices.insert(m.indices.end(), {a, a + 1, a + 1 + row});
      if (r < rings - 1) m.indices.insert(m.indices.end(), {a, a + 1 + row, a + row});
    }
  return m;
}

MeshData BuildCube() {
  MeshData m;
  m.flatShaded = true;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Two axes across the face, ordered so the corners wind as the file's other shapes do.
    const glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // u must not be parallel to n or this product would be zero, hence the x axis for the top and
    // bottom faces. For n = +x, u is +y and v is +z.
    const glm::vec3 v = glm::cross(n, u);
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({(n - u - v) * 0.5f, n});
    m.vertices.push_back({(n - u + v) * 0.5f, n});
    m.vertices.push_back({(n + u + v) * 0.5f, n});
    m.vertices.push_back({(n + u - v) * 0.5f, n});
    Quad(m, first, first + 1, first + 2, first + 3);
  }
  return m;
}

MeshData Faceted(const MeshData& m) {
  MeshData out;
  out.flatShaded = m.flatShaded;
  out.vertices.reserve(m.indices.size());
  out.indices.reserve(m.indices.size());
  // Written as t + 2 < size so that an empty index list does not wrap round below zero; one or two
  // leftover indices are dropped.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const glm::vec3 a = m.vertices[m.indices[t]].position;
    const glm::vec3 b = m.vertices[m.indices[t + 1]].position;
    const glm::vec3 c = m.vertices[m.indices[t + 2]].position;
    // Triangles wind so that cross(b - a, c - a) points into the shape.
    const glm::vec3 inward = glm::cross(b - a, c - a);
    const float length = glm::length(inward);
    // A triangle without area has no direction of its own; it borrows its first corner's normal
    // instead of dividing by zero.
    const glm::vec3 n = length > 0 ? -inward / length : m.vertices[m.indices[t]].normal;
    for (const glm::vec3& p : {a, b, c}) {
      out.indices.push_back(static_cast<uint32_t>(out.vertices.size()));
      out.vertices.push_back({p, n});
    }
  }
  return out;
}

MeshData BuildMeshFor(const Mesh& mesh) {
  // A ring sector wins over the name, and names are matched exactly, so "Ball" would come out as a
  // cube.
  if (mesh.ringSector) return BuildRingSectorMesh(*mesh.ringSector);
  if (mesh.name == "column") return BuildCylinder();
  if (mesh.name == "ball") return BuildSphere();
  return BuildCube();
}

}  // namespace rf::window
