/*
 * Carries out the project-level commands, each as a question or chooser followed by changes to
 * shared state such as Scene, drawing_state, renderer and setup. new_scene asks both of its
 * questions before it changes anything, then clears, resets and redraws in that order. The two
 * exit commands finish in leave_program, which throws, so whatever must happen before the end
 * stands ahead of that call. Commands behind a menu check mark update the mark together with the
 * value.
 */
#include "shell/project_commands.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "images/clipboard.h"
#include "platform/dos_files.h"
#include "platform/mouse.h"
#include "platform/toolkit_state.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "render/text_window.h"
#include "render/toolbox.h"
#include "scene/scene.h"
#include "script/output_options.h"
#include "shell/key_dispatch.h"
#include "shell/leave.h"
#include "shell/recovery.h"
#include "shell/scene_files.h"
#include "shell/setup_file.h"
#include "tools/undo.h"
#include "ui/choosers.h"
#include "ui/draw.h"
#include "ui/menubar.h"
#include "ui/message_box.h"

namespace {

constexpr int k_yes = 0, k_no = 1;  // default buttons of ask_yes_no

// format_grouped for the 64-bit sizes of this host's memory and disks, which pass 2 GB.
std::string grouped_64(int64_t value) {
  // A negative value shows as 0. Commas go in from the right, so positions further left stay
  // valid: 1234567 becomes 1234,567 at position 4, then 1,234,567 at position 1.
  std::string digits = std::to_string(value < 0 ? 0 : value);
  for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
  return digits;
}

}  // namespace

int confirm_discard_icon() {
  if (!renderer.icon_modified) return 1;
  // Comparing with 1 makes Escape count as NO here and in the next question.
  if (ui::ask_yes_no(75, 75, "Discard Icon modifications?", k_no, topic_discard_icon) != 1)
    return 0;
  return ui::ask_yes_no(75, 75, "Are you sure?", k_no, topic_are_you_sure) == 1;
}

void reset_scene_state() {
  recovery_discard();
  redo_forget();
  scene_modified = 0;
  forget_scene_names();
  ClearMouseRegions();
  reset_drawing_state();  // the user pattern too
  shell::select_tool(tool_line, shell::modes_item_of_tool(tool_line));
}

void new_scene() {
  if (ui::ask_yes_no(75, 75, "All objects will be lost.  Start over?", k_no, topic_start_over) !=
      1)
    return;
  // The last point where the user can back out; the scene is still whole here.
  if (!confirm_discard_icon()) return;
  scene_clear();
  DestroyClipboard();
  show_borders = 1;
  reset_scene_state();
  // Comes after reset_scene_state, so the setup values are laid over the reset drawing state and
  // not wiped by it.
  apply_setup();
  RedrawScene(0);
  button_style_defined = 0;
  ui::menu_check(ui::menu_fill, ui::fill_menu::toggle_fill, 0);
  platform::g_toolkit.mouse_allowed = 1;
  platform::mouse_on();
}

void exit_program() {
  // Remembers a NO to saving, so that the next question defaults to NO and a quick confirmation
  // does not throw away unsaved work.
  bool declined_save = false;
  if (scene_modified) {
    int answer =
        ui::ask_yes_no(75, 50, "Save file before exiting?", k_yes, topic_save_before_exit);
    if (answer < 0) return;
    if (answer == 1 && !save_scene()) return;
    declined_save = answer == 0;
  }
  // An empty scene skips this question and the editor ends at once.
  if (Scene.count > 0 && ui::ask_yes_no(75, 50, "      Exit to DOS?       ",
                                        declined_save ? k_no : k_yes, topic_exit_to_dos) != 1)
    return;
  recovery_discard();
  leave_program(0);
}

void save_and_exit() {
  // No recovery_discard is needed here: save_scene does it after a successful write.
  if (save_scene()) leave_program(0);
}

void system_info() {
  const int64_t disk = platform::dos_free_space(".");
  const int64_t memory = platform::dos_free_memory();
  const std::string disk_text = disk < 0 ? "<unknown>" : grouped_64(disk);
  platform::msg_box(topic_system_info, "Memory: %s bytes ... Disk: %s", grouped_64(memory).c_str(),
                    disk_text.c_str());
}

void choose_font_style() {
  const int font = ui::pick_font_style(drawing_state.font);
  if (font >= 0) set_font(font);
}

void choose_font_size() {
  const int size = ui::pick_font_size(drawing_state.char_size);
  if (size < 1) return;
  ui::menu_clear_checks(ui::menu_fonts);
  // Sizes count from 1 and the menu items from size_1, so size 3 checks size_1 + 2.
  ui::menu_check(ui::menu_fonts, ui::fonts_menu::size_1 + size - 1, 1);
  set_char_size(size);
}

void set_bezier_segments() {
  char text[61];
  std::snprintf(text, sizeof text, "%u", unsigned(setup.bezier_segments));
  for (;;) {
    if (!ui::prompt_text(50, 40, text, 60, "Total Segments for a Bezier Curve [10-1200]",
                         topic_bezier_segments))
      return;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Refuses an empty entry (nothing parsed) and trailing characters such as "200x". The range
    // check then keeps the value well inside uint16_t before the cast.
    const bool number = end != text && *end == '\0';
    if (number && value >= bezier_segments_min && value <= bezier_segments_max) {
      setup.bezier_segments = uint16_t(value);
      return;
    }
    platform::msg_box(topic_bezier_range, "Specify a number from 10-1200");
  }
}

void toggle_zooming_windows() {
  ui::menu_check(ui::menu_options, ui::options_menu::zooming_windows, ui::zoom_windows_toggle());
}

void toggle_invisible_points() {
  ToggleInvisiblePoints();
  // Copied after the toggle, so the setup record holds the new value.
  setup.show_invisible_points = uint16_t(renderer.show_invisible_points);
  ui::menu_check(ui::menu_misc, ui::misc_menu::show_invisible_points,
                 renderer.show_invisible_points);
}
