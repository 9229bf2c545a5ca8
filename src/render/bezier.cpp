#include "render/bezier.h"

#include "platform/graphics.h"

std::vector<BezierVertex> bezier_vertices(const BezierControl& c, int segments) {
  const double step = segments > 0 ? 1.0 / segments : 0.005;
  std::vector<BezierVertex> out;
  out.reserve(size_t(segments > 0 ? segments : 200) + 3);
  out.push_back({c.x[0], c.y[0]});
  // t is accumulated, not multiplied, so rounding decides whether t = 1 is reached; the final
  // point is added explicitly below either way.
  for (double t = 0; t <= 1; t += step) {
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
    const double bx = w0 * c.x[0] + w1 * c.x[1] + w2 * c.x[2] + w3 * c.x[3];
    const double by = w0 * c.y[0] + w1 * c.y[1] + w2 * c.y[2] + w3 * c.y[3];
    out.push_back({int(bx), int(by)});
  }
  out.push_back({c.x[3], c.y[3]});
  return out;
}

void BezierCurve(const BezierControl& c, int segments, int colour) {
  const std::vector<BezierVertex> v = bezier_vertices(c, segments);
  gfx::moveto(v[0].x, v[0].y);
  gfx::setcolor(colour);
  for (size_t i = 1; i < v.size(); ++i) gfx::lineto(v[i].x, v[i].y);
}
