/*
 * Edits an 8 by 8 fill pattern on a private copy, shown both as large cells and as a filled
 * sample. PatternEditor opens the window and copies the pattern into a PatternView; run then polls
 * and sends each result to paint, the file functions or the operation table. The caller's pattern
 * is written back only after OK. The pattern_ functions work on any 8 bytes and draw nothing, so
 * whoever calls them must redraw. Loading and saving share the last file name.
 */
#include "styles/pattern_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "images/resource.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "render/drawing_state.h"
#include "styles/style_dialog.h"
#include "ui/draw.h"
#include "ui/file_selector.h"
#include "ui/help_hook.h"
#include "ui/window.h"

namespace styles {

namespace {

constexpr int k_cell_w = 14, k_cell_h = 10, k_cells = 8;
constexpr int k_topic = 76, k_topic_file = 106;
constexpr const char* k_title = "???? Fill Pattern file";

// These values index the control array. The four arrows must stay last, because lay_out gives a
// font to all but the last four, and the groups passed to spread_buttons must stay next to each
// other.
enum Buttons {
  ok,
  cancel,
  help,
  load,
  save,
  clear,
  reverse_x,
  reverse_y,
  transpose,
  invert,
  up,
  down,
  left,
  right,
  button_count
};

// The last pattern file name without its folder, offered by both selectors. load_pattern_file sets
// it and SavePattern leaves it alone, so it is empty until a first load.
char g_last_pattern_file[ui::k_file_buffer_size];

// Column 0 gives 0x80 and column 7 gives 0x01.
uint8_t bit(int column) { return uint8_t(0x80 >> column); }

// Where the editor stands and what it shows.
struct PatternView {
  int x, y;
  // A working copy, dropped on Cancel.
  uint8_t grid[k_cells];
};

// A set cell takes the current fill colour. Fill colour 0 is shown as 15, since it would otherwise
// look the same as a clear cell.
int cell_colour(int set) {
  const int fill = drawing_state.fill_colour;
  return set ? (fill == 0 ? 15 : fill) : 0;
}

void draw_cell(const PatternView& v, int c, int r) {
  const int x1 = v.x + 23 + k_cell_w * c, y1 = v.y + 16 + k_cell_h * r;
  const int colour = cell_colour(pattern_cell(v.grid, c, r));
  gfx::setcolor(colour);
  gfx::setfillstyle(gfx::SOLID_FILL, colour);
  gfx::bar(x1, y1, x1 + 13, y1 + 9);
  gfx::rectangle(x1, y1, x1 + 13, y1 + 9);
}

// Leaves the pattern installed as the current fill, which is why draw_cell selects a solid fill
// for itself each time.
void draw_sample(const PatternView& v) {
  const int fill = drawing_state.fill_colour;
  gfx::setfillpattern(reinterpret_cast<const char*>(v.grid), fill == 0 ? 15 : fill);
  gfx::bar(v.x + 172, v.y + 16, v.x + 286, v.y + 95);
}

void draw_grid_and_sample(const PatternView& v) {
  platform::mouse_off();
  for (int r = 0; r < k_cells; ++r)
    for (int c = 0; c < k_cells; ++c) draw_cell(v, c, r);
  draw_sample(v);
  platform::mouse_on();
}

void draw_frames(const PatternView& v) {
  platform::mouse_off();
  ui::draw_raised(v.x, v.y, v.x + 308, v.y + 250, 2, 2);
  gfx::setcolor(0);
  // The cells cover x 23 to 134 and y 16 to 95 from the corner, so this outline lies one pixel
  // outside them and drawing a cell does not erase it.
  gfx::rectangle(v.x + 22, v.y + 15, v.x + 23 + k_cell_w * k_cells, v.y + 16 + k_cell_h * k_cells);
  ui::draw_edge_sunken(v.x + 21, v.y + 14, v.x + 24 + k_cell_w * k_cells,
                       v.y + 17 + k_cell_h * k_cells);
  ui::draw_edge_sunken(v.x + 167, v.y + 13, v.x + 291, v.y + 98);
  platform::mouse_on();
}

bool on_grid(const PatternView& v, int px, int py) {
  return inside(px, py, v.x + 23, v.y + 16, v.x + 22 + k_cell_w * k_cells,
                v.y + 15 + k_cell_h * k_cells);
}

// One stroke of the left button over the grid: the first cell flips and gives the paint value,
// every other cell entered takes it.
void paint(PatternView& v, int px, int py) {
  int lx1, ly1, lx2, ly2;
  // The limits in force are saved here and put back after the stroke. Meanwhile the pointer is
  // confined to the cells, so a drag cannot run off the grid.
  platform::mouse_get_limits(lx1, ly1, lx2, ly2);
  platform::mouse_set_limits(v.x + 23, v.y + 16, v.x + 22 + k_cell_w * k_cells,
                             v.y + 15 + k_cell_h * k_cells);
  int last_c = -1, last_r = -1, value = -1;
  // The first pass uses the position of the press that style_poll reported; later passes read the
  // mouse, until the left button is up.
  for (int buttons = platform::k_button_left; buttons & platform::k_button_left;
       buttons = platform::mouse_read(px, py)) {
    // A pointer 60 pixels right of v.x gives (60 - 23) / 14 = column 2.
    const int c = std::min((px - v.x - 23) / k_cell_w, k_cells - 1);
    const int r = std::min((py - v.y - 16) / k_cell_h, k_cells - 1);
    // While the pointer stays in the cell just handled there is nothing to paint, so the loop
    // idles; without this test it would spin.
    if (c < 0 || r < 0 || (c == last_c && r == last_r)) {
      if (platform::input_over()) break;
      platform::wait_idle();
      continue;
    }
    // Set once per stroke. If the first cell was clear, value becomes 1 and the whole stroke sets
    // cells; if it was set, the stroke clears them.
    if (value < 0) value = !pattern_cell(v.grid, c, r);
    if (pattern_cell(v.grid, c, r) != value) {
      pattern_set_cell(v.grid, c, r, value);
      platform::mouse_off();
      draw_cell(v, c, r);
      draw_sample(v);
      platform::mouse_on();
    }
    last_c = c;
    last_r = r;
  }
  platform::mouse_set_limits(lx1, ly1, lx2, ly2);
}

// An image button without a frame. Its place is fixed, as it has no label for spread_buttons to
// measure.
ui::Control arrow(int x, int y, int res_id, int scan) {
  ui::Control c{};
  c.x = int16_t(x);
  c.y = int16_t(y);
  c.image = ui::resource_images.image[res_id];
  c.frame_colour = ui::k_no_frame;
  c.active = 1;
  c.hot_key = uint8_t(scan);
  c.help_topic = -1;
  return c;
}

void lay_out(ui::Control* b) {
  // The x of 0 in these calls is overwritten by spread_buttons below.
  b[ok] = style_button(0, 222, "  ~O~K  ", 0x18, 1);
  b[cancel] = style_button(0, 222, "~C~ANCEL", 0x2E, 0);
  b[help] = style_button(0, 182, "  ~H~ELP   ", 0x23, 0);
  b[load] = style_button(0, 182, "  ~L~oad   ", 0x26, 0);
  b[save] = style_button(0, 182, "  ~S~ave   ", 0x1F, 0);
  b[clear] = style_button(0, 150, "  ~N~ew    ", 0x31, 0);
  b[reverse_x] = style_button(0, 118, "Reverse ~X~", 0x2D, 0);
  b[reverse_y] = style_button(0, 118, "Reverse ~Y~", 0x15, 0);
  b[transpose] = style_button(0, 118, "~T~ranspose", 0x14, 0);
  b[invert] = style_button(0, 150, " ~I~nvert  ", 0x17, 0);
  // Must come before spread_buttons, which measures each label in its font.
  for (int i = 0; i < button_count - 4; ++i) b[i].font = 0;
  spread_buttons(&b[ok], 2, 7, 315);
  spread_buttons(&b[help], 3, 7, 315);
  spread_buttons(&b[reverse_x], 3, 7, 315);
  // New and Invert share a row with the arrows: one is centred between 7 and 110, the other
  // between 110 and 213, and the arrows start at 215.
  spread_buttons(&b[clear], 1, 7, 110);
  spread_buttons(&b[invert], 1, 110, 213);
  b[up] = arrow(215, 150, ui::res::UP_ARROW, 72);
  b[down] = arrow(239, 150, ui::res::DOWN_ARROW, 80);
  b[left] = arrow(263, 150, ui::res::LEFT_ARROW, 75);
  b[right] = arrow(287, 150, ui::res::RIGHT_ARROW, 77);
}

// The operations of buttons 5-13, after which the grid and the sample are drawn again.
struct Operation {
  int button;
  void (*apply)(Pattern p);
};
// The lambdas fix the direction of pattern_scroll so that it fits the one-argument pointer. y
// grows downwards, so up is dy -1.
constexpr Operation k_operations[] = {
    {clear, pattern_clear},
    {reverse_x, pattern_reverse_x},
    {reverse_y, pattern_reverse_y},
    {transpose, pattern_transpose},
    {invert, pattern_invert},
    {up, [](Pattern p) { pattern_scroll(p, 0, -1); }},
    {down, [](Pattern p) { pattern_scroll(p, 0, 1); }},
    {left, [](Pattern p) { pattern_scroll(p, -1, 0); }},
    {right, [](Pattern p) { pattern_scroll(p, 1, 0); }},
};

// A result with no entry in the table, such as help or load, does nothing here, which lets run
// call this after each poll it has not returned on.
void operate(PatternView& v, int button) {
  for (const Operation& o : k_operations) {
    if (o.button != button) continue;
    o.apply(v.grid);
    draw_grid_and_sample(v);
  }
}

// Runs the editor until OK (1) or Cancel (0).
int run(ui::Window* window, PatternView& v) {
  ui::Control b[button_count];
  lay_out(b);
  ui::dialog_draw(window, button_count, b);
  for (;;) {
    int px = 0, py = 0;
    const int got = style_poll(window, button_count, b, k_topic, px, py);
    if (got == ok) return 1;
    if (got == cancel || got == k_poll_closed) return 0;
    // Reached for a key that is no button's hot key.
    if (got == k_poll_key) platform::beep_short();
    if (got == k_poll_press && on_grid(v, px, py)) paint(v, px, py);
    if (got == help) ui::show_help_topic(k_topic);
    if (got == save) SavePattern(v.grid);
    if (got == load) {
      uint8_t scratch[k_cells];
      if (LoadPattern(scratch)) {
        std::memcpy(v.grid, scratch, k_cells);
        draw_grid_and_sample(v);
      }
    }
    operate(v, got);
  }
}

}  // namespace

int pattern_cell(const Pattern p, int column, int row) { return (p[row] & bit(column)) != 0; }

void pattern_set_cell(Pattern p, int column, int row, int value) {
  p[row] = uint8_t(value ? p[row] | bit(column) : p[row] & ~bit(column));
}

void pattern_clear(Pattern p) { std::memset(p, 0, k_cells); }

// Rebuilds each row with column c moved to 7 - c, so 0xC1 becomes 0x83.
void pattern_reverse_x(Pattern p) {
  for (int r = 0; r < k_cells; ++r) {
    uint8_t mirrored = 0;
    for (int c = 0; c < k_cells; ++c)
      if (pattern_cell(p, c, r)) mirrored |= bit(k_cells - 1 - c);
    p[r] = mirrored;
  }
}

void pattern_reverse_y(Pattern p) {
  // Stops at the middle; going over all eight rows would swap each pair back.
  for (int r = 0; r < k_cells / 2; ++r) std::swap(p[r], p[k_cells - 1 - r]);
}

void pattern_transpose(Pattern p) {
  // Built in a second array, because writing in place would overwrite cells not yet read. The cell
  // at column 2, row 5 lands at column 5, row 2.
  uint8_t t[k_cells] = {};
  for (int r = 0; r < k_cells; ++r)
    for (int c = 0; c < k_cells; ++c) pattern_set_cell(t, r, c, pattern_cell(p, c, r));
  std::memcpy(p, t, k_cells);
}

void pattern_invert(Pattern p) {
  // The complement is computed as an int, and the cast keeps its low byte: 0xF0 becomes 0x0F.
  for (int r = 0; r < k_cells; ++r) p[r] = uint8_t(~p[r]);
}

void pattern_scroll(Pattern p, int dx, int dy) {
  uint8_t t[k_cells];
  for (int r = 0; r < k_cells; ++r) {
    // Adding 8 keeps the index from going negative: for r 0 and dy 1 it is 7, so the bottom row
    // wraps to the top.
    const uint8_t row = p[(r - dy + k_cells) % k_cells];
    // The bit pushed out at one end returns at the other: moved left, 0x81 becomes 0x03.
    t[r] = dx < 0 ? uint8_t(row << 1 | row >> 7) : dx > 0 ? uint8_t(row >> 1 | row << 7) : row;
  }
  std::memcpy(p, t, k_cells);
}

int PatternEditor(int x, int y, Pattern pattern, int select) {
  ui::Window* window =
      ui::window_open(x - 7, y - 6, 323, 263, 7, 7, ui::window_zoom | ui::window_outline);
  if (!window) {
    platform::beep_error();
    return -1;
  }
  PatternView v{x, y, {}};
  std::memcpy(v.grid, pattern, k_cells);
  draw_frames(v);
  draw_grid_and_sample(v);
  const int accepted = run(window, v);
  ui::window_close(window);
  if (!accepted) return 0;
  std::memcpy(pattern, v.grid, k_cells);
  // The pattern and then the style are set before apply_fill_state, so that it finds both in
  // place.
  if (select) {
    set_user_pattern(v.grid);
    set_fill_style(12);
    apply_fill_state();
  }
  return 1;
}

int load_pattern_file(const char* name, Pattern pattern) {
  uint8_t read[k_cells];
  const int got = read_named_style_file(name, dir_patterns, read, sizeof read);
  if (got == k_read_reported) return 0;
  // The name is remembered even when the size turns out wrong, so the next selector offers it
  // again. After a failure that was already reported, the old name stays.
  std::snprintf(g_last_pattern_file, sizeof g_last_pattern_file, "%s", file_name_part(name));
  if (got != k_read_ok) {
    platform::msg_box(-1, "Error reading pattern from file \"%s\"!", name);
    return 0;
  }
  std::memcpy(pattern, read, k_cells);
  return 1;
}

int LoadPattern(Pattern pattern) {
  char name[ui::k_file_buffer_size];
  // The selector gets a copy to work in, so browsing or cancelling does not alter the remembered
  // name.
  std::snprintf(name, sizeof name, "%s", g_last_pattern_file);
  const char* path = select_style_file(0, k_title, dir_patterns, "*.PAT", k_topic_file, name, 1);
  return path ? load_pattern_file(path, pattern) : 0;
}

int SavePattern(const Pattern pattern) {
  char name[ui::k_file_buffer_size];
  std::snprintf(name, sizeof name, "%s", g_last_pattern_file);
  const char* path = select_style_file(1, k_title, dir_patterns, "*.PAT", k_topic_file, name, 1);
  return path ? write_style_file(path, pattern, k_cells) : 0;
}

// The drawing state's own array is both source and destination, so OK writes straight into it.
void edit_user_pattern() { PatternEditor(196, 40, drawing_state.user_pattern, 1); }

// Replaces the user pattern without selecting fill style 12, unlike OK in the editor.
void load_user_pattern() {
  uint8_t loaded[k_cells];
  if (LoadPattern(loaded)) set_user_pattern(loaded);
}

void save_user_pattern() { SavePattern(drawing_state.user_pattern); }

}  // namespace styles
