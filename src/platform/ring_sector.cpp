#include "platform/ring_sector.h"

#include <fmt/format.h>

#include <cmath>

namespace rf {

namespace {
// Absorbs float noise at the ends of a sector and in span rounding.
constexpr float kAngleEpsilon = 1e-4f;
}  // namespace

float NormalizeDeg(float deg) {
  // Most angles are within a turn of the range already; there fmod's answer is known exactly
  // (deg itself, or deg - 360, exact as the two are within a factor of two of each other).
  if (deg >= 0.0f && deg < 360.0f) return deg;
  if (deg >= 360.0f && deg < 720.0f) return deg - 360.0f;
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;  // -tiny + 360 rounds up to 360
  return r;
}

float RingSector::SpanDeg() const {
  const float d = endDeg - startDeg;
  if (d == 0.0f) return 0.0f;
  const float m = NormalizeDeg(d);
  return m == 0.0f ? 360.0f : m;
}

float RingSector::MidDeg() const {
  return NormalizeDeg(startDeg + SpanDeg() * 0.5f);
}

bool RingSector::ContainsAngle(float deg) const {
  const float span = SpanDeg();
  if (span >= 360.0f) return true;
  const float offset = NormalizeDeg(deg - startDeg);
  // The wrap maps a direction just before start to almost 360; count it as start.
  return offset <= span + kAngleEpsilon || offset >= 360.0f - kAngleEpsilon;
}

int RingSectorSegmentCount(const RingSector& sector) {
  const float segments = std::ceil(sector.SpanDeg() / kRingSectorSegmentDeg - kAngleEpsilon);
  return segments < 1.0f ? 1 : static_cast<int>(segments);
}

int RingSectorVertexCount(const RingSector& sector) {
  return 4 * (RingSectorSegmentCount(sector) + 1) + 8;
}

std::string RingSectorMeshName(const RingSector& sector) {
  return fmt::format("ring_sector_{:g}_{:g}_{:g}_{:g}", sector.innerRadius, sector.outerRadius,
                     sector.SpanDeg(), sector.thickness);
}

}  // namespace rf
