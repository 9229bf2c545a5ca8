/*
 * Runs the modal pickers: each saves the drawing attributes and pointer limits, opens a window,
 * confines the pointer within it, loops on pointer and keys, then undoes all this. A list's layout
 * is computed first and carried in a ListRun, whose highlighted row follows the pointer, so keys
 * move the row by moving the pointer. A GridRun refers to the caller's value and to a global
 * GridChooser: a cell press writes the caller's variable directly, and a drag changes where the
 * panel opens next time. Once a picker has run, a shared hook refreshes the status display.
 */
#include "ui/choosers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "images/resource.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/modal_input.h"
#include "ui/window.h"

namespace ui {

namespace {

constexpr int k_strip = 17;   // the grid's title strip
constexpr int k_side = 3;     // doubled side edge and a gap before the first cell
constexpr int k_close_w = 9;  // the CLOSEBOX image
constexpr int k_close_h = 7;

void (*g_status_refresh)() = nullptr;

void refresh_status() {
  if (g_status_refresh) g_status_refresh();
}

// Inverts the pixels of a rectangle: twice gives the picture back.
void invert_rect(int x1, int y1, int x2, int y2) {
  std::vector<uint8_t> image(gfx::imagesize(x1, y1, x2, y2));
  gfx::getimage(x1, y1, x2, y2, image.data());
  gfx::putimage(x1, y1, image.data(), gfx::NOT_PUT);
}

int char_width() { return g_toolkit_drawing.char_width; }
int char_height() { return g_toolkit_drawing.char_height; }

int label_chars(const char* label) {
  int n = 0;
  for (const char* c = label; *c; c++) n += *c != '~';
  return n;
}

}  // namespace

// The pitch exceeds the cell size by 2 columns and 1 row, which leaves room for the lines between
// cells. The colour panel comes to 108 x 94 pixels, the pattern panel to 132 x 90.
GridChooser g_color_grid = {4, 4, 24, 18, 26, 19, 266, 128, 0};
GridChooser g_pattern_grid = {4, 3, 30, 23, 32, 24, 254, 130, 77};

// --- List chooser ----------------------------------------------------------------------------

ListChooserLayout list_chooser_layout(int x, int y, int px, int py,
                                      std::span<const char* const> labels, const char* title) {
  int widest = int(std::strlen(title));
  for (const char* label : labels) widest = std::max(widest, label_chars(label));
  ListChooserLayout l{};
  // Four spare characters put two on each side of the widest text. With 8 x 8 characters, the six
  // font rows have a widest text of 15, so w = 19 * 8 = 152, r = 14 and h = 6 * 14 + 21 = 105.
  l.w = (widest + 4) * char_width();
  l.r = char_height() + 6;
  l.h = int(labels.size()) * l.r + 21;
  const int max_x = gfx::getmaxx(), max_y = gfx::getmaxy();
  // This measures the whole window, 12 wider and 10 higher than w and h, just as choose_from_list
  // opens it. An empty list is refused here, because row_at needs at least one row to clamp to.
  l.fits = l.w + 12 <= max_x + 1 && l.h + 10 <= max_y + 1 && !labels.empty();
  if (x == -1 || y == -1) x = px, y = py;
  x = std::max(x, 4);
  y = std::max(y, 3);
  // The window reaches from x - 4 to x + w + 7 and from y - 3 to y + h + 6. The bottom 27 screen
  // rows are kept free: with max_y 479 and h 105, y is at most 341, and the window ends at row
  // 452.
  if (x + l.w + 7 > max_x) x = max_x - l.w - 7;
  if (y + l.h + 6 > max_y - 27) y = max_y - l.h - 33;
  l.x = std::max(x, 4);
  l.y = std::max(y, 3);
  return l;
}

int list_hot_letter(const char* label) {
  const char* tilde = std::strchr(label, '~');
  if (!tilde || !tilde[1] || tilde[1] == '~') return 0;
  return std::toupper(static_cast<unsigned char>(tilde[1]));
}

void list_chooser_centre(std::span<const char* const> labels, const char* title, int& x, int& y) {
  ListChooserLayout l = list_chooser_layout(0, 0, 0, 0, labels, title);
  // The raised panel is w + 4 wide and h + 4 high, so that is what gets centred; on a 640-wide
  // screen w = 152 gives x = 242. The layout call supplies the sizes alone, its placement being
  // ignored.
  x = (gfx::getmaxx() + 1 - (l.w + 4)) / 2;
  y = (gfx::getmaxy() + 1 - (l.h + 4)) / 2;
}

namespace {

// The list chooser while it runs.
struct ListRun {
  ListChooserLayout l;
  std::span<const char* const> labels;
  int highlighted = -1;

