/*
 * Runs the drop-down menu bar, which shows while the right button is held and gives back the item
 * under the pointer at release. menubar_reset fills the live items from constant tables,
 * menu_layout measures the boxes, and menubar_run then saves the strip under the bar, draws it and
 * follows the pointer until release. The screen under the bar, under the open drop-down and under
 * a highlight passes through three shared buffers, so one menu can be open at a time.
 * help_on_menus runs the same bar in a loop but shows the picked item's help topic.
 */
#include "ui/menubar.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "images/resource.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "render/status_bar.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/message_box.h"
#include "ui/window.h"

namespace ui {

namespace {

constexpr MenuItem item(const char* label, int16_t help_topic, int16_t checked_at_start = 0) {
  return {label, 0, 0, checked_at_start, help_topic};
}
// Both the separator and the disabled flag are set, so draw_items draws a groove for it and
// menu_item_at never gives it as a pick.
constexpr MenuItem separator = {nullptr, 1, 1, 0, 0};
constexpr int16_t checked = 1;  // checked at start

// clang-format off
constexpr MenuItem k_project[] = {
    item("About Canvora            ", 200),  // about
    item("System Info      ~Alt-F10", 201),
    separator,
    item("Current Help          ~F1", 274),  // current_help
    item("General Help      ~Alt-F1", 273),
    item("Help on Menus      ~Alt-H", 202),
    separator,
    item("New Scene          ~Alt-N", 203),  // new_scene
    item("Load Scene...         ~F2", 204),
    item("Save Scene...         ~F3", 205),
    item("Load Icon...      ~Ctrl-L", 206),
    item("Load/Edit Icon ~Ctrl-Sh-L", 206),
    separator,
    item("Save Setup               ", 282),  // save_setup
    item("Scene Options     ~Ctrl-C", 296),
    item("Optimize Scene    ~Ctrl-O", 580),
    separator,
    item("Save & Exit...    ~Ctrl-X", 297),  // save_and_exit
    item("Exit               ~Alt-X", 207),
};

// The constant tables hold the start-up state only. Changes to check marks and labels go to the g_
// copies, and menubar_reset brings these values back.
constexpr MenuItem k_misc[] = {
    item("Drawing Color             ~F8", 208),  // drawing_color
    separator,
    item("Color Palette Editor   ~Alt-P", 209),
    separator,
    item("Define Text Variable   ~Alt-9", 293),  // define_text_variable
    item("Query Text Variable    ~Alt-0", 294),
    separator,
    item("Show Invisible Points ~Alt-F7", 579),
};

constexpr MenuItem k_modes[] = {
    item("Line                ~L", 211, checked),  // line
    item("Pixel               ~X", 212),
    item("Text                ~T", 213),
    item("Rectangle           ~R", 214),
    item("Circular Arc        ~A", 215),
    item("Polygon             ~P", 216),  // polygon
    item("Filled Bar          ~B", 217),
    item("Circle              ~C", 218),
    item("Ellipse             ~O", 219),
    item("Flood Fill          ~F", 220),
    item("Copy to Clipboard   ~G", 221),  // copy_to_clipboard
    item("Paste Clipboard     ~I", 222),
    item("Zoom (Edit Icon)    ~Z", 223),
    item("Magnify             ~M", 224),
    item("Mouse Field         ~U", 225),
    item("Button          ~Alt-Q", 225),  // button
    item("Import Text...  ~Alt-I", 226),
    item("Bezier Curve    ~Alt-R", 287),
    item("Elliptical Arc  ~Alt-V", 289),
    item("Pie Slice       ~Alt-Y", 290),
    item("Elliptical Pie  ~Alt-D", 291),  // elliptical_pie
    item("Move Region    ~Ctrl-M", 298),
    item("Edit Region    ~Ctrl-E", 299),
};

// The lock and draw mode labels carry a state in their text. Their replacements are in
// paste_lock_labels, clipboard_lock_labels and draw_mode_labels.
constexpr MenuItem k_options[] = {
    item("Undo                     ~F9", 227),  // undo
    item("Redo               ~Shift-F9", 860),
    item("Redraw Scene            ~F10", 228),
    item("Object Lister         ~Alt-O", 229),
    separator,
    item("Status Bar            ~Space", 230, checked),  // status_bar
    item("Toolbox                 ~Tab", 231, checked),
    separator,
    item("Left   Mouse Border   ~Alt-1", 232),  // left_border
    item("Right  Mouse Border   ~Alt-2", 233),
    item("Top    Mouse Border   ~Alt-3", 234),
    item("Bottom Mouse Border   ~Alt-4", 235),
    item("RESET  Mouse Border   ~Alt-5", 236),
    separator,
    item("Grid Snap           ~Ctrl-F5", 237),  // grid_snap
    item("Toggle Grid Snap    ~Ctrl-F6", 238),
    separator,
    item("Line Pattern Editor ~Ctrl-F7", 239),  // line_pattern_editor
    item("Draw mode: COPY       ~Alt-W", 240),
    item("Destroy Clipboard    ~Ctrl-D", 241),
    item("Save Clipboard       ~Ctrl-W", 275),
    item("Paste Lock:     Off   ~Alt-K", 280),  // paste_lock
    item("Clipboard Lock: Off   ~Alt-C", 286),
    separator,
    item("Zooming Windows       ~Alt-Z", 279, checked),  // zooming_windows
    item("Redraw (Step)     ~Shift-F10", 281),
    item("Bezier Curve Smoothness    ", 288),
};

constexpr MenuItem k_fill[] = {
    item("Help on Flood Fill         ", 242),  // help_on_fill
    separator,
    item("Toggle Fill On/Off       ~E", 243),
    separator,
    item("Fill Color              ~F7", 244),  // fill_color
    item("Fill Border             ~F6", 245),
    item("Fill Pattern            ~F5", 246),
    separator,
    item("Fill Pattern Editor     ~F4", 247),  // pattern_editor
    item("Load Pattern...    ~Ctrl-F2", 248),
    item("Save Pattern...    ~Ctrl-F3", 249),
};

constexpr MenuItem k_fonts[] = {
    item("Font Style       ~Alt-F", 250),  // font_style
    item("Choose Size     ~Ctrl-F", 251, checked),
    separator,
    item("Font Size - 1X       ~1", 252, checked),  // size_1
    item("Font Size - 2X       ~2", 253),
    item("Font Size - 3X       ~3", 254),
    item("Font Size - 4X       ~4", 255),
    item("Font Size - 5X       ~5", 256),
    item("Font Size - 6X       ~6", 257),
    item("Font Size - 7X       ~7", 258),
    item("Font Size - 8X       ~8", 259),
    item("Font Size - 9X       ~9", 260),
    item("Font Size - 10X      ~0", 261),  // size_10
};

constexpr MenuItem k_mouse[] = {
    item("Field Info              ", 262),  // field_info
    separator,
    item("Show Fields        ~Alt-M", 263, checked),
    item("Edit Field         ~Alt-E", 264),
    separator,
    item("Kill Fields        ~Alt-K", 266),  // kill_fields
    separator,
    item("Button Designer    ~Alt-T", 266),
};

constexpr MenuItem k_windows[] = {
    item("Help on Windows        ", 267),  // help_on_windows
    item("Show Borders     ~Alt-B", 268, checked),
    separator,
    item("Resize Text            ", 271),  // resize_text
    item("Clear Text             ", 272),
    item("Disable Text           ", 276),
    separator,
    item("RESET All Windows      ", 277),  // reset_windows
    separator,
    item("Zoom Last Icon  ~Ctrl-R", 283),
};
// clang-format on

struct MenuDef {
  const char* title;
  std::span<const MenuItem> items;
  // 1 reserves two characters at the left of each item for the check mark. In a menu with 0, a
  // checked item shows no mark.
  int16_t check_column;
};

constexpr MenuDef k_menus[menu_count] = {
    {" Project ", k_project, 0},  // menu_project
    {" Misc ", k_misc, 1},        // menu_misc
    {" Modes ", k_modes, 1},      // menu_modes
    {" Options ", k_options, 1},  // menu_options
    {" Fill ", k_fill, 1},        // menu_fill
    {" Fonts ", k_fonts, 1},      // menu_fonts
    {" Mouse ", k_mouse, 1},      // menu_mouse
    {" Windows ", k_windows, 1},  // menu_windows
};

// The item enums of the header index these tables: their counts and a label per stretch pin
// them.
consteval bool starts_with(const char* label, const char* name) {
  // A separator has no label, so an index that has slipped onto one fails the assertion instead of
  // reading through null.
  if (!label) return false;
  for (; *name; ++name, ++label)
    if (*label != *name) return false;
  return true;
}
// Adding or removing an item in a table without changing its enum stops the build here. The label
// checks below also catch many moves that leave the count the same.
static_assert(std::size(k_project) == project_menu::count);
static_assert(std::size(k_misc) == misc_menu::count);
static_assert(std::size(k_modes) == modes_menu::count);
static_assert(std::size(k_options) == options_menu::count);
static_assert(std::size(k_fill) == fill_menu::count);
static_assert(std::size(k_fonts) == fonts_menu::count);
static_assert(std::size(k_mouse) == mouse_menu::count);
static_assert(std::size(k_windows) == windows_menu::count);
static_assert(starts_with(k_project[project_menu::help_on_menus].label, "Help on Menus"));
static_assert(starts_with(k_project[project_menu::save_setup].label, "Save Setup"));
static_assert(starts_with(k_project[project_menu::exit_editor].label, "Exit "));
static_assert(starts_with(k_misc[misc_menu::show_invisible_points].label, "Show Invisible"));
static_assert(starts_with(k_modes[modes_menu::mouse_field].label, "Mouse Field"));
static_assert(starts_with(k_modes[modes_menu::button].label, "Button"));
static_assert(starts_with(k_modes[modes_menu::edit_region].label, "Edit Region"));
static_assert(starts_with(k_options[options_menu::status_bar].label, "Status Bar"));
static_assert(starts_with(k_options[options_menu::reset_borders].label, "RESET  Mouse"));
static_assert(starts_with(k_options[options_menu::grid_snap].label, "Grid Snap"));
static_assert(starts_with(k_options[options_menu::draw_mode].label, "Draw mode"));
static_assert(starts_with(k_options[options_menu::paste_lock].label, "Paste Lock"));
static_assert(starts_with(k_options[options_menu::clipboard_lock].label, "Clipboard Lock"));
static_assert(starts_with(k_options[options_menu::zooming_windows].label, "Zooming"));
static_assert(starts_with(k_options[options_menu::bezier_smoothness].label, "Bezier Curve S"));
static_assert(starts_with(k_fill[fill_menu::toggle_fill].label, "Toggle Fill"));
static_assert(starts_with(k_fill[fill_menu::save_pattern].label, "Save Pattern"));
static_assert(starts_with(k_fonts[fonts_menu::size_1].label, "Font Size - 1X"));
static_assert(starts_with(k_fonts[fonts_menu::size_10].label, "Font Size - 10X"));
static_assert(starts_with(k_mouse[mouse_menu::show_fields].label, "Show Fields"));
static_assert(starts_with(k_mouse[mouse_menu::button_designer].label, "Button Designer"));
static_assert(starts_with(k_windows[windows_menu::show_borders].label, "Show Borders"));
static_assert(starts_with(k_windows[windows_menu::reset_windows].label, "RESET All"));
static_assert(starts_with(k_windows[windows_menu::zoom_last_icon].label, "Zoom Last Icon"));

// The live items: labels and check marks change while the program runs.
MenuItem g_project[std::size(k_project)];
MenuItem g_misc[std::size(k_misc)];
MenuItem g_modes[std::size(k_modes)];
MenuItem g_options[std::size(k_options)];
MenuItem g_fill[std::size(k_fill)];
MenuItem g_fonts[std::size(k_fonts)];
MenuItem g_mouse[std::size(k_mouse)];
MenuItem g_windows[std::size(k_windows)];
// Must keep the order of k_menus: menubar_reset copies table m into array m, and a swapped pair
// could write past the end of the shorter array.
MenuItem* const g_items[menu_count] = {g_project, g_misc,  g_modes, g_options,
                                       g_fill,    g_fonts, g_mouse, g_windows};

// Geometry units, measured by menu_layout.
int g_cw = 8;
// Both units stay at 8 until menu_layout has measured the default font. The worked numbers in this
// file's comments assume 8.
int g_ch = 8;

// A block of image bytes; the on-demand ones grow to the largest size asked for.
struct ImageBuffer {
  uint8_t* data;
  unsigned size;
};
ImageBuffer g_strip;      // the strip under the bar, allocated once at start-up
ImageBuffer g_dropdown;   // the background under the open drop-down
ImageBuffer g_highlight;  // the rectangle being inverted
// Counts down in buffer_reserve; -1 means no failure is planned.
int g_allocations_until_failure = -1;

constexpr int k_light_grey = 7;
constexpr int k_dark_grey = 8;
constexpr int k_white = 15;
constexpr int k_black = 0;
constexpr int k_blue = 1;

int valid_menu(int menu) { return menu >= 0 && menu < menu_count; }
int valid_item(int menu, int item) {
  // item_count is 0 before menubar_reset, so until then no item is valid and the calls guarded by
  // this do nothing.
  return valid_menu(menu) && item >= 0 && item < menubar[menu].item_count;
}

void buffer_free(ImageBuffer& b) {
  delete[] b.data;
  b = {nullptr, 0};
}

// 1 when b holds at least size bytes; a failed growth leaves b empty.
int buffer_reserve(ImageBuffer& b, unsigned size) {
  if (b.data && b.size >= size) return 1;
  // The old block goes before the new one is asked for, so growing loses the contents. Callers
  // fill the buffer again after each reserve.
  buffer_free(b);
  // With 2 planned, two allocations succeed and the third fails. The count then stands at -1, so
  // later ones succeed again.
  if (g_allocations_until_failure >= 0 && g_allocations_until_failure-- == 0) return 0;
  b.data = new (std::nothrow) uint8_t[size];
  if (!b.data) return 0;
  b.size = size;
  return 1;
}

// The whole screen in COPY mode, solid thin lines and the default font bottom-justified; the
// user's attributes come back with surface_attributes_leave.
SurfaceAttributes menu_drawing_begin() {
  // The attributes are saved before any of the settings below change them. Each caller must hand
  // the returned value to surface_attributes_leave, or the user's drawing would go on with the
  // menu's settings.
  const SurfaceAttributes saved = surface_attributes_enter();
  gfx::setwritemode(gfx::COPY_PUT);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
  return saved;
}

void line_in(int colour, int x1, int y1, int x2, int y2) {
  gfx::setcolor(colour);
  gfx::line(x1, y1, x2, y2);
}

// Reads the rectangle and puts it back inverted; beep_error when no buffer can hold it.
void invert_rect(int x1, int y1, int x2, int y2) {
  if (!buffer_reserve(g_highlight, gfx::imagesize(x1, y1, x2, y2))) {
    platform::beep_error();
    return;
  }
  gfx::getimage(x1, y1, x2, y2, g_highlight.data);
  // NOT_PUT flips every bit of the image, so doing the same rectangle a second time brings back
  // the original pixels. Titles and highlights are both switched off this way, which needs each
  // inversion to be paired with exactly one more.
  gfx::putimage(x1, y1, g_highlight.data, gfx::NOT_PUT);
}

void invert_title(const MenuTitle& m) {
  invert_rect(m.title_box[0], m.title_box[1], m.title_box[2], m.title_box[3]);
}

void draw_dropdown_frame(int x1, int y1, int x2, int y2) {
  // The order matters: the grey fill comes first, then the white edges at the top and left and the
  // dark ones at the right and bottom, and last the light grey diagonals, which cut across the
  // corners where the edges meet.
  gfx::setfillstyle(gfx::SOLID_FILL, k_light_grey);
  gfx::bar(x1, y1, x2, y2);
  line_in(k_white, x1 + 1, y1 + 1, x2 - 1, y1 + 1);
  line_in(k_white, x1, y1 + 1, x1, y2 - 1);
  line_in(k_white, x1 + 1, y1 + 2, x1 + 1, y2 - 2);
  line_in(k_white, x1 + 2, y1 + 3, x1 + 2, y2 - 3);
  line_in(k_dark_grey, x1 + 1, y1, x2 - 1, y1);
  line_in(k_dark_grey, x2, y1 + 1, x2, y2 - 1);
  line_in(k_dark_grey, x2 - 1, y1 + 2, x2 - 1, y2 - 2);
  line_in(k_dark_grey, x2 - 2, y1 + 2, x2 - 2, y2 - 3);
  line_in(k_dark_grey, x1 + 2, y2 - 2, x2 - 2, y2 - 2);
  line_in(k_dark_grey, x1 + 1, y2 - 1, x2 - 1, y2 - 1);
  line_in(k_dark_grey, x1, y2, x2, y2);
  line_in(k_light_grey, x1, y1, x1 + 2, y1 + 2);
  line_in(k_light_grey, x2, y1, x2 - 2, y1 + 2);
  line_in(k_light_grey, x1, y2, x1 + 2, y2 - 2);
  line_in(k_light_grey, x2, y2, x2 - 2, y2 - 2);
}

// The name before the "~" in black, the accelerator after it in blue; both dark grey when
// disabled.
void draw_label(const char* label, int x, int baseline, int disabled) {
  // Works on a copy because the label is cut in two at the "~". Text beyond 127 characters is
  // dropped.
  char text[128];
  std::strncpy(text, label, sizeof text - 1);
  text[sizeof text - 1] = 0;
  char* accelerator = std::strchr(text, '~');
  if (accelerator) *accelerator++ = 0;
  gfx::setcolor(disabled ? k_dark_grey : k_black);
  gfx::outtextxy(x, baseline, text);
  if (!accelerator) return;
  gfx::setcolor(disabled ? k_dark_grey : k_blue);
  // The accelerator starts where the name ends, so the spaces in front of the "~" are what line
  // the accelerators up in a column.
  gfx::outtextxy(x + gfx::textwidth(text), baseline, accelerator);
}

int item_baseline(const MenuTitle& m, int item) {
  // Rows are g_ch + 4 pixels high and text is bottom-justified. With the box's top at 16, item 0
  // has its baseline at 16 + 12 - 1 = 27 and item 1 at 39.
  return m.drop_box[1] + (g_ch + 4) * (item + 1) - 1;
}

void draw_items(const MenuTitle& m) {
  const int x1 = m.drop_box[0], x2 = m.drop_box[2];
  const int indent = m.check_column ? 2 * g_cw : 0;
  // May be null when the image is not loaded; the items are then drawn without marks.
  const uint8_t* mark = resource_images.image[res::CHECKMARK];
  for (int j = 0; j < m.item_count; ++j) {
    const MenuItem& it = m.items[j];
    const int b = item_baseline(m, j);
    if (it.separator || !it.label) {
      // A dark line over a white one looks like a groove. For item 1, with its baseline at 39,
      // they lie at 36 and 37, near the middle of the row.
      line_in(k_dark_grey, x1 + 2, b - 3, x2 - 2, b - 3);
      line_in(k_white, x1 + 2, b - 2, x2 - 2, b - 2);
      continue;
    }
    if (m.check_column && it.checked && mark) gfx::putimage(x1 + 6, b - 9, mark, gfx::COPY_PUT);
    draw_label(it.label, x1 + indent + 5, b, it.disabled);
  }
}

// Label length as drawn: without the "~".
int label_length(const char* label) {
  // Must agree with draw_label, which leaves the "~" out; counting it would make the drop-down one
  // character too wide.
  int n = 0;
  for (; *label; ++label)
    if (*label != '~') ++n;
  return n;
}

void confine_to_dropdown(const MenuTitle& m) {
  // The top limit is 0 and not the top of the drop-down, so the pointer can still go up to the
  // bar. There track restores the full limits, which lets it move sideways to another title.
  platform::mouse_set_limits(m.drop_box[0] + 3, 0, m.drop_box[2] - 3, m.drop_box[3] - 3);
}

// Set when the interaction ended with the button still down; it then picks nothing.
int g_cut_short = 0;

// 1 while the right button is down, with the pointer in x, y. A pointer that has not moved since
// the last look lets a millisecond pass first, so that holding a menu open does not spin a core.
int right_held(int& x, int& y) {
  // The caller's x and y double as the memory of the last look, so they must be passed on
  // unchanged between calls. Starting them at -1, -1 makes the first look return without the wait.
  const int last_x = x, last_y = y;
  int buttons = platform::mouse_read(x, y);
  if ((buttons & platform::k_button_right) && x == last_x && y == last_y) {
    platform::time_wait_ms(1);
    // Read again after the wait, so that a release during that millisecond counts at once.
    buttons = platform::mouse_read(x, y);
  }
  if (!(buttons & platform::k_button_right)) return 0;
  if (!platform::input_over()) return 1;
  // The button is still down but the input has ended. This counts as a release so that the loops
  // finish, and the flag makes menubar_run drop the pick.
  g_cut_short = 1;
  return 0;
}

void strip_box(int& x2, int& y2) {
  x2 = gfx::getmaxx();
  // The bar's grey rows run from 0 to g_ch + 7 and the black line lies at g_ch + 8, so the strip
  // has 17 rows when g_ch is 8.
  y2 = g_ch + 8;
}

// What the pointer is over while a menu is open.
struct Tracking {
  int open;         // the open menu
  int highlighted;  // the highlighted item, -1 none
  int pick;         // the item a release would pick, -1 none
};

void highlight_move(Tracking& t, int item) {
  // Without this test a resting pointer would invert the same item at every look and make it
  // flicker.
  if (t.highlighted == item) return;
  // The old item is inverted back before the new one is inverted. An item of -1 only switches the
  // highlight off.
  if (t.highlighted >= 0) menu_toggle_highlight(t.open, t.highlighted);
  if (item >= 0) menu_toggle_highlight(t.open, item);
  t.highlighted = item;
}

// One look at the pointer while menu t.open is open. Returns 0 when the pointer left both the
// bar and the drop-down and the menu was closed.
int track(Tracking& t, int x, int y) {
  // Titles are tested first and the drop-down after them. Over the open menu's own title nothing
  // is picked, so releasing the button there cancels.
  const int title = menu_title_at(x, y);
  if (title == t.open) {
    highlight_move(t, -1);
    platform::mouse_full_limits();
    t.pick = -1;
    return 1;
  }
  if (title >= 0) {
    platform::mouse_full_limits();
    // Closing must come before opening, as both menus use g_dropdown for the background. The old
    // highlight needs no inverting because the saved background covers it.
    menu_close(t.open);
    t = {title, -1, -1};
    menu_open(title);
    return 1;
  }
  const MenuTitle& m = menubar[t.open];
  // A menu whose drop-down could not be shown for lack of memory has no items to hit, so it stays
  // open only while the pointer is on the bar.
  const int on = m.dropped ? menu_item_at(t.open, x, y) : -1;
  if (on != -1) {
    confine_to_dropdown(m);
    // menu_item_at gives -2 for the frame, separators and disabled items. These keep the menu open
    // but highlight and pick nothing.
    highlight_move(t, on >= 0 ? on : -1);
    t.pick = on >= 0 ? on : -1;
    return 1;
  }
  // On the bar beside the titles no item is picked, but the menu stays.
  highlight_move(t, -1);
  t.pick = -1;
  // The pointer may cross the free part of the bar and the black line below it without closing the
  // menu; one row lower, outside the drop-down, closes it.
  if (y <= g_ch + 8) return 1;
  platform::mouse_full_limits();
  menu_close(t.open);
  return 0;
}

// Opens t.open and follows the pointer until the button is released (1: the menu is closed and
// t holds the pick, if any) or the pointer leaves bar and drop-down (0: the menu is closed).
int hold_menu(Tracking& t, int x, int y) {
  menu_open(t.open);
  while (right_held(x, y))
    if (!track(t, x, y)) return 0;
  // Closing leaves t alone, so the pick from the last look before the release is still there for
  // menubar_run.
  menu_close(t.open);
  return 1;
}

constexpr int k_topic_help_on_menus_mode = 191;
constexpr int k_topic_no_help_for_item = 385;

// Help on menus: the picked item's topic instead of its command.
void show_item_help(int menu, int item) {
  // Picks come from menubar_run, so the indexes are valid here and need no test.
  const int topic = menubar[menu].items[item].help_topic;
  if (topic == -1)
    platform::msg_box(k_topic_no_help_for_item, "No Help Available on that option");
  else
    show_help_topic(topic);
}

int inside_window(const Window& w, int x, int y) {
  // The right and bottom edges count as inside.
  return x >= w.x && x <= window_right(w) && y >= w.y && y <= window_bottom(w);
}

// One look at the input in help-on-menus mode; 0 when the mode ends.
int help_on_menus_pass(const Window& w) {
  if (platform::key_read_upper()) return 0;  // Escape
  if (platform::g_toolkit.last_key_scan == platform::k_scan_f1)
    show_help_topic(k_topic_help_on_menus_mode);
  int x, y;
  const int buttons = platform::mouse_read(x, y);
  if (buttons & platform::k_button_left) {
    // Where the button comes up counts.
    while ((platform::mouse_read(x, y) & platform::k_button_left) && !platform::input_over()) {
    }
    if (inside_window(w, x, y)) return 0;
  } else if (buttons & platform::k_button_right) {
    int menu, item;
    // menu and item are set only when menubar_run returns 1, so they must not be read otherwise.
    if (menubar_run(menu, item)) show_item_help(menu, item);
  } else if (platform::input_over()) {
    return 0;
  } else {
    // With no button down the loop waits here instead of spinning. An open menu does its waiting
    // in right_held.
    platform::wait_idle();
  }
  return 1;
}

}  // namespace

MenuTitle menubar[menu_count];

// Indexed by the lock's state. The texts are padded to one length, so changing the state does not
// change the width the menu needs.
const char* const paste_lock_labels[6] = {
    "Paste Lock: Off       ~alt-K", "Paste Lock: COPY      ~alt-K", "Paste Lock: XOR       ~alt-K",
    "Paste Lock: OR        ~alt-K", "Paste Lock: AND       ~alt-K", "Paste Lock: NOT       ~alt-K",
};
const char* const clipboard_lock_labels[2] = {
    "Clipboard Lock: Off   ~alt-C",
    "Clipboard Lock: On    ~alt-C",
};
const char* const draw_mode_labels[2] = {
    "Draw mode: COPY       ~alt-W",
    "Draw mode: XOR        ~alt-W",
};

// Must run before menu_layout, which reads the titles set here. It also discards labels and check
// marks changed since the last reset, and the boxes, which have to be laid out again.
void menubar_reset() {
  for (int m = 0; m < menu_count; ++m) {
    const MenuDef& def = k_menus[m];
    std::copy(def.items.begin(), def.items.end(), g_items[m]);
    MenuTitle& t = menubar[m];
    t = MenuTitle{};
    t.title = def.title;
    t.item_count = int16_t(def.items.size());
    t.items = g_items[m];
    t.check_column = def.check_column;
    // Marks the boxes as not measured. menubar_run looks for this in the first menu and calls
    // menu_layout when it finds it.
    t.width = -1;
  }
}

void menu_check(int menu, int item, int on) {
  // Stores 1 for any nonzero value, and ignores a menu or item out of range.
  if (valid_item(menu, item)) menubar[menu].items[item].checked = on ? 1 : 0;
}

int menu_checked(int menu, int item) {
  return valid_item(menu, item) && menubar[menu].items[item].checked ? 1 : 0;
}

void menu_clear_checks(int menu) {
  // For an invalid menu menu_items gives an empty span, so the loop does nothing.
  for (MenuItem& it : menu_items(menu)) it.checked = 0;
}

void menu_set_label(int menu, int item, const char* label) {
  // Only the pointer is stored, so the text must outlive its use in the menu. The width is not
  // measured again: a label longer than the widest one at layout time would run past the box until
  // menu_layout is called.
  if (valid_item(menu, item) && label) menubar[menu].items[item].label = label;
}

// The span refers to the live items, so writing through it changes the menu. It is empty for an
// invalid menu and before menubar_reset.
std::span<MenuItem> menu_items(int menu) {
  if (!valid_menu(menu) || !menubar[menu].items) return {};
  return {menubar[menu].items, size_t(menubar[menu].item_count)};
}

int menubar_alloc() {
  int x2, y2;
  strip_box(x2, y2);
  const unsigned size = gfx::imagesize(0, 0, x2, y2);
  // A strip that is large enough is kept, so calling this at each run of the bar costs nothing
  // after the first time.
  if (g_strip.data && g_strip.size >= size) return 1;
  buffer_free(g_strip);
  g_strip.data = new (std::nothrow) uint8_t[size];
  if (!g_strip.data) return 0;
  g_strip.size = size;
  return 1;
}

void menubar_free() {
  // buffer_free also clears the pointer and size, so this may be called twice, and menubar_alloc
  // can allocate again afterwards.
  buffer_free(g_strip);
  buffer_free(g_dropdown);
  buffer_free(g_highlight);
}

// Must not run while a menu is open: it clears dropped, and menu_close would then leave the
// drop-down on the screen.
void menu_layout() {
  gfx::textsettingstype saved;
  gfx::gettextsettings(&saved);
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  g_cw = gfx::textwidth("F");
  g_ch = gfx::textheight("Fill-OFF");
  gfx::settextstyle(saved.font, saved.direction, saved.charsize);
  int x = 0;
  for (MenuTitle& m : menubar) {
    const int title_length = int(std::strlen(m.title));
    m.title_box[0] = int16_t(x);
    m.title_box[1] = 0;
    x += title_length * g_cw;
    // Boxes touch without overlapping: " Project " with 9 characters takes x 0 to 71 and " Misc "
    // starts at 72. menubar_draw writes the titles one after another in the same font, so text and
    // boxes agree.
    m.title_box[2] = int16_t(x - 1);
    m.title_box[3] = int16_t(g_ch + 7);
    // Width counts characters. It starts from the title, so that a drop-down is never narrower
    // than its title.
    int width = title_length;
    for (const MenuItem& it : menu_items(int(&m - menubar)))
      if (it.label) width = std::max(width, label_length(it.label) + (m.check_column ? 2 : 0));
    m.width = int16_t(width);
    m.drop_box[0] = m.title_box[0];
    m.drop_box[1] = int16_t(g_ch + 8);
    // A widest label of 25 characters gives 25 * 8 + 15 = 215 pixels from the left edge to the
    // right one; the extra pixels hold the frame and the gap beside the text.
    m.drop_box[2] = int16_t(m.drop_box[0] + width * g_cw + 15);
    // Eleven items reach from 16 to 16 + 11 * 12 + 8 = 156. The last 8 rows belong to no item.
    m.drop_box[3] = int16_t(m.drop_box[1] + m.item_count * (g_ch + 4) + 8);
    m.dropped = 0;
    m.saved_size = 0;
  }
}

int menu_char_width() { return g_cw; }
int menu_char_height() { return g_ch; }

int menu_title_at(int x, int y) {
  for (int m = 0; m < menu_count; ++m) {
    const int16_t* b = menubar[m].title_box;
    if (x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3]) return m;
  }
  return -1;
}

