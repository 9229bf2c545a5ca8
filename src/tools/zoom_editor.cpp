#include "tools/zoom_editor.h"

#include <algorithm>
#include <vector>

#include "elements/bevel.h"
#include "images/resource.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/toolkit_state.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "scene/scene.h"
#include "tools/clipboard_commands.h"
#include "tools/tool_framework.h"
#include "ui/choosers.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/message_box.h"
#include "ui/window.h"
#include "util/utility.h"

LastZoom last_zoom = {-1, -1, -1, -1, -1, -1};

namespace {

constexpr int k_topic_zoom = 79;
constexpr int k_topic_too_big = 334;
constexpr int k_topic_no_zoom = 424;
constexpr int k_topic_mask = 25;
constexpr int k_topic_old = 26;
constexpr int k_topic_new = 27;
constexpr int k_topic_black_pixels = 350;
constexpr int k_topic_mask_black = 336;
constexpr long k_max_pixels = 64000;
constexpr int k_swatch = 19;
constexpr int k_scan_escape = 1, k_scan_up = 72, k_scan_left = 75, k_scan_right = 77,
              k_scan_down = 80;

// What a button or a key asks the editor to do.
enum class Act { none, left, right, up, down, save, mask, replace };

// The image buttons, placed from the save column's corner (bx, by): a column of the three wide
// buttons at the right of the bottom band, the four arrows left of it.
struct ZoomButton {
  ui::res::Id image;
  int dx, dy;
  Act act;
};
constexpr int k_button_pitch = 18;
constexpr int k_wide_button = 56;  // the save and replace images' width
constexpr ZoomButton k_buttons[] = {
    {ui::res::LEFT_ARROW, -50, k_button_pitch, Act::left},
    {ui::res::RIGHT_ARROW, -25, k_button_pitch, Act::right},
    {ui::res::SAVE_ICON, 0, k_button_pitch, Act::save},
    {ui::res::UP_ARROW, -50, 2 * k_button_pitch, Act::up},
    {ui::res::DOWN_ARROW, -25, 2 * k_button_pitch, Act::down},
    {ui::res::SAVEMASK, 0, 2 * k_button_pitch, Act::mask},
    {ui::res::SAVEREPL, 0, 0, Act::replace},
};

// The editor on one rectangle: the pixels, the layout and the colour painted with.
struct Zoom {
  int x0, y0, w, h, zx, zy;
  int gx, gy;  // the grid's corner
  int sx, sy;  // the first swatch's corner
  int bx, by;  // the save column's corner
  int colour;
  uint8_t* pixels;  // w x h, from zoom_buffer_alloc
  ui::Window* window;
};

int content_width(int gw) { return gw < 256 ? 320 : gw + 64; }

uint8_t& pixel(Zoom& z, int x, int y) { return z.pixels[size_t(y) * size_t(z.w) + size_t(x)]; }

bool under_window(const Zoom& z, int x, int y) {
  const ui::Window& win = *z.window;
  return x >= win.x && x <= ui::window_right(win) && y >= win.y && y <= ui::window_bottom(win);
}

void draw_cell(Zoom& z, int x, int y) {
  gfx::setfillstyle(gfx::SOLID_FILL, pixel(z, x, y));
  gfx::bar(z.gx + x * z.zx, z.gy + y * z.zy, z.gx + (x + 1) * z.zx - 1, z.gy + (y + 1) * z.zy - 1);
}

// The outline around the rectangle on the screen, XOR in colour 13 (drawn again: taken off).
void outline(const Zoom& z) {
  rubber_band_pen();
  gfx::rectangle(z.x0, z.y0, z.x0 + z.w - 1, z.y0 + z.h - 1);
  gfx::setwritemode(0);
}

// A pixel of the rectangle on the screen, where the window does not cover it.
void put_screen_pixel(Zoom& z, int x, int y) {
  const int sx = z.x0 + x, sy = z.y0 + y;
  if (under_window(z, sx, sy)) return;
  const bool on_edge = x == 0 || y == 0 || x == z.w - 1 || y == z.h - 1;
  if (on_edge) outline(z);
  gfx::putpixel(sx, sy, pixel(z, x, y));
  if (on_edge) outline(z);
}

void swatch_box(const Zoom& z, int colour, int& x, int& y) {
  x = z.sx + (colour % 8) * (k_swatch + 4);
  y = z.sy + (colour / 8) * (k_swatch + 4);
}

void mark_colour(const Zoom& z) {
  int x = 0, y = 0;
  swatch_box(z, z.colour, x, y);
  gfx::setcolor(z.colour == 0 ? 12 : z.colour);
  gfx::setwritemode(1);
  gfx::rectangle(x - 2, y - 2, x + k_swatch + 1, y + k_swatch + 1);
  gfx::rectangle(x - 3, y - 3, x + k_swatch + 2, y + k_swatch + 2);
  gfx::setwritemode(0);
}

// The button's image with a raised edge around it; nothing while the images are not loaded.
void draw_button(const Zoom& z, const ZoomButton& b) {
  const uint8_t* image = ui::resource_images.image[b.image];
  if (!image) return;
  const int x = z.bx + b.dx, y = z.by + b.dy;
  gfx::putimage(x, y, image, gfx::COPY_PUT);
  draw_bevel(x, y, x + ui::resource_width(image) - 1, y + ui::resource_height(image) - 1, 1, 1,
             15, 8, 7, 1);
}

Act button_at(const Zoom& z, int px, int py) {
  for (const ZoomButton& b : k_buttons) {
    const uint8_t* image = ui::resource_images.image[b.image];
    if (!image) continue;
    const int x = z.bx + b.dx, y = z.by + b.dy;
    if (px >= x && py >= y && px < x + ui::resource_width(image) &&
        py < y + ui::resource_height(image))
      return b.act;
  }
  return Act::none;
}

void draw_editor(Zoom& z) {
  for (const ZoomButton& b : k_buttons) draw_button(z, b);
  draw_zoom_grid(z.pixels, z.w, z.h, z.gx, z.gy, z.zx, z.zy);
  for (int c = 0; c < 16; ++c) {
    int x = 0, y = 0;
    swatch_box(z, c, x, y);
    gfx::setfillstyle(gfx::SOLID_FILL, c);
    gfx::bar(x, y, x + k_swatch - 1, y + k_swatch - 1);
    gfx::setcolor(0);
    gfx::rectangle(x - 1, y - 1, x + k_swatch, y + k_swatch);
  }
  mark_colour(z);
}

// Every pixel changed by recolour (old colour to new) on the grid and the screen.
void recolour(Zoom& z, int from, int to) {
  for (int y = 0; y < z.h; ++y)
    for (int x = 0; x < z.w; ++x)
      if (pixel(z, x, y) == from) {
        pixel(z, x, y) = uint8_t(to);
        draw_cell(z, x, y);
        put_screen_pixel(z, x, y);
      }
}

// The colour grid; 0 when it was left with Escape.
int choose_colour(const char* title, int& colour, int topic) {
  platform::g_toolkit.last_key_scan = -1;
  ui::color_chooser(title, colour, 0, topic);
  return platform::g_toolkit.last_key_scan != k_scan_escape;
}

void replace_colour(Zoom& z) {
  int from = z.colour, to = z.colour;
  if (!choose_colour("Old", from, k_topic_old) || !choose_colour("New", to, k_topic_new)) return;
  platform::mouse_off();
  recolour(z, from, to);
  platform::mouse_on();
  renderer.icon_modified = 1;
}

void make_mask(Zoom& z) {
  int mask = 0;
  if (!choose_colour("Mask", mask, k_topic_mask)) return;
  const size_t count = size_t(z.w) * size_t(z.h);
  const long blacks = std::count(z.pixels, z.pixels + count, 0);
  platform::mouse_off();
  if (blacks > 0 && mask != 0) {
    char question[96];
    std::snprintf(question, sizeof question,
                  "Image contains %ld BLACK pixels.  Include these in the mask?", blacks);
    const int answer = ui::ask_yes_no(10, 50, question, 0, k_topic_black_pixels);
    if (answer < 0) return;
    if (answer == 0) recolour(z, 0, 1);
  }
  if (mask != 0) recolour(z, mask, 0);
  for (size_t i = 0; i < count; ++i) z.pixels[i] = z.pixels[i] == 0 ? 15 : 0;
  for (int y = 0; y < z.h; ++y)
    for (int x = 0; x < z.w; ++x) {
      draw_cell(z, x, y);
      put_screen_pixel(z, x, y);
    }
  platform::mouse_on();
  renderer.icon_modified = 1;
  if (mask != 0)
    platform::msg_box(k_topic_mask_black,
                      "Remember to change the original Icon's Mask Color to Black!");
}

void paint(Zoom& z, int px, int py) {
  const int x = (px - z.gx) / z.zx, y = (py - z.gy) / z.zy;
  if (pixel(z, x, y) == z.colour) return;
  pixel(z, x, y) = uint8_t(z.colour);
  platform::mouse_off();
  draw_cell(z, x, y);
  put_screen_pixel(z, x, y);
  platform::mouse_on();
  renderer.icon_modified = 1;
}

// A press at (px, py): paints a cell, picks a swatch or gives a button's act once the button
// is released.
Act press(Zoom& z, int px, int py) {
  if (px >= z.gx && py >= z.gy && px < z.gx + z.w * z.zx && py < z.gy + z.h * z.zy) {
    paint(z, px, py);
    return Act::none;
  }
  const Act act = button_at(z, px, py);
  if (act != Act::none) {
    platform::wait_left_release();
    return act;
  }
  for (int c = 0; c < 16; ++c) {
    int x = 0, y = 0;
    swatch_box(z, c, x, y);
    if (px >= x && py >= y && px < x + k_swatch && py < y + k_swatch && c != z.colour) {
      platform::mouse_off();
      mark_colour(z);
      z.colour = c;
      mark_colour(z);
      platform::mouse_on();
    }
  }
  return Act::none;
}

Act key_act(int scan, int ch) {
  switch (scan) {
    case k_scan_left: return Act::left;
    case k_scan_right: return Act::right;
    case k_scan_up: return Act::up;
    case k_scan_down: return Act::down;
    default: break;
  }
  if (ch == 'M') return Act::mask;
  if (ch == 'R') return Act::replace;
  if (ch == 'S' || ch == 'C') return Act::save;
  return Act::none;
}

enum class Leave { stay, escape, moved, save, look };

// Carries out act; dx, dy receive the move an arrow asked for.
Leave perform(Zoom& z, Act act, int& dx, int& dy) {
  dx = act == Act::left ? -1 : act == Act::right ? 1 : 0;
  dy = act == Act::up ? -1 : act == Act::down ? 1 : 0;
  if (dx || dy) {
    const int nx = z.x0 + dx, ny = z.y0 + dy;
    if (nx >= 0 && ny >= 0 && nx + z.w - 1 <= gfx::getmaxx() && ny + z.h - 1 <= gfx::getmaxy())
      return Leave::moved;
    platform::beep_short();
  } else if (act == Act::mask) {
    make_mask(z);
  } else if (act == Act::replace) {
    replace_colour(z);
  } else if (act == Act::save) {
    return Leave::save;
  }
  return Leave::stay;
}

// The event loop; dx, dy receive the move an arrow asked for.
Leave run_editor(Zoom& z, int& dx, int& dy) {
  for (;;) {
    int x = 0, y = 0;
    Act act = Act::none;
    if (platform::mouse_read(x, y) & platform::k_button_left) {
      act = press(z, x, y);
    } else if (platform::key_help_pending()) {
      ui::show_help_topic(k_topic_zoom);
      continue;
    } else if (platform::key_peek_upper()) {
      return Leave::escape;
    } else if (platform::g_toolkit.last_key_char == -1) {
      if (platform::input_over()) return Leave::escape;
      platform::wait_idle();
      continue;
    } else {
      platform::key_read_upper();
      if (platform::g_toolkit.last_key_char == ' ') return Leave::look;
      act = key_act(platform::g_toolkit.last_key_scan, platform::g_toolkit.last_key_char);
    }
    const Leave leave = perform(z, act, dx, dy);
    if (leave != Leave::stay) return leave;
  }
}

// Puts the edited pixels on the screen, under the window too, once it is closed.
void write_back(Zoom& z) {
  for (int y = 0; y < z.h; ++y)
    for (int x = 0; x < z.w; ++x) gfx::putpixel(z.x0 + x, z.y0 + y, pixel(z, x, y));
}

// The window's and the grid's places for the current factors; the window not yet open.
void lay_out(Zoom& z) {
  const int gw = z.w * z.zx, gh = z.h * z.zy, cw = content_width(gw);
  const int cx = (639 - cw) / 2, cy = (349 - gh - 92) / 2;
  z.gx = cx + 5;
  z.gy = cy + 4;
  z.sx = cx + 8;
  z.sy = z.gy + gh + 14;
  z.bx = cx + cw - 8 - k_wide_button;
  z.by = z.sy;
}

// The editor's window, the factors shrinking in turn while it cannot be opened; null after
// the message once a factor is below 2.
ui::Window* open_window(Zoom& z) {
  for (bool width = true;; width = !width) {
    lay_out(z);
    const int cx = z.gx - 5, cy = z.gy - 4, cw = content_width(z.w * z.zx), gh = z.h * z.zy;
    ui::Window* window = open_window_from(z.x0, z.y0, z.x0 + z.w - 1, z.y0 + z.h - 1, cx - 7,
                                          cy - 6, cw + 14, gh + 104);
    if (window) return window;
    if (z.zx < 2 || z.zy < 2) {
      report_no_memory(long(cw + 14) * (gh + 104), "Zoom Dialog");
      return nullptr;
    }
    (width ? z.zx : z.zy) -= 1;
  }
}

// Opens the editor on the normalised rectangle; 1 with z ready, 0 after the message.
int open_editor(Zoom& z) {
  if (long(z.w) * z.h > k_max_pixels || !zoom_fit(z.w, z.h, z.zx, z.zy)) {
    platform::beep_short();
    platform::msg_box(k_topic_too_big, "Selected Region is too big!");
    return 0;
  }
  z.pixels = zoom_buffer_alloc(z.w, z.h);
  if (!z.pixels) return 0;
  for (int y = 0; y < z.h; ++y)
    for (int x = 0; x < z.w; ++x) pixel(z, x, y) = uint8_t(gfx::getpixel(z.x0 + x, z.y0 + y));
  platform::mouse_off();
  outline(z);
  z.window = open_window(z);
  if (!z.window) {
    outline(z);
    store_free(z.pixels);
    return 0;
  }
  platform::mouse_off();
  draw_editor(z);
  platform::mouse_on();
  platform::mouse_set_limits(z.window->x, z.window->y, ui::window_right(*z.window),
                             ui::window_bottom(*z.window));
  last_zoom.zx = z.zx;
  last_zoom.zy = z.zy;
  return 1;
}

// The rectangle as the screen now shows it, saved as an icon file picked in the icon selector.
void save_rectangle(int x0, int y0, int x1, int y1) {
  std::vector<uint8_t> image(gfx::imagesize(x0, y0, x1, y1));
  gfx::getimage(x0, y0, x1, y1, image.data());
  const std::string chosen = select_icon_file(1);
  if (!chosen.empty() && save_icon_image(add_default_ext(chosen, ".ICN"), image.data()))
    renderer.icon_modified = 0;
}

}  // namespace

