#pragma once
// The shape of one platform piece: a flat slab bounded by two circles about the vertical axis
// and two rays. Shared by content, physics and renderer, so it stays a plain struct of floats.
//
// Angles are degrees about the vertical axis in the owner's frame: angle a points along
// (sin a, 0, cos a), so 0 is +z and a turn of the owner by b degrees moves the piece to a + b.
// A sector runs from startDeg to endDeg the way angles increase and may wrap through 0
// (330 to 30 spans 60 degrees); 0 to 360 is the full ring. The slab is centred on the owner's
// height (it spans thickness / 2 above and below).
#include <string>

namespace rf {

// Angular size of one mesh segment: a half ring gets 15 segments.
inline constexpr float kRingSectorSegmentDeg = 12.0f;
// Vertex count of the generated mesh of a half ring (180 degrees) with kRingSectorSegmentDeg.
inline constexpr int kHalfRingVertexCount = 72;

struct RingSector {
  float innerRadius = 0.0f;  // units, >= 0
  float outerRadius = 0.0f;  // units, > innerRadius
  float startDeg = 0.0f;
  float endDeg = 0.0f;
  float thickness = 0.0f;  // units, > 0

  // Angular span in degrees, in [0, 360]: 0 when start equals end, 360 for a whole turn.
  float SpanDeg() const;
  // Angle halfway from start to end, in [0, 360).
  float MidDeg() const;
  // True when the direction deg (any value; wrapped to a turn) lies within the sector,
  // ends included.
  bool ContainsAngle(float deg) const;
};

// deg wrapped into [0, 360).
float NormalizeDeg(float deg);

// Number of mesh segments along the arc: span / kRingSectorSegmentDeg rounded up, at least 1.
int RingSectorSegmentCount(const RingSector& sector);

// Vertex count of the sector's generated mesh. Layout the mesh builder must follow:
// segments + 1 stations from start to end, 4 vertices each (inner-top, outer-top, outer-bottom,
// inner-bottom), then 4 vertices for each of the two end caps. A half ring has 72.
int RingSectorVertexCount(const RingSector& sector);

// Name of the sector's mesh when it is built centred on angle 0 (spanning -span/2 to +span/2),
// so that pieces of one size share one mesh: depends on radii, span and thickness only.
std::string RingSectorMeshName(const RingSector& sector);

}  // namespace rf
