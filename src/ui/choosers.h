#pragma once
// The small modal pickers: the list chooser (labelled rows with hot letters), and the floating
// colour and fill-pattern grids. The drawing-mode, font and font-size lists the main loop and
// the editors open are list choosers with fixed rows, given here with their titles and topics.

#include <span>

namespace ui {

// --- List chooser ------------------------------------------------------------------------------

// Where a list chooser of count rows stands: (x, y) the top-left of its raised panel, w its
// inner width, h its height, r the row pitch. fits is 0 when its window does not fit on the
// screen at all.
struct ListChooserLayout {
  int x, y, w, h, r;
  int fits;
};

// The layout for labels and title, placed at (x, y) or, with x or y -1, at (px, py) (the
// pointer), then held on the screen.
ListChooserLayout list_chooser_layout(int x, int y, int px, int py,
                                      std::span<const char* const> labels, const char* title);

// The upper-cased character after the label's first "~", or 0 when it has none.
int list_hot_letter(const char* label);

// Runs the list chooser at (x, y) (-1 for either: at the pointer) with the rows preselected at
// default_index (-1 none). Returns the chosen row, or -1 for Escape or when it does not fit.
int choose_from_list(int x, int y, std::span<const char* const> labels, const char* title,
                     int default_index, int help_topic);

// The top-left corner that centres the list chooser on the screen, for choose_from_list.
void list_chooser_centre(std::span<const char* const> labels, const char* title, int& x,
                         int& y);

// The fixed lists. Each returns the row chosen (which is the value: a write mode, a font, a
// size) or -1 for Escape and for Exit; the caller compares it with the current value.
// The font lists open centred for the main loop's commands and at the pointer for the editor
// menu's.
enum class ListPlace { centred, at_pointer };
int pick_write_mode(int current_mode);  // "Drawing Modes" at the pointer: 0 COPY, 1 XOR
// "Available Fonts": fonts 0-4.
int pick_font_style(int current_font, ListPlace place = ListPlace::centred);
// "Font Sizes": sizes 1-10 (0 counts as 10).
int pick_font_size(int current_size, ListPlace place = ListPlace::centred);

// --- Colour and pattern grids ------------------------------------------------------------------

// The cells of a grid chooser and where its panel stands.
struct GridChooser {
  int columns, rows;         // 4 x 4 colours, 4 x 3 patterns
  int cell_w, cell_h;        // one cell's image
  int pitch_x, pitch_y;      // distance from one cell to the next
  int panel_x, panel_y;      // top-left of the panel, remembered for the whole run
  int help_topic;            // the pattern chooser's own topic; the colour chooser is given one
};

extern GridChooser g_color_grid;
extern GridChooser g_pattern_grid;

int grid_panel_width(const GridChooser& grid);
int grid_panel_height(const GridChooser& grid);  // the cells and the 17-pixel title strip
// Top-left corner of cell k.
void grid_cell_origin(const GridChooser& grid, int k, int& x, int& y);
// The cell under (x, y), or -1.
int grid_cell_at(const GridChooser& grid, int x, int y);
// 1 when (x, y) is on the title strip (the close box included), and on the close box.
int grid_on_strip(const GridChooser& grid, int x, int y);
int grid_on_close_box(const GridChooser& grid, int x, int y);

// Runs the colour grid under title; a chosen cell is stored in colour. With live set the new
// cell is marked and the status display refreshed as soon as it is chosen.
void color_chooser(const char* title, int& colour, int live, int help_topic);
// Runs the pattern grid (topic 77); a chosen cell is stored in pattern.
void pattern_chooser(const char* title, int& pattern);

// The routine that refreshes the status display after a chooser (the main loop's status bar);
// null does nothing.
void set_chooser_status_refresh(void (*refresh)());

}  // namespace ui
