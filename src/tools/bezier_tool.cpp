// The Bezier Curve tool: a drag gives the two base points, then an editing loop moves the four
// control points until the right button accepts the curve.

#include <cmath>

#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/mouse.h"
#include "render/bezier.h"
#include "render/drawing_state.h"
#include "scene/command_table.h"
#include "script/output_options.h"
#include "tools/drawing_tools.h"
#include "tools/tool_framework.h"

namespace {

constexpr int k_preview_segments = 25;
constexpr int k_default_segments = 50;
// The curve follows a dragged control point (a machine with a coprocessor draws it fast enough).
constexpr bool k_live_curve = true;

// The control frame, the squares on the points and, when with_curve, the 25-segment curve, all
// in XOR; a second call erases them.
void draw_controls(const BezierControl& c, bool with_curve) {
  gfx::setwritemode(gfx::XOR_PUT);
  gfx::setlinestyle(gfx::DOTTED_LINE, 0, gfx::NORM_WIDTH);
  gfx::setcolor(1);
  gfx::line(c.x[0], c.y[0], c.x[1], c.y[1]);
  gfx::line(c.x[1], c.y[1], c.x[3], c.y[3]);
  gfx::line(c.x[3], c.y[3], c.x[2], c.y[2]);
  gfx::line(c.x[2], c.y[2], c.x[0], c.y[0]);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  gfx::setcolor(10);
  for (int i = 0; i < 4; ++i)
    for (int dy = -1; dy <= 1; ++dy) gfx::line(c.x[i] - 1, c.y[i] + dy, c.x[i] + 1, c.y[i] + dy);
  if (with_curve) BezierCurve(c, k_preview_segments, 14);
}

// The control point nearest to (x, y), the first of equally near ones.
int nearest_point(const BezierControl& c, int x, int y) {
  int best = 0, best_distance = -1;
  for (int i = 0; i < 4; ++i) {
    const double dx = c.x[i] - x, dy = c.y[i] - y;
    const int d = int(std::sqrt(dx * dx + dy * dy));
    if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
  }
  return best;
}

// A left press, the controls erased: the nearest point follows the snapped pointer until the
// release.
void drag_point(BezierControl& c, int x, int y) {
  const int i = nearest_point(c, x, y);
  platform::mouse_move_to(c.x[i], c.y[i]);
  int px = c.x[i], py = c.y[i];
  snap_point(px, py);
  c.x[i] = px;
  c.y[i] = py;
  draw_controls(c, k_live_curve);
  for (;;) {
    int nx = px, ny = py;
    if (!(ReadSnappedMouse(nx, ny) & platform::k_button_left) || platform::input_over()) break;
    if (nx == px && ny == py) {
      platform::wait_idle();
      continue;
    }
    draw_controls(c, k_live_curve);
    c.x[i] = px = nx;
    c.y[i] = py = ny;
    draw_controls(c, k_live_curve);
  }
  draw_controls(c, k_live_curve);
}

// The editing loop; 1 when the right button accepted the curve, 0 when the input ended.
int edit_controls(BezierControl& c) {
  for (;;) {
    draw_controls(c, true);
    int x = 0, y = 0, buttons = 0;
    while (!(buttons = ReadSnappedMouse(x, y))) {
      if (platform::input_over()) {
        draw_controls(c, true);
        return 0;
      }
      platform::wait_idle();
    }
    if (buttons & platform::k_button_right) {
      while ((ReadSnappedMouse(x, y) & platform::k_button_right) && !platform::input_over()) {
      }
      draw_controls(c, true);
      return 1;
    }
    draw_controls(c, true);
    drag_point(c, x, y);
  }
}

void commit_curve(const BezierControl& c) {
  const int segments = bezier_segments();
  apply_line_state();
  if (!emit_line_attributes() || !emit_text_window()) return;
  if (!add_shape(kind_bezier,
                 {c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3], segments}))
    return;
  BezierCurve(c, segments, drawing_state.colour);
  mark_invisible_point(c.x[1], c.y[1]);
  mark_invisible_point(c.x[2], c.y[2]);
}

}  // namespace

int bezier_segments() {
  const int s = setup.bezier_segments;
  return s >= 10 && s <= 1200 ? s : k_default_segments;
}

void bezier_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::line(x0, y0, x1, y1);
    return;
  }
  platform::mouse_off();
  const int dx = (x1 - x0) / 3, dy = (y1 - y0) / 3;
  BezierControl c{{x0, x0 + dx, x0 + 2 * dx, x1}, {y0, y0 + dy, y0 + 2 * dy, y1}};
  reset_tool_state();
  if (edit_controls(c)) commit_curve(c);
  commit_done();
}
