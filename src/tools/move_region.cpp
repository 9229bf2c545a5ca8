// The Move Region tool: a rectangle is dragged, then a frame of its size is placed with the
// pointer or the keys, and every stored point inside the rectangle moves with it.

#include <algorithm>

#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/toolkit_state.h"
#include "render/drawing_state.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "tools/drawing_tools.h"
#include "tools/tool_framework.h"

namespace {

struct Region {
  int x0, y0, x1, y1;
  bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Moves the point at values[i], values[i + 1] by (dx, dy) when it lies in the region, clamped
// to the screen. 1 when it moved.
int move_point(int16_t* values, int i, const Region& r, int dx, int dy) {
  if (!r.holds(values[i], values[i + 1])) return 0;
  values[i] = int16_t(std::clamp(values[i] + dx, 0, gfx::getmaxx()));
  values[i + 1] = int16_t(std::clamp(values[i + 1] + dy, 0, gfx::getmaxy()));
  return 1;
}

int move_object_points(SceneObject& o, const Region& r, int dx, int dy) {
  if (!o.values || o.count <= 0) return 0;
  int moved = 0;
  if (o.kind == kind_polygon || o.kind == kind_filled_polygon) {
    for (int i = 1; i + 1 < o.count; i += 2) moved |= move_point(o.values, i, r, dx, dy);
    return moved;
  }
  if (o.kind == kind_button) {
    // A bottom-right corner of (0, 0) sizes the button from its label: it stays.
    if (o.count < 4 || !move_point(o.values, 0, r, dx, dy)) return 0;
    if (o.values[2] != 0 || o.values[3] != 0) move_point(o.values, 2, r, dx, dy);
    return 1;
  }
  const CommandDef* def = command_def(o.kind);
  if (!def) return 0;
  const int fields = std::min<int>(int(def->fields.size()), o.count);
  for (int i = 0; i + 1 < fields; ++i)
    if (def->fields[i].axis == 1 && def->fields[i + 1].axis == 2)
      moved |= move_point(o.values, i, r, dx, dy);
  return moved;
}

// The region dotted, and the solid frame of its size with its top-left corner at (fx, fy), each
// in XOR colour 13.
void draw_region(const Region& r) {
  rubber_band_pen();
  gfx::setlinestyle(gfx::DOTTED_LINE, 0, gfx::NORM_WIDTH);
  gfx::rectangle(r.x0, r.y0, r.x1, r.y1);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

void draw_frame(const Region& r, int fx, int fy) {
  rubber_band_pen();
  gfx::rectangle(fx, fy, fx + r.x1 - r.x0, fy + r.y1 - r.y0);
}

enum Placement { placing, accepted, escaped };

// A key of the placement: moves the pointer, accepts or escapes; other keys beep.
Placement placement_key(const Region& r, int& px, int& py) {
  const int step = platform::key_shift_down() ? 10 : 1;
  const int escape = platform::key_read_upper();
  const int scan = platform::g_toolkit.last_key_scan, ch = platform::g_toolkit.last_key_char;
  if (escape) return escaped;
  if (scan == platform::k_scan_enter || ch == '\r') return accepted;
  const int maxx = gfx::getmaxx(), maxy = gfx::getmaxy();
  if (scan == platform::k_scan_home)
    px = 0;
  else if (scan == platform::k_scan_end)
    px = maxx - (r.x1 - r.x0);
  else if (scan == platform::k_scan_page_up)
    py = 0;
  else if (scan == platform::k_scan_page_down)
    py = maxy - (r.y1 - r.y0);
  else if (scan == platform::k_scan_left)
    px = std::max(0, px - step);
  else if (scan == platform::k_scan_right)
    px = std::min(maxx, px + step);
  else if (scan == platform::k_scan_up)
    py = std::max(0, py - step);
  else if (scan == platform::k_scan_down)
    py = std::min(maxy, py + step);
  else
    platform::beep_short();
  platform::mouse_move_to(px, py);
  platform::mouse_read(px, py);  // the position the pointer could take within its limits
  return placing;
}

// Places the frame: the pointer carries its top-left corner until a button or Enter accepts
// (the buttons then released) or Escape gives up. Leaves both frames erased.
Placement place_frame(const Region& r, int& fx, int& fy) {
  draw_region(r);
  platform::mouse_move_to(r.x0, r.y0);
  platform::mouse_read(fx, fy);
  draw_frame(r, fx, fy);
  Placement result = placing;
  while (result == placing) {
    int nx = fx, ny = fy;
    if (platform::bios_key_waiting()) {
      result = placement_key(r, nx, ny);
    } else if (platform::mouse_read(nx, ny)) {
      result = accepted;
      platform::wait_left_release();
      while (platform::mouse_right_down() && !platform::input_over()) {
      }
    } else if (platform::input_over()) {
      result = escaped;
    }
    if (nx == fx && ny == fy) {
      if (result == placing) platform::wait_idle();
      continue;
    }
    draw_frame(r, fx, fy);
    fx = nx;
    fy = ny;
    draw_frame(r, fx, fy);
  }
  draw_frame(r, fx, fy);
  draw_region(r);
  reset_tool_state();
  return result;
}

}  // namespace

int move_region_points(int x0, int y0, int x1, int y1, int dx, int dy) {
  if (dx == 0 && dy == 0) return 0;
  const Region r{x0, y0, x1, y1};
  int moved = 0;
  for (ListNode* n = Scene.head; n; n = n->next)
    if (n->payload) moved |= move_object_points(*static_cast<SceneObject*>(n->payload), r, dx, dy);
  if (moved) scene_modified = 1;
  return moved;
}

void move_region_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::rectangle(x0, y0, x1, y1);
    return;
  }
  order_corners(x0, y0, x1, y1);
  const Region r{x0, y0, x1, y1};
  int fx = x0, fy = y0;
  platform::mouse_off();
  const Placement placed = place_frame(r, fx, fy);
  commit_done();
  if (placed != accepted) return;
  if (move_region_points(x0, y0, x1, y1, fx - x0, fy - y0)) request_redraw();
}