int menu_item_at(int menu, int x, int y) {
  if (!valid_menu(menu)) return -1;
  const MenuTitle& m = menubar[menu];
  const int16_t* b = m.drop_box;
  if (x < b[0] || x > b[2] || y < b[1] || y > b[3]) return -1;
  // The top row of the box is frame: inside the menu, but not an item.
  if (y <= b[1]) return -2;
  // With the top at 16, y 17 to 28 gives row 0 and y 29 gives row 1, the same bands that
  // menu_toggle_highlight inverts. The two must change together.
  const int row = (y - b[1] - 1) / (g_ch + 4);
  if (row < m.item_count && !m.items[row].disabled) return row;
  return -2;
}

void menubar_draw() {
  platform::mouse_off();
  const SurfaceAttributes saved = menu_drawing_begin();
  const int maxx = gfx::getmaxx();
  gfx::setfillstyle(gfx::SOLID_FILL, k_light_grey);
  gfx::bar(0, 0, maxx, g_ch + 7);
  line_in(k_black, 0, g_ch + 8, maxx, g_ch + 8);
  gfx::setcolor(k_black);
  gfx::moveto(0, g_ch + 4);
  // outtext moves the current position to the end of each title, which is where the next one
  // begins.
  for (const MenuTitle& m : menubar) gfx::outtext(m.title);
  surface_attributes_leave(saved);
  platform::mouse_on();
}