uint8_t* zoom_buffer_alloc(int w, int h) {
  const size_t size = size_t(w) * size_t(h);
  auto* pixels = static_cast<uint8_t*>(store_alloc(size));
  if (!pixels) report_no_memory(long(size), "Zoom Buffer");
  return pixels;
}

ui::Window* open_window_from(int x0, int y0, int x1, int y1, int x, int y, int width, int height) {
  ui::Window* window =
      ui::window_create(x, y, width, height, 0, 7, ui::window_outline | ui::window_raised_panel);
  if (!window) return nullptr;
  platform::mouse_off();
  ui::draw_zoom_from_rect(x0, y0, x1, y1, x, y, x + width - 1, y + height - 1, 1);
  ui::window_draw(window);
  return window;
}

void close_window_into(ui::Window* window, int x0, int y0, int x1, int y1) {
  const int x = window->x, y = window->y, right = ui::window_right(*window),
            bottom = ui::window_bottom(*window);
  ui::window_close(window);
  platform::mouse_off();
  ui::draw_zoom_from_rect(x0, y0, x1, y1, x, y, right, bottom, 0);
}

void draw_zoom_grid(const uint8_t* pixels, int w, int h, int gx, int gy, int zx, int zy) {
  gfx::setlinestyle(gfx::SOLID_LINE, 0, 1);
  gfx::setcolor(0);
  gfx::rectangle(gx - 1, gy - 1, gx + w * zx, gy + h * zy);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      gfx::setfillstyle(gfx::SOLID_FILL, pixels[size_t(y) * size_t(w) + size_t(x)]);
      gfx::bar(gx + x * zx, gy + y * zy, gx + (x + 1) * zx - 1, gy + (y + 1) * zy - 1);
    }
}

