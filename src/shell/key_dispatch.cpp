/*
 * Turns key presses, menu picks and toolbox clicks into commands. Tables map each input to a
 * CommandRef, a command with a small argument; run_command finds the command's row in k_commands,
 * lets its guard refuse, then calls its routine with the argument. Keys are first resolved through
 * three tables tried in turn, while menus and toolbox buttons index their tables directly.
 * Commands that choose a tool end in select_tool, which keeps the current tool, the Modes menu
 * mark and the toolbox highlight in step.
 */
#include "shell/key_dispatch.h"

#include <iterator>
#include <string>
#include <utility>

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "help/help_file.h"
#include "images/clipboard.h"
#include "objedit/lister.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/toolkit_state.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "render/status_bar.h"
#include "render/text_window.h"
#include "render/toolbox.h"
#include "scene/command_table.h"
#include "scene/optimizer.h"
#include "scene/scene.h"
#include "shell/project_commands.h"
#include "shell/scene_files.h"
#include "shell/setup_file.h"
#include "styles/grid_snap.h"
#include "styles/line_style_dialog.h"
#include "styles/palette_editor.h"
#include "styles/pattern_editor.h"
#include "tools/button_designer.h"
#include "tools/buttons.h"
#include "tools/clipboard_commands.h"
#include "tools/mouse_borders.h"
#include "tools/mouse_fields.h"
#include "tools/text_variables.h"
#include "tools/text_window_tools.h"
#include "tools/tool_framework.h"
#include "tools/undo.h"
#include "tools/zoom_editor.h"
#include "ui/choosers.h"
#include "ui/help_hook.h"
#include "ui/menubar.h"

