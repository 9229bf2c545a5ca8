#pragma once
// Bezier evaluation shared by the Bezier Curve tool and the replay of "Z".

#include <vector>

// The four control points P0..P3 of a cubic curve, in screen pixels.
struct BezierControl {
  int x[4];
  int y[4];
};

struct BezierVertex {
  int x, y;
};

// The points the curve is drawn through: P0 first (the moveto), then every lineto target,
// ending exactly on P3. segments <= 0 steps t by 0.005.
std::vector<BezierVertex> bezier_vertices(const BezierControl& c, int segments);

// Draws the curve with moveto/lineto in colour under the caller's write mode.
void BezierCurve(const BezierControl& c, int segments, int colour);
