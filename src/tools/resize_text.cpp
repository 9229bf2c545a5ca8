/*
 * Lets the user pick a font and drag out a new text window, measured in character cells of that
 * font instead of pixels. The steps run in a fixed order: font list, first left press, drag, then
 * the question about long lines, after which the window is applied. A Drag carries the two corner
 * cells and the cell size between the helpers. The grid is XOR, so it must be erased with the same
 * values it was drawn with, while the size readout sits on a saved screen corner that is put back
 * at the end.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "render/status_bar.h"
#include "render/text_window.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "tools/text_window_tools.h"
#include "tools/tool_framework.h"
#include "ui/choosers.h"
#include "ui/message_box.h"

namespace {

constexpr int k_topic_font_sizes = 392;
constexpr int k_topic_long_lines = 388;
// Scan codes of C and W, the letters marked in the two answers place_window offers.
constexpr int k_scan_c = 46, k_scan_w = 17;
constexpr int k_window_rows = 43;
constexpr int k_size_width = 60, k_size_height = 15;

// Equality lets drag_cells skip the redraw while the pointer moves within one cell.
struct Cell {
  int col, row;
  bool operator==(const Cell&) const = default;
};

// The start stays at the press and the end follows the pointer, so the end may lie left of or
// above the start.
struct Drag {
  Cell start, end;
  int w, h;  // the cell of the chosen font
};

// The grid from the start cell to the end cell, XOR: drawing it twice takes it away.
void draw_grid(const Drag& d) {
  const int c0 = std::min(d.start.col, d.end.col), c1 = std::max(d.start.col, d.end.col);
  const int r0 = std::min(d.start.row, d.end.row), r1 = std::max(d.start.row, d.end.row);
  // The far edges take in the whole last cell: columns 2 to 4 at a width of 8 give x0 = 16 and x1
  // = 4 * 8 + 7 = 39.
  const int x0 = c0 * d.w, y0 = r0 * d.h, x1 = c1 * d.w + d.w - 1, y1 = r1 * d.h + d.h - 1;
  gfx::setwritemode(gfx::XOR_PUT);
  gfx::setcolor(8);
  gfx::setlinestyle(gfx::USERBIT_LINE, 0xAAAA, gfx::NORM_WIDTH);
  // The inner lines stop one pixel short of the frame, since XOR pixels drawn over it would mix
  // with its colour. Columns 2 to 4 at a width of 8 put them at x = 24 and 32.
  for (int c = c0 + 1; c <= c1; ++c) gfx::line(c * d.w, y0 + 1, c * d.w, y1 - 1);
  for (int r = r0 + 1; r <= r1; ++r) gfx::line(x0 + 1, r * d.h, x1 - 1, r * d.h);
  gfx::setcolor(14);
  gfx::setlinestyle(gfx::USERBIT_LINE, 0x3333, gfx::NORM_WIDTH);
  gfx::rectangle(x0, y0, x1, y1);
  if (d.w != 8) DrawByteAlignedMarks({x0, y0, x1, y1});
}

// The size in cells over the saved corner of the screen.
void show_size(const Drag& d, const std::vector<uint8_t>& corner) {
  // Putting the corner back wipes the previous size, as outtextxy paints only the strokes of the
  // letters.
  gfx::putimage(gfx::getmaxx() - k_size_width, gfx::getmaxy() - k_size_height, corner.data(),
                gfx::COPY_PUT);
  char text[32];
  // Both end cells count: a drag from column 5 back to column 3 is 3 wide.
  std::snprintf(text, sizeof text, "%dx%d", std::abs(d.end.col - d.start.col) + 1,
                std::abs(d.end.row - d.start.row) + 1);
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  gfx::setcolor(14);
  gfx::outtextxy(gfx::getmaxx() - 55, gfx::getmaxy() - 11, text);
}

// Rows stop at 42 and columns at the one holding the right screen edge. With cells of 8 by 8 the
// point (100, 50) is column 12, row 6.
Cell cell_at(int x, int y, const Drag& d) {
  return {std::clamp(x / d.w, 0, gfx::getmaxx() / d.w), std::clamp(y / d.h, 0, k_window_rows - 1)};
}

// Follows the pointer while the left button is held. 0 when the input ended first.
int drag_cells(Drag& d, const std::vector<uint8_t>& corner) {
  draw_grid(d);
  show_size(d, corner);
  for (;;) {
    int x = 0, y = 0;
    const int buttons = platform::mouse_read(x, y);
    // The release is tested before the end of input, so a finished drag still counts.
    if (!(buttons & platform::k_button_left)) break;
    if (platform::input_over()) {
      draw_grid(d);
      return 0;
    }
    const Cell c = cell_at(x, y, d);
    if (c == d.end) {
      platform::wait_idle();
      continue;
    }
    // The erasing call needs the old end cell; changing d.end first would leave the old grid on
    // the screen.
    draw_grid(d);
    d.end = c;
    draw_grid(d);
    show_size(d, corner);
  }
  draw_grid(d);
  return 1;
}

// Waits for a left press; 0 when the input ended first.
int wait_left_press(int& x, int& y) {
  while (!(platform::mouse_read(x, y) & platform::k_button_left)) {
    if (platform::input_over()) return 0;
    platform::wait_idle();
  }
  return 1;
}

void place_window(const Drag& d, int font) {
  const int wrap = ui::ask_choice(150, 100, "How should long lines be handled?", "~C~hop text",
                                  "~W~rap text", k_scan_c, k_scan_w, -1, k_topic_long_lines);
  if (wrap < 0) return;
  const TextWindow now = drawing_state.text_window;
  const TextWindow next{int16_t(d.start.col), int16_t(d.start.row), int16_t(d.end.col),
                        int16_t(d.end.row),   int16_t(wrap),        int16_t(font)};
  const bool moved =
      now.x0 != next.x0 || now.y0 != next.y0 || now.x1 != next.x1 || now.y1 != next.y1;
  const int16_t values[6] = {next.x0, next.y0, next.x1, next.y1, next.wrap, next.font};
  if (moved) scene_add(kind_text_window, 6, values);
  set_text_window(next);
}

}  // namespace

void resize_text_window() {
  const char* labels[5];
  for (int i = 0; i < 5; ++i) labels[i] = k_text_window_fonts[i].label;
  const int font = ui::choose_from_list(-1, -1, labels, "Text Window Font Sizes",
                                        drawing_state.text_window.font, k_topic_font_sizes);
  if (font < 0) return;
  apply_all_state();  // the pointer free of the chooser's box again, within the mouse borders
  StatusMessage("Click and Drag where you want the Text Window to be");
  int x = 0, y = 0;
  // The overlays are still in place here, so only the status bar has to be put right.
  if (!wait_left_press(x, y)) {
    RefreshStatusBar();
    return;
  }
  const int aside = overlays_aside();
  drawing_state.text_window.font = int16_t(font);
  platform::mouse_off();
  const int left = gfx::getmaxx() - k_size_width, top = gfx::getmaxy() - k_size_height;
  std::vector<uint8_t> corner(gfx::imagesize(left, top, gfx::getmaxx() - 1, gfx::getmaxy() - 1));
  // Taken while the pointer is hidden, so that its image is not saved with the corner.
  gfx::getimage(left, top, gfx::getmaxx() - 1, gfx::getmaxy() - 1, corner.data());
  Drag d{{}, {}, text_window_font(font).cell_width, text_window_font(font).cell_height};
  // cell_at needs d.w and d.h from the line above. With both ends on the pressed cell the drag
  // starts as 1x1.
  d.start = d.end = cell_at(x, y, d);
  // Keeps the pointer on the rows a window may use: a cell height of 8 gives a lowest y of 43 * 8
  // - 1 = 343.
  platform::mouse_set_limits(0, 0, gfx::getmaxx(), k_window_rows * d.h - 1);
  platform::mouse_on();
  const int released = drag_cells(d, corner);
  platform::mouse_off();
  gfx::putimage(left, top, corner.data(), gfx::COPY_PUT);
  apply_all_state();
  if (released) place_window(d, font);
  apply_all_state();
  platform::mouse_on();
  if (aside) overlays_back();
  RefreshStatusBar();
}