void menu_open(int menu) {
  if (!valid_menu(menu)) return;
  MenuTitle& m = menubar[menu];
  platform::mouse_off();
  const SurfaceAttributes saved = menu_drawing_begin();
  // The title is inverted even when the drop-down cannot be shown, and menu_close inverts it back
  // in both cases, so each open needs exactly one close.
  invert_title(m);
  const int16_t* b = m.drop_box;
  const unsigned size = gfx::imagesize(b[0], b[1], b[2], b[3]);
  // A width of 0 or below means no layout yet. An already dropped menu is skipped, as saving again
  // would store the drop-down itself as its background.
  if (m.width > 0 && !m.dropped) {
    if (buffer_reserve(g_dropdown, size)) {
      // The background has to be read before the frame is drawn over it; menu_close puts it back
      // from this buffer.
      gfx::getimage(b[0], b[1], b[2], b[3], g_dropdown.data);
      m.saved_size = uint16_t(size);
      draw_dropdown_frame(b[0], b[1], b[2], b[3]);
      draw_items(m);
      m.dropped = 1;
      confine_to_dropdown(m);
    } else {
      platform::beep_error();
    }
  }
  surface_attributes_leave(saved);
  platform::mouse_on();
}

void menu_close(int menu) {
  if (!valid_menu(menu)) return;
  MenuTitle& m = menubar[menu];
  platform::mouse_off();
  const SurfaceAttributes saved = menu_drawing_begin();
  invert_title(m);
  // When the drop-down was never shown, g_dropdown holds nothing for this menu, so only the title
  // is restored.
  if (m.dropped) {
    gfx::putimage(m.drop_box[0], m.drop_box[1], g_dropdown.data, gfx::COPY_PUT);
    m.dropped = 0;
  }
  platform::mouse_full_limits();
  surface_attributes_leave(saved);
  platform::mouse_on();
}

