// Circle, Ellipse, and the four tools that take angles after the size: Arc, Pie Slice,
// Elliptical Arc and Elliptical Pie Slice. Every size preview is the shape's bounding
// rectangle, because XOR works for straight lines only.

#include <cmath>
#include <cstdlib>

#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "scene/command_table.h"
#include "tools/drawing_tools.h"
#include "tools/tool_framework.h"

namespace {

// The surface's aspect ratio xasp / yasp: a circle of radius r is r * xasp / yasp pixels high.
struct Aspect {
  int xasp, yasp;
};

Aspect aspect() {
  Aspect a{};
  gfx::getaspectratio(&a.xasp, &a.yasp);
  return a;
}

// The size of a curve: its centre at the press point and its two radii.
struct CurveSize {
  int cx, cy, rx, ry;
};

// The circular tools: the radius is the truncated distance from the press to the drag point,
// the height that radius seen through the aspect ratio.
CurveSize circular_size(int x0, int y0, int x1, int y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const int r = int(std::sqrt(dx * dx + dy * dy));
  const Aspect a = aspect();
  return {x0, y0, r, r * a.xasp / a.yasp};
}

CurveSize elliptical_size(int x0, int y0, int x1, int y1) {
  return {x0, y0, std::abs(x1 - x0), std::abs(y1 - y0)};
}

void bounding_preview(const CurveSize& s) {
  gfx::rectangle(s.cx - s.rx, s.cy - s.ry, s.cx + s.rx, s.cy + s.ry);
}

// Moves the XOR line from the centre to (x, y) over to (nx, ny); 0 when the point is the same.
int follow(int cx, int cy, int& x, int& y, int nx, int ny) {
  if (nx == x && ny == y) return 0;
  gfx::line(cx, cy, x, y);
  x = nx;
  y = ny;
  gfx::line(cx, cy, x, y);
  return 1;
}

struct Angles {
  int start, end;
};

// The angle step: a line from the centre follows the pointer; a press fixes the start, and
// while the button is held a second line follows until the release fixes the end. Both lines
// are erased. The vertical offsets are stretched by num / den. 0 when the input ended first.
int pick_angles(int cx, int cy, int num, int den, Angles& out) {
  rubber_band_pen();
  int sx = 0, sy = 0;
  ReadSnappedMouse(sx, sy);
  gfx::line(cx, cy, sx, sy);
  int ended = 0;
  for (;;) {
    int nx = sx, ny = sy;
    const int buttons = ReadSnappedMouse(nx, ny);
    const int moved = follow(cx, cy, sx, sy, nx, ny);
    if (buttons || (ended = platform::input_over())) break;
    if (!moved) platform::wait_idle();
  }
  int ex = sx, ey = sy;
  gfx::line(cx, cy, ex, ey);
  while (!ended) {
    int nx = ex, ny = ey;
    const int buttons = ReadSnappedMouse(nx, ny);
    const int moved = follow(cx, cy, ex, ey, nx, ny);
    if (!buttons || (ended = platform::input_over())) break;
    if (!moved) platform::wait_idle();
  }
  gfx::line(cx, cy, ex, ey);
  gfx::line(cx, cy, sx, sy);
  reset_tool_state();
  if (ended) return 0;
  out.start = pointer_angle(cx, cy, sx, sy, num, den);
  out.end = pointer_angle(cx, cy, ex, ey, num, den);
  if (out.end == 0) out.end = 360;  // start 0, end 0: the whole curve
  return 1;
}

// The stretch of the angle step: the aspect ratio for the circular tools, rx / ry for the
// elliptical ones (the circular one again when ry is 0).
int pick_circular_angles(const CurveSize& s, Angles& out) {
  const Aspect a = aspect();
  return pick_angles(s.cx, s.cy, a.yasp, a.xasp, out);
}

int pick_elliptical_angles(const CurveSize& s, Angles& out) {
  if (s.ry == 0) return pick_circular_angles(s, out);
  return pick_angles(s.cx, s.cy, s.rx, s.ry, out);
}

// The attributes every angular shape emits before its own (step 7 of the angle tools).
int emit_angular_attributes() {
  apply_line_state();
  if (!emit_line_attributes() || !emit_text_window()) return 0;
  apply_all_state();
  return 1;
}

enum AngularKind { arc_shape, pie_shape, elliptical_arc_shape, elliptical_pie_shape };

// Appends and draws one angular shape; markers at the centre.
void commit_angular(AngularKind shape, const CurveSize& s, const Angles& a) {
  if (!emit_angular_attributes()) return;
  const int cx = s.cx, cy = s.cy;
  switch (shape) {
    case arc_shape:
      if (!add_shape(kind_arc, {cx, cy, a.start, a.end, s.rx})) return;
      gfx::arc(cx, cy, a.start, a.end, s.rx);
      break;
    case pie_shape:
      if (!emit_fill_attributes() || !add_shape(kind_pie_slice, {cx, cy, a.start, a.end, s.rx}))
        return;
      apply_fill_state();
      gfx::pieslice(cx, cy, a.start, a.end, s.rx);
      break;
    case elliptical_arc_shape:
      if (!add_shape(kind_elliptic_arc, {cx, cy, a.start, a.end, s.rx, s.ry})) return;
      gfx::ellipse(cx, cy, a.start, a.end, s.rx, s.ry);
      break;
    case elliptical_pie_shape:
      if (!emit_fill_attributes() ||
          !add_shape(kind_oval_pie_slice, {cx, cy, a.start, a.end, s.rx, s.ry}))
        return;
      apply_fill_state();
      gfx::sector(cx, cy, a.start, a.end, s.rx, s.ry);
      break;
  }
  mark_invisible_point(cx, cy);
}

// The drag of an angular tool: the bounding rectangle while sizing, then the angle step and the
// commit.
void angular_tool(AngularKind shape, const CurveSize& s, int commit) {
  if (!commit) {
    bounding_preview(s);
    return;
  }
  platform::mouse_off();
  const bool elliptical = shape == elliptical_arc_shape || shape == elliptical_pie_shape;
  Angles a{};
  const int picked = elliptical ? pick_elliptical_angles(s, a) : pick_circular_angles(s, a);
  if (picked) commit_angular(shape, s, a);
  commit_done();
}

// A filled circle or ellipse: "o" with its two radii.
int commit_filled_oval(const CurveSize& s) {
  if (!emit_fill_attributes() || !emit_text_window()) return 0;
  if (!add_shape(kind_filled_oval, {s.cx, s.cy, s.rx, s.ry})) return 0;
  apply_fill_state();
  gfx::fillellipse(s.cx, s.cy, s.rx, s.ry);
  return 1;
}

int commit_circle_outline(const CurveSize& s) {
  if (!emit_line_attributes() || !emit_text_window()) return 0;
  if (!add_shape(kind_circle, {s.cx, s.cy, s.rx})) return 0;
  gfx::circle(s.cx, s.cy, s.rx);
  return 1;
}

int commit_ellipse_outline(const CurveSize& s) {
  if (!emit_text_window() || !emit_line_attributes()) return 0;
  if (!add_shape(kind_oval, {s.cx, s.cy, 0, 360, s.rx, s.ry})) return 0;
  gfx::ellipse(s.cx, s.cy, 0, 360, s.rx, s.ry);
  return 1;
}

// A circle or an ellipse: "o" when the fill toggle is on, else its outline; the centre is
// marked either way, as the replay marks it.
void commit_round(const CurveSize& s, int (*outline)(const CurveSize&)) {
  platform::mouse_off();
  const int drawn = drawing_state.fill_toggle ? commit_filled_oval(s) : outline(s);
  reset_tool_state();
  if (drawn) mark_invisible_point(s.cx, s.cy);
  commit_done();
}

}  // namespace