int zoom_fit(int w, int h, int& zx, int& zy) {
  bool width_next = true;
  for (;;) {
    if (zx < 1 || zy < 1) return 0;
    if (content_width(w * zx) + 14 < 639 && h * zy < 245) return 1;
    const bool width = width_next ? zx > 1 : zy == 1;
    (width ? zx : zy) -= 1;
    width_next = !width_next;
  }
}

void ZoomEditor(int x0, int y0, int x1, int y1) {
  order_corners(x0, y0, x1, y1);
  Zoom z{};
  z.colour = drawing_state.colour;
  for (;;) {
    z.x0 = x0;
    z.y0 = y0;
    z.w = x1 - x0 + 1;
    z.h = y1 - y0 + 1;
    const bool same =
        last_zoom.x0 == x0 && last_zoom.y0 == y0 && last_zoom.x1 == x1 && last_zoom.y1 == y1;
    z.zx = same ? last_zoom.zx : 15;
    z.zy = same ? last_zoom.zy : 12;
    last_zoom = {x0, y0, x1, y1, last_zoom.zx, last_zoom.zy};
    if (!open_editor(z)) break;
    int dx = 0, dy = 0;
    const Leave leave = run_editor(z, dx, dy);
    if (leave == Leave::escape)
      close_window_into(z.window, x0, y0, x1, y1);
    else
      ui::window_close(z.window);
    platform::mouse_off();
    outline(z);
    write_back(z);
    store_free(z.pixels);
    if (leave == Leave::escape) break;
    if (leave == Leave::save) save_rectangle(x0, y0, x1, y1);
    // The edited image in place on the whole screen until a key or a click.
    if (leave == Leave::look && platform::wait_click_or_key()) break;
    x0 += dx;
    x1 += dx;
    y0 += dy;
    y1 += dy;
  }
  platform::wait_left_release();
  commit_done();
  apply_all_state();
}

void zoom_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::rectangle(x0, y0, x1, y1);
    return;
  }
  ZoomEditor(x0, y0, x1, y1);
}

void zoom_last_icon() {
  if (last_zoom.x0 < 0) {
    platform::msg_box(k_topic_no_zoom, "There is no Icon to zoom in on");
    return;
  }
  ZoomEditor(last_zoom.x0, last_zoom.y0, last_zoom.x1, last_zoom.y1);
}
