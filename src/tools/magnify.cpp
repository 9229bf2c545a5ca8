#include "tools/magnify.h"

#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "render/drawing_state.h"
#include "scene/scene.h"
#include "tools/tool_framework.h"
#include "tools/zoom_editor.h"
#include "ui/help_hook.h"
#include "ui/window.h"

namespace {

constexpr int k_topic_magnify = 80;
constexpr int k_topic_too_big = 337;
constexpr int k_topic_zoom_too_big = 334;  // a factor below 1
constexpr long k_max_pixels = 64000;
constexpr int k_grid_width_limit = 639 - 25;
constexpr int k_grid_height_limit = 349 - 50;

void too_big() {
  platform::beep_short();
  platform::msg_box(k_topic_too_big, "Selected Region is too big!");
}

// Waits for a mouse button or a key other than F1 (which shows help), then for the buttons to
// come up, so that the press does not reach the tool.
void wait_for_dismissal() {
  for (;;) {
    int x = 0, y = 0;
    if (platform::mouse_read(x, y)) break;
    if (platform::key_help_pending()) {
      ui::show_help_topic(k_topic_magnify);
      continue;
    }
    if (platform::key_peek_upper()) break;  // Escape, already taken
    if (platform::g_toolkit.last_key_char != -1) {
      platform::key_read_upper();
      break;
    }
    if (platform::input_over()) return;
    platform::wait_idle();
  }
  platform::wait_left_release();
}

// Shrinks the factors from where they are, the width when width_next and then in turn, until
// the grid fits; 0 when that would take a cell below 2 pixels.
int shrink_to_fit(int w, int h, int& zx, int& zy, bool& width_next) {
  while (w * zx >= k_grid_width_limit || h * zy >= k_grid_height_limit) {
    if (zx < 2 || zy < 2) return 0;
    (width_next ? zx : zy) -= 1;
    width_next = !width_next;
  }
  return 1;
}

// The window for the factors, which shrink in turn while it cannot be opened; null after the
// message once they cannot shrink further.
ui::Window* open_magnify_window(int x0, int y0, int x1, int y1, int& zx, int& zy) {
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  bool width_next = true;
  zx = 15;
  zy = 12;
  for (;;) {
    if (zx < 1 || zy < 1) {
      platform::beep_short();
      platform::msg_box(k_topic_zoom_too_big, "Selected Region is too big!");
      return nullptr;
    }
    if (!shrink_to_fit(w, h, zx, zy, width_next)) break;
    const int gw = w * zx, gh = h * zy;
    const int cx = (639 - gw - 23) / 2, cy = (349 - gh - 19) / 2;
    ui::Window* window = open_window_from(x0, y0, x1, y1, cx - 7, cy - 6, gw + 24, gh + 20);
    if (window) return window;
    (width_next ? zx : zy) -= 1;
    width_next = !width_next;
  }
  too_big();
  return nullptr;
}

}  // namespace

int magnify_fit(int w, int h, int& zx, int& zy) {
  zx = 15;
  zy = 12;
  bool width_next = true;
  return shrink_to_fit(w, h, zx, zy, width_next);
}

void MagnifyWindow(int x0, int y0, int x1, int y1) {
  order_corners(x0, y0, x1, y1);
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  int zx = 0, zy = 0;
  if (long(w) * h > k_max_pixels || !magnify_fit(w, h, zx, zy)) {
    too_big();
    return;
  }
  uint8_t* pixels = zoom_buffer_alloc(w, h);
  if (!pixels) return;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[size_t(y) * size_t(w) + size_t(x)] = uint8_t(gfx::getpixel(x0 + x, y0 + y));
  platform::mouse_off();
  rubber_band_pen();
  gfx::rectangle(x0, y0, x1, y1);
  if (ui::Window* window = open_magnify_window(x0, y0, x1, y1, zx, zy)) {
    platform::mouse_off();
    draw_zoom_grid(pixels, w, h, window->x + 12, window->y + 10, zx, zy);
    platform::mouse_on();
    wait_for_dismissal();
    close_window_into(window, x0, y0, x1, y1);
  }
  platform::mouse_off();
  rubber_band_pen();
  gfx::rectangle(x0, y0, x1, y1);
  store_free(pixels);
  commit_done();
}

void magnify_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::rectangle(x0, y0, x1, y1);
    return;
  }
  MagnifyWindow(x0, y0, x1, y1);
}
