// The three key stages, the menu dispatch and the toolbox table: which command each door reaches,
// and what the commands built so far do when run through the main loop.

#include "shell/key_dispatch.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <cstring>
#include <set>
#include <vector>

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "images/clipboard.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "render/text_window.h"
#include "scene/command_table.h"
#include "shell/main_loop.h"
#include "support/editor_fixture.h"
#include "ui/help_hook.h"
#include "ui/menubar.h"

namespace shell {
namespace {

constexpr int k_alt = platform::k_alt_mask;
constexpr int k_ctrl = platform::k_ctrl_mask;
constexpr int k_shift = 1;

struct KeyCase {
  const char* key;
  int scan, ch, shift;
  Cmd cmd;
  int arg;
  Cmd second;  // the second command of Alt+Ctrl+F, else none
};

// Each accelerator with the command it must reach, written key by key.
// clang-format off
const KeyCase k_key_cases[] = {
    // Stage 1, Alt
    {"Alt-Q", 16, 0, k_alt, Cmd::button_tool, tool_button, Cmd::none},
    {"Alt-W", 17, 0, k_alt, Cmd::drawing_modes, 0, Cmd::none},
    {"Alt-E", 18, 0, k_alt, Cmd::edit_field, 0, Cmd::none},
    {"Alt-R", 19, 0, k_alt, Cmd::tool, tool_bezier, Cmd::none},
    {"Alt-T", 20, 0, k_alt, Cmd::button_designer, 0, Cmd::none},
    {"Alt-Y", 21, 0, k_alt, Cmd::tool, tool_pie_slice, Cmd::none},
    {"Alt-U", 22, 0, k_alt, Cmd::undo, 0, Cmd::none},
    {"Alt-I", 23, 0, k_alt, Cmd::tool, tool_import_text, Cmd::none},
    {"Alt-O", 24, 0, k_alt, Cmd::object_lister, 0, Cmd::none},
    {"Alt-P", 25, 0, k_alt, Cmd::palette_editor, 0, Cmd::none},
    {"Alt-S", 31, 0, k_alt, Cmd::save_scene, 0, Cmd::none},
    {"Alt-D", 32, 0, k_alt, Cmd::tool, tool_elliptical_pie, Cmd::none},
    {"Alt-F", 33, 0, k_alt, Cmd::font_style, 0, Cmd::none},
    {"Alt-H", 35, 0, k_alt, Cmd::help_on_menus, 0, Cmd::none},
    {"Alt-K", 37, 0, k_alt, Cmd::paste_lock, 0, Cmd::none},
    {"Alt-L", 38, 0, k_alt, Cmd::load_scene, 0, Cmd::none},
    {"Alt-Z", 44, 0, k_alt, Cmd::zooming_windows, 0, Cmd::none},
    {"Alt-X", 45, 0, k_alt, Cmd::exit, 0, Cmd::none},
    {"Alt-C", 46, 0, k_alt, Cmd::clipboard_lock, 0, Cmd::none},
    {"Alt-V", 47, 0, k_alt, Cmd::tool, tool_elliptical_arc, Cmd::none},
    {"Alt-B", 48, 0, k_alt, Cmd::show_borders, 0, Cmd::none},
    {"Alt-N", 49, 0, k_alt, Cmd::new_scene, 0, Cmd::none},
    {"Alt-M", 50, 0, k_alt, Cmd::show_fields, 0, Cmd::none},
    {"Alt-F7", 110, 0, k_alt, Cmd::invisible_points, 0, Cmd::none},
    // Stage 1, Ctrl (the character is the control code the keyboard gives)
    {"Ctrl-W", 17, 23, k_ctrl, Cmd::save_clipboard, 0, Cmd::none},
    {"Ctrl-E", 18, 5, k_ctrl, Cmd::edit_region_tool, tool_edit_region, Cmd::none},
    {"Ctrl-R", 19, 18, k_ctrl, Cmd::zoom_last_icon, 0, Cmd::none},
    {"Ctrl-O", 24, 15, k_ctrl, Cmd::optimize_scene, 0, Cmd::none},
    {"Ctrl-D", 32, 4, k_ctrl, Cmd::destroy_clipboard, 0, Cmd::none},
    {"Ctrl-F", 33, 6, k_ctrl, Cmd::font_size, 0, Cmd::none},
    {"Ctrl-L", 38, 12, k_ctrl, Cmd::load_icon, 0, Cmd::none},
    {"Ctrl-Shift-L", 38, 12, k_ctrl | k_shift, Cmd::load_edit_icon, 0, Cmd::none},
    {"Ctrl-X", 45, 24, k_ctrl, Cmd::save_and_exit, 0, Cmd::none},
    {"Ctrl-C", 46, 3, k_ctrl, Cmd::scene_options, 0, Cmd::none},
    {"Ctrl-M", 50, 13, k_ctrl, Cmd::tool, tool_move_region, Cmd::none},
    // Alt and Ctrl together: the Alt column, and both font choosers for F
    {"Alt-Ctrl-W", 17, 0, k_alt | k_ctrl, Cmd::drawing_modes, 0, Cmd::none},
    {"Alt-Ctrl-F", 33, 0, k_alt | k_ctrl, Cmd::font_style, 0, Cmd::font_size},
    // Stage 2
    {"F1", 59, 0, 0, Cmd::current_help, 0, Cmd::none},
    {"F2", 60, 0, 0, Cmd::load_scene, 0, Cmd::none},
    {"F3", 61, 0, 0, Cmd::save_scene, 0, Cmd::none},
    {"F4", 62, 0, 0, Cmd::pattern_editor, 0, Cmd::none},
    {"F5", 63, 0, 0, Cmd::pattern_chooser, 0, Cmd::none},
    {"F6", 64, 0, 0, Cmd::border_colour, 0, Cmd::none},
    {"F7", 65, 0, 0, Cmd::fill_colour, 0, Cmd::none},
    {"F8", 66, 0, 0, Cmd::drawing_colour, 0, Cmd::none},
    {"F9", 67, 0, 0, Cmd::undo, 0, Cmd::none},
    {"Shift-F9", 92, 0, k_shift, Cmd::redo, 0, Cmd::none},
    {"F10", 68, 0, 0, Cmd::redraw, 0, Cmd::none},
    {"Shift-F10", 93, 0, k_shift, Cmd::redraw, 1, Cmd::none},
    {"Ctrl-F2", 95, 0, k_ctrl, Cmd::load_pattern, 0, Cmd::none},
    {"Ctrl-F3", 96, 0, k_ctrl, Cmd::save_pattern, 0, Cmd::none},
    {"Ctrl-F5", 98, 0, k_ctrl, Cmd::grid_snap_key, 0, Cmd::none},
    {"Ctrl-F6", 99, 0, k_ctrl, Cmd::toggle_grid_snap, 0, Cmd::none},
    {"Ctrl-F7", 100, 0, k_ctrl, Cmd::line_pattern_editor, 0, Cmd::none},
    {"Alt-F1", 104, 0, k_alt, Cmd::help_topic, 1, Cmd::none},
    {"Alt-F10", 113, 0, k_alt, Cmd::system_info, 0, Cmd::none},
    {"Alt-1", 120, 0, k_alt, Cmd::set_left_border, 0, Cmd::none},
    {"Alt-2", 121, 0, k_alt, Cmd::set_right_border, 0, Cmd::none},
    {"Alt-3", 122, 0, k_alt, Cmd::set_top_border, 0, Cmd::none},
    {"Alt-4", 123, 0, k_alt, Cmd::set_bottom_border, 0, Cmd::none},
    {"Alt-5", 124, 0, k_alt, Cmd::reset_mouse_borders, 0, Cmd::none},
    {"Alt-9", 128, 0, k_alt, Cmd::define_text_variable, 0, Cmd::none},
    {"Alt-0", 129, 0, k_alt, Cmd::query_text_variable, 0, Cmd::none},
    // Stage 3 (characters as key_read_upper gives them)
    {"Tab", 15, '\t', 0, Cmd::toggle_toolbox, 0, Cmd::none},
    {"Ctrl-I", 23, '\t', k_ctrl, Cmd::toggle_toolbox, 0, Cmd::none},
    {"Space", 57, ' ', 0, Cmd::toggle_status_bar, 0, Cmd::none},
    {"1", 2, '1', 0, Cmd::char_size, 1, Cmd::none},
    {"5", 6, '5', 0, Cmd::char_size, 5, Cmd::none},
    {"9", 10, '9', 0, Cmd::char_size, 9, Cmd::none},
    {"0", 11, '0', 0, Cmd::char_size, 10, Cmd::none},
    {"a", 30, 'A', 0, Cmd::tool, tool_arc, Cmd::none},
    {"B", 48, 'B', k_shift, Cmd::tool, tool_filled_bar, Cmd::none},
    {"c", 46, 'C', 0, Cmd::tool, tool_circle, Cmd::none},
    {"e", 18, 'E', 0, Cmd::toggle_fill, 0, Cmd::none},
    {"f", 33, 'F', 0, Cmd::tool, tool_flood_fill, Cmd::none},
    {"g", 34, 'G', 0, Cmd::tool, tool_copy, Cmd::none},
    {"i", 23, 'I', 0, Cmd::paste_tool_key, tool_paste, Cmd::none},
    {"l", 38, 'L', 0, Cmd::tool, tool_line, Cmd::none},
    {"m", 50, 'M', 0, Cmd::tool, tool_magnify, Cmd::none},
    {"o", 24, 'O', 0, Cmd::tool, tool_ellipse, Cmd::none},
    {"p", 25, 'P', 0, Cmd::tool, tool_polygon, Cmd::none},
    {"r", 19, 'R', 0, Cmd::tool, tool_rectangle, Cmd::none},
    {"t", 20, 'T', 0, Cmd::tool, tool_text, Cmd::none},
    {"u", 22, 'U', 0, Cmd::mouse_field_key, tool_mouse_field, Cmd::none},
    {"x", 45, 'X', 0, Cmd::tool, tool_pixel, Cmd::none},
    {"z", 44, 'Z', 0, Cmd::tool, tool_zoom, Cmd::none},
};
// clang-format on

TEST(KeyStages, EachKeyReachesItsCommand) {
  for (const KeyCase& k : k_key_cases) {
    SCOPED_TRACE(k.key);
    CommandRef got[2] = {};
    const int n = resolve_key(k.scan, k.ch, k.shift, got);
    ASSERT_EQ(n, k.second == Cmd::none ? 1 : 2);
    EXPECT_EQ(command_name(got[0].cmd), std::string(command_name(k.cmd)));
    EXPECT_EQ(got[0].arg, k.arg);
    if (n == 2) {
      EXPECT_EQ(got[1].cmd, k.second);
    }
  }
}

TEST(KeyStages, KeysWithoutCommandAreNotTaken) {
  struct Case {
    const char* key;
    int scan, ch, shift;
  };
  const Case cases[] = {
      {"q without Alt", 16, 'Q', 0}, {"Ctrl-Q", 16, 17, k_ctrl},
      {"Ctrl-T", 20, 20, k_ctrl},    {"Escape", 1, 27, 0},
      {"Enter", 28, 13, 0},          {"h", 35, 'H', 0},
      {"Alt-6", 125, 0, k_alt},      {"Ctrl-F1", 94, 0, k_ctrl},
      {"Shift-F1", 84, 0, k_shift},  {"Up", 72, 0, 0},
      {"Alt-G", 34, 0, k_alt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    CommandRef got[2] = {};
    EXPECT_EQ(resolve_key(k.scan, k.ch, k.shift, got), 0);
  }
}

struct MenuCase {
  int menu, item;
  const char* label;
  Cmd cmd;
  int arg;
};

// Every menu item with its command, item by item as the menubar lays them out.
// clang-format off
const MenuCase k_menu_cases[] = {
    {0, 0, "About Canvora", Cmd::help_topic, 7},       {0, 1, "System Info", Cmd::system_info, 0},
    {0, 2, "-", Cmd::none, 0},                          {0, 3, "Current Help", Cmd::current_help, 0},
    {0, 4, "General Help", Cmd::help_topic, 1},         {0, 5, "Help on Menus", Cmd::help_on_menus, 0},
    {0, 6, "-", Cmd::none, 0},                          {0, 7, "New Scene", Cmd::new_scene, 0},
    {0, 8, "Load Scene...", Cmd::load_scene, 0},        {0, 9, "Save Scene...", Cmd::save_scene, 0},
    {0, 10, "Load Icon...", Cmd::load_icon, 0},         {0, 11, "Load/Edit Icon", Cmd::load_edit_icon, 0},
    {0, 12, "-", Cmd::none, 0},                         {0, 13, "Save Setup", Cmd::save_setup, 0},
    {0, 14, "Scene Options", Cmd::scene_options, 0},    {0, 15, "Optimize Scene", Cmd::optimize_scene, 0},
    {0, 16, "-", Cmd::none, 0},                         {0, 17, "Save & Exit...", Cmd::save_and_exit, 0},
    {0, 18, "Exit", Cmd::exit, 0},
    {1, 0, "Drawing Color", Cmd::drawing_colour, 0},    {1, 1, "-", Cmd::none, 0},
    {1, 2, "Color Palette Editor", Cmd::palette_editor, 0}, {1, 3, "-", Cmd::none, 0},
    {1, 4, "Define Text Variable", Cmd::define_text_variable, 0},
    {1, 5, "Query Text Variable", Cmd::query_text_variable, 0}, {1, 6, "-", Cmd::none, 0},
    {1, 7, "Show Invisible Points", Cmd::invisible_points, 0},
    {2, 0, "Line", Cmd::tool, tool_line},               {2, 1, "Pixel", Cmd::tool, tool_pixel},
    {2, 2, "Text", Cmd::tool, tool_text},               {2, 3, "Rectangle", Cmd::tool, tool_rectangle},
    {2, 4, "Circular Arc", Cmd::tool, tool_arc},        {2, 5, "Polygon", Cmd::tool, tool_polygon},
    {2, 6, "Filled Bar", Cmd::tool, tool_filled_bar},   {2, 7, "Circle", Cmd::tool, tool_circle},
    {2, 8, "Ellipse", Cmd::tool, tool_ellipse},         {2, 9, "Flood Fill", Cmd::tool, tool_flood_fill},
    {2, 10, "Copy to Clipboard", Cmd::tool, tool_copy},
    {2, 11, "Paste Clipboard", Cmd::paste_tool_menu, tool_paste},
    {2, 12, "Zoom (Edit Icon)", Cmd::tool, tool_zoom},  {2, 13, "Magnify", Cmd::tool, tool_magnify},
    {2, 14, "Mouse Field", Cmd::mouse_field_menu, tool_mouse_field},
    {2, 15, "Button", Cmd::button_tool, tool_button},
    {2, 16, "Import Text...", Cmd::tool, tool_import_text},
    {2, 17, "Bezier Curve", Cmd::tool, tool_bezier},
    {2, 18, "Elliptical Arc", Cmd::tool, tool_elliptical_arc},
    {2, 19, "Pie Slice", Cmd::tool, tool_pie_slice},
    {2, 20, "Elliptical Pie", Cmd::tool, tool_elliptical_pie},
    {2, 21, "Move Region", Cmd::tool, tool_move_region},
    {2, 22, "Edit Region", Cmd::edit_region_tool, tool_edit_region},
    {3, 0, "Undo", Cmd::undo, 0},                       {3, 1, "Redo", Cmd::redo, 0},
    {3, 2, "Redraw Scene", Cmd::redraw, 0},
    {3, 3, "Object Lister", Cmd::object_lister, 0},     {3, 4, "-", Cmd::none, 0},
    {3, 5, "Status Bar", Cmd::toggle_status_bar, 0},    {3, 6, "Toolbox", Cmd::toggle_toolbox, 0},
    {3, 7, "-", Cmd::none, 0},
    {3, 8, "Left   Mouse Border", Cmd::set_left_border, 0},
    {3, 9, "Right  Mouse Border", Cmd::set_right_border, 0},
    {3, 10, "Top    Mouse Border", Cmd::set_top_border, 0},
    {3, 11, "Bottom Mouse Border", Cmd::set_bottom_border, 0},
    {3, 12, "RESET  Mouse Border", Cmd::reset_mouse_borders, 0},
    {3, 13, "-", Cmd::none, 0},                         {3, 14, "Grid Snap", Cmd::grid_snap_menu, 0},
    {3, 15, "Toggle Grid Snap", Cmd::toggle_grid_snap, 0}, {3, 16, "-", Cmd::none, 0},
    {3, 17, "Line Pattern Editor", Cmd::line_pattern_editor, 0},
    {3, 18, "Draw mode", Cmd::drawing_modes, 0},
    {3, 19, "Destroy Clipboard", Cmd::destroy_clipboard, 0},
    {3, 20, "Save Clipboard", Cmd::save_clipboard, 0},
    {3, 21, "Paste Lock", Cmd::paste_lock, 0},          {3, 22, "Clipboard Lock", Cmd::clipboard_lock, 0},
    {3, 23, "-", Cmd::none, 0},                         {3, 24, "Zooming Windows", Cmd::zooming_windows, 0},
    {3, 25, "Redraw (Step)", Cmd::redraw, 1},
    {3, 26, "Bezier Curve Smoothness", Cmd::bezier_smoothness, 0},
    {4, 0, "Help on Flood Fill", Cmd::help_topic, 5},   {4, 1, "-", Cmd::none, 0},
    {4, 2, "Toggle Fill On/Off", Cmd::toggle_fill, 0},  {4, 3, "-", Cmd::none, 0},
    {4, 4, "Fill Color", Cmd::fill_colour, 0},          {4, 5, "Fill Border", Cmd::border_colour, 0},
    {4, 6, "Fill Pattern", Cmd::pattern_chooser, 0},    {4, 7, "-", Cmd::none, 0},
    {4, 8, "Fill Pattern Editor", Cmd::pattern_editor, 0},
    {4, 9, "Load Pattern...", Cmd::load_pattern, 0},    {4, 10, "Save Pattern...", Cmd::save_pattern, 0},
    {5, 0, "Font Style", Cmd::font_style, 0},           {5, 1, "Choose Size", Cmd::font_size, 0},
    {5, 2, "-", Cmd::none, 0},
    {5, 3, "Font Size - 1X", Cmd::char_size, 1},        {5, 4, "Font Size - 2X", Cmd::char_size, 2},
    {5, 5, "Font Size - 3X", Cmd::char_size, 3},        {5, 6, "Font Size - 4X", Cmd::char_size, 4},
    {5, 7, "Font Size - 5X", Cmd::char_size, 5},        {5, 8, "Font Size - 6X", Cmd::char_size, 6},
    {5, 9, "Font Size - 7X", Cmd::char_size, 7},        {5, 10, "Font Size - 8X", Cmd::char_size, 8},
    {5, 11, "Font Size - 9X", Cmd::char_size, 9},       {5, 12, "Font Size - 10X", Cmd::char_size, 10},
    {6, 0, "Field Info", Cmd::field_info, 0},           {6, 1, "-", Cmd::none, 0},
    {6, 2, "Show Fields", Cmd::show_fields, 0},         {6, 3, "Edit Field", Cmd::edit_field, 0},
    {6, 4, "-", Cmd::none, 0},                          {6, 5, "Kill Fields", Cmd::kill_fields, 0},
    {6, 6, "-", Cmd::none, 0},                          {6, 7, "Button Designer", Cmd::button_designer, 0},
    {7, 0, "Help on Windows", Cmd::help_topic, 8},      {7, 1, "Show Borders", Cmd::show_borders, 0},
    {7, 2, "-", Cmd::none, 0},                          {7, 3, "Resize Text", Cmd::resize_text, 0},
    {7, 4, "Clear Text", Cmd::clear_text, 0},           {7, 5, "Disable Text", Cmd::disable_text, 0},
    {7, 6, "-", Cmd::none, 0},                          {7, 7, "RESET All Windows", Cmd::reset_windows, 0},
    {7, 8, "-", Cmd::none, 0},                          {7, 9, "Zoom Last Icon", Cmd::zoom_last_icon, 0},
};
// clang-format on

TEST(MenuDispatch, EachItemReachesItsCommand) {
  ui::menubar_reset();
  size_t cases = 0;
  for (int m = 0; m < ui::menu_count; ++m) {
    EXPECT_EQ(menu_rows(m).size(), ui::menu_items(m).size()) << "menu " << m;
    cases += ui::menu_items(m).size();
  }
  ASSERT_EQ(std::size(k_menu_cases), cases);
  for (const MenuCase& c : k_menu_cases) {
    SCOPED_TRACE(c.label);
    const std::span<const CommandRef> rows = menu_rows(c.menu);
    ASSERT_LT(size_t(c.item), rows.size());
    // The item is the menubar's item of that label (separators have none).
    const char* label = ui::menu_items(c.menu)[c.item].label;
    if (c.cmd == Cmd::none) {
      EXPECT_EQ(label, nullptr);
    } else {
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(std::string(label).rfind(c.label, 0), 0u) << label;
    }
    EXPECT_EQ(command_name(rows[c.item].cmd), std::string(command_name(c.cmd)));
    EXPECT_EQ(rows[c.item].arg, c.arg);
  }
  EXPECT_TRUE(menu_rows(-1).empty());
  EXPECT_TRUE(menu_rows(ui::menu_count).empty());
}

// The tables themselves: every key and menu row names a command, tool arguments are real tools,
// no key is listed twice in a stage, and the toolbox rows agree with the buttons' tools.
TEST(TableLint, TablesAreConsistent) {
  auto valid_tool = [](int id) { return id >= 0 && id < tool_count && id != 15 && id != 17; };
  auto check = [&](CommandRef c, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_NE(c.cmd, Cmd::none);
    EXPECT_LT(size_t(c.cmd), size_t(Cmd::count));
    if (c.cmd == Cmd::tool) {
      EXPECT_TRUE(valid_tool(c.arg));
    }
    if (c.cmd == Cmd::char_size) {
      EXPECT_TRUE(c.arg >= 1 && c.arg <= 10);
    }
  };
  std::set<int> scans;
  for (const Stage1Row& r : stage1_rows()) {
    EXPECT_TRUE(scans.insert(r.scan).second) << "stage 1 scan " << int(r.scan);
    check(r.alt, "stage 1 Alt " + std::to_string(r.scan));
    if (r.ctrl.cmd != Cmd::none) check(r.ctrl, "stage 1 Ctrl " + std::to_string(r.scan));
    if (r.both_with_alt_ctrl) {
      EXPECT_NE(r.ctrl.cmd, Cmd::none);
    }
  }
  scans.clear();
  for (const Stage2Row& r : stage2_rows()) {
    EXPECT_TRUE(scans.insert(r.scan).second) << "stage 2 scan " << int(r.scan);
    check(r.command, "stage 2 " + std::to_string(r.scan));
  }
  std::set<int> chars;
  for (const Stage3Row& r : stage3_rows()) {
    EXPECT_TRUE(chars.insert(r.ch).second) << "stage 3 char " << int(r.ch);
    EXPECT_FALSE(r.ch >= 'a' && r.ch <= 'z') << "stage 3 sees upper-cased characters";
    check(r.command, std::string("stage 3 ") + char(r.ch));
  }
  for (int m = 0; m < ui::menu_count; ++m) {
    int item = 0;
    for (const CommandRef& c : menu_rows(m)) {
      if (c.cmd != Cmd::none)
        check(c, "menu " + std::to_string(m) + " item " + std::to_string(item));
      ++item;
    }
  }
  const std::span<const CommandRef> buttons = toolbox_rows();
  ASSERT_EQ(buttons.size(), size_t(k_toolbox_buttons));
  for (int b = 0; b < k_toolbox_buttons; ++b) {
    SCOPED_TRACE("toolbox button " + std::to_string(b));
    check(buttons[b], "toolbox");
    const int tool = k_toolbox_tools[b];
    if (tool >= 0) {
      EXPECT_EQ(buttons[b].arg, tool);
      EXPECT_GE(modes_item_of_tool(tool), 0);
    } else {
      EXPECT_NE(buttons[b].cmd, Cmd::tool);
    }
  }
  // Every tool the Modes menu selects is on the toolbox but Pixel's neighbours: all 23.
  for (const CommandRef& c : menu_rows(ui::menu_modes)) EXPECT_GE(toolbox_button_of_tool(c.arg), 0);
}

// The key a menu label shows after its "~" (as "F9", "Alt-F10", "Ctrl-Sh-L", "Shift-F10",
// "Space", "L", "0"), as scan code, character and shift state; false for a label without one.
bool label_key(const std::string& label, int& scan, int& ch, int& shift) {
  const size_t tilde = label.find('~');
  if (tilde == std::string::npos) return false;
  std::string key = label.substr(tilde + 1);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  shift = 0;
  auto take = [&](const char* prefix, int bits) {
    const size_t n = std::strlen(prefix);
    if (key.size() <= n || strncasecmp(key.c_str(), prefix, n) != 0) return false;
    key = key.substr(n);
    shift |= bits;
    return true;
  };
  while (take("Alt-", k_alt) || take("Ctrl-", k_ctrl) || take("Sh-", k_shift) ||
         take("Shift-", k_shift)) {
  }
  // PC scan codes of the letters and digits, "1234567890" from 2.
  static const std::string letters = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";
  ch = 0;
  if (key == "Space") {
    scan = 57, ch = ' ';
  } else if (key == "Tab") {
    scan = 15, ch = '\t';
  } else if (key.size() > 1 && key[0] == 'F') {
    const int n = std::stoi(key.substr(1));
    const int base = (shift & k_alt) ? 104 : (shift & k_ctrl) ? 94 : (shift & k_shift) ? 84 : 59;
    scan = base + n - 1;
  } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
    const int index = key[0] == '0' ? 9 : key[0] - '1';
    scan = (shift & k_alt) ? 120 + index : 2 + index;
    ch = (shift & k_alt) ? 0 : key[0];
  } else if (key.size() == 1 && letters.find(key[0]) != std::string::npos) {
    scan = 16 + int(letters.find(key[0]));
    ch = (shift & k_alt) ? 0 : (shift & k_ctrl) ? key[0] - '@' : key[0];
  } else {
    ADD_FAILURE() << "cannot read the key of " << label;
    return false;
  }
  return true;
}

// Each accelerator a menu label shows runs the item's own command, but for the keys whose
// command differs on purpose: their refusal texts differ from the menu's, Ctrl-F5 always
// sets the Grid Snap mark, and Alt-K is the Paste Lock chooser.
TEST(TableLint, MenuAcceleratorsRunTheirItemsCommand) {
  struct Exception {
    const char* label;
    Cmd key_command;
  };
  const Exception exceptions[] = {
      {"Paste Clipboard", Cmd::paste_tool_key},
      {"Mouse Field", Cmd::mouse_field_key},
      {"Grid Snap ", Cmd::grid_snap_key},
      {"Kill Fields", Cmd::paste_lock},
  };
  ui::menubar_reset();
  int checked = 0;
  for (int m = 0; m < ui::menu_count; ++m) {
    const std::span<const CommandRef> rows = menu_rows(m);
    for (size_t i = 0; i < rows.size(); ++i) {
      const char* label = ui::menu_items(m)[i].label;
      int scan = 0, ch = 0, shift = 0;
      if (!label || !label_key(label, scan, ch, shift)) continue;
      SCOPED_TRACE(label);
      CommandRef got[2] = {};
      ASSERT_EQ(resolve_key(scan, ch, shift, got), 1);
      CommandRef want = rows[i];
      for (const Exception& e : exceptions)
        if (std::string(label).rfind(e.label, 0) == 0) want.cmd = e.key_command;
      EXPECT_EQ(command_name(got[0].cmd), std::string(command_name(want.cmd)));
      EXPECT_EQ(got[0].arg, want.arg);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 87);  // every label with an accelerator was read
}

// No door leads to a command that only gives the temporary beep: every command of the three
// key stages (each column of stage 1), every menu item and every toolbox button is built, and
// so is every command of the table. Each one found is named with where it is reached.
TEST(PendingCommands, NoKeyMenuItemOrToolboxButtonGivesTheTemporaryBeep) {
  std::vector<std::string> found;
  int doors = 0;
  auto check = [&](CommandRef ref, const std::string& where) {
    if (ref.cmd == Cmd::none) return;
    ++doors;
    if (command_pending(ref.cmd)) found.push_back(where + ": " + command_name(ref.cmd));
  };
  for (const Stage1Row& row : stage1_rows()) {
    const std::string scan = "stage 1 scan " + std::to_string(row.scan);
    check(row.alt, scan + " Alt");
    check(row.ctrl, scan + " Ctrl");
    check(row.ctrl_shift, scan + " Ctrl-Shift");
  }
  for (const Stage2Row& row : stage2_rows())
    check(row.command, "stage 2 scan " + std::to_string(row.scan));
  for (const Stage3Row& row : stage3_rows())
    check(row.command, "stage 3 character " + std::to_string(row.ch));
  ui::menubar_reset();
  for (int m = 0; m < ui::menu_count; ++m) {
    const std::span<const CommandRef> rows = menu_rows(m);
    ASSERT_EQ(rows.size(), ui::menu_items(m).size()) << "menu " << m;
    for (size_t i = 0; i < rows.size(); ++i) {
      const char* label = ui::menu_items(m)[i].label;
      check(rows[i], std::string("menu item ") + (label ? label : "?"));
    }
  }
  const std::span<const CommandRef> buttons = toolbox_rows();
  ASSERT_EQ(buttons.size(), size_t(k_toolbox_buttons));
  for (size_t i = 0; i < buttons.size(); ++i)
    check(buttons[i], "toolbox button " + std::to_string(i));
  for (int i = 1; i < int(Cmd::count); ++i) check({Cmd(i), 0}, "the command table");
  EXPECT_GT(doors, int(Cmd::count));
  EXPECT_EQ(found, std::vector<std::string>{});
}

// The commands built so far, driven as the user drives them: keys queued on the headless
// backend and taken by the main loop.
class KeysThroughTheLoop : public test_support::EditorScreen {
 protected:
  void press(int scan, int ch, int shift = 0) {
    if (shift) platform::headless_shift(shift);
    platform::headless_key(scan, ch, 1);
    if (shift) platform::headless_shift(0, 50);
    while (main_loop_pass()) {
    }
  }
  std::vector<uint8_t> screen() const {
    return {gfx::page_pixels(0), gfx::page_pixels(0) + 640 * 350};
  }
};

TEST_F(KeysThroughTheLoop, TabAndSpaceToggleTheOverlaysAndRestoreTheDrawing) {
  gfx::setfillstyle(gfx::HATCH_FILL, 4);
  gfx::bar(0, 0, 639, 349);
  const std::vector<uint8_t> drawing = screen();
  show_overlays();
  const std::vector<uint8_t> with_both = screen();
  press(15, '\t');
  EXPECT_EQ(toolbox.visible, 0);
  press(57, ' ');
  EXPECT_EQ(status_bar.visible, 0);
  EXPECT_TRUE(screen() == drawing);
  press(23, '\t', k_ctrl);  // Ctrl-I arrives with the Tab character
  EXPECT_EQ(toolbox.visible, 1);
  press(57, ' ');
  EXPECT_TRUE(screen() == with_both);
}

TEST_F(KeysThroughTheLoop, ToolKeysSelectTheToolAndMoveTheHighlight) {
  show_overlays();
  press(19, 'r');
  EXPECT_EQ(current_tool.id, tool_rectangle);
  EXPECT_EQ(toolbox.highlighted, 7);
  press(16, 0, k_alt);  // Alt-Q: the Button tool is still to come
  press(47, 0, k_alt);  // Alt-V
  EXPECT_EQ(current_tool.id, tool_elliptical_arc);
  EXPECT_EQ(toolbox.highlighted, 29);
  press(50, 13, k_ctrl);  // Ctrl-M
  EXPECT_EQ(current_tool.id, tool_move_region);
  EXPECT_EQ(current_tool.drag_mode, k_drag_mode_drag);
  press(20, 't');
  EXPECT_EQ(current_tool.id, tool_text);
  EXPECT_EQ(current_tool.drag_mode, k_drag_mode_polling);
}

TEST_F(KeysThroughTheLoop, UnassignedKeyDoesNothingAndIsSilent) {
  show_overlays();
  const std::vector<uint8_t> before = screen();
  press(16, 'q');
  press(35, 'h');
  press(125, 0, k_alt);
  EXPECT_TRUE(platform::headless_tones().empty());
  EXPECT_TRUE(screen() == before);
  EXPECT_EQ(current_tool.id, tool_line);
}

TEST_F(KeysThroughTheLoop, DigitsSetTheCharacterSizeAndZeroIsTen) {
  show_overlays();
  press(11, '0');
  EXPECT_EQ(drawing_state.char_size, 10);
  press(4, '3');
  EXPECT_EQ(drawing_state.char_size, 3);
}

TEST_F(KeysThroughTheLoop, FillToggleAndBorderReset) {
  show_overlays();
  const int fill = drawing_state.fill_toggle;
  press(18, 'e');
  EXPECT_EQ(drawing_state.fill_toggle, !fill);
  drawing_state.mouse_borders = {10, 20, 30, 40};
  press(124, 0, k_alt);
  EXPECT_EQ(drawing_state.mouse_borders.left, 0);
  EXPECT_EQ(drawing_state.mouse_borders.right, 639);
  EXPECT_EQ(drawing_state.mouse_borders.top, 0);
  EXPECT_EQ(drawing_state.mouse_borders.bottom, 349);
}

// The text window frame runs under the status bar: switching it on and off keeps what the bar
// saved in step with the screen, so that nothing of the frame is left behind or cut off.
TEST_F(KeysThroughTheLoop, ShowBordersUnderTheStatusBarLeavesNoTrace) {
  show_borders = 0;
  DrawTextWindowFrame();  // the frame alone, as it should look once the overlays are gone
  const std::vector<uint8_t> frame_only = screen();
  DrawTextWindowFrame();
  show_overlays();
  const std::vector<uint8_t> start = screen();
  press(48, 0, k_alt);
  EXPECT_EQ(show_borders, 1);
  press(48, 0, k_alt);
  EXPECT_TRUE(screen() == start);
  press(48, 0, k_alt);
  HideToolbox();
  HideStatusBar();
  EXPECT_TRUE(screen() == frame_only);
}

// Clear Text empties the text window, part of which lies under the status bar: once the bar is
// hidden, the whole window is clear and nothing else changed.
TEST_F(KeysThroughTheLoop, ClearTextUnderTheStatusBarClearsAllOfTheWindow) {
  show_borders = 0;
  gfx::setfillstyle(gfx::HATCH_FILL, 4);
  gfx::bar(0, 0, 639, 349);
  const std::vector<uint8_t> drawing = screen();
  show_overlays();
  dispatch_menu(ui::menu_windows, ui::windows_menu::clear_text);
  HideToolbox();
  HideStatusBar();
  const PixelRect w = text_window_pixels();
  const std::vector<uint8_t> after = screen();
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= w.x0 && x <= w.x1 && y >= w.y0 && y <= w.y1;
      const size_t i = size_t(y) * 640 + x;
      ASSERT_EQ(after[i], inside ? 0 : drawing[i]) << x << ", " << y;
    }
  }
}

std::vector<int> g_help_shown;
void record_help(int topic) { g_help_shown.push_back(topic); }

TEST_F(KeysThroughTheLoop, HelpKeysAndItemsShowTheirTopics) {
  g_help_shown.clear();
  ui::set_help_hook(record_help);
  press(19, 'R');
  press(59, 0);          // F1: the current tool's topic
  press(104, 0, k_alt);  // Alt-F1
  dispatch_menu(ui::menu_project, ui::project_menu::about);
  dispatch_menu(ui::menu_project, ui::project_menu::current_help);
  dispatch_menu(ui::menu_fill, ui::fill_menu::help_on_fill);
  dispatch_menu(ui::menu_windows, ui::windows_menu::help_on_windows);
  ui::set_help_hook(nullptr);
  EXPECT_EQ(g_help_shown, (std::vector<int>{51, 1, 7, 51, 5, 8}));
}

TEST_F(KeysThroughTheLoop, WindowsMenuCommandsAppendTheirObjects) {
  dispatch_menu(ui::menu_windows, 5);  // Disable Text
  ASSERT_EQ(Scene.count, 1u);
  const SceneObject* w = static_cast<const SceneObject*>(Scene.tail->payload);
  EXPECT_EQ(w->kind, kind_text_window);
  ASSERT_EQ(w->count, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w->values[i], 0);
  dispatch_menu(ui::menu_windows, 4);  // Clear Text
  dispatch_menu(ui::menu_windows, 7);  // RESET All Windows
  ASSERT_EQ(Scene.count, 3u);
  EXPECT_EQ(static_cast<const SceneObject*>(Scene.head->next->payload)->kind, kind_erase_text);
  EXPECT_EQ(static_cast<const SceneObject*>(Scene.tail->payload)->kind, kind_reset_windows);
}

TEST_F(KeysThroughTheLoop, ModesItemWithoutCommandPlaysTheTune) {
  dispatch_menu(ui::menu_modes, 23);
  EXPECT_EQ(platform::headless_tones().size(), 6u);
  dispatch_menu(ui::menu_project, 2);  // a separator elsewhere: silent
  dispatch_menu(9, 0);
  EXPECT_EQ(platform::headless_tones().size(), 6u);
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

class MarksAndRefusals : public KeysThroughTheLoop {
 protected:
  static int checked(int menu, int item) { return ui::menu_checked(menu, item); }
  static std::vector<int> checked_items(int menu) {
    std::vector<int> items;
    for (size_t i = 0; i < ui::menu_items(menu).size(); ++i)
      if (ui::menu_checked(menu, int(i))) items.push_back(int(i));
    return items;
  }
  void fill_region_table() {
    for (int i = 0; i < 128; ++i) ASSERT_GE(mouse_region_add({}), 0);
  }
};

TEST_F(MarksAndRefusals, CheckMarksFollowTheirState) {
  show_overlays();
  press(19, 'R');
  EXPECT_EQ(checked_items(ui::menu_modes), std::vector<int>{ui::modes_menu::rectangle});
  press(11, '0');
  EXPECT_EQ(checked_items(ui::menu_fonts), std::vector<int>{ui::fonts_menu::size_10});
  press(15, '\t');
  EXPECT_EQ(checked(ui::menu_options, ui::options_menu::toolbox), 0);
  press(57, ' ');
  EXPECT_EQ(checked(ui::menu_options, ui::options_menu::status_bar), 0);
  press(18, 'E');
  EXPECT_EQ(checked(ui::menu_fill, ui::fill_menu::toggle_fill), drawing_state.fill_toggle);
  press(48, 0, k_alt);  // Alt-B
  EXPECT_EQ(checked(ui::menu_windows, ui::windows_menu::show_borders), show_borders);
  drawing_state.mouse_borders = {5, 600, 0, 349};
  press(124, 0, k_alt);  // Alt-5 puts the borders at the edges: no border item checked
  for (int item : {ui::options_menu::left_border, ui::options_menu::right_border,
                   ui::options_menu::top_border, ui::options_menu::bottom_border})
    EXPECT_EQ(checked(ui::menu_options, item), 0) << item;
}

// After a border command the borders are put in order and their menu items marked. The
// interactive setters are still to come (the short beep); the borders are set here as a setter
// leaves them when the left border was placed right of the right one.
TEST_F(MarksAndRefusals, BorderCommandsSwapCrossedBordersAndMarkTheirItems) {
  drawing_state.mouse_borders = {500, 100, 0, 349};
  press(120, 0, k_alt);  // Alt-1
  EXPECT_EQ(drawing_state.mouse_borders.left, 100);
  EXPECT_EQ(drawing_state.mouse_borders.right, 500);
  EXPECT_EQ(checked_items(ui::menu_options),
            (std::vector<int>{ui::options_menu::status_bar, ui::options_menu::toolbox,
                              ui::options_menu::left_border, ui::options_menu::right_border,
                              ui::options_menu::zooming_windows}));
  drawing_state.mouse_borders = {100, 500, 300, 20};
  press(123, 0, k_alt);  // Alt-4
  EXPECT_EQ(drawing_state.mouse_borders.top, 20);
  EXPECT_EQ(drawing_state.mouse_borders.bottom, 300);
  EXPECT_EQ(checked(ui::menu_options, ui::options_menu::top_border), 1);
  EXPECT_EQ(checked(ui::menu_options, ui::options_menu::bottom_border), 1);
  press(124, 0, k_alt);  // Alt-5 back to the edges
  EXPECT_EQ(checked(ui::menu_options, ui::options_menu::left_border), 0);
  EXPECT_EQ(checked(ui::menu_options, ui::options_menu::bottom_border), 0);
}

TEST_F(MarksAndRefusals, ToolsRefusedWithTheirMessagesKeepTheCurrentTool) {
  struct Case {
    const char* what;
    CommandRef command;
    int topic;
    const char* text;
  };
  const Case cases[] = {
      {"I without clipboard", {Cmd::paste_tool_key, tool_paste}, 319, "No clipboard to paste"},
      {"Paste item without clipboard",
       {Cmd::paste_tool_menu, tool_paste},
       319,
       "No clipboard to Paste!"},
      {"Button style on the clipboard",
       {Cmd::button_tool, tool_button},
       644,
       "Cannot use Clipboard Buttons since no Clipboard exists"},
  };
  show_overlays();
  button_style.flags = k_bs_clipboard;
  button_style_defined = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages().clear();
    run_command(c.command);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].topic, c.topic);
    EXPECT_EQ(messages()[0].text, c.text);
    EXPECT_EQ(current_tool.id, tool_line);
    EXPECT_EQ(toolbox.highlighted, 0);
  }
}

