// The grid snap's full-screen visual mode: the scene on the second page with the preview of
// the grid being edited, whose edges, lines and insets the pointer drags.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/backend.h"
#include "platform/cursors.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "render/renderer.h"
#include "styles/grid_snap.h"
#include "ui/help_hook.h"

namespace styles {

namespace {

constexpr int k_topic = 852;
constexpr int k_scan_x = 0x2D, k_scan_y = 0x15, k_scan_r = 0x13;

// The fields of one axis.
struct AxisFields {
  int16_t GridSnap::*on;
  int16_t GridSnap::*start;
  int16_t GridSnap::*end;
  int16_t GridSnap::*spacing;
  int16_t GridSnap::*inset;
  int last;  // the screen's last column or row
};
AxisFields x_fields() {
  return {&GridSnap::x_grid, &GridSnap::x_start, &GridSnap::x_end,
          &GridSnap::width,  &GridSnap::x_inset, gfx::getmaxx()};
}
AxisFields y_fields() {
  return {&GridSnap::y_grid, &GridSnap::y_start, &GridSnap::y_end,
          &GridSnap::height, &GridSnap::y_inset, gfx::getmaxy()};
}

// What a press took hold of: an element of one axis and, for lines, the period it is in.
struct Hold {
  AxisFields axis;
  GridElement element;
  int period;
};

void show(const GridSnap& g) {
  platform::mouse_off();
  DrawGridPreview(g);
  platform::mouse_on();
}

// With Alt held and an inset set, the second line of a pair moves within its period: the width
// and the inset change together in opposite directions.
bool move_within_period(GridSnap& g, const Hold& h, int v) {
  const AxisFields& f = h.axis;
  int16_t& spacing = g.*f.spacing;
  int16_t& inset = g.*f.inset;
  if (h.element != element_pair_line || inset <= 0 ||
      !(platform::key_shift_state() & platform::k_alt_mask))
    return false;
  const int period = spacing + inset;
  const int in_period = v - g.*f.start - h.period * period;
  spacing = int16_t(std::clamp(in_period, 1, period - 1));
  inset = int16_t(period - spacing);
  if (inset == spacing) inset = 0;
  return true;
}

// Moves the held element to v along its axis.
void move_element(GridSnap& g, const Hold& h, int v) {
  if (move_within_period(g, h, v)) return;
  const AxisFields& f = h.axis;
  int16_t& start = g.*f.start;
  int16_t& end = g.*f.end;
  int16_t& spacing = g.*f.spacing;
  int16_t& inset = g.*f.inset;
  const int k = h.period;
  switch (h.element) {
    case element_start:
      start = int16_t(std::clamp(v, 0, end - 1));
      break;
    case element_end:
      end = int16_t(std::clamp(v, start + 1, f.last));
      break;
    case element_cell_line:
      spacing = int16_t(std::max(1, (v - start) / std::max(k, 1) - inset));
      break;
    case element_pair_line:
      if (k == 0)
        spacing = int16_t(std::max(1, v - start));
      else
        inset = int16_t(std::max(0, (v - start - (k + 1) * spacing) / k));
      break;
    case element_none:
      break;
  }
  if (inset == spacing) inset = 0;
}

// The element a press at (x, y) lands on: of the axis whose snapped line lies nearer.
bool take_hold(const GridSnap& g, int x, int y, Hold& hold) {
  GridElement ex = element_none, ey = element_none;
  const int sx = SnapX(g, x, y, &ex), sy = SnapY(g, y, x, &ey);
  const bool use_x =
      ex != element_none && (ey == element_none || std::abs(sx - x) <= std::abs(sy - y));
  if (!use_x && ey == element_none) return false;
  hold.axis = use_x ? x_fields() : y_fields();
  hold.element = use_x ? ex : ey;
  const int snapped = use_x ? sx : sy;
  const int start = g.*hold.axis.start, spacing = g.*hold.axis.spacing;
  const int period = std::max(1, spacing + g.*hold.axis.inset);
  hold.period = hold.element == element_pair_line ? (snapped - start - spacing) / period
                                                  : (snapped - start) / period;
  return true;
}

void drag(GridSnap& g, int x, int y) {
  Hold hold{};
  if (!take_hold(g, x, y, hold)) {
    platform::wait_left_release();
    return;
  }
  const bool along_x = hold.axis.start == &GridSnap::x_start;
  for (int buttons = platform::k_button_left; buttons & platform::k_button_left;) {
    GridSnap moved = g;
    move_element(moved, hold, along_x ? x : y);
    if (std::memcmp(&moved, &g, sizeof g) != 0) {
      show(g);
      g = moved;
      show(g);
    } else if (platform::input_over()) {
      break;
    } else {
      platform::wait_idle();
    }
    buttons = platform::mouse_read(x, y);
  }
}

// The dotted XOR rectangle in colour 2 that shows a range being moved or drawn.
void range_outline(int x1, int y1, int x2, int y2) {
  platform::mouse_off();
  gfx::setwritemode(1);
  gfx::setcolor(2);
  gfx::setlinestyle(gfx::USERBIT_LINE, 0xAAAA, 1);
  gfx::rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  gfx::setlinestyle(gfx::SOLID_LINE, 0, 1);
  gfx::setwritemode(0);
  platform::mouse_on();
}

// Follows the pointer while the left button is held, showing the outline of the rectangle
// rect gives for each point; x and y end as the last point.
using RangeOf = std::function<void(int x, int y, int* rect)>;
void follow_with_outline(int& x, int& y, const RangeOf& rect) {
  int r[4];
  rect(x, y, r);
  range_outline(r[0], r[1], r[2], r[3]);
  for (int nx = x, ny = y; platform::mouse_read(nx, ny) & platform::k_button_left;) {
    if (nx == x && ny == y) {
      if (platform::input_over()) break;
      platform::wait_idle();
      continue;
    }
    range_outline(r[0], r[1], r[2], r[3]);
    x = nx;
    y = ny;
    rect(x, y, r);
    range_outline(r[0], r[1], r[2], r[3]);
  }
  range_outline(r[0], r[1], r[2], r[3]);
}

// Shift and drag: the whole range rectangle moves, kept on the screen.
void move_range(GridSnap& g, int x, int y) {
  const int px = x, py = y;
  const int max_dx = gfx::getmaxx() - g.x_end, min_dx = -g.x_start;
  const int max_dy = gfx::getmaxy() - g.y_end, min_dy = -g.y_start;
  auto shifted = [&](int cx, int cy, int* r) {
    const int dx = std::clamp(cx - px, min_dx, max_dx), dy = std::clamp(cy - py, min_dy, max_dy);
    r[0] = g.x_start + dx, r[1] = g.y_start + dy, r[2] = g.x_end + dx, r[3] = g.y_end + dy;
  };
  follow_with_outline(x, y, shifted);
  int r[4];
  shifted(x, y, r);
  show(g);
  g.x_start = int16_t(r[0]), g.y_start = int16_t(r[1]), g.x_end = int16_t(r[2]),
  g.y_end = int16_t(r[3]);
  show(g);
}

// Spacings and insets that no longer fit a range of this size become half of it.
void fit(int16_t& spacing, int16_t& inset, int range) {
  if (spacing >= range) spacing = int16_t(std::max(1, range / 2));
  if (inset >= range) inset = int16_t(range / 2);
  if (inset == spacing) inset = 0;
}

// Alt-R and a drag: a new range rectangle from the press to the release.
void new_range(GridSnap& g, int x, int y) {
  const int px = x, py = y;
  auto drawn = [&](int cx, int cy, int* r) {
    r[0] = std::min(px, cx), r[1] = std::min(py, cy);
    r[2] = std::max({px, cx, r[0] + 2}), r[3] = std::max({py, cy, r[1] + 2});
  };
  follow_with_outline(x, y, drawn);
  int r[4];
  drawn(x, y, r);
  show(g);
  g.x_start = int16_t(r[0]), g.y_start = int16_t(r[1]);
  g.x_end = int16_t(std::min(r[2], gfx::getmaxx())),
  g.y_end = int16_t(std::min(r[3], gfx::getmaxy()));
  fit(g.width, g.x_inset, g.x_end - g.x_start);
  fit(g.height, g.y_inset, g.y_end - g.y_start);
  show(g);
}

void toggle_inset(GridSnap& g, const AxisFields& f) {
  g.*f.inset = int16_t(g.*f.inset ? 0 : g.*f.spacing / 2);
}

// A key of the mode: false when it leaves. Alt-R arms the drawing of a new range.
bool key(GridSnap& g, uint16_t key_code, bool& range_armed) {
  const int ch = key_code & 0xFF, scan = key_code >> 8;
  if (ch == 13 || ch == platform::k_char_escape) return false;
  if (ch == 0 && scan == k_scan_r) {
    range_armed = true;
    return true;
  }
  GridSnap changed = g;
  if (ch == 'x' || ch == 'X')
    changed.x_grid = int16_t(!changed.x_grid);
  else if (ch == 'y' || ch == 'Y')
    changed.y_grid = int16_t(!changed.y_grid);
  else if (ch == 0 && scan == k_scan_x)
    toggle_inset(changed, x_fields());
  else if (ch == 0 && scan == k_scan_y)
    toggle_inset(changed, y_fields());
  show(g);
  g = changed;
  show(g);
  return true;
}

void open_page(const GridSnap& g) {
  platform::mouse_off();
  gfx::setactivepage(1);
  platform::mouse_set_page(1);
  RedrawScenePlain();
  gfx::setvisualpage(1);
  show(g);
}

}  // namespace

void grid_visual_mode(GridSnap& g) {
  int lx1, ly1, lx2, ly2;
  platform::mouse_get_limits(lx1, ly1, lx2, ly2);
  platform::mouse_full_limits();
  platform::mouse_set_cursor(platform::MoveCursor);
  open_page(g);
  bool range_armed = false;
  for (;;) {
    if (platform::close_requested()) break;
    int x = 0, y = 0;
    const int buttons = platform::mouse_read(x, y);
    if (buttons & platform::k_button_right) {
      while (platform::mouse_right_down() && !platform::input_over()) platform::wait_idle();
      break;
    }
    if (buttons & platform::k_button_left) {
      if (range_armed)
        new_range(g, x, y);
      else if (platform::key_shift_down())
        move_range(g, x, y);
      else
        drag(g, x, y);
      range_armed = false;
      continue;
    }
    const uint16_t waiting = platform::bios_key_waiting();
    if (!waiting) {
      if (platform::input_over()) break;
      platform::wait_idle();
      continue;
    }
    platform::bios_key_read();
    if ((waiting >> 8) == platform::k_scan_f1) {
      ui::show_help_topic(k_topic);
      open_page(g);
    } else if (!key(g, waiting, range_armed)) {
      break;
    }
  }
  platform::mouse_off();
  gfx::setvisualpage(0);
  gfx::setactivepage(0);
  platform::mouse_set_page(0);
  platform::mouse_set_limits(lx1, ly1, lx2, ly2);
  platform::mouse_set_cursor(platform::ArrowCursor);
  platform::mouse_on();
}

}  // namespace styles