namespace shell {

LastKey last_key{};

namespace {

// After any change of the mouse borders: a left border right of the right one (or a top below
// the bottom) swaps with it, and the Options menu's four border items are checked while their
// border is off the screen edge.
void mouse_borders_changed() {
  // The reference changes the live borders in place. The swaps have to come before the menu marks,
  // which read the final values: with left at 300 and right just set to 0, the pair becomes 0 and
  // 300, so the left item is unchecked and the right one checked. Without the swap the left item
  // would be checked too.
  MouseBorders& b = drawing_state.mouse_borders;
  if (b.right < b.left) std::swap(b.left, b.right);
  if (b.bottom < b.top) std::swap(b.top, b.bottom);
  ui::menu_check(ui::menu_options, ui::options_menu::left_border, b.left > 0);
  ui::menu_check(ui::menu_options, ui::options_menu::right_border, b.right < gfx::getmaxx());
  ui::menu_check(ui::menu_options, ui::options_menu::top_border, b.top > 0);
  ui::menu_check(ui::menu_options, ui::options_menu::bottom_border, b.bottom < gfx::getmaxy());
}

// --- Command routines

// A command whose piece is built later: a short beep, nothing else.
void pending(int) { platform::beep_short(); }

// The menu item is looked up from the tool id, so a tool chosen by key or toolbox button marks the
// same Modes item as one chosen from the menu.
void select_plain_tool(int id) { select_tool(id, modes_item_of_tool(id)); }

// The mark is taken from toolbox.visible after the call, not flipped on its own, so the menu shows
// the state the toolbox really ended in. The status bar and fill toggles work the same way.
void toggle_toolbox(int) {
  ToggleToolbox();
  ui::menu_check(ui::menu_options, ui::options_menu::toolbox, toolbox.visible);
}

void toggle_status_bar(int) {
  ToggleStatusBar();
  ui::menu_check(ui::menu_options, ui::options_menu::status_bar, status_bar.visible);
}

// Sizes run from 1 to 10, and their ten menu items must be consecutive: size 3 marks the item two
// after size_1. All checks of the Fonts menu are cleared first, otherwise the previous size would
// stay marked beside the new one.
void char_size(int size) {
  ui::menu_clear_checks(ui::menu_fonts);
  ui::menu_check(ui::menu_fonts, ui::fonts_menu::size_1 + size - 1, 1);
  set_char_size(size);  // the drawing state's refresh redraws the status bar
}

void fill_toggle(int) {
  toggle_fill();
  ui::menu_check(ui::menu_fill, ui::fill_menu::toggle_fill, drawing_state.fill_toggle);
}

// The argument comes from the table row: 0 for the plain redraw, 1 for the stepped one.
void redraw(int step) { RedrawScene(step); }
void object_lister(int) { OpenLister(); }
void save_setup(int) { save_setup_command(); }
void exit_command(int) { exit_program(); }

// --- Project commands and choosers

void system_info_command(int) { system_info(); }
void new_scene_command(int) { new_scene(); }
void load_scene_command(int) { load_scene(); }
void save_scene_command(int) { save_scene(); }
void scene_options_command(int) { output_options_dialog(); }
void save_and_exit_command(int) { save_and_exit(); }
void font_style_command(int) { choose_font_style(); }
void font_size_command(int) { choose_font_size(); }
void zooming_windows_command(int) { toggle_zooming_windows(); }
void destroy_clipboard_menu(int) { destroy_clipboard_command(); }
void save_clipboard_menu(int) { save_clipboard_command(); }
void paste_lock_menu(int) { choose_paste_lock(); }
void clipboard_lock_menu(int) { choose_clipboard_lock(); }
// This and load_edit_icon_menu share one routine; its argument alone tells a plain load (0) from a
// load followed by editing (1).
void load_icon_menu(int) { load_icon_command(0); }
void load_edit_icon_menu(int) { load_icon_command(1); }
void zoom_last_icon_menu(int) { zoom_last_icon(); }
void invisible_points_command(int) { toggle_invisible_points(); }
void bezier_command(int) { set_bezier_segments(); }

// The size chooser opens whatever came of the style chooser, since no result is looked at between
// the two.
void font_style_and_size(int) {
  choose_font_style();
  choose_font_size();
}

// An empty scene is reported by the optimizer itself, before any question.
void optimize_command(int) {
  // The question is asked here and not by a guard in k_commands, because a guard would run before
  // the empty scene could be noticed. With no objects the test stops at the count and the
  // optimizer is called directly.
  if (Scene.count > 0 && !confirm_discard_icon()) return;
  optimize_scene(&Scene, 0);
}

void drawing_modes(int) {
  // A negative result means that no mode was picked and leaves the current one alone. Mode 0 is a
  // valid choice, so the test must not be for nonzero.
  const int mode = ui::pick_write_mode(drawing_state.write_mode);
  if (mode >= 0) set_write_mode(mode);
}

void drawing_colour(int) {
  // The chooser works on a local copy, and the drawing state changes only through the setter. The
  // setter is called even when the colour is the same as before; fill_colour and border_colour
  // follow the same pattern.
  int colour = drawing_state.colour;
  ui::color_chooser("Colors", colour, 1, 28);
  set_drawing_colour(colour);
}

void fill_colour(int) {
  int colour = drawing_state.fill_colour;
  ui::color_chooser("Fill", colour, 1, 29);
  set_fill_colour(colour);
}

void border_colour(int) {
  int colour = drawing_state.border_colour;
  ui::color_chooser("Border", colour, 1, 30);
  set_border_colour(colour);
}

void pattern_chooser(int) {
  int pattern = drawing_state.fill_style;
  ui::pattern_chooser("Patterns", pattern);
  // Unlike the colour choosers, an unchanged pattern does not reach the setter, so leaving the
  // chooser with the current style has no effect on the drawing state.
  if (pattern != drawing_state.fill_style) set_fill_style(pattern);
}

void reset_mouse_borders(int) {
  // The borders become the full screen. Since left and top are 0 and right and bottom equal the
  // screen maximum, mouse_borders_changed then unchecks all four border items.
  drawing_state.mouse_borders = {0, int16_t(gfx::getmaxx()), 0, int16_t(gfx::getmaxy())};
  mouse_borders_changed();
}

// All four border commands pass through here, so a new border cannot skip the swap and the menu
// marks. Code that sets a border by another route has to call mouse_borders_changed itself.
void border_command(BorderSide side) {
  set_mouse_border(side);
  mouse_borders_changed();
}
void set_left_border(int) { border_command(border_left); }
void set_right_border(int) { border_command(border_right); }
void set_top_border(int) { border_command(border_top); }
void set_bottom_border(int) { border_command(border_bottom); }

void undo(int) { undo_last(); }
void redo(int) { redo_last(); }
void button_designer_menu(int) { button_designer_command(); }

void field_info_command(int) { field_info(); }
void edit_field_command(int) { FieldEditMode(); }
void define_variable_command(int) { DefineTextVariable(); }
void query_variable_command(int) { QueryTextVariable(); }
// What the text variable dialog gave, kept for the text field that asked for it.
std::string variable_typed;
// Command routines return nothing, so the dialog's text is left in variable_typed, where
// alt_text_for_key picks it up as soon as run_command returns.
void variable_dialog_command(int) { variable_typed = MajorBbsVariableDialog(); }
// confirm_discard_icon is handed over as a function, not called here: kill_fields decides when to
// ask. That is why the command's row in k_commands has no guard.
void kill_fields_command(int) { kill_fields(confirm_discard_icon); }
void show_fields_command(int) {
  toggle_show_fields();
  ui::menu_check(ui::menu_mouse, ui::mouse_menu::show_fields, show_fields);
}

// Commands that change what lies under the overlays take them and the text window frame off
// the screen first and put them back after, so that what the overlays saved keeps matching the
// screen and the XOR frame is drawn over the final picture.
void overlays_aside() {
  // The frame is drawn in XOR, so a second drawing over the same pixels removes it. This call
  // therefore erases a visible frame, and it must run while show_borders and the window still have
  // the values the frame was drawn with.
  HideToolbox();
  HideStatusBar();
  if (show_borders) DrawTextWindowFrame();
}

// Each call must pair with one overlays_aside, or the frame's XOR drawings get out of step and it
// vanishes or stays behind. The frame returns before the status bar and toolbox, the reverse of
// the order in which they were taken off, so the overlays lie over it.
void overlays_back() {
  if (show_borders) DrawTextWindowFrame();
  RefreshStatusBar();
  ShowToolbox();
}

void show_borders_toggle(int) {
  overlays_aside();
  // The flag has to flip between the two calls. Going from off to on, overlays_aside draws nothing
  // and overlays_back draws the frame once; going from on to off, the first erases it and the
  // second leaves it off. Flipped any earlier, the frame would be drawn twice or not at all, and
  // the screen would not change.
  show_borders = !show_borders;
  overlays_back();
  ui::menu_check(ui::menu_windows, ui::windows_menu::show_borders, show_borders);
}

// The window is cleared on the screen at once, and the same action is added to the scene as an
// object, so that a save carries it as well. reset_windows does the same for its own command.
void clear_text(int) {
  overlays_aside();
  ClearTextWindow();
  overlays_back();
  scene_add_bare(kind_erase_text);
}

// This only adds an object with five zero values to the scene. The routine draws nothing itself,
// so the overlays are not taken aside. The count passed must match the size of the array.
void disable_text(int) {
  const int16_t zeros[5] = {0, 0, 0, 0, 0};
  scene_add(kind_text_window, 5, zeros);
}

void resize_text(int) { resize_text_window(); }

void reset_windows(int) {
  overlays_aside();
  ResetWindows();
  overlays_back();
  scene_add_bare(kind_reset_windows);
}

void palette_editor(int) { styles::PaletteEditor(); }
void pattern_editor(int) { styles::edit_user_pattern(); }
void load_pattern(int) { styles::load_user_pattern(); }
void save_pattern(int) { styles::save_user_pattern(); }
void line_style(int) { styles::edit_line_style(); }
void grid_snap_dialog(int) { styles::GridSnapDialog(); }
void toggle_grid_snap(int) { styles::ToggleGridSnap(); }

void help_topic(int topic) { ui::show_help_topic(topic); }
// Tool help topics lie in one run that starts at the base, in the order of the tool ids.
// Renumbering the tools means renumbering their topics too, or the help of another tool opens.
void current_help(int) { ui::show_help_topic(help_topic_current_tool_base + current_tool.id); }
void help_on_menus(int) { ui::help_on_menus(); }

// --- Guards: checks a command makes before it runs; 0 refuses it after telling why.

constexpr int k_region_limit = 128;

// During a replay the refusal is silent, but it still refuses. The menu guard below makes the same
// test and differs only in its wording, so a change of the condition belongs in both.
int clipboard_for_key() {
  if (clipboard_width() > 0) return 1;
  if (!renderer.replaying) platform::msg_box(319, "No clipboard to paste");
  return 0;
}

int clipboard_for_menu() {
  if (clipboard_width() > 0) return 1;
  if (!renderer.replaying) platform::msg_box(319, "No clipboard to Paste!");
  return 0;
}

// With 127 regions one more is allowed; at 128 the command is refused. Unlike the clipboard
// guards, this one shows its message during a replay as well.
int regions_left_key() {
  if (mouse_regions.count < k_region_limit) return 1;
  platform::msg_box(320, "You can only establish %d simultaneous Mouse Regions", k_region_limit);
  return 0;
}

int regions_left_menu() {
  if (mouse_regions.count < k_region_limit) return 1;
  platform::msg_box(320, "You can only establish %d Mouse Regions/Buttons", k_region_limit);
  return 0;
}

// The order matters: AppendButtonStyle can add a style, so it is tried last, only when no style is
// defined and the other two checks have passed. A refusal for lack of regions or a usable
// clipboard thus leaves the styles as they were.
int button_tool_checks() {
  if (!regions_left_menu()) return 0;
  if (!clipboard_style_usable()) return 0;
  if (!button_style_defined && !AppendButtonStyle()) return 0;
  return 1;
}

// One row for each Cmd value, found by using that value as the index. A null guard lets the
// command run unconditionally. A null routine makes the row do nothing, which is how Cmd::none
// works.
struct CommandDef {
  Cmd id;
  const char* name;
  void (*run)(int arg);
  int (*guard)();   // null, or a check that may refuse the command
  void (*after)();  // null, or what follows the routine whatever it did
};

// clang-format off
constexpr CommandDef k_commands[] = {
    {Cmd::none,                  "none",                      nullptr,                   nullptr},
    {Cmd::tool,                  "select tool",               select_plain_tool,         nullptr},
    {Cmd::paste_tool_key,        "Paste tool (key)",          select_plain_tool,         clipboard_for_key},
    {Cmd::paste_tool_menu,       "Paste tool (menu)",         select_plain_tool,         clipboard_for_menu},
    {Cmd::mouse_field_key,       "Mouse Field (key)",         select_plain_tool,         regions_left_key},
    {Cmd::mouse_field_menu,      "Mouse Field (menu)",        select_plain_tool,         regions_left_menu},
    {Cmd::button_tool,           "Button tool",               select_plain_tool,         button_tool_checks},
    {Cmd::edit_region_tool,      "Edit Region tool",          select_plain_tool,         confirm_discard_icon},
    {Cmd::toggle_toolbox,        "Toolbox on/off",            toggle_toolbox,            nullptr},
    {Cmd::toggle_status_bar,     "Status Bar on/off",         toggle_status_bar,         nullptr},
    {Cmd::char_size,             "character size",            char_size,                 nullptr},
    {Cmd::toggle_fill,           "Toggle Fill On/Off",        fill_toggle,               nullptr},
    {Cmd::redraw,                "Redraw Scene",              redraw,                    confirm_discard_icon},
    {Cmd::reset_mouse_borders,   "RESET Mouse Border",        reset_mouse_borders,       nullptr},
    {Cmd::set_left_border,       "Left Mouse Border",         set_left_border,           nullptr},
    {Cmd::set_right_border,      "Right Mouse Border",        set_right_border,          nullptr},
    {Cmd::set_top_border,        "Top Mouse Border",          set_top_border,            nullptr},
    {Cmd::set_bottom_border,     "Bottom Mouse Border",       set_bottom_border,         nullptr},
    {Cmd::show_borders,          "Show Borders",              show_borders_toggle,       nullptr},
    {Cmd::clear_text,            "Clear Text",                clear_text,                nullptr},
    {Cmd::disable_text,          "Disable Text",              disable_text,              nullptr},
    {Cmd::reset_windows,         "RESET All Windows",         reset_windows,             nullptr},
    {Cmd::resize_text,           "Resize Text",               resize_text,               nullptr},
    {Cmd::help_topic,            "help topic",                help_topic,                nullptr},
    {Cmd::current_help,          "Current Help",              current_help,              nullptr},
    {Cmd::help_on_menus,         "Help on Menus",             help_on_menus,             nullptr},
    {Cmd::system_info,           "System Info",               system_info_command,       nullptr},
    {Cmd::new_scene,             "New Scene",                 new_scene_command,         nullptr},
    {Cmd::load_scene,            "Load Scene",                load_scene_command,        nullptr},
    {Cmd::save_scene,            "Save Scene",                save_scene_command,        nullptr},
    {Cmd::load_icon,             "Load Icon",                 load_icon_menu,            nullptr},
    {Cmd::load_edit_icon,        "Load/Edit Icon",            load_edit_icon_menu,       nullptr},
    {Cmd::save_setup,            "Save Setup",                save_setup,                nullptr},
    {Cmd::scene_options,         "Scene Output Options",      scene_options_command,     nullptr},
    {Cmd::optimize_scene,        "Optimize Scene",            optimize_command,          nullptr},
    {Cmd::save_and_exit,         "Save & Exit",               save_and_exit_command,     nullptr},
    {Cmd::exit,                  "Exit",                      exit_command,              nullptr},
    {Cmd::font_style,            "Font Style",                font_style_command,        nullptr},
    {Cmd::font_size,             "Font Size",                 font_size_command,         nullptr},
    {Cmd::font_style_and_size,   "Font Style and Font Size",  font_style_and_size,       nullptr},
    {Cmd::zooming_windows,       "Zooming Windows",           zooming_windows_command,   nullptr},
    {Cmd::invisible_points,      "Show Invisible Points",     invisible_points_command,  nullptr},
    {Cmd::bezier_smoothness,     "Bezier Curve Smoothness",   bezier_command,            nullptr},
    {Cmd::drawing_modes,         "Drawing Modes",             drawing_modes,             nullptr},
    {Cmd::drawing_colour,        "Drawing Color",             drawing_colour,            nullptr},
    {Cmd::fill_colour,           "Fill Color",                fill_colour,               nullptr},
    {Cmd::border_colour,         "Fill Border",               border_colour,             nullptr},
    {Cmd::pattern_chooser,       "Fill Pattern",              pattern_chooser,           nullptr},
    {Cmd::pattern_editor,        "Fill Pattern Editor",       pattern_editor,            nullptr},
    {Cmd::load_pattern,          "Load Pattern",              load_pattern,              nullptr},
    {Cmd::save_pattern,          "Save Pattern",              save_pattern,              nullptr},
    {Cmd::line_pattern_editor,   "Line Pattern Editor",       line_style,                nullptr},
    {Cmd::palette_editor,        "Color Palette Editor",      palette_editor,            confirm_discard_icon},
    {Cmd::grid_snap_key,         "Grid Snap (key)",           grid_snap_dialog,          confirm_discard_icon},
    {Cmd::grid_snap_menu,        "Grid Snap (menu)",          grid_snap_dialog,          confirm_discard_icon},
    {Cmd::toggle_grid_snap,      "Toggle Grid Snap",          toggle_grid_snap,          confirm_discard_icon},
    {Cmd::undo,                  "Undo",                      undo,                      confirm_discard_icon},
    {Cmd::redo,                  "Redo",                      redo,                      confirm_discard_icon},
    {Cmd::object_lister,         "Object Lister",             object_lister,             nullptr},
    {Cmd::save_clipboard,        "Save Clipboard",            save_clipboard_menu,       nullptr},
    {Cmd::destroy_clipboard,     "Destroy Clipboard",         destroy_clipboard_menu,    nullptr},
    {Cmd::paste_lock,            "Paste Lock",                paste_lock_menu,           nullptr},
    {Cmd::clipboard_lock,        "Clipboard Lock",            clipboard_lock_menu,       nullptr},
    {Cmd::zoom_last_icon,        "Zoom Last Icon",            zoom_last_icon_menu,       nullptr},
    {Cmd::edit_field,            "Edit Field",                edit_field_command,        nullptr},
    {Cmd::show_fields,           "Show Fields",               show_fields_command,       nullptr},
    {Cmd::field_info,            "Field Info",                field_info_command,        nullptr},
    {Cmd::kill_fields,           "Kill Fields",               kill_fields_command,       nullptr},
    {Cmd::button_designer,       "Button Designer",           button_designer_menu,      regions_left_key},
    {Cmd::define_text_variable,  "Define Text Variable",      define_variable_command,   nullptr},
    {Cmd::query_text_variable,   "Query Text Variable",       query_variable_command,    nullptr},
    {Cmd::text_variable_dialog,  "Text Variable (Alt-V)",     variable_dialog_command,   nullptr},
};
// clang-format on
static_assert(std::size(k_commands) == size_t(Cmd::count));

// Runs at compile time. Together with the size check above, it proves that row i describes Cmd(i),
// which every lookup by index relies on. A command added to the enumeration but not to the table,
// or a row in the wrong place, stops the build instead of running some other command.
consteval bool commands_in_order() {
  for (size_t i = 0; i < std::size(k_commands); ++i)
    if (k_commands[i].id != Cmd(i)) return false;
  return true;
}
static_assert(commands_in_order());

// --- Key tables

constexpr int k_scan_alt_v = 47;

// The argument is narrowed to 16 bits, so values in the tables have to fit in an int16_t.
constexpr CommandRef c(Cmd cmd, int arg = 0) { return {cmd, int16_t(arg)}; }
// Gives the plain tool command, which has no guard. Writing t(tool_paste) in a table would select
// the paste tool without looking at the clipboard, so the tools with conditions use the constants
// below instead.
constexpr CommandRef t(int tool) { return {Cmd::tool, int16_t(tool)}; }
constexpr CommandRef k_none = k_no_command;
// The tools that check something before they are selected.
constexpr CommandRef k_paste_tool_key = {Cmd::paste_tool_key, tool_paste};
constexpr CommandRef k_paste_tool_menu = {Cmd::paste_tool_menu, tool_paste};
// The key and menu forms select the same tool under the same limit; they are separate commands so
// that each can refuse in its own words.
constexpr CommandRef k_mouse_field_key = {Cmd::mouse_field_key, tool_mouse_field};
constexpr CommandRef k_mouse_field_menu = {Cmd::mouse_field_menu, tool_mouse_field};
constexpr CommandRef k_button_tool = {Cmd::button_tool, tool_button};
constexpr CommandRef k_edit_region_tool = {Cmd::edit_region_tool, tool_edit_region};

// clang-format off
constexpr Stage1Row k_stage1[] = {
    // scan, Alt, Ctrl, Ctrl+Shift, both commands with Alt+Ctrl
    {16,  k_button_tool,            k_none,                    k_none,                 false}, // Q
    {17,  c(Cmd::drawing_modes),    c(Cmd::save_clipboard),    k_none,                 false}, // W
    {18,  c(Cmd::edit_field),       k_edit_region_tool,        k_none,                 false}, // E
    {19,  t(tool_bezier),           c(Cmd::zoom_last_icon),    k_none,                 false}, // R
    {20,  c(Cmd::button_designer),  k_none,                    k_none,                 false}, // T
    {21,  t(tool_pie_slice),        k_none,                    k_none,                 false}, // Y
    {22,  c(Cmd::undo),             k_none,                    k_none,                 false}, // U
    {23,  t(tool_import_text),      k_none,                    k_none,                 false}, // I
    {24,  c(Cmd::object_lister),    c(Cmd::optimize_scene),    k_none,                 false}, // O
    {25,  c(Cmd::palette_editor),   k_none,                    k_none,                 false}, // P
    {31,  c(Cmd::save_scene),       k_none,                    k_none,                 false}, // S
    {32,  t(tool_elliptical_pie),   c(Cmd::destroy_clipboard), k_none,                 false}, // D
    {33,  c(Cmd::font_style),       c(Cmd::font_size),         k_none,                 true},  // F
    {35,  c(Cmd::help_on_menus),    k_none,                    k_none,                 false}, // H
    {37,  c(Cmd::paste_lock),       k_none,                    k_none,                 false}, // K
    {38,  c(Cmd::load_scene),       c(Cmd::load_icon),         c(Cmd::load_edit_icon), false}, // L
    {44,  c(Cmd::zooming_windows),  k_none,                    k_none,                 false}, // Z
    {45,  c(Cmd::exit),             c(Cmd::save_and_exit),     k_none,                 false}, // X
    {46,  c(Cmd::clipboard_lock),   c(Cmd::scene_options),     k_none,                 false}, // C
    {47,  t(tool_elliptical_arc),   k_none,                    k_none,                 false}, // V
    {48,  c(Cmd::show_borders),     k_none,                    k_none,                 false}, // B
    {49,  c(Cmd::new_scene),        k_none,                    k_none,                 false}, // N
    {50,  c(Cmd::show_fields),      t(tool_move_region),       k_none,                 false}, // M
    {110, c(Cmd::invisible_points), k_none,                    k_none,                 false}, // Alt-F7
};

// Held modifiers are not looked at here, because a shifted function key arrives with a scan code
// of its own: F9 is 67 and Shift-F9 is 92. The table is consulted only when the first stage has
// found no command.
constexpr Stage2Row k_stage2[] = {
    {59,  c(Cmd::current_help)},          // F1
    {60,  c(Cmd::load_scene)},            // F2
    {61,  c(Cmd::save_scene)},            // F3
    {62,  c(Cmd::pattern_editor)},        // F4
    {63,  c(Cmd::pattern_chooser)},       // F5
    {64,  c(Cmd::border_colour)},         // F6
    {65,  c(Cmd::fill_colour)},           // F7
    {66,  c(Cmd::drawing_colour)},        // F8
    {67,  c(Cmd::undo)},                  // F9
    {92,  c(Cmd::redo)},                  // Shift-F9
    {68,  c(Cmd::redraw, 0)},             // F10
    {93,  c(Cmd::redraw, 1)},             // Shift-F10
    {95,  c(Cmd::load_pattern)},          // Ctrl-F2
    {96,  c(Cmd::save_pattern)},          // Ctrl-F3
    {98,  c(Cmd::grid_snap_key)},         // Ctrl-F5
    {99,  c(Cmd::toggle_grid_snap)},      // Ctrl-F6
    {100, c(Cmd::line_pattern_editor)},   // Ctrl-F7
    {104, c(Cmd::help_topic, 1)},         // Alt-F1
    {113, c(Cmd::system_info)},           // Alt-F10
    {120, c(Cmd::set_left_border)},       // Alt-1
    {121, c(Cmd::set_right_border)},      // Alt-2
    {122, c(Cmd::set_top_border)},        // Alt-3
    {123, c(Cmd::set_bottom_border)},     // Alt-4
    {124, c(Cmd::reset_mouse_borders)},   // Alt-5
    {128, c(Cmd::define_text_variable)},  // Alt-9
    {129, c(Cmd::query_text_variable)},   // Alt-0
};

// These rows match the typed character, not the scan code. Letters stand as capitals and the
// comparison is exact, so a lower-case letter finds no row unless it was upper-cased before. The
// key 0 stands for size 10.
constexpr Stage3Row k_stage3[] = {
    {'\t', c(Cmd::toggle_toolbox)},
    {' ',  c(Cmd::toggle_status_bar)},
    {'1',  c(Cmd::char_size, 1)},
    {'2',  c(Cmd::char_size, 2)},
    {'3',  c(Cmd::char_size, 3)},
    {'4',  c(Cmd::char_size, 4)},
    {'5',  c(Cmd::char_size, 5)},
    {'6',  c(Cmd::char_size, 6)},
    {'7',  c(Cmd::char_size, 7)},
    {'8',  c(Cmd::char_size, 8)},
    {'9',  c(Cmd::char_size, 9)},
    {'0',  c(Cmd::char_size, 10)},
    {'A',  t(tool_arc)},
    {'B',  t(tool_filled_bar)},
    {'C',  t(tool_circle)},
    {'E',  c(Cmd::toggle_fill)},
    {'F',  t(tool_flood_fill)},
    {'G',  t(tool_copy)},
    {'I',  k_paste_tool_key},
    {'L',  t(tool_line)},
    {'M',  t(tool_magnify)},
    {'O',  t(tool_ellipse)},
    {'P',  t(tool_polygon)},
    {'R',  t(tool_rectangle)},
    {'T',  t(tool_text)},
    {'U',  k_mouse_field_key},
    {'X',  t(tool_pixel)},
    {'Z',  t(tool_zoom)},
};

// --- Menu tables, item by item

constexpr CommandRef k_project_menu[] = {
    c(Cmd::help_topic, 7),     // About Canvora
    c(Cmd::system_info),       // System Info
    k_none,                    // separator
    c(Cmd::current_help),      // Current Help
    c(Cmd::help_topic, 1),     // General Help
    c(Cmd::help_on_menus),     // Help on Menus
    k_none,                    // separator
    c(Cmd::new_scene),         // New Scene
    c(Cmd::load_scene),        // Load Scene...
    c(Cmd::save_scene),        // Save Scene...
    c(Cmd::load_icon),         // Load Icon...
    c(Cmd::load_edit_icon),    // Load/Edit Icon
    k_none,                    // separator
    c(Cmd::save_setup),        // Save Setup
    c(Cmd::scene_options),     // Scene Options
    c(Cmd::optimize_scene),    // Optimize Scene
    k_none,                    // separator
    c(Cmd::save_and_exit),     // Save & Exit...
    c(Cmd::exit),              // Exit
};

// A menu table is indexed by the item number, so it needs one row for each item in the order
// shown, separators included as k_none. Leaving out a separator would shift every later item to
// the command of its neighbour.
constexpr CommandRef k_misc_menu[] = {
    c(Cmd::drawing_colour),        // Drawing Color
    k_none,                        // separator
    c(Cmd::palette_editor),        // Color Palette Editor
    k_none,                        // separator
    c(Cmd::define_text_variable),  // Define Text Variable
    c(Cmd::query_text_variable),   // Query Text Variable
    k_none,                        // separator
    c(Cmd::invisible_points),      // Show Invisible Points
};

// This table also serves modes_item_of_tool, which compares only the argument of each row. All
// rows therefore have to be tool rows: one made by c() without an argument would carry 0 and, if
// it came first, be taken for the tool with id 0.
constexpr CommandRef k_modes_menu[] = {
    t(tool_line),                                   // Line
    t(tool_pixel),                                  // Pixel
    t(tool_text),                                   // Text
    t(tool_rectangle),                              // Rectangle
    t(tool_arc),                                    // Circular Arc
    t(tool_polygon),                                // Polygon
    t(tool_filled_bar),                             // Filled Bar
    t(tool_circle),                                 // Circle
    t(tool_ellipse),                                // Ellipse
    t(tool_flood_fill),                             // Flood Fill
    t(tool_copy),                                   // Copy to Clipboard
    k_paste_tool_menu,            // Paste Clipboard
    t(tool_zoom),                                   // Zoom (Edit Icon)
    t(tool_magnify),                                // Magnify
    k_mouse_field_menu,     // Mouse Field
    k_button_tool,               // Button
    t(tool_import_text),                            // Import Text...
    t(tool_bezier),                                 // Bezier Curve
    t(tool_elliptical_arc),                         // Elliptical Arc
    t(tool_pie_slice),                              // Pie Slice
    t(tool_elliptical_pie),                         // Elliptical Pie
    t(tool_move_region),                            // Move Region
    k_edit_region_tool,     // Edit Region
};

// The item numbers in ui::options_menu have to follow the same order as these rows. Item 6 here
// runs toggle_toolbox, for example, and that routine then marks ui::options_menu::toolbox; if the
// two disagreed, a pick would put the check on another item.
constexpr CommandRef k_options_menu[] = {
    c(Cmd::undo),                 // Undo
    c(Cmd::redo),                 // Redo
    c(Cmd::redraw, 0),            // Redraw Scene
    c(Cmd::object_lister),        // Object Lister
    k_none,                       // separator
    c(Cmd::toggle_status_bar),    // Status Bar
    c(Cmd::toggle_toolbox),       // Toolbox
    k_none,                       // separator
    c(Cmd::set_left_border),      // Left Mouse Border
    c(Cmd::set_right_border),     // Right Mouse Border
    c(Cmd::set_top_border),       // Top Mouse Border
    c(Cmd::set_bottom_border),    // Bottom Mouse Border
    c(Cmd::reset_mouse_borders),  // RESET Mouse Border
    k_none,                       // separator
    c(Cmd::grid_snap_menu),       // Grid Snap
    c(Cmd::toggle_grid_snap),     // Toggle Grid Snap
    k_none,                       // separator
    c(Cmd::line_pattern_editor),  // Line Pattern Editor
    c(Cmd::drawing_modes),        // Draw mode
    c(Cmd::destroy_clipboard),    // Destroy Clipboard
    c(Cmd::save_clipboard),       // Save Clipboard
    c(Cmd::paste_lock),           // Paste Lock
    c(Cmd::clipboard_lock),       // Clipboard Lock
    k_none,                       // separator
    c(Cmd::zooming_windows),      // Zooming Windows
    c(Cmd::redraw, 1),            // Redraw (Step)
    c(Cmd::bezier_smoothness),    // Bezier Curve Smoothness
};

// The fill and border colours, the pattern chooser and the pattern editor are the same commands as
// on F4 to F7, so a change of their routines or guards in k_commands covers both routes.
constexpr CommandRef k_fill_menu[] = {
    c(Cmd::help_topic, 5),     // Help on Flood Fill
    k_none,                    // separator
    c(Cmd::toggle_fill),       // Toggle Fill On/Off
    k_none,                    // separator
    c(Cmd::fill_colour),       // Fill Color
    c(Cmd::border_colour),     // Fill Border
    c(Cmd::pattern_chooser),   // Fill Pattern
    k_none,                    // separator
    c(Cmd::pattern_editor),    // Fill Pattern Editor
    c(Cmd::load_pattern),      // Load Pattern...
    c(Cmd::save_pattern),      // Save Pattern...
};

// Size n stands in row n + 2, from row 3 for 1X to row 12 for 10X. char_size marks its item by the
// same arithmetic, so the sizes must stay together and in ascending order.
constexpr CommandRef k_fonts_menu[] = {
    c(Cmd::font_style),        // Font Style
    c(Cmd::font_size),         // Choose Size
    k_none,                    // separator
    c(Cmd::char_size, 1),      // Font Size - 1X
    c(Cmd::char_size, 2),      // Font Size - 2X
    c(Cmd::char_size, 3),      // Font Size - 3X
    c(Cmd::char_size, 4),      // Font Size - 4X
    c(Cmd::char_size, 5),      // Font Size - 5X
    c(Cmd::char_size, 6),      // Font Size - 6X
    c(Cmd::char_size, 7),      // Font Size - 7X
    c(Cmd::char_size, 8),      // Font Size - 8X
    c(Cmd::char_size, 9),      // Font Size - 9X
    c(Cmd::char_size, 10),     // Font Size - 10X
};

// Button Designer keeps its region limit here too, because the guard belongs to the command and
// not to the key or menu that starts it.
constexpr CommandRef k_mouse_menu[] = {
    c(Cmd::field_info),        // Field Info
    k_none,                    // separator
    c(Cmd::show_fields),       // Show Fields
    c(Cmd::edit_field),        // Edit Field
    k_none,                    // separator
    c(Cmd::kill_fields),       // Kill Fields
    k_none,                    // separator
    c(Cmd::button_designer),   // Button Designer
};

constexpr CommandRef k_windows_menu[] = {
    c(Cmd::help_topic, 8),     // Help on Windows
    c(Cmd::show_borders),      // Show Borders
    k_none,                    // separator
    c(Cmd::resize_text),       // Resize Text
    c(Cmd::clear_text),        // Clear Text
    c(Cmd::disable_text),      // Disable Text
    k_none,                    // separator
    c(Cmd::reset_windows),     // RESET All Windows
    k_none,                    // separator
    c(Cmd::zoom_last_icon),    // Zoom Last Icon
};

// The position of a table here is its menu number, so the order must be that of the ui menu
// constants. A table too many fails to compile, but a missing one leaves an empty span at the end,
// and picks in that menu would find no command.
constexpr std::span<const CommandRef> k_menus[ui::menu_count] = {
    k_project_menu, k_misc_menu,  k_modes_menu, k_options_menu,
    k_fill_menu,    k_fonts_menu, k_mouse_menu, k_windows_menu,
};

// --- Toolbox buttons, row by row

constexpr CommandRef k_toolbox[k_toolbox_buttons] = {
    t(tool_line),                // 0 Line
    t(tool_pixel),               // 1 Pixel
    t(tool_circle),              // 2 Circle
    c(Cmd::pattern_chooser),     // 3 fill pattern picker
    t(tool_magnify),             // 4 Magnify
    c(Cmd::drawing_colour),      // 5 colour picker
    t(tool_text),                // 6 Text
    t(tool_rectangle),           // 7 Rectangle
    t(tool_filled_bar),          // 8 Filled Bar
    t(tool_ellipse),             // 9 Ellipse
    c(Cmd::line_pattern_editor), // 10 line style dialog
    t(tool_copy),                // 11 Copy to Clipboard
    c(Cmd::fill_colour),         // 12 fill colour picker
    t(tool_zoom),                // 13 Zoom
    t(tool_polygon),             // 14 Polygon
    t(tool_flood_fill),          // 15 Flood Fill
    t(tool_arc),                 // 16 Arc
    c(Cmd::grid_snap_menu),      // 17 grid snap dialog
    k_paste_tool_menu,           // 18 Paste Clipboard
    c(Cmd::border_colour),       // 19 border colour picker
    c(Cmd::pattern_editor),      // 20 fill pattern editor
    t(tool_pie_slice),           // 21 Pie Slice
    t(tool_bezier),              // 22 Bezier Curve
    k_mouse_field_menu,          // 23 Mouse Field
    c(Cmd::set_left_border),     // 24 left mouse border
    c(Cmd::set_top_border),      // 25 top mouse border
    c(Cmd::palette_editor),      // 26 palette editor
    t(tool_import_text),         // 27 Import Text
    t(tool_elliptical_pie),      // 28 Elliptical Pie Slice
    t(tool_elliptical_arc),      // 29 Elliptical Arc
    k_button_tool,               // 30 Button
    c(Cmd::set_right_border),    // 31 right mouse border
    c(Cmd::set_bottom_border),   // 32 bottom mouse border
    c(Cmd::reset_mouse_borders), // 33 reset mouse borders
    c(Cmd::object_lister),       // 34 object lister
    k_edit_region_tool,          // 35 Edit Region
    t(tool_move_region),         // 36 Move Region
    c(Cmd::button_designer),     // 37 button designer
    c(Cmd::font_style),          // 38 font style
    c(Cmd::font_size),           // 39 font size
    c(Cmd::undo),                // 40 Undo
    c(Cmd::redraw, 0),           // 41 Redraw
};
// clang-format on

template <typename Row>
const Row* find_row(std::span<const Row> rows, int key, uint8_t Row::*field) {
  // The first match wins, so a second row with the same key would never be reached. The member
  // pointer lets one search serve both scan codes and characters. The compared field is a uint8_t,
  // so a key outside 0 to 255 finds nothing.
  for (const Row& row : rows)
    if (row.*field == key) return &row;
  return nullptr;
}

// Stage 1: the command(s) of the row's column for the held modifiers.
int stage1(int scan, int shift, CommandRef out[2]) {
  const bool alt = shift & platform::k_alt_mask, ctrl = shift & platform::k_ctrl_mask;
  // Without Alt or Ctrl the letter belongs to the later stages: a plain L, scan code 38, must
  // reach the line tool and not Load Scene.
  if (!alt && !ctrl) return 0;
  const Stage1Row* row = find_row<Stage1Row>(k_stage1, scan, &Stage1Row::scan);
  if (!row) return 0;
  // Alt takes precedence over Ctrl. Alt+Ctrl+L gives only the Alt command, Load Scene. Only a row
  // with both_with_alt_ctrl gives two: Alt+Ctrl+F returns Font Style and then Font Size, and they
  // run in that order.
  if (alt) {
    if (row->alt.cmd == Cmd::none) return 0;
    out[0] = row->alt;
    if (!ctrl || !row->both_with_alt_ctrl) return 1;
    out[1] = row->ctrl;
    return 2;
  }
  out[0] = row->ctrl;
  // Shift changes the result only where the row has a command for it. Ctrl+Shift+L gives Load/Edit
  // Icon instead of Load Icon, while Ctrl+Shift+W stays at Save Clipboard.
  if ((shift & platform::k_shift_mask) && row->ctrl_shift.cmd != Cmd::none)
    out[0] = row->ctrl_shift;
  // An empty column counts as not found, so a key such as Ctrl+Q goes on to the other two stages
  // instead of being used up here.
  return out[0].cmd == Cmd::none ? 0 : 1;
}

int stage2(int scan, CommandRef out[2]) {
  const Stage2Row* row = find_row<Stage2Row>(k_stage2, scan, &Stage2Row::scan);
  if (!row) return 0;
  out[0] = row->command;
  return 1;
}

int stage3(int ch, CommandRef out[2]) {
  const Stage3Row* row = find_row<Stage3Row>(k_stage3, ch, &Stage3Row::ch);
  if (!row) return 0;
  out[0] = row->command;
  return 1;
}

}  // namespace

// Every route to a command ends here, so a guard holds for keys, menus and toolbox alike. A value
// outside the table or a row without a routine is ignored silently. After a refusal the routine is
// not called, and the caller is not told; informing the user is left to the guard.
void run_command(CommandRef command) {
  const size_t i = size_t(command.cmd);
  if (i >= std::size(k_commands) || !k_commands[i].run) return;
  if (k_commands[i].guard && !k_commands[i].guard()) return;
  k_commands[i].run(command.arg);
}

const char* command_name(Cmd cmd) {
  const size_t i = size_t(cmd);
  return i < std::size(k_commands) ? k_commands[i].name : "?";
}

// The answer is read from the table: a command counts as pending as long as its row names pending
// as its routine, so giving it a real routine is all that is needed to change it.
int command_pending(Cmd cmd) {
  const size_t i = size_t(cmd);
  return i < std::size(k_commands) && k_commands[i].run == pending;
}

// The three spans refer to the static tables themselves, so they stay valid for the whole run and
// nothing is copied.
std::span<const Stage1Row> stage1_rows() { return k_stage1; }
std::span<const Stage2Row> stage2_rows() { return k_stage2; }
std::span<const Stage3Row> stage3_rows() { return k_stage3; }

// The first stage with a match decides, and the later ones are not asked. F1 without modifiers
// passes the first stage and is found by scan code 59 in the second. The caller provides room for
// two commands, and only as many entries as the returned count are set.
int resolve_key(int scan, int ch, int shift, CommandRef out[2]) {
  if (int n = stage1(scan, shift, out)) return n;
  if (int n = stage2(scan, out)) return n;
  return stage3(ch, out);
}

int dispatch_key(int scan, int ch, int shift) {
  CommandRef commands[2];
  const int n = resolve_key(scan, ch, shift, commands);
  // The commands were all resolved before the first one runs, so what it does cannot change the
  // second. The second runs even when the first was refused. The result says that the key has a
  // command, not that the command was carried out.
  for (int i = 0; i < n; ++i) run_command(commands[i]);
  return n > 0;
}

// A menu number out of range gives an empty span, which lets dispatch_menu treat a bad menu and a
// bad item with the same bounds test.
std::span<const CommandRef> menu_rows(int menu) {
  if (menu < 0 || menu >= ui::menu_count) return {};
  return k_menus[menu];
}

void dispatch_menu(int menu, int item) {
  const std::span<const CommandRef> rows = menu_rows(menu);
  const bool known = item >= 0 && size_t(item) < rows.size();
  // A separator or an unknown item does nothing, except in the Modes menu, where it is answered
  // with a sound.
  if (known && rows[item].cmd != Cmd::none) {
    run_command(rows[item]);
  } else if (menu == ui::menu_modes) {
    platform::beep_tune();
  }
}

const char* alt_text_for_key(int, int scan, int shift) {
  // Alt-V has two meanings. Through dispatch_key it selects the elliptical arc tool; here, for a
  // text field, it opens the text variable dialog. Other keys return null at once and leave
  // variable_typed untouched.
  if (scan != k_scan_alt_v || !(shift & platform::k_alt_mask)) return nullptr;
  variable_typed.clear();
  run_command({Cmd::text_variable_dialog, 0});
  // The pointer leads into variable_typed and holds only until that string is next changed, so a
  // caller that keeps the text has to copy it. An empty result is returned as null, as if the key
  // had no text.
  return variable_typed.empty() ? nullptr : variable_typed.c_str();
}

std::span<const CommandRef> toolbox_rows() { return k_toolbox; }

void run_toolbox_button(int button) {
  if (button >= 0 && button < k_toolbox_buttons) run_command(k_toolbox[button]);
  // The highlight is set again whatever the button did. After a picker such as button 5, a refused
  // paste or a number out of range, it returns to the tool that is still current.
  toolbox_highlight(toolbox_button_of_tool(current_tool.id));
}

int modes_item_of_tool(int id) {
  // Only the argument is compared, because guarded tools such as Paste and Button have commands
  // other than Cmd::tool. The position found is also the item number in the Modes menu; -1 means
  // that the tool has no item there.
  for (size_t i = 0; i < std::size(k_modes_menu); ++i)
    if (k_modes_menu[i].arg == id) return int(i);
  return -1;
}

void select_tool(int id, int modes_item) {
  // A bad id is turned away before anything changes. The check also stands ahead of mouse_off, so
  // that every call which hides the pointer reaches mouse_on at the end; an early return added
  // further down would leave it hidden.
  if (id < 0 || id >= tool_count) return;
  // The id is stored before the status bar is refreshed and the tool installed, so code that reads
  // current_tool during those calls already sees the new tool.
  current_tool.id = int16_t(id);
  platform::mouse_off();
  RefreshStatusBar();
  // The old mark has to be cleared first, since menu_check sets one item and the previous tool
  // would otherwise stay checked as well.
  ui::menu_clear_checks(ui::menu_modes);
  ui::menu_check(ui::menu_modes, modes_item, 1);
  toolbox_highlight(toolbox_button_of_tool(id));
  tool_install(id);
  platform::g_toolkit.mouse_allowed = 1;
  platform::mouse_on();
}

}  // namespace shell