int pointer_angle(int cx, int cy, int px, int py, int num, int den) {
  const int stretched = cy + (py - cy) * num / den;
  const int dx = px - cx, dy = cy - stretched;
  if (dx == 0) return dy > 0 ? 90 : dy < 0 ? 270 : 0;
  double a = std::atan(double(dy) / dx) * 180 / M_PI;
  if (dx < 0) a -= 180;
  if (a < 0) a += 360;
  return int(a);
}

void circle_tool(int x0, int y0, int x1, int y1, int commit) {
  const CurveSize s = circular_size(x0, y0, x1, y1);
  if (!commit) {
    bounding_preview(s);
    return;
  }
  commit_round(s, commit_circle_outline);
}

void ellipse_tool(int x0, int y0, int x1, int y1, int commit) {
  const CurveSize s = elliptical_size(x0, y0, x1, y1);
  if (!commit) {
    bounding_preview(s);
    return;
  }
  commit_round(s, commit_ellipse_outline);
}

void arc_tool(int x0, int y0, int x1, int y1, int commit) {
  angular_tool(arc_shape, circular_size(x0, y0, x1, y1), commit);
}

void pie_slice_tool(int x0, int y0, int x1, int y1, int commit) {
  angular_tool(pie_shape, circular_size(x0, y0, x1, y1), commit);
}

void elliptical_arc_tool(int x0, int y0, int x1, int y1, int commit) {
  angular_tool(elliptical_arc_shape, elliptical_size(x0, y0, x1, y1), commit);
}

void elliptical_pie_tool(int x0, int y0, int x1, int y1, int commit) {
  angular_tool(elliptical_pie_shape, elliptical_size(x0, y0, x1, y1), commit);
}