void menu_toggle_highlight(int menu, int item) {
  if (!valid_item(menu, item)) return;
  const MenuTitle& m = menubar[menu];
  const int row = g_ch + 4;
  // Item 0 starts one row lower than the others to spare the frame's white line: it covers y 18 to
  // 28, and item 1 covers 29 to 40. The 3 pixels left out at each side keep the side frame
  // untouched as well.
  const int top = m.drop_box[1] + item * row + (item == 0 ? 2 : 1);
  const int bottom = m.drop_box[1] + (item + 1) * row;
  platform::mouse_off();
  const SurfaceAttributes saved = menu_drawing_begin();
  invert_rect(m.drop_box[0] + 3, top, m.drop_box[2] - 3, bottom);
  surface_attributes_leave(saved);
  platform::mouse_on();
}

int menubar_run(int& menu, int& item) {
  int x2, y2;
  strip_box(x2, y2);
  int x = -1, y = -1;
  if (!menubar_alloc()) {
    platform::beep_error();
    // Without the strip buffer the bar cannot be shown, but the button is still waited out, so
    // that the caller does not take the same press for a new one.
    while (right_held(x, y)) {
    }
    return 0;
  }
  g_cut_short = 0;
  if (menubar[0].width < 0) menu_layout();  // start-up has not laid it out
  // Mouse borders set for drawing would keep the pointer from the titles.
  platform::mouse_full_limits();
  // The pointer is read before the bar is drawn, so that a press on a title shows the bar and
  // the drop-down together.
  int held = right_held(x, y);
  platform::mouse_off();
  SurfaceAttributes saved = menu_drawing_begin();
  // Must come before menubar_draw, or the bar itself would be saved and stay on the screen
  // afterwards.
  gfx::getimage(0, 0, x2, y2, g_strip.data);
  surface_attributes_leave(saved);
  menubar_draw();
  Tracking t = {-1, -1, -1};
  while (held) {
    const int title = menu_title_at(x, y);
    if (title >= 0) {
      t = {title, -1, -1};
      // 1 means the button came up and the run is over. After 0 the menu was closed because the
      // pointer left it, and the bar stays up for another title while the button is held.
      if (hold_menu(t, x, y)) break;
    }
    held = right_held(x, y);
  }
  platform::mouse_off();
  saved = menu_drawing_begin();
  gfx::putimage(0, 0, g_strip.data, gfx::COPY_PUT);
  surface_attributes_leave(saved);
  platform::mouse_on();
  RefreshStatusBar();
  // These two can be large and are needed only during a run, so they are released here, while the
  // strip is kept for the next one.
  buffer_free(g_dropdown);
  buffer_free(g_highlight);
  // Covers a release off the titles, one with no item under the pointer, and input that ended with
  // the button down. menu and item are then left as the caller had them.
  if (t.open < 0 || t.pick < 0 || g_cut_short) return 0;
  menu = t.open;
  item = t.pick;
  return 1;
}

void help_on_menus() {
  platform::mouse_full_limits();
  // info_window sounds beep_error itself when it cannot open.
  Window* w = info_window(7, 7, 1, 1, 93, 139, "Select the menu option that you would like",
                          "to receive Help on.  Tap <ESC> when done.");
  if (!w) return;
  while (help_on_menus_pass(*w)) {
  }
  window_close(w);
  RefreshStatusBar();
  platform::mouse_on();
}

// Lets n more buffer growths succeed and makes the one after them fail, once; a negative n cancels
// this. The strip is allocated without this count, so only drop-downs and highlights are affected.
void menubar_fail_allocation(int n) { g_allocations_until_failure = n < 0 ? -1 : n; }

}  // namespace ui
