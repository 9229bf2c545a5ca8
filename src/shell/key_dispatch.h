#pragma once
// The three doors to the editor's commands: accelerator keys (three stages tried in order),
// menu picks (by menu and item) and toolbox buttons. All three name a Command with an argument;
// one table turns each Command into its routine. A command may be guarded by a check that
// refuses it with a message (a tool that needs a clipboard, room for a region). Commands whose
// pieces are not built yet give beep_short and nothing else; command_pending tells which.

#include <cstdint>
#include <span>

namespace shell {

// Every command the doors reach.
enum class Cmd : uint8_t {
  none,
  // tools
  tool,              // select_tool with arg = ToolId
  paste_tool_key,    // Paste Clipboard, refused without a clipboard ("No clipboard to paste")
  paste_tool_menu,   // the same from the menu and toolbox ("No clipboard to Paste!")
  mouse_field_key,   // Mouse Field, refused with 128 regions ("simultaneous Mouse Regions")
  mouse_field_menu,  // the same from the menu and toolbox ("Mouse Regions/Buttons")
  button_tool,       // Button, with the button tool checks
  edit_region_tool,  // Edit Region, after confirm_discard_icon
  // overlays, drawing state, windows
  toggle_toolbox,
  toggle_status_bar,
  char_size,  // arg = size 1-10
  toggle_fill,
  redraw,  // arg = step
  reset_mouse_borders,
  set_left_border,
  set_right_border,
  set_top_border,
  set_bottom_border,
  show_borders,
  clear_text,
  disable_text,
  reset_windows,
  resize_text,
  // help and project
  help_topic,  // arg = topic
  current_help,
  help_on_menus,
  system_info,
  new_scene,
  load_scene,
  save_scene,
  load_icon,
  load_edit_icon,
  save_setup,
  scene_options,
  optimize_scene,
  save_and_exit,
  exit,
  font_style,
  font_size,
  font_style_and_size,
  zooming_windows,
  invisible_points,
  bezier_smoothness,
  // choosers and editors
  drawing_modes,
  drawing_colour,
  fill_colour,
  border_colour,
  pattern_chooser,
  pattern_editor,
  load_pattern,
  save_pattern,
  line_pattern_editor,
  palette_editor,
  grid_snap_key,
  grid_snap_menu,
  toggle_grid_snap,
  undo,
  redo,
  object_lister,
  // clipboard, icons, regions, text variables
  save_clipboard,
  destroy_clipboard,
  paste_lock,
  clipboard_lock,
  zoom_last_icon,
  edit_field,
  show_fields,
  field_info,
  kill_fields,
  button_designer,
  define_text_variable,
  query_text_variable,
  text_variable_dialog,  // Alt-V in a text field: a text variable's text to type
  count
};

// A command and its argument, as every table row names it.
struct CommandRef {
  Cmd cmd;
  int16_t arg;
};
inline constexpr CommandRef k_no_command = {Cmd::none, 0};

// Runs a command. Cmd::none does nothing.
void run_command(CommandRef command);
// The command's name, for the table-lint and logs.
const char* command_name(Cmd cmd);
// 1 while the command only gives beep_short because its piece is not built yet.
int command_pending(Cmd cmd);

// --- Keys

// The key read in this pass: character (letters upper-cased), scan code and BIOS shift bits.
// All zero when no key was read.
struct LastKey {
  int ch;
  int scan;
  int shift;
};
extern LastKey last_key;

// Stage 1: the scan code with Alt (or Alt and Ctrl) or with Ctrl. With Alt and Ctrl both held
// the Alt column applies; a row with both_with_alt_ctrl runs the Alt and then the Ctrl command.
// ctrl_shift, when set, replaces ctrl while a Shift key is also held.
struct Stage1Row {
  uint8_t scan;
  CommandRef alt;
  CommandRef ctrl;
  CommandRef ctrl_shift;
  bool both_with_alt_ctrl;
};
// Stage 2: the scan code alone (function keys and Alt-digits).
struct Stage2Row {
  uint8_t scan;
  CommandRef command;
};
// Stage 3: the upper-cased character.
struct Stage3Row {
  uint8_t ch;
  CommandRef command;
};

std::span<const Stage1Row> stage1_rows();
std::span<const Stage2Row> stage2_rows();
std::span<const Stage3Row> stage3_rows();

// The command(s) of a key, through the three stages tried in order: the first stage that takes
// the key wins. Fills out and returns how many (two only for Alt+Ctrl+F), 0 when none.
int resolve_key(int scan, int ch, int shift, CommandRef out[2]);
// Runs the command of a key through the three stages, the first stage that takes it winning.
// Returns 1 when a stage took the key, 0 when it has no command (then nothing happens).
int dispatch_key(int scan, int ch, int shift);

// The text fields' hook for special keys (ui::AltTextHook): Alt-V opens the text variable
// dialog and gives its text; other keys give nothing.
const char* alt_text_for_key(int ch, int scan, int shift);

// --- Menus and toolbox

// The commands of each menu's items (ui::MenuId), counted from 0 as the menubar lays them out;
// separators have none.
std::span<const CommandRef> menu_rows(int menu);

// Runs the command of a menu pick. A Modes item without a command gives beep_tune.
void dispatch_menu(int menu, int item);

// The command of each toolbox button, in button order.
std::span<const CommandRef> toolbox_rows();
// Runs a toolbox button released on (ToolboxClick's report), then leaves the highlight on the
// current tool's button.
void run_toolbox_button(int button);

// Makes tool id current: the status bar shows it, the Modes menu's check mark and the toolbox
// highlight move to it, and its row of the tool table (drag mode and handler) is installed.
// modes_item is its Modes menu item.
void select_tool(int id, int modes_item);
// The Modes menu item that selects tool id, or -1.
int modes_item_of_tool(int id);

}  // namespace shell