TEST_F(MarksAndRefusals, FullRegionTableRefusesMouseFieldButtonAndDesigner) {
  show_overlays();
  fill_region_table();
  struct Case {
    const char* what;
    CommandRef command;
    const char* text;
  };
  const Case cases[] = {
      {"U",
       {Cmd::mouse_field_key, tool_mouse_field},
       "You can only establish 128 simultaneous Mouse Regions"},
      {"Mouse Field item",
       {Cmd::mouse_field_menu, tool_mouse_field},
       "You can only establish 128 Mouse Regions/Buttons"},
      {"Alt-Q",
       {Cmd::button_tool, tool_button},
       "You can only establish 128 Mouse Regions/Buttons"},
      {"Alt-T", {Cmd::button_designer, 0}, "You can only establish 128 simultaneous Mouse Regions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages().clear();
    run_command(c.command);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].topic, 320);
    EXPECT_EQ(messages()[0].text, c.text);
    EXPECT_EQ(current_tool.id, tool_line);
  }
  EXPECT_TRUE(platform::headless_tones().empty());  // a refusal is not the temporary beep
}

TEST_F(MarksAndRefusals, ToolsWithTheirPreconditionsMet) {
  show_overlays();
  ASSERT_EQ(CaptureToClipboard(0, 0, 15, 15), 1);
  press(23, 'I');
  EXPECT_EQ(current_tool.id, tool_paste);
  EXPECT_EQ(toolbox.highlighted, 18);
  press(16, 0, k_alt);  // Alt-Q with no style yet: the default style is set up
  EXPECT_EQ(current_tool.id, tool_button);
  EXPECT_EQ(button_style_defined, 1);
  EXPECT_EQ(button_style.flags, k_bs_plain | k_bs_bevel);
  EXPECT_EQ(button_style.bevel_size, 3);
  EXPECT_TRUE(messages().empty());
}

