#include "render/bezier.h"

#include <gtest/gtest.h>

namespace {

TEST(BezierVertices, StartsAtFirstAndEndsExactlyOnLastControlPoint) {
  const BezierControl c{{3, 40, 200, 301}, {7, 150, -20, 99}};
  for (int segments : {1, 7, 50, 1200}) {
    SCOPED_TRACE(segments);
    const auto v = bezier_vertices(c, segments);
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v.front().x, 3);
    EXPECT_EQ(v.front().y, 7);
    EXPECT_EQ(v.back().x, 301);
    EXPECT_EQ(v.back().y, 99);
    // moveto, one vertex per step t = 0 .. 1 (the last may fall just past 1), then P3.
    EXPECT_GE(v.size(), size_t(segments) + 2);
    EXPECT_LE(v.size(), size_t(segments) + 3);
  }
}

TEST(BezierVertices, MidpointOfSymmetricArchIsTruncatedCurvePoint) {
  // B(0.5) = (P0 + 3 P1 + 3 P2 + P3) / 8.
  const BezierControl c{{0, 0, 100, 100}, {0, 100, 100, 0}};
  const auto v = bezier_vertices(c, 2);
  ASSERT_GE(v.size(), 4u);
  EXPECT_EQ(v[1].x, 0);
  EXPECT_EQ(v[1].y, 0);
  EXPECT_EQ(v[2].x, 50);
  EXPECT_EQ(v[2].y, 75);
}

TEST(BezierVertices, FractionsAreTruncatedNotRounded) {
  // With P0 = P1 = P2 = (0, 0) and P3 = (10, 10), B(t) = 10 t^3: at t = 0.9, 7.29 -> 7.
  const BezierControl c{{0, 0, 0, 10}, {0, 0, 0, 10}};
  const auto v = bezier_vertices(c, 10);
  ASSERT_GE(v.size(), 11u);
  EXPECT_EQ(v[10].x, 7);  // v[0] is the moveto, v[1 + k] is t = k / 10
  EXPECT_EQ(v[6].x, 1);   // t = 0.5: 1.25
  EXPECT_EQ(v[7].x, 2);   // t = 0.6: 2.16
}

TEST(BezierVertices, ZeroSegmentsStepsLikeTwoHundred) {
  const BezierControl c{{10, 500, -300, 620}, {300, 0, 10, 40}};
  const auto zero = bezier_vertices(c, 0);
  const auto two_hundred = bezier_vertices(c, 200);
  ASSERT_EQ(zero.size(), two_hundred.size());
  for (size_t i = 0; i < zero.size(); ++i) {
    EXPECT_EQ(zero[i].x, two_hundred[i].x) << i;
    EXPECT_EQ(zero[i].y, two_hundred[i].y) << i;
  }
}

}  // namespace
