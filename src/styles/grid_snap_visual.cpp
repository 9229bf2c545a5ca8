// The grid snap's full-screen visual mode: the scene on the second page with the preview of
// the grid being edited, whose edges, lines and insets the pointer drags.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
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
constexpr int k_scan_x = 0x2D, k_scan_y = 0x15;

// The fields of one axis.
struct AxisFields {
  int16_t GridSnap::* on;
  int16_t GridSnap::* start;
  int16_t GridSnap::* end;
  int16_t GridSnap::* spacing;
  int16_t GridSnap::* inset;
  int last;  // the screen's last column or row
};
AxisFields x_fields() {
  return {&GridSnap::x_grid, &GridSnap::x_start, &GridSnap::x_end, &GridSnap::width,
          &GridSnap::x_inset, gfx::getmaxx()};
}
AxisFields y_fields() {
  return {&GridSnap::y_grid, &GridSnap::y_start, &GridSnap::y_end, &GridSnap::height,
          &GridSnap::y_inset, gfx::getmaxy()};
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

// Moves the held element to v along its axis.
void move_element(GridSnap& g, const Hold& h, int v) {
  const AxisFields& f = h.axis;
  int16_t& start = g.*f.start;
  int16_t& end = g.*f.end;
  int16_t& spacing = g.*f.spacing;
  int16_t& inset = g.*f.inset;
  const int k = h.period;
  switch (h.element) {
    case element_start: start = int16_t(std::clamp(v, 0, end - 1)); break;
    case element_end: end = int16_t(std::clamp(v, start + 1, f.last)); break;
    case element_cell_line:
      spacing = int16_t(std::max(1, (v - start) / std::max(k, 1) - inset));
      break;
    case element_pair_line:
      if (k == 0) spacing = int16_t(std::max(1, v - start));
      else inset = int16_t(std::max(0, (v - start - (k + 1) * spacing) / k));
      break;
    case element_none: break;
  }
  if (inset == spacing) inset = 0;
}

// The element a press at (x, y) lands on: of the axis whose snapped line lies nearer.
bool take_hold(const GridSnap& g, int x, int y, Hold& hold) {
  GridElement ex = element_none, ey = element_none;
  const int sx = SnapX(g, x, y, &ex), sy = SnapY(g, y, x, &ey);
  const bool use_x = ex != element_none && (ey == element_none || std::abs(sx - x) <= std::abs(sy - y));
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

void toggle_inset(GridSnap& g, const AxisFields& f) {
  g.*f.inset = int16_t(g.*f.inset ? 0 : g.*f.spacing / 2);
}

// A key of the mode: false when it leaves.
bool key(GridSnap& g, uint16_t key_code) {
  const int ch = key_code & 0xFF, scan = key_code >> 8;
  if (ch == 13 || ch == platform::k_char_escape) return false;
  GridSnap changed = g;
  if (ch == 'x' || ch == 'X') changed.x_grid = int16_t(!changed.x_grid);
  else if (ch == 'y' || ch == 'Y') changed.y_grid = int16_t(!changed.y_grid);
  else if (ch == 0 && scan == k_scan_x) toggle_inset(changed, x_fields());
  else if (ch == 0 && scan == k_scan_y) toggle_inset(changed, y_fields());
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
  open_page(g);
  for (;;) {
    if (platform::close_requested()) break;
    int x = 0, y = 0;
    const int buttons = platform::mouse_read(x, y);
    if (buttons & platform::k_button_right) {
      while (platform::mouse_right_down() && !platform::input_over()) platform::wait_idle();
      break;
    }
    if (buttons & platform::k_button_left) {
      drag(g, x, y);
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
    } else if (!key(g, waiting)) {
      break;
    }
  }
  platform::mouse_off();
  gfx::setvisualpage(0);
  gfx::setactivepage(0);
  platform::mouse_set_page(0);
  platform::mouse_set_limits(lx1, ly1, lx2, ly2);
  platform::mouse_on();
}

}  // namespace styles
