/*
 * Checks the angle arithmetic of a ring sector and the size and naming of its mesh. Angles are
 * degrees that may wrap through zero, so a start greater than the end is a valid sector. The mesh
 * checks tie segment and vertex counts to the span.
 */
#include "platform/ring_sector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace rf {
namespace {

// Only the angles vary between sectors, so a difference in a result comes from them alone.
RingSector Sector(float start, float end) {
  return RingSector{5.0f, 12.0f, start, end, 1.0f};
}

TEST(RingSector, SpanAndMidHandleWrapAndFullTurn) {
  struct Case {
    float start, end, span, mid;
  };
  // A sector from 330 to 30 spans 390 - 330 = 60 and its middle, 360, is reported as 0. Equal ends
  // give an empty span, while 0 to 360 stays a full turn instead of collapsing to zero.
  const Case cases[] = {
      {0, 90, 90, 45},   {330, 30, 60, 0}, {350, 10, 20, 0},  {0, 360, 360, 180},
      {360, 90, 90, 45}, {10, 10, 0, 10},  {270, 0, 90, 315},
  };
  for (const Case& c : cases) {
    const RingSector s = Sector(c.start, c.end);
    EXPECT_FLOAT_EQ(s.SpanDeg(), c.span) << c.start << ".." << c.end;
    EXPECT_FLOAT_EQ(s.MidDeg(), c.mid) << c.start << ".." << c.end;
  }
}

TEST(RingSector, ContainsAngleWrapsThroughZero) {
  // Both ends belong to the sector. Angles outside one turn are wrapped first: -10 counts as 350
  // and is inside, -31 counts as 329 and is just outside.
  const RingSector wrap = Sector(330, 30);
  for (float inside : {330.0f, 345.0f, 0.0f, 360.0f, 15.0f, 30.0f, -10.0f, 720.0f})
    EXPECT_TRUE(wrap.ContainsAngle(inside)) << inside;
  for (float outside : {31.0f, 90.0f, 180.0f, 329.0f, -31.0f})
    EXPECT_FALSE(wrap.ContainsAngle(outside)) << outside;

  const RingSector plain = Sector(90, 180);
  EXPECT_TRUE(plain.ContainsAngle(90));
  EXPECT_TRUE(plain.ContainsAngle(180));
  EXPECT_TRUE(plain.ContainsAngle(-225));  // same direction as 135
  EXPECT_FALSE(plain.ContainsAngle(0));
  EXPECT_FALSE(plain.ContainsAngle(359.9f));

  const RingSector full = Sector(0, 360);
  for (float a : {0.0f, 123.0f, 359.99f}) EXPECT_TRUE(full.ContainsAngle(a));
}

TEST(RingSector, NormalizeDegIsBitForBitTheRemainderOfATurn) {
  // The wrapping by fmod, as written before the shortcuts for angles within a turn of the range.
  auto byRemainder = [](float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative such as -1e-7 rounds to exactly 360 in float, so this second
    // step keeps the result below a full turn.
    if (r >= 360.0f) r -= 360.0f;
    return r;
  };
  const float cases[] = {0.0f,      -0.0f,  1e-30f,  12.3456f, 359.99997f, 360.0f,  360.00003f,
                         719.9999f, 720.0f, 1080.5f, -1e-7f,   -0.5f,      -359.9f, -360.0f,
                         -720.25f,  1e9f,   -1e9f,   541.37f,  45.0f,      180.0f,  359.5f};
  for (float deg : cases) {
    const float want = byRemainder(deg);
    const float got = NormalizeDeg(deg);
    // Comparing bytes also tells -0.0 from 0.0, which == would treat as equal.
    EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << deg;
  }
  EXPECT_TRUE(std::isnan(NormalizeDeg(std::nanf(""))));
}

TEST(RingSector, HalfRingMeshHasSeventyTwoVerticesAndOthersDoNot) {
  EXPECT_EQ(RingSectorVertexCount(Sector(0, 180)), kHalfRingVertexCount);
  EXPECT_EQ(RingSectorVertexCount(Sector(270, 90)), kHalfRingVertexCount);  // wrapping half
  // Fifteen segments give the 72 vertices by the formula used below: 4 * (15 + 1) + 8.
  EXPECT_EQ(RingSectorSegmentCount(Sector(0, 180)), 15);
  // Spans on each side of the half ring's segment count
  for (float end : {10.0f, 45.0f, 90.0f, 120.0f, 168.0f, 181.0f, 270.0f, 360.0f})
    EXPECT_NE(RingSectorVertexCount(Sector(0, end)), kHalfRingVertexCount) << end;
  EXPECT_EQ(RingSectorSegmentCount(Sector(0, 1)), 1);
  EXPECT_EQ(RingSectorVertexCount(Sector(0, 90)), 4 * (8 + 1) + 8);
}

TEST(RingSector, MeshNameDependsOnShapeNotPlacement) {
  // Both sectors span 90 degrees and differ only in where they start.
  EXPECT_EQ(RingSectorMeshName(Sector(0, 90)), RingSectorMeshName(Sector(300, 30)));
  EXPECT_NE(RingSectorMeshName(Sector(0, 90)), RingSectorMeshName(Sector(0, 100)));
  RingSector thick = Sector(0, 90);
  thick.thickness = 2.0f;
  EXPECT_NE(RingSectorMeshName(Sector(0, 90)), RingSectorMeshName(thick));
}

}  // namespace
}  // namespace rf
