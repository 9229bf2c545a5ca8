#pragma once
// The menubar and its pull-down menus. Nothing of it is on screen between interactions: while
// the right button is held a bar of eight titles covers the top of the screen, the title under
// the pointer drops its menu, and releasing over an enabled item picks it. The bar and the menu
// then vanish and the pixels under them are put back exactly. A pick is a (menu, item) pair,
// both counted from 0 in table order with separators counted as items; the main loop turns it
// into a command. The menus have no keys of their own: the accelerators written in the labels
// belong to the main loop.
//
// The table is static data; the owners of the state the check marks and the three state labels
// show (tools, toggles, locks) set them through menu_check and menu_set_label.

#include <cstdint>
#include <span>

namespace ui {

struct MenuItem {
  const char* label;   // null for a separator; "~" splits the name from the accelerator
  int16_t disabled;    // nonzero: drawn grey and cannot be picked (separators are disabled)
  int16_t separator;   // set for separators
  int16_t checked;     // nonzero: a check mark in the check column
  int16_t help_topic;  // shown by help on menus; -1 none
};

struct MenuTitle {
  const char* title;     // as drawn, one space before and after
  int16_t item_count;    // number of items
  MenuItem* items;       // the menu's items
  int16_t check_column;  // 1: a column for check marks, labels indented by two characters
  int16_t title_box[4];  // x1, y1, x2, y2 of the title on the bar (menu_layout)
  int16_t width;         // drop-down width in characters (menu_layout; -1 before)
  int16_t dropped;       // 1 while the drop-down is on screen and its background is held
  int16_t drop_box[4];   // x1, y1, x2, y2 of the drop-down (menu_layout)
  uint16_t saved_size;   // bytes of the image holding the background under the drop-down
};

inline constexpr int menu_count = 8;

// The Menubar, in bar order.
extern MenuTitle menubar[menu_count];

enum MenuId : int {
  menu_project,
  menu_misc,
  menu_modes,
  menu_options,
  menu_fill,
  menu_fonts,
  menu_mouse,
  menu_windows,
};

// Item indices of each menu, in table order; sep_N are the separators.
namespace project_menu {
enum Item : int {
  about,
  system_info,
  sep_1,
  current_help,
  general_help,
  help_on_menus,
  sep_2,
  new_scene,
  load_scene,
  save_scene,
  load_icon,
  load_edit_icon,
  sep_3,
  save_setup,
  scene_options,
  optimize_scene,
  sep_4,
  save_and_exit,
  exit_editor,
  count
};
}
namespace misc_menu {
enum Item : int {
  drawing_color,
  sep_1,
  palette_editor,
  sep_2,
  define_text_variable,
  query_text_variable,
  sep_3,
  show_invisible_points,
  count
};
}
namespace modes_menu {
enum Item : int {
  line,
  pixel,
  text,
  rectangle,
  circular_arc,
  polygon,
  filled_bar,
  circle,
  ellipse,
  flood_fill,
  copy_to_clipboard,
  paste_clipboard,
  zoom,
  magnify,
  mouse_field,
  button,
  import_text,
  bezier_curve,
  elliptical_arc,
  pie_slice,
  elliptical_pie,
  move_region,
  edit_region,
  count
};
}
namespace options_menu {
enum Item : int {
  undo,
  redo,
  redraw_scene,
  object_lister,
  sep_1,
  status_bar,
  toolbox,
  sep_2,
  left_border,
  right_border,
  top_border,
  bottom_border,
  reset_borders,
  sep_3,
  grid_snap,
  toggle_grid_snap,
  sep_4,
  line_pattern_editor,
  draw_mode,
  destroy_clipboard,
  save_clipboard,
  paste_lock,
  clipboard_lock,
  sep_5,
  zooming_windows,
  redraw_step,
  bezier_smoothness,
  count
};
}
namespace fill_menu {
enum Item : int {
  help_on_fill,
  sep_1,
  toggle_fill,
  sep_2,
  fill_color,
  fill_border,
  fill_pattern,
  sep_3,
  pattern_editor,
  load_pattern,
  save_pattern,
  count
};
}
namespace fonts_menu {
enum Item : int {
  font_style,
  choose_size,
  sep_1,
  size_1,  // size_1 + n - 1 is "Font Size - nX", n = 1..10
  size_2,
  size_3,
  size_4,
  size_5,
  size_6,
  size_7,
  size_8,
  size_9,
  size_10,
  count
};
}
namespace mouse_menu {
enum Item : int {
  field_info,
  sep_1,
  show_fields,
  edit_field,
  sep_2,
  kill_fields,
  sep_3,
  button_designer,
  count
};
}
namespace windows_menu {
enum Item : int {
  help_on_windows,
  show_borders,
  sep_1,
  resize_text,
  clear_text,
  disable_text,
  sep_2,
  reset_windows,
  sep_3,
  zoom_last_icon,
  count
};
}

// The labels the Options menu's three state items switch between (note the lower-case "alt").
// Paste Lock: Off, COPY, XOR, OR, AND, NOT; Clipboard Lock: Off, On; Draw mode: COPY, XOR.
extern const char* const paste_lock_labels[6];
extern const char* const clipboard_lock_labels[2];
extern const char* const draw_mode_labels[2];

// --- State
// ------------------------------------------------------------------------------------

// Labels, check marks and disabled flags back to the program's start; geometry to "not laid
// out" (width -1) and nothing dropped. Part of the reset of the global state.
void menubar_reset();

// Sets (on nonzero) or clears the check mark of an item; out-of-range indices do nothing.
void menu_check(int menu, int item, int on);
// 1 when the item carries a check mark, 0 when not or out of range.
int menu_checked(int menu, int item);
// Clears every check mark of a menu (the owner of a one-of-many choice then sets one).
void menu_clear_checks(int menu);
// Replaces an item's label (the state variants above); out-of-range indices do nothing.
void menu_set_label(int menu, int item, const char* label);
// The items of a menu; empty for an index out of range.
std::span<MenuItem> menu_items(int menu);

// --- Start-up
// ---------------------------------------------------------------------------------

// Allocates the image that holds the strip under the bar. 1, or 0 when memory is short (start-up
// then ends with "Insufficient Memory for menubar").
int menubar_alloc();
// Frees the strip image and any on-demand buffer.
void menubar_free();
// Measures cw and ch in the default font and computes every title and drop-down box. Called once
// after the graphics surface is up.
void menu_layout();
// The geometry units menu_layout measured: width of "F", height of "Fill-OFF".
int menu_char_width();
int menu_char_height();

// --- The interaction
// --------------------------------------------------------------------------

// Runs the whole press-drag-release interaction; the caller has seen the right button go down.
// Returns 1 with menu and item filled when an enabled item was picked, else 0. The screen is
// as before when it returns. A window being closed or input that has ended also ends it, with
// no pick. The titles are within the pointer's reach whatever the mouse borders.
int menubar_run(int& menu, int& item);

// The help-on-menus mode (Alt-H, the Project menu): picks show their help topic instead of
// running; Escape or a click inside its window ends it.
void help_on_menus();

// --- The parts of the interaction, for the start-up and the tests
// ---------------------------------------------

// The title under (x, y), first in bar order, or -1.
int menu_title_at(int x, int y);
// Within menu's drop-down box (edges included): the enabled item on that row, or -2; -1 outside.
int menu_item_at(int menu, int x, int y);
// Draws the bar over the strip (not saving it).
void menubar_draw();
// Inverts the title and, when the background can be held, draws the drop-down and confines the
// pointer to it. Without memory for a buffer: beep_error, and that part is not shown.
void menu_open(int menu);
// Inverts the title back, puts a held background back and gives the pointer the whole screen.
void menu_close(int menu);
// Inverts item's row of menu's drop-down; twice gives the pixels back.
void menu_toggle_highlight(int menu, int item);

// For tests: the n-th on-demand buffer allocation from now fails (0 the next one); -1 none.
void menubar_fail_allocation(int n);

}  // namespace ui
