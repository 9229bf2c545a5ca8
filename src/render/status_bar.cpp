/*
 * Draws a status strip along the bottom of the screen from drawing_state: write mode and tool,
 * font, and swatches for the colours, fill pattern and line style. The pixels under the strip are
 * saved before it first appears and put back when it is hidden; status_bar.drawn tells whether
 * that copy is current. Drawing the strip overwrites the surface's colour, fill, line and text
 * settings, so RefreshStatusBar and StatusMessage end with apply_all_state, and the public
 * functions that draw do so with the pointer off.
 */
#include "render/status_bar.h"

#include <cstdio>
#include <string>
#include <vector>

#include "elements/bevel.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "render/toolbox.h"

StatusBarState status_bar = {1, 0};

namespace {

constexpr const char* k_write_mode_names[] = {"COPY", "XOR", "OR", "AND", "NOT"};
constexpr const char* k_font_names[] = {"Default Font", "Triplex Font", "Small Font",
                                        "Sans-Serif Font", "Gothic Font"};

std::vector<uint8_t> g_saved;  // the area under the bar while it is drawn

int maxx() { return gfx::getmaxx(); }
int maxy() { return gfx::getmaxy(); }

// Call only while drawn is 0, or the copy would hold the strip itself. The buffer is sized once
// and then reused.
void save_background() {
  const int y0 = maxy() - 26, y1 = maxy() + 1;
  if (g_saved.empty()) g_saved.resize(gfx::imagesize(0, y0, maxx(), y1));
  gfx::getimage(0, y0, maxx(), y1, g_saved.data());
  status_bar.drawn = 1;
}

// The drawn check makes a repeated call harmless and keeps an unfilled buffer from being put on
// the screen.
void restore_background() {
  if (!status_bar.drawn) return;
  gfx::putimage(0, maxy() - 26, g_saved.data(), gfx::COPY_PUT);
  status_bar.drawn = 0;
}

void draw_panel() {
  // StatusMessage comes here without setting a mode, so a user's XOR must be switched off first.
  gfx::setwritemode(gfx::COPY_PUT);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  gfx::setfillstyle(gfx::SOLID_FILL, 7);
  gfx::bar(4, maxy() - 23, maxx() - 4, maxy() - 2);
  draw_bevel(4, maxy() - 23, maxx() - 4, maxy() - 2, 2, 2, 15, 8, 7, 1);
}

// Bottom justification puts fonts of different heights on the same lower edge.
void write_left(int x, const std::string& text) {
  gfx::setcolor(0);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
  gfx::outtextxy(x, maxy() - 7, text.c_str());
}

bool draws_filled(int tool) {
  return tool == tool_rectangle || tool == tool_polygon || tool == tool_circle ||
         tool == tool_ellipse;
}

std::string mode_and_tool() {
  const DrawingState& d = drawing_state;
  // An out-of-range mode is shown as COPY; a replayed scene can set mode 2, so the names go beyond
  // the two the pickers use.
  const int mode = d.write_mode >= 0 && d.write_mode <= 4 ? d.write_mode : 0;
  std::string text = std::string(k_write_mode_names[mode]) + ": ";
  const int tool = current_tool.id;
  if (tool >= 0 && tool < tool_count) text += k_tool_names[tool];
  if (draws_filled(tool) && d.fill_toggle) text += " [FILL]";
  return text;
}

void draw_font_field() {
  const DrawingState& d = drawing_state;
  const int font = d.font >= 0 && d.font <= 4 ? d.font : 0;
  char text[40];
  std::snprintf(text, sizeof text, "(x%d) %s", d.char_size, k_font_names[font]);
  // The name is drawn in its own font as a sample; char_size appears only as the number, so a size
  // 10 font still fits.
  gfx::settextstyle(font, gfx::HORIZ_DIR, font == gfx::SMALL_FONT ? 0 : 1);
  write_left(245, text);
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
}

// A swatch from x0 to x1 in a sunken frame; white and dark grey get a grey outline, since
// they would vanish against the frame.
void draw_swatch_frame(int x0, int x1, int colour_of_fill) {
  const int y0 = maxy() - 19, y1 = maxy() - 6;
  draw_bevel(x0, y0, x1, y1, 1, 1, 8, 15, 7, 1);
  if (colour_of_fill == 15 || colour_of_fill == 8) {
    gfx::setcolor(7);
    gfx::rectangle(x0, y0, x1, y1);
  }
}

void fill_swatch(int x0, int x1, int colour_of_fill) {
  // The inset spares the grey outline: for colour 15 between m - 28 and m - 11, the bar covers m -
  // 27 to m - 12.
  const int inset = colour_of_fill == 15 || colour_of_fill == 8 ? 1 : 0;
  gfx::bar(x0 + inset, maxy() - 19 + inset, x1 - inset, maxy() - 6 - inset);
}

void draw_colour_swatch(int x0, int x1, int colour) {
  draw_swatch_frame(x0, x1, colour);
  gfx::setfillstyle(gfx::SOLID_FILL, colour);
  fill_swatch(x0, x1, colour);
}

void draw_swatches() {
  const DrawingState& d = drawing_state;
  const int m = maxx();
  draw_colour_swatch(m - 28, m - 11, d.colour);
  draw_colour_swatch(m - 57, m - 40, d.fill_colour);
  draw_colour_swatch(m - 86, m - 69, d.border_colour);
  draw_swatch_frame(m - 130, m - 98, d.fill_colour);
  apply_fill_state();
  fill_swatch(m - 130, m - 98, d.fill_colour);
  // Passing 0 here and to fill_swatch means no outline and no inset, although the swatch is filled
  // white.
  draw_swatch_frame(m - 174, m - 142, 0);
  gfx::setfillstyle(gfx::SOLID_FILL, 15);
  fill_swatch(m - 174, m - 142, 0);
  gfx::setcolor(0);
  gfx::setlinestyle(d.line_style, d.line_pattern, d.thickness);
  gfx::line(m - 172, maxy() - 13, m - 144, maxy() - 13);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

}  // namespace

void RefreshStatusBar() {
  platform::mouse_off();
  if (!status_bar.visible) {
    restore_background();
    platform::mouse_on();
    return;
  }
  gfx::setwritemode(gfx::COPY_PUT);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  if (!status_bar.drawn) save_background();
  draw_panel();
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  write_left(9, mode_and_tool());
  draw_font_field();
  draw_swatches();
  apply_all_state();
  platform::mouse_on();
}

// Leaves visible as it is, so the next RefreshStatusBar shows the strip again over a newly saved
// background.
void HideStatusBar() {
  platform::mouse_off();
  restore_background();
  platform::mouse_on();
}

void ToggleStatusBar() {
  status_bar.visible = !status_bar.visible;
  RefreshStatusBar();
}

void status_bar_after_redraw() {
  // After a redraw the saved pixels belong to the old picture; clearing drawn first makes the
  // refresh save new ones, or restore nothing when the strip is hidden.
  status_bar.drawn = 0;
  RefreshStatusBar();
}

// The text replaces all the fields until the next refresh; with the strip hidden it is not shown.
void StatusMessage(const char* text) {
  platform::mouse_off();
  if (status_bar.visible) {
    if (!status_bar.drawn) save_background();
    draw_panel();
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    write_left(9, text);
    apply_all_state();
  } else {
    restore_background();
  }
  platform::mouse_on();
}
