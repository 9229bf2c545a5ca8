#pragma once
// The toolkit's drawing routines: the 3-D look of windows and dialogs, labels with a hot letter,
// text boxes, XOR outlines and the zoom animation. Rectangles are x1, y1, x2, y2 in screen
// pixels, both corners included; inverted corners are put in order first.

#include "platform/graphics.h"

namespace ui {

// The toolkit-wide drawing state, one instance for the whole program.
struct ToolkitDrawing {
  int label_colour;    // colour of label text, starts 0
  int hot_colour;      // colour of a label's hot letter, starts 1
  int zoom_windows;    // 1: windows with the zoom style animate; starts 1, the setup file sets it
  int drawing_dialog;  // 1 while dialog_draw draws a whole dialog
  int label_start_x;   // start and end x of the most recently drawn text-button label
  int label_end_x;
  int char_width;  // width and height of "W" in the default font, 8 and 8
  int char_height;
};

extern ToolkitDrawing g_toolkit_drawing;

// The state at program start (colours 0 and 1, zooming on, characters 8 x 8).
void toolkit_drawing_reset();
// Sets the label colour and the hot-letter colour.
void set_label_colours(int normal, int hot);
// Flips zoom_windows and says so ("Zooming Windows are now ENABLED" or "DISABLED", topic 180);
// returns the new value. The menu item sets its check mark to match.
int zoom_windows_toggle();

// The surface attributes a toolkit routine changes, so that it can give them back: a pop-up
// never disturbs the drawing state of the picture below it.
struct SurfaceAttributes {
  gfx::viewporttype viewport;
  int colour;
  gfx::linesettingstype line;
  gfx::fillsettingstype fill;
  char fill_pattern[8];
  gfx::textsettingstype text;
  int cp_x, cp_y;
};

// The current attributes; then the viewport becomes the whole screen (clipping on).
SurfaceAttributes surface_attributes_enter();
// Puts back what surface_attributes_enter saw; the write mode is left at COPY, which the
// toolkit always leaves behind (the surface does not report the mode).
void surface_attributes_leave(const SurfaceAttributes& saved);

// draw_bevel with light 15, dark 8, mitre 7, inset 1.
void draw_raised(int x1, int y1, int x2, int y2, int tx, int ty);
// draw_bevel with light 8, dark 15, mitre 7, inset 1.
void draw_sunken(int x1, int y1, int x2, int y2, int tx, int ty);
// A black rectangle on the rect; one pixel outside it white lines top and left, dark grey
// right and bottom.
void draw_edge_raised(int x1, int y1, int x2, int y2);
// As draw_edge_raised with dark grey top and left, white right and bottom.
void draw_edge_sunken(int x1, int y1, int x2, int y2);
// Dark grey rectangle (x1, y1, x2 - 1, y2 - 1), then white (x1 + 1, y1 + 1, x2, y2).
void draw_etched(int x1, int y1, int x2, int y2);
// Dark grey line from x1 to x2 at y, then white at y + 1, in the line style in force: the
// groove under a dialog's title.
void draw_etched_line(int x1, int x2, int y);
// Text at (x, y) in colour over its shadow in black one pixel down and right: a dialog's headings.
void draw_shadowed_text(int x, int y, int colour, const char* text);
// A solid one-pixel outline in outline colour, the inside a bar in fill colour and pattern.
void draw_framed_bar(int x1, int y1, int x2, int y2, int outline, int fill, int pattern);
// Unless box is -1, a filled box length x char_width wide and char_height + 7 high with its
// bottom edge at y + 4; then the text in the default font at (x, y + 2), bottom-justified.
void draw_text_box(int x, int y, int text_colour, int box, const char* text);
// The label from (x, y) onward in the current font: the part between the first two "~" (or,
// without a tilde, the first two "_") in the hot colour, the rest in the label colour; the
// markers are not drawn. Leaves the current position after the label.
void draw_hot_label(int x, int y, const char* label);
// A rectangle in colour 13 in XOR mode: drawing it twice removes it.
void draw_xor_rect(int x1, int y1, int x2, int y2);
// Unless zooming is off: 40 dotted XOR rectangles in colour 7 growing from (px, py) to the rect
// (opening) or shrinking back to the point (closing), each shown for a few milliseconds of the
// backend's time; nothing is left on the screen.
void draw_zoom_box(int px, int py, int x1, int y1, int x2, int y2, int opening);
// draw_zoom_box growing from the rectangle (fx1, fy1)-(fx2, fy2) instead of a point, or
// shrinking back to it.
void draw_zoom_from_rect(int fx1, int fy1, int fx2, int fy2, int x1, int y1, int x2, int y2,
                         int opening);

// Label measuring: tildes are not counted.
int label_text_width(const char* label);  // in the current font
// The extent a text button needs in font and size: label width + 23 by text height + 14.
struct LabelExtent {
  int width, height;
};
LabelExtent label_extent(const char* label, int font, int size);
// The widest of count labels in the current font.
int widest_label_width(int count, const char* const* labels);

}  // namespace ui
