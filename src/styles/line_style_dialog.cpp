/*
 * Draws a modal dialog of line samples and sixteen pattern-bit buttons, and turns presses on them
 * into a style, a thickness and a pattern. LineStyleDialog edits its own copy of the pattern,
 * polls through style_poll and sorts presses with the two hit tests. The caller's variables are
 * written only as the loop ends, so cancelling leaves them as they were. edit_line_style connects
 * the dialog to the drawing state.
 */
#include "styles/line_style_dialog.h"

#include "images/resource.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "scene/scene.h"
#include "styles/style_dialog.h"
#include "ui/draw.h"
#include "ui/window.h"

namespace styles {

namespace {

constexpr int k_rows = 5, k_row_pitch = 27, k_bits = 16, k_bit_pitch = 21;
constexpr int k_bits_x = 135, k_bits_y = 213;
constexpr int k_topic = 75;

// The click rows of the samples: y from 62 + 27 i to 84 + 27 i.
constexpr int k_row_top = 62, k_row_bottom = 84;

// The row number doubles as the style given to setlinestyle. Row 4 is the user-defined style, the
// one that uses pattern. It is painted again after a bit flips, so its two areas are first filled
// with colour 7 to remove the old line.
void draw_sample(int row, unsigned pattern) {
  const int y = 73 + k_row_pitch * row;
  if (row == 4) {
    gfx::setfillstyle(gfx::SOLID_FILL, 7);
    gfx::bar(144, 66 + k_row_pitch * row, 266, 80 + k_row_pitch * row);
    gfx::bar(349, 66 + k_row_pitch * row, 449, 80 + k_row_pitch * row);
  }
  gfx::setcolor(0);
  gfx::setlinestyle(row, pattern, 3);
  gfx::line(150, y, 260, y);
  gfx::setlinestyle(row, pattern, 1);
  gfx::line(353, y, 445, y);
  // Back to thin solid lines, or the separators that draw_dialog draws next would take the
  // sample's style.
  gfx::setlinestyle(gfx::SOLID_LINE, 0, 1);
}

// Bit 0 is the leftmost button and bit 15 the rightmost, at x 450. A set bit shows the image
// inverted.
void draw_bit(int i, unsigned pattern) {
  const bool set = (pattern >> i) & 1;
  draw_resource(ui::res::SMBUTTON, k_bits_x + k_bit_pitch * i, k_bits_y,
                set ? gfx::NOT_PUT : gfx::COPY_PUT);
}

void draw_dialog(unsigned pattern) {
  platform::mouse_off();
  ui::draw_raised(105, 50, 498, 287, 2, 2);
  for (int i = 0; i < k_rows; ++i) {
    ui::draw_sunken(143, 65 + k_row_pitch * i, 267, 81 + k_row_pitch * i, 1, 1);
    ui::draw_sunken(348, 65 + k_row_pitch * i, 450, 81 + k_row_pitch * i, 1, 1);
    draw_sample(i, pattern);
  }
  ui::draw_sunken(127, 208, 475, 231, 1, 1);
  gfx::setcolor(0);
  for (int i = 0; i < k_bits; ++i) {
    gfx::line(134 + k_bit_pitch * i, 213, 134 + k_bit_pitch * i, 226);
    gfx::line(153 + k_bit_pitch * i, 213, 153 + k_bit_pitch * i, 226);
    draw_bit(i, pattern);
  }
  platform::mouse_on();
}

}  // namespace

// A press at (400, 120) is in the thin column and in row 2, which spans y 116 to 138, so it gives
// style 2 and thickness 1. On a miss neither output is written.
int line_sample_at(int x, int y, int& style, int& thickness) {
  int column_thickness = 0;
  if (x >= 139 && x <= 271) column_thickness = 3;
  if (x >= 344 && x <= 454) column_thickness = 1;
  if (!column_thickness) return 0;
  for (int i = 0; i < k_rows; ++i) {
    if (y < k_row_top + k_row_pitch * i || y > k_row_bottom + k_row_pitch * i) continue;
    style = i;
    thickness = column_thickness;
    return 1;
  }
  return 0;
}

// With a pitch of 21, x 200 falls on bit 3 (198 to 215), while x 153 to 155 lies between two
// buttons and gives -1.
int line_pattern_button_at(int x, int y) {
  if (y < 213 || y > 226) return -1;
  for (int i = 0; i < k_bits; ++i)
    if (x >= k_bits_x + k_bit_pitch * i && x <= 152 + k_bit_pitch * i) return i;
  return -1;
}

int LineStyleDialog(int& style, int& thickness, unsigned& pattern) {
  ui::Window* window =
      ui::window_open(98, 44, 408, 250, 7, 7, ui::window_zoom | ui::window_outline);
  if (!window) {
    report_no_memory(0, "Line Style Dialog");
    return 0;
  }
  unsigned edited = pattern & 0xFFFF;
  draw_dialog(edited);
  ui::Control buttons[2] = {style_button(87, 206, "  OK  ", 0x18, 1),
                            style_button(257, 206, "CANCEL", 0x2E, 0)};
  ui::dialog_draw(window, 2, buttons);
  for (bool open = true; open;) {
    int x = 0, y = 0;
    const int got = style_poll(window, 2, buttons, k_topic, x, y);
    if (got == 0) pattern = edited;
    if (got == 0 || got == 1 || got == k_poll_closed) break;
    if (got != k_poll_press) continue;
    const int bit = line_pattern_button_at(x, y);
    int picked_style = 0, picked_thickness = 0;
    if (bit >= 0) {
      edited ^= 1u << bit;
      platform::mouse_off();
      draw_bit(bit, edited);
      // Of the five samples only row 4 depends on the pattern, so the others need no repainting.
      draw_sample(4, edited);
      platform::mouse_on();
    } else if (line_sample_at(x, y, picked_style, picked_thickness)) {
      style = picked_style;
      thickness = picked_thickness;
      pattern = edited;
      open = false;
    }
    // style_poll reports a press for as long as the button is down; without this wait one click
    // would flip the same bit again and again.
    platform::wait_left_release();
  }
  ui::window_close(window);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, 1);
  const MouseBorders& b = drawing_state.mouse_borders;
  platform::mouse_set_limits(b.left, b.top, b.right, b.bottom);
  return 1;
}

// Cancel also returns 1, with the values untouched, so set_line_style then receives the current
// settings again. Only a window that cannot open skips the call.
void edit_line_style() {
  int style = drawing_state.line_style, thickness = drawing_state.thickness;
  unsigned pattern = drawing_state.line_pattern;
  if (LineStyleDialog(style, thickness, pattern)) set_line_style(style, pattern, thickness);
}

}  // namespace styles