  int row_top(int i) const { return l.y + 23 + i * l.r; }
  int rows_bottom() const { return row_top(int(labels.size()) - 1) + char_height() + 4; }
  void invert_row(int i) const {
    if (i < 0) return;
    invert_rect(l.x + 4, row_top(i), l.x + l.w - 1, row_top(i) + char_height() + 4);
  }
  void highlight(int i) {
    if (i == highlighted) return;
    platform::mouse_off();
    invert_row(highlighted);
    invert_row(i);
    highlighted = i;
    platform::mouse_on();
  }
  // The row under a pointer height; the line above a row counts to the row before it.
  int row_at(int y) const { return std::clamp((y - row_top(0)) / l.r, 0, int(labels.size()) - 1); }
  // Keyboard moves need this: the run loop takes the highlight from the pointer's height, and
  // would otherwise jump back on its next pass.
  void point_at(int i) const { platform::mouse_move_to(l.x + 5, row_top(i) + 5); }
};

void draw_list_chooser(const ListRun& run, const char* title) {
  const ListChooserLayout& l = run.l;
  platform::mouse_off();
  draw_raised(l.x, l.y, l.x + l.w + 3, l.y + l.h + 3, 4, 3);
  gfx::setcolor(0);
  gfx::settextjustify(gfx::CENTER_TEXT, gfx::TOP_TEXT);
  gfx::outtextxy(l.x + (l.w + 3) / 2, l.y + 8, title);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  gfx::rectangle(l.x + 3, l.y + 22, l.x + l.w, l.y + l.h + 1);
  for (int i = 0; i < int(run.labels.size()); i++) {
    const int top = run.row_top(i);
    gfx::setcolor(0);
    if (i > 0) gfx::line(l.x + 4, top - 1, l.x + l.w - 1, top - 1);
    draw_hot_label(l.x + 4 + 2 * char_width(), top + 3, run.labels[i]);
  }
}

// The row a key chooses, -1 for Escape, or -2 to go on (after moving, help or a beep).
int list_chooser_key(ListRun& run, int scan, int ch, int help_topic) {
  const int count = int(run.labels.size());
  if (scan == platform::k_scan_f1) {
    show_help_topic(help_topic);
    return -2;
  }
  const int letter = std::toupper(ch & 0xFF);
  // Hot letters come before every other key but F1, and the first matching row wins. The test
  // above ' ' keeps out keys without a character, whose 0 would equal the 0 of a row without a hot
  // letter.
  for (int i = 0; i < count && letter > ' '; i++) {
    if (list_hot_letter(run.labels[i]) == letter) return i;
  }
  if (ch == platform::k_char_escape) return -1;
  if (scan == platform::k_scan_enter) return run.highlighted;
  int to = -1;
  // The scan code of the up arrow also comes from the keypad digit 8, so a key that carries the
  // character '8' is not a move; the same goes for '2' below. Adding count - 1 wraps: of six rows,
  // row 0 goes to (0 + 5) % 6 = 5.
  if (scan == platform::k_scan_up && ch != '8') to = (run.highlighted + count - 1) % count;
  if (scan == platform::k_scan_down && ch != '2') to = (run.highlighted + 1) % count;
  if (platform::key_is_home(scan, ch)) to = 0;
  if (platform::key_is_end(scan, ch)) to = count - 1;
  if (to < 0) {
    platform::beep_short();
    return -2;
  }
  run.point_at(to);
  run.highlight(to);
  return -2;
}

int run_list_chooser(ListRun& run, int help_topic) {
  for (;;) {
    int mx, my;
    const int buttons = platform::mouse_read(mx, my);
    // Runs before the button and keys are looked at, so that a press or Enter chooses the row
    // under the pointer, even on the first pass when highlighted is still -1.
    run.highlight(run.row_at(my));
    if (buttons & platform::k_button_left) {
      platform::wait_left_release();
      return run.highlighted;
    }
    if (const uint16_t key = platform::bios_key_waiting()) {
      platform::bios_key_read();
      const int scan = key >> 8, ch = key & 0xFF;
      const int chosen = list_chooser_key(run, scan, ch, help_topic);
      if (chosen != -2) return chosen;
      continue;
    }
    if (platform::input_over()) return -1;
  }
}

}  // namespace

int choose_from_list(int x, int y, std::span<const char* const> labels, const char* title,
                     int default_index, int help_topic) {
  const SurfaceAttributes saved = surface_attributes_enter();
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  ListRun run;
  run.labels = labels;
  run.l = list_chooser_layout(x, y, platform::mouse_x(), platform::mouse_y(), labels, title);
  Window* window = run.l.fits ? window_open(run.l.x - 4, run.l.y - 3, run.l.w + 12, run.l.h + 10, 7,
                                            7, window_outline)
                              : nullptr;
  if (!window) {
    if (run.l.fits) platform::beep_error();
    surface_attributes_leave(saved);
    return -1;
  }
  draw_list_chooser(run, title);
  const PointerLimits limits = pointer_limits();
  platform::mouse_set_limits(run.l.x + 4, run.row_top(0), run.l.x + run.l.w - 1, run.rows_bottom());
  if (default_index >= 0 && default_index < int(labels.size())) {
    run.point_at(default_index);
  } else {
    platform::mouse_move_to(run.l.x + 6, run.l.y + 26);
  }
  platform::mouse_on();
  const int chosen = run_list_chooser(run, help_topic);
  refresh_status();
  platform::mouse_off();
  // Inverting once more shows the row plain for 40 ms, a short blink before the window goes. It
  // happens after Escape as well.
  run.invert_row(run.highlighted);
  platform::time_wait_ms(40);
  window_close(window);
  set_pointer_limits(limits);
  surface_attributes_leave(saved);
  return chosen;
}

namespace {

// The row number is the value returned, so the order of these rows is fixed, and value_row relies
// on Exit being last. The same holds for the fonts.
constexpr const char* k_write_modes[] = {"Normal mode     (~C~OPY)", "Compliment mode (~X~OR)",
                                         "~E~xit"};
constexpr const char* k_fonts[] = {"~D~efault Font",    "~T~riplex Font", "~S~mall Font",
                                   "s~A~ns-Serif Font", "~G~othic Font",  "~E~xit"};
constexpr const char* k_font_sizes[] = {"Font Size - ~1~x",
                                        "Font Size - ~2~x",
                                        "Font Size - ~3~x",
                                        "Font Size - ~4~x",
                                        "Font Size - ~5~x",
                                        "Font Size - ~6~x",
                                        "Font Size - ~7~x",
                                        "Font Size - ~8~x",
                                        "Font Size - ~9~x",
                                        "Font Size - 1~0~x",
                                        "~E~xit"};

// The chosen row, or -1 for Escape and the last row (Exit).
int value_row(int row, std::span<const char* const> labels) {
  return row == int(labels.size()) - 1 ? -1 : row;
}

int placed_choice(std::span<const char* const> labels, const char* title, int row, int topic,
                  ListPlace place) {
  int x = -1, y = -1;
  if (place == ListPlace::centred) list_chooser_centre(labels, title, x, y);
  return value_row(choose_from_list(x, y, labels, title, row, topic), labels);
}

}  // namespace

int pick_write_mode(int current_mode) {
  return value_row(choose_from_list(-1, -1, k_write_modes, "Drawing Modes", current_mode, 83),
                   k_write_modes);
}

int pick_font_style(int current_font, ListPlace place) {
  return placed_choice(k_fonts, "Available Fonts", current_font, 85, place);
}

int pick_font_size(int current_size, ListPlace place) {
  // Sizes and rows differ by one: size 3 preselects row 2, and row 2 returns 3. A cancelled list
  // has to be tested for first, or its -1 would come back as size 0.
  const int row = placed_choice(k_font_sizes, "Font Sizes",
                                current_size == 0 ? 9 : current_size - 1, 86, place);
  return row < 0 ? -1 : row + 1;
}

// --- Grids -----------------------------------------------------------------------------------

int grid_panel_width(const GridChooser& g) {
  return 2 * k_side + (g.columns - 1) * g.pitch_x + g.cell_w;
}

int grid_panel_height(const GridChooser& g) {
  return k_strip + 1 + (g.rows - 1) * g.pitch_y + g.cell_h + 1;
}

void grid_cell_origin(const GridChooser& g, int k, int& x, int& y) {
  // Cells are numbered along the rows from the top left. Colour 5 is column 1, row 1, so with the
  // panel at (266, 128) it starts at (295, 165).
  x = g.panel_x + k_side + (k % g.columns) * g.pitch_x;
  y = g.panel_y + k_strip + 1 + (k / g.columns) * g.pitch_y;
}

int grid_cell_at(const GridChooser& g, int x, int y) {
  for (int k = 0; k < g.columns * g.rows; k++) {
    int cx, cy;
    grid_cell_origin(g, k, cx, cy);
    if (x >= cx && x < cx + g.cell_w && y >= cy && y < cy + g.cell_h) return k;
  }
  return -1;
}

int grid_on_strip(const GridChooser& g, int x, int y) {
  return x >= g.panel_x && x < g.panel_x + grid_panel_width(g) && y >= g.panel_y &&
         y < g.panel_y + k_strip;
}

int grid_on_close_box(const GridChooser& g, int x, int y) {
  const int bx = g.panel_x + k_side, by = g.panel_y + 5;
  return x >= bx && x < bx + k_close_w && y >= by && y < by + k_close_h;
}

namespace {

// The grid chooser while it runs.
struct GridRun {
  GridChooser& g;
  const char* title;
  int& value;
  int live;
  int fill_mark;                // the colour chooser fills the marked cell with its colour
  const uint8_t* const* cells;  // the cell images
  Window* window = nullptr;
};

int panel_right(const GridChooser& g) { return g.panel_x + grid_panel_width(g) - 1; }
int panel_bottom(const GridChooser& g) { return g.panel_y + grid_panel_height(g) - 1; }

void draw_cell(const GridRun& run, int k, bool marked) {
  if (k < 0 || k >= run.g.columns * run.g.rows || !run.cells[k]) return;
  int x, y;
  grid_cell_origin(run.g, k, x, y);
  gfx::putimage(x, y, run.cells[k], marked ? gfx::NOT_PUT : gfx::COPY_PUT);
  if (!marked || !run.fill_mark) return;
  gfx::setfillstyle(gfx::SOLID_FILL, run.value);
  // Leaves a 3-pixel inverted border as the mark. The colour comes from run.value, so value has to
  // be set to k before the cell is drawn as marked.
  gfx::bar(x + 3, y + 3, x + run.g.cell_w - 4, y + run.g.cell_h - 4);
}

void draw_grip_lines(int x1, int x2, int y) {
  if (x2 < x1) return;
  gfx::setcolor(8);
  for (int i = 0; i < 4; i++) gfx::line(x1, y + 4 + 3 * i, x2, y + 4 + 3 * i);
}

void draw_panel(const GridRun& run) {
  const GridChooser& g = run.g;
  const int x1 = g.panel_x, y1 = g.panel_y, x2 = panel_right(g), y2 = panel_bottom(g);
  platform::mouse_off();
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  gfx::setfillstyle(gfx::SOLID_FILL, 7);
  gfx::bar(x1, y1, x2, y2);
  gfx::setcolor(0);
  gfx::rectangle(x1, y1, x2, y2);
  gfx::line(x1 + 1, y1, x1 + 1, y2);
  gfx::line(x2 - 1, y1, x2 - 1, y2);
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::CENTER_TEXT, gfx::TOP_TEXT);
  const int centre = (x1 + x2) / 2, half = gfx::textwidth(run.title) / 2;
  gfx::outtextxy(centre, y1 + 5, run.title);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  draw_grip_lines(x1 + k_side + k_close_w + 3, centre - half - 4, y1);
  draw_grip_lines(centre + half + 3, x2 - 5, y1);
  if (const uint8_t* close = resource_images.image[res::CLOSEBOX])
    gfx::putimage(x1 + k_side, y1 + 5, close, gfx::COPY_PUT);
  gfx::setcolor(0);
  gfx::line(x1 + 2, y1 + k_strip, x2 - 2, y1 + k_strip);
  for (int k = 0; k < g.columns * g.rows; k++) {
    int cx, cy;
    grid_cell_origin(g, k, cx, cy);
    draw_cell(run, k, false);
    gfx::setcolor(0);
    if (k % g.columns) gfx::line(cx - 1, y1 + k_strip, cx - 1, y2);
    if (k >= g.columns && k % g.columns == 0) gfx::line(x1 + 2, cy - 1, x2 - 2, cy - 1);
  }
  draw_cell(run, run.value, true);
  platform::mouse_on();
}

int open_panel(GridRun& run) {
  const GridChooser& g = run.g;
  run.window =
      window_open(g.panel_x, g.panel_y, grid_panel_width(g), grid_panel_height(g), 0, 7, 0);
  if (!run.window) return 0;
  draw_panel(run);
  platform::mouse_set_limits(g.panel_x, g.panel_y, panel_right(g), panel_bottom(g));
  return 1;
}

// Keeps a panel corner where the whole panel stays on the screen.
void hold_on_screen(const GridChooser& g, int& x, int& y) {
  // std::clamp needs the panel to be no larger than the screen. On 640 x 480 the colour panel's
  // corner is held to x 0 to 532 and y 0 to 386.
  x = std::clamp(x, 0, gfx::getmaxx() + 1 - grid_panel_width(g));
  y = std::clamp(y, 0, gfx::getmaxy() + 1 - grid_panel_height(g));
}

// Drags the panel by its title strip: an XOR outline follows the pointer; on release the
// panel moves there. Returns 0 when it could not be drawn again (the chooser then ends).
int drag_panel(GridRun& run, int start_x, int start_y) {
  GridChooser& g = run.g;
  const int w = grid_panel_width(g), h = grid_panel_height(g);
  // The distance from the corner to the grabbed point is kept, so the panel does not jump under
  // the pointer. Grabbed at (300, 133) with the corner at (266, 128), dx is 34 and dy 5, and for
  // the colour panel on a 640-wide screen the pointer may go from x 34 to 566.
  const int dx = start_x - g.panel_x, dy = start_y - g.panel_y;
  platform::mouse_set_limits(dx, dy, gfx::getmaxx() + 1 - w + dx, gfx::getmaxy() + 1 - h + dy);
  int ox = g.panel_x, oy = g.panel_y;
  platform::mouse_off();
  draw_xor_rect(ox, oy, ox + w - 1, oy + h - 1);
  while (platform::mouse_left_down() && !platform::input_over()) {
    int nx = platform::mouse_x() - dx, ny = platform::mouse_y() - dy;
    hold_on_screen(g, nx, ny);
    if (nx == ox && ny == oy) continue;
    draw_xor_rect(ox, oy, ox + w - 1, oy + h - 1);
    ox = nx, oy = ny;
    draw_xor_rect(ox, oy, ox + w - 1, oy + h - 1);
  }
  // A second XOR removes the outline; this has to happen before the windows change what is under
  // it.
  draw_xor_rect(ox, oy, ox + w - 1, oy + h - 1);
  platform::mouse_on();
  if (ox == g.panel_x && oy == g.panel_y) {
    platform::mouse_set_limits(g.panel_x, g.panel_y, panel_right(g), panel_bottom(g));
    return 1;
  }
  // The old window closes first, so that the background saved for the new one does not contain the
  // old panel. The new corner is stored in between because open_panel reads it.
  window_close(run.window);
  g.panel_x = ox, g.panel_y = oy;
  return open_panel(run);
}

// One press on the panel: 1 when it ends the chooser.
int grid_press(GridRun& run, int x, int y) {
  const int k = grid_cell_at(run.g, x, y);
  if (k >= 0) {
    platform::mouse_off();
    // Takes the mark off the old cell while value still names it.
    draw_cell(run, run.value, false);
    run.value = k;
    // Without live the chosen cell is not marked; the panel closes as soon as the button is up.
    if (run.live) {
      draw_cell(run, k, true);
      refresh_status();
    }
    platform::mouse_on();
    platform::wait_left_release();
    return 1;
  }
  // Tested before the strip, which includes the close box.
  if (grid_on_close_box(run.g, x, y)) {
    platform::wait_left_release();
    return 1;
  }
  // drag_panel returns 1 for success, which means go on, so its result is turned round.
  if (grid_on_strip(run.g, x, y)) return drag_panel(run, x, y) ? 0 : 1;
  platform::wait_left_release();
  return 0;
}

void run_grid(GridRun& run, int help_topic) {
  const int start_x = platform::mouse_x(), start_y = platform::mouse_y();
  const PointerLimits limits = pointer_limits();
  const SurfaceAttributes saved = surface_attributes_enter();
  const GridChooser& g = run.g;
  draw_zoom_box(start_x, start_y, g.panel_x, g.panel_y, panel_right(g), panel_bottom(g), 1);
  if (!open_panel(run)) {
    platform::beep_error();
    surface_attributes_leave(saved);
    return;
  }
  for (;;) {
    int mx, my;
    if (platform::mouse_read(mx, my) & platform::k_button_left) {
      if (grid_press(run, mx, my)) break;
      continue;
    }
    if (const uint16_t key = platform::bios_key_waiting()) {
      platform::bios_key_read();
      if ((key & 0xFF) == platform::k_char_escape) break;
      if ((key >> 8) == platform::k_scan_f1) show_help_topic(help_topic);
      continue;
    }
    if (platform::input_over()) break;
  }
  // The window is null when a drag could not open the panel again.
  if (run.window) window_close(run.window);
  // g refers to the grid that a drag changes, so the box leaves from the panel's last place.
  draw_zoom_box(start_x, start_y, g.panel_x, g.panel_y, panel_right(g), panel_bottom(g), 0);
  refresh_status();
  // The limits come before the move: the start point may lie outside the panel, where the pointer
  // was confined.
  set_pointer_limits(limits);
  platform::mouse_move_to(start_x, start_y);
  surface_attributes_leave(saved);
}

}  // namespace

void color_chooser(const char* title, int& colour, int live, int help_topic) {
  GridRun run{g_color_grid, title, colour, live, 1, resource_images.color_cell};
  run_grid(run, help_topic);
}

void pattern_chooser(const char* title, int& pattern) {
  GridRun run{g_pattern_grid, title, pattern, 0, 0, resource_images.pattern_cell};
  run_grid(run, g_pattern_grid.help_topic);
}

void set_chooser_status_refresh(void (*refresh)()) { g_status_refresh = refresh; }

}  // namespace ui