// The toolbox's Paste button without a clipboard: refused, and the highlight goes back to the
// tool that was current.
TEST_F(MarksAndRefusals, RefusedToolboxClickGivesTheHighlightBack) {
  show_overlays();
  press(46, 'C');
  const ButtonRect paste = toolbox_button_rect(18);
  platform::headless_move(paste.x0 + 4, paste.y0 + 4);
  platform::headless_buttons(platform::k_button_left, 1);
  platform::headless_buttons(0, 5);
  while (main_loop_pass()) {
  }
  EXPECT_EQ(current_tool.id, tool_circle);
  EXPECT_EQ(toolbox.highlighted, 2);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "No clipboard to Paste!");
}

// A right press runs the menubar; releasing on an item runs its command, and the picture comes
// back with the status bar redrawn.
TEST_F(MarksAndRefusals, RightPressPicksAMenuItem) {
  show_overlays();
  const ui::MenuTitle& options = ui::menubar[ui::menu_options];
  const int row_y =
      options.drop_box[1] + ui::options_menu::toolbox * (ui::menu_char_height() + 4) + 7;
  platform::headless_move(options.title_box[0] + 10, 5, 1);
  platform::headless_buttons(platform::k_button_right, 1);
  platform::headless_move(options.drop_box[0] + 20, options.drop_box[1] + 4, 20);
  platform::headless_move(options.drop_box[0] + 20, row_y, 20);
  platform::headless_buttons(0, 20);
  while (main_loop_pass()) {
  }
  EXPECT_EQ(toolbox.visible, 0);
  EXPECT_EQ(ui::menu_checked(ui::menu_options, ui::options_menu::toolbox), 0);
  HideStatusBar();
  for (uint8_t p : std::vector<uint8_t>(gfx::page_pixels(0), gfx::page_pixels(0) + 640 * 350))
    ASSERT_EQ(p, 0);
}

