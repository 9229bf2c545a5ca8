/*
 * Keeps one shared record, g_toolkit, of the mouse's state, and uses it to skip driver calls that
 * would change nothing. mouse_reset asks the driver whether a mouse answers and brings the record
 * back in line with it; the calls that act on or read the pointer test that answer first. Showing,
 * hiding and limits go through the record, while reads, moves, cursor shape and page go straight
 * to the driver.
 */
#include "platform/mouse.h"

namespace platform {

// toolkit_state_reset repeats these starting values, so a change here must be made there too.
ToolkitState g_toolkit{1, 0, 0, 1, -1, -1, -1, -1, -1, -1};

namespace {

constexpr int k_surface_max_x = 639;
constexpr int k_surface_max_y = 349;

int present() { return g_toolkit.mouse_present != 0; }

}  // namespace

void toolkit_state_reset() { g_toolkit = ToolkitState{1, 0, 0, 1, -1, -1, -1, -1, -1, -1}; }

int mouse_reset() {
  if (driver_reset() == -1) {
    g_toolkit.mouse_present = 1;
    // A reset driver has hidden its pointer; the flags follow so that mouse_on shows it again.
    g_toolkit.driver_shown = 0;
    g_toolkit.toolkit_shown = 0;
    // Its limits are the whole screen again, whatever the cache says.
    g_toolkit.limit_min_x = g_toolkit.limit_min_y = -1;
    // Limits on the surface never equal -1, so the next mouse_set_limits sends both ranges; until
    // then mouse_get_limits reports -1.
    g_toolkit.limit_max_x = g_toolkit.limit_max_y = -1;
    return 1;
  }
  g_toolkit.mouse_present = 0;
  return 0;
}

int mouse_reset_if_present() { return present() ? mouse_reset() : 0; }

int mouse_on() {
  if (!present() || !g_toolkit.mouse_allowed || g_toolkit.toolkit_shown) return 0;
  // When the driver's pointer is already up, only toolkit_shown changes, and the call still
  // returns 1.
  if (!g_toolkit.driver_shown) {
    driver_show();
    g_toolkit.driver_shown = 1;
  }
  g_toolkit.toolkit_shown = 1;
  return 1;
}

int mouse_off() {
  if (!present() || !g_toolkit.toolkit_shown) return 0;
  if (g_toolkit.driver_shown) {
    driver_hide();
    g_toolkit.driver_shown = 0;
  }
  g_toolkit.toolkit_shown = 0;
  return 1;
}

int mouse_shown() { return present() ? g_toolkit.toolkit_shown : 0; }

void mouse_show(int flag) {
  if (flag)
    mouse_on();
  else
    mouse_off();
}

int mouse_read(int& x, int& y) {
  if (!present()) {
    x = y = 0;
    return 0;
  }
  return driver_read(x, y);
}

int mouse_left_down() {
  int x, y;
  return (mouse_read(x, y) & k_button_left) ? 1 : 0;
}

int mouse_right_down() {
  int x, y;
  return (mouse_read(x, y) & k_button_right) ? 1 : 0;
}

int mouse_x() {
  int x, y;
  mouse_read(x, y);
  return x;
}

int mouse_y() {
  int x, y;
  mouse_read(x, y);
  return y;
}

void mouse_move_to(int x, int y) {
  if (present()) driver_move(x, y);
}

void mouse_set_limits(int x1, int y1, int x2, int y2) {
  if (!present()) return;
  // Each axis is cached on its own: after 0..639 by 0..349, asking for 0..639 by 0..174 sends only
  // the vertical range.
  if (x1 != g_toolkit.limit_min_x || x2 != g_toolkit.limit_max_x) {
    driver_x_limits(x1, x2);
    g_toolkit.limit_min_x = int16_t(x1);
    g_toolkit.limit_max_x = int16_t(x2);
  }
  if (y1 != g_toolkit.limit_min_y || y2 != g_toolkit.limit_max_y) {
    driver_y_limits(y1, y2);
    g_toolkit.limit_min_y = int16_t(y1);
    g_toolkit.limit_max_y = int16_t(y2);
  }
}

void mouse_full_limits() { mouse_set_limits(0, 0, k_surface_max_x, k_surface_max_y); }

void mouse_get_limits(int& x1, int& y1, int& x2, int& y2) {
  if (!present()) {
    x1 = y1 = x2 = y2 = 0;
    return;
  }
  x1 = g_toolkit.limit_min_x;
  y1 = g_toolkit.limit_min_y;
  x2 = g_toolkit.limit_max_x;
  y2 = g_toolkit.limit_max_y;
}

void mouse_set_cursor(const CursorShape& shape) {
  if (present()) driver_set_cursor(shape);
}

void mouse_set_page(int page) {
  if (present()) driver_set_page(page);
}

}  // namespace platform