// A tool button stays highlighted; a one-shot button runs and gives the highlight back to the
// current tool.
TEST_F(MarksAndRefusals, ToolboxButtonsSelectToolsOrRunOnce) {
  show_overlays();
  auto click_button = [](int button) {
    const ButtonRect r = toolbox_button_rect(button);
    platform::headless_move(r.x0 + 4, r.y0 + 4, 1);
    platform::headless_buttons(platform::k_button_left, 20);
    platform::headless_buttons(0, 20);
    while (main_loop_pass()) {
    }
  };
  click_button(16);  // Arc
  EXPECT_EQ(current_tool.id, tool_arc);
  EXPECT_EQ(toolbox.highlighted, 16);
  EXPECT_EQ(checked_items(ui::menu_modes), std::vector<int>{ui::modes_menu::circular_arc});
  drawing_state.mouse_borders = {50, 600, 0, 349};
  click_button(33);  // reset mouse borders: one shot
  EXPECT_EQ(drawing_state.mouse_borders.left, 0);
  EXPECT_EQ(current_tool.id, tool_arc);
  EXPECT_EQ(toolbox.highlighted, 16);
  click_button(37);  // button designer: one shot, opened without a beep
  EXPECT_TRUE(platform::headless_tones().empty());
  EXPECT_EQ(toolbox.highlighted, 16);
}

TEST_F(MarksAndRefusals, CloseBoxClearsTheToolboxItem) {
  show_overlays();
  platform::headless_move(toolbox.left + 12, toolbox.top + 7, 1);
  platform::headless_buttons(platform::k_button_left, 1);
  platform::headless_buttons(0, 5);
  while (main_loop_pass()) {
  }
  EXPECT_EQ(toolbox.visible, 0);
  EXPECT_EQ(ui::menu_checked(ui::menu_options, ui::options_menu::toolbox), 0);
}

}  // namespace
}  // namespace shell
