/*
 * Loads and saves scenes by way of the scripts selector, and edits the output options. A load runs
 * from the picked name through checks and the append-or-erase question to an opened file, and only
 * then touches the scene, reads the script and takes over the state it ended in. A save goes from
 * the name check through the overwrite question to save_scene_to, and drops the recovery file once
 * the write succeeded. The options dialog works on its own copy and changes setup only on OK.
 * scene_files keeps the names and the selector's directory between commands, and
 * scene_files_install connects the selector and the optimizer to the functions here.
 */
#include "shell/scene_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <string>

#include "elements/mouse_regions.h"
#include "images/resource.h"
#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "scene/optimizer.h"
#include "scene/search_lists.h"
#include "script/output_options.h"
#include "script/writer.h"
#include "shell/directories.h"
#include "shell/key_dispatch.h"
#include "shell/leave.h"
#include "shell/project_commands.h"
#include "shell/recovery.h"
#include "shell/startup.h"
#include "ui/choosers.h"
#include "ui/draw.h"
#include "ui/file_listing.h"
#include "ui/help_hook.h"
#include "ui/menubar.h"
#include "ui/message_box.h"
#include "util/utility.h"

SceneFiles scene_files{};

namespace {

constexpr int k_yes = 0;  // default button of ask_yes_no

// Text that does not fit is cut and still terminated, and a null source gives an empty string.
void copy_text(char* to, size_t size, const char* from) {
  std::snprintf(to, size, "%s", from ? from : "");
}

// The scripts selector starts in the first directory of the scripts search list.
void prepare_selector_dir() {
  // Done once per run: later calls hand dir and pattern to the selector as they stand instead of
  // going back to the first directory.
  if (scene_files.dir_set) return;
  const ListNode* first = search_lists[dir_scripts].head;
  copy_text(scene_files.dir, sizeof scene_files.dir,
            first ? static_cast<const char*>(first->payload) : "");
  copy_text(scene_files.pattern, sizeof scene_files.pattern, DirectoryKinds[dir_scripts].pattern);
  scene_files.dir_set = true;
}

// Runs the scripts selector with the scene's name as the default. The chosen path, or empty.
std::string select_scene_file(int save) {
  prepare_selector_dir();
  ui::FileDialog dialog;
  const int count = ui::file_dialog_init(dialog, ui::k_file_titles[0], true);
  // The selector gets a copy of the name, so a cancelled or refused pick leaves scene_files.name
  // as it was.
  char name[ui::k_file_buffer_size];
  copy_text(name, sizeof name, scene_files.name);
  const char* chosen = ui::file_select(save, count, dialog.controls, 1, topic_file_selector,
                                       scene_files.dir, scene_files.pattern, name);
  return chosen ? chosen : "";
}

// Used after a load, when the selector default, the loaded name and the save target all become the
// same path.
void name_scene(const char* path) {
  copy_text(scene_files.name, sizeof scene_files.name, path);
  copy_text(scene_files.loaded, sizeof scene_files.loaded, path);
  save_state.target = path;
}

// Passed to confirm_overwrite as its question. Button 1 is NO, so keeping the existing file is the
// default.
int ask_overwrite(const char* question) {
  return ui::ask_yes_no(75, 50, question, 1, topic_overwrite);
}

// A script is text: a NUL byte in its first 4 KB shows a binary file (an icon, a program),
// which would load as a screen of garbage text. 1 for text, 0 after the message.
int looks_like_text(const std::string& path) {
  FILE* file = platform::dos_fopen_regular(path, "rb");
  if (!file) return 1;  // the open further on reports it
  char head[4096];
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  // Searches just the bytes that were read, so a short file is judged by what it has and an empty
  // one counts as text.
  if (std::memchr(head, '\0', got) == nullptr) return 1;
  platform::msg_box(-1, "%s is not a script file", upper_case(name_only(path)).c_str());
  return 0;
}

// The checks of a name picked for loading: 1 to go on; 0 after the message (the selector then
// runs again).
int loadable(const std::string& path) {
  // Device names are refused first, before the path is looked up or opened as a file.
  if (is_device_name(path.c_str())) {
    platform::msg_box(634, "That is not a valid filename");
    return 0;
  }
  if (file_exists(path)) return looks_like_text(path);
  // Something that is there but no file (a folder, a FIFO, a device node) is never opened.
  if (errno == platform::dos_error_not_regular || errno == EISDIR) {
    platform::msg_box_detail(platform::dos_error_text(errno), 634, "That is not a valid filename");
    return 0;
  }
  platform::msg_box(307, "File does not exist...");
  return 0;
}

enum class Before { stop, append, erase };

// Step 5 of loading: what happens to the scene there is. Erasing saves first when the user
// wants it; a failed save stops.
Before ask_about_scene() {
  // With nothing to lose there is no question. Append also means load_scene skips the reset, so
  // the current drawing settings stay until the script changes them.
  if (Scene.count == 0) return Before::append;
  constexpr int k_scan_a = 30, k_scan_e = 18;
  const int choice =
      ui::ask_choice(50, 40, "Append to Scene, or Erase existing Scene before Loading?", "~A~PPEND",
                     "~E~RASE", k_scan_a, k_scan_e, -1, topic_append_or_erase);
  if (choice < 0) return Before::stop;
  if (choice == 0) {
    // A scene with mouse regions can be replaced but not added to; choosing APPEND then ends the
    // whole load command.
    if (mouse_regions.count == 0) return Before::append;
    platform::msg_box(308, "Base scene contains Mouse Regions.  You cannot Append");
    return Before::stop;
  }
  if (scene_modified) {
    const int answer =
        ui::ask_yes_no(40, 50, "Save file before Loading?", k_yes, topic_save_before_load);
    if (answer < 0) return Before::stop;
    // save_scene also returns 0 when its selector is cancelled or the overwrite is declined, so
    // these stop the load too and the unsaved scene survives.
    if (answer == 1 && !save_scene()) return Before::stop;
  }
  return Before::erase;
}

// --- The optimizer's window --------------------------------------------------------------

ui::Window* g_optimizing = nullptr;

void optimizing_opens() {
  // Kept in g_optimizing because another hook, optimizing_ends, closes the window. It may be null
  // when no window could be opened, which that hook allows for.
  g_optimizing =
      ui::info_window(7, 7, 1, 1, 145, 139, "Now optimizing your Scene.", "One moment please...");
  // Holds the window for a second so that it can be read even when the optimizer finishes quickly.
  platform::time_wait_ms(1000);
}

void optimizing_ends() {
  if (g_optimizing) ui::window_close(g_optimizing);
  g_optimizing = nullptr;
}

void optimized_redraw() { RedrawScene(0); }

// Binds the scripts search list, since the selector's hook takes no argument.
const char* choose_script_directory() { return choose_directory(&search_lists[dir_scripts]); }
void options_from_selector() { output_options_dialog(); }

// --- The output options dialog ---------------------------------------------------------------

enum OptionsControl {
  // These values index k_options_controls and the dialog's copy of it, so the table rows must stay
  // in this order and opt_count must stay last.
  opt_ok,
  opt_cancel,
  opt_help,
  opt_width,
  opt_width_label,
  opt_wrap,
  opt_one_per_line,
  opt_leading,
  opt_kill_fields,
  opt_reset_windows,
  opt_max_size,
  opt_max_label,
  opt_auto_optimize,
  opt_form_feed,
  opt_no_text_window,
  opt_count,
};

constexpr int k_scan_alt_1 = 120;
constexpr int k_width_min = 10, k_width_max = 32000;

// clang-format off
constexpr ui::Control k_options_controls[opt_count] = {
  // x    y    style image    toggled  font size label               len buffer   st la frame          ac action   key def every help h  w  filter
  {  34, -37, 0, nullptr, nullptr, 1, 1, "  ~O~K  ",          0, nullptr, 0, 0, ui::k_no_frame, 1, nullptr, 24, 1, 0, -1, 0, 0, nullptr},
  { 136, -37, 0, nullptr, nullptr, 1, 1, "~C~ANCEL",          0, nullptr, 0, 0, ui::k_no_frame, 1, nullptr, 46, 0, 0, -1, 0, 0, nullptr},
  { 240, -37, 0, nullptr, nullptr, 1, 1, " ~H~ELP ",          0, nullptr, 0, 0, ui::k_no_frame, 1, nullptr, 35, 0, 0, -1, 0, 0, nullptr},
  { 127,  32, 0, nullptr, nullptr, 0, 1, nullptr,             5, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 33, 0, 0, topic_output_options, 0, 0, nullptr},
  {  37,  39, 0, nullptr, nullptr, 0, 1, "~F~ile Width",      0, nullptr, 0, 0, 0,              0, nullptr, 0,  0, 0, -1, 0, 0, nullptr},
  { 125,  87, 0, nullptr, nullptr, 0, 1, "~W~ord Wrap",       0, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 17, 0, 0, -1, 0, 0, nullptr},
  { 125, 107, 0, nullptr, nullptr, 0, 1, "~1~ Cmd/Line",      0, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 2,  0, 0, -1, 0, 0, nullptr},
  { 315,  40, 0, nullptr, nullptr, 0, 1, "~L~eading C/R",     0, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 38, 0, 0, -1, 0, 0, nullptr},
  { 315,  60, 0, nullptr, nullptr, 0, 1, "~K~ill Fields",     0, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 37, 0, 0, -1, 0, 0, nullptr},
  { 315,  80, 0, nullptr, nullptr, 0, 1, "~R~eset Windows",   0, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 19, 0, 0, -1, 0, 0, nullptr},
  { 127,  59, 0, nullptr, nullptr, 0, 1, nullptr,             6, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 50, 0, 0, topic_output_options, 0, 0, nullptr},
  {  53,  66, 0, nullptr, nullptr, 0, 1, "~M~ax Size",        0, nullptr, 0, 0, 0,              0, nullptr, 0,  0, 0, -1, 0, 0, nullptr},
  { 315, 100, 0, nullptr, nullptr, 0, 1, "Auto-O~p~timize",   0, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 25, 0, 0, -1, 0, 0, nullptr},
  { 315, 120, 0, nullptr, nullptr, 0, 1, "~A~dd CLS",         0, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 30, 0, 0, -1, 0, 0, nullptr},
  { 125, 127, 0, nullptr, nullptr, 0, 1, "~N~o Text Win.",    0, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 49, 0, 0, -1, 0, 0, nullptr},
};
// clang-format on

struct OptionsDialog {
  // A copy of the constant table, because the check boxes' states and the fields' buffers are
  // written while the dialog runs.
  ui::Control controls[opt_count];
  char width[16];
  char last_width[16];
  char max_size[16];
  ui::Window* window;
};

// Tells the boxes from the buttons, text fields and labels, which get no box images. A new check
// box must be listed here as well as in the table.
bool is_check_box(int index) {
  switch (index) {
    case opt_wrap:
    case opt_one_per_line:
    case opt_leading:
    case opt_kill_fields:
    case opt_reset_windows:
    case opt_auto_optimize:
    case opt_form_feed:
    case opt_no_text_window:
      return true;
    default:
      return false;
  }
}

void set_box(OptionsDialog& d, int index, bool on) { d.controls[index].state = on ? 1 : 0; }
bool box_on(const OptionsDialog& d, int index) { return d.controls[index].state != 0; }

void prepare_options(OptionsDialog& d) {
  std::copy(std::begin(k_options_controls), std::end(k_options_controls), d.controls);
  for (int i = 0; i < opt_count; ++i) {
    if (!is_check_box(i)) continue;
    d.controls[i].image = ui::resource_images.image[ui::res::BUTTON];
    d.controls[i].toggled_image = ui::resource_images.image[ui::res::XBUTTON];
  }
  d.width[0] = 0;
  // An empty width field stands for word wrap off, the same rule that check_width applies after an
  // edit.
  if (word_wrap_on(setup)) std::snprintf(d.width, sizeof d.width, "%u", unsigned(wrap_width));
  set_box(d, opt_wrap, word_wrap_on(setup));
  // The value to fall back on when the first edit is refused; it is empty when wrap starts off.
  copy_text(d.last_width, sizeof d.last_width, d.width);
  // Capped at 999999, the largest number the six-character field can show.
  std::snprintf(d.max_size, sizeof d.max_size, "%ld",
                setup.max_size > 999999 ? 999999L : long(setup.max_size));
  // The controls point into this same OptionsDialog, so it must not be copied or moved after this
  // step: a copy's fields would still edit the first one's buffers.
  d.controls[opt_width].field_buffer = d.width;
  d.controls[opt_max_size].field_buffer = d.max_size;
  set_box(d, opt_one_per_line, setup.one_per_line);
  set_box(d, opt_leading, setup.leading_line_end);
  set_box(d, opt_kill_fields, kill_fields_on(setup));
  set_box(d, opt_reset_windows, setup.reset_windows);
  set_box(d, opt_auto_optimize, auto_optimize_on(setup));
  set_box(d, opt_form_feed, setup.form_feed);
  set_box(d, opt_no_text_window, setup.no_text_window);
}

void draw_options(OptionsDialog& d) {
  ui::Window& w = *d.window;
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  // The pointer is hidden while the dialog is drawn, so that it does not get mixed into the
  // picture beneath it.
  platform::mouse_off();
  const char* title = "Scene Output Options";
  // Centres the title: 20 characters of 8 pixels make 160, so a window 375 wide gives an offset of
  // 107.
  const int tx = w.x + (w.width - 160) / 2;
  ui::draw_shadowed_text(tx - 1, w.y + 10, 14, title);
  ui::draw_etched_line(141, 503, 86);
  ui::dialog_draw(d.window, opt_count, d.controls);
  platform::mouse_on();
}

long field_value(const char* text) { return std::strtol(text, nullptr, 10); }

// After a field was edited: a width outside 10-32000 is refused and the last valid one comes
// back; a valid width checks Word Wrap, an empty one unchecks it.
void check_width(OptionsDialog& d) {
  ui::Control* c = d.controls;
  // Trimmed first, so a field of blanks counts as empty and not as the number 0, which would be
  // refused.
  const std::string text = ui::trim_blanks(d.width);
  if (text.empty()) {
    set_box(d, opt_wrap, false);
  } else if (long v = field_value(text.c_str()); v < k_width_min || v > k_width_max) {
    platform::msg_box(640, "Enter a value from 10-32000");
    // For example, after a valid 80 an entry of 5 brings the message and puts 80 back. The Word
    // Wrap box is not changed in this branch.
    copy_text(d.width, sizeof d.width, d.last_width);
  } else {
    set_box(d, opt_wrap, true);
    copy_text(d.last_width, sizeof d.last_width, d.width);
  }
  // Both controls are redrawn after every outcome, since an edit of the width can change the box
  // as well as the text.
  ui::control_draw(d.window, opt_width, c);
  ui::control_draw(d.window, opt_wrap, c);
}

// Leading C/R off takes Add CLS with it; Add CLS on brings Leading C/R.
void couple_head_boxes(OptionsDialog& d, int index) {
  // Both tests look at the box after its change. Together they keep one rule: Add CLS is never
  // left checked while Leading C/R is unchecked. Switching Add CLS off leaves Leading C/R alone.
  if (index == opt_leading && !box_on(d, opt_leading) && box_on(d, opt_form_feed)) {
    set_box(d, opt_form_feed, false);
    ui::control_draw(d.window, opt_form_feed, d.controls);
  }
  if (index == opt_form_feed && box_on(d, opt_form_feed) && !box_on(d, opt_leading)) {
    set_box(d, opt_leading, true);
    ui::control_draw(d.window, opt_leading, d.controls);
  }
}

void apply_options(const OptionsDialog& d) {
  long width = field_value(d.width);
  if (width < 0) width = k_width_min;
  const bool wrap = box_on(d, opt_wrap);
  // The box decides, not the field: with 80 in the field but Word Wrap unchecked, the stored width
  // is 0. wrap_width and setup.file_width are kept equal.
  wrap_width = uint16_t(wrap ? width : 0);
  setup.file_width = wrap_width;
  set_word_wrap(setup, wrap);
  setup.one_per_line = box_on(d, opt_one_per_line);
  setup.leading_line_end = box_on(d, opt_leading);
  set_kill_fields(setup, box_on(d, opt_kill_fields));
  setup.reset_windows = box_on(d, opt_reset_windows);
  set_auto_optimize(setup, box_on(d, opt_auto_optimize));
  setup.form_feed = box_on(d, opt_form_feed);
  setup.no_text_window = box_on(d, opt_no_text_window);
  const long max = field_value(d.max_size);
  // A negative size is stored as 0, and so is an empty field, because strtol finds no number
  // there.
  setup.max_size = int32_t(max < 0 ? 0 : max);
}

// Alt-1 stands for "~1~ Cmd/Line": the dialog's one key that is not a control's hot key.
int alt_one_toggles(ui::Window* window, ui::Control* controls, uint16_t key) {
  // The scan code is in the high byte of the key. -1 tells the dialog loop that the key was not
  // taken here.
  if ((key >> 8) != k_scan_alt_1) return -1;
  // The key is still waiting at this point, so it is read to remove it; otherwise the loop would
  // meet it again and flip the box back.
  platform::bios_key_read();
  controls[opt_one_per_line].state ^= 1;
  ui::control_draw(window, opt_one_per_line, controls);
  return opt_one_per_line;
}

// The dialog's loop: the control activated, or -1 for Escape and the end of input. Keys no
// control takes are refused with beep_short.
int poll_options(OptionsDialog& d) {
  return ui::dialog_loop(d.window, opt_count, d.controls, topic_output_options, ui::StrayKey::beep,
                         alt_one_toggles);
}

}  // namespace

void forget_scene_names() {
  // Clears the names but not dir, pattern or dir_set, so the selector still opens where it was.
  scene_files.name[0] = 0;
  scene_files.loaded[0] = 0;
  save_state.target.clear();
}

void scene_files_install() {
  // Both hook sets are filled by position, so the order inside the braces must match the members
  // of each struct.
  ui::g_file_selector_hooks = {choose_script_directory, options_from_selector};
  optimizer_hooks = {optimizing_opens, optimizing_ends, optimized_redraw};
}

void apply_followed_state(const FollowedState& f) {
  // Only the groups marked in f.set are taken; the others keep their present values. The chained
  // assignments give drawing_state and emitted_state the same value, so the two agree after a
  // load. The palette and the fill switch go to drawing_state alone.
  DrawingState& d = drawing_state;
  EmittedState& e = emitted_state;
  if (f.set & follow_color) d.colour = int16_t(e.colour = f.color);
  if (f.set & follow_font) {
    d.font = int16_t(e.font = f.font);
    d.char_size = int16_t(e.char_size = f.char_size);
  }
  if (f.set & follow_write_mode) d.write_mode = int16_t(e.write_mode = f.write_mode);
  if (f.set & follow_fill) {
    d.fill_style = int16_t(e.fill_style = f.fill_style);
    d.fill_colour = int16_t(e.fill_colour = f.fill_color);
  }
  if (f.set & follow_user_pattern)
    for (int i = 0; i < 8; ++i) d.user_pattern[i] = uint8_t(e.user_pattern[i] = f.user_pattern[i]);
  if (f.set & follow_line_style) {
    d.line_style = int16_t(e.line_style = f.line_style);
    d.line_pattern = uint16_t(f.line_pattern);
    // Copied from the value already narrowed to 16 bits, so both states hold the same pattern.
    e.line_pattern = d.line_pattern;
    d.thickness = int16_t(e.thickness = f.thickness);
  }
  if (f.set & follow_palette)
    for (int i = 0; i < 16; ++i) {
      d.palette_copy[i] = f.palette[i];
      // The palette also goes to the graphics library at once, so the colours on the screen change
      // here.
      gfx::setpalette(i, f.palette[i]);
    }
  if (f.set & follow_fill_toggle) d.fill_toggle = f.fill_toggle;
}

void read_with_loading_window(FILE* file, const char* path) {
  // Room for 55 characters: "Loading file " takes 13, so a path longer than 42 is cut. This
  // affects the window's text and not the file that is read.
  char line[56];
  std::snprintf(line, sizeof line, "Loading file %s", path);
  ui::Window* shown = ui::info_window(7, 7, 1, 1, 93, 139, line, "One moment please...");
  // Cleared before each read, so that settings from an earlier script are not taken for settings
  // of this one.
  reader.follow = FollowedState{};
  const int read = read_script(file, path);
  if (shown) ui::window_close(shown);
  // The window is closed first because leave_program does not return. A result of 0 ends the whole
  // editor with exit_bad_script, while other results go on with what was read.
  if (!read) leave_program(exit_bad_script);
}

void load_scene() {
  if (!confirm_discard_icon()) return;
  FILE* file = nullptr;
  char path[ui::k_file_buffer_size];
  Before before = Before::stop;
  for (;;) {
    const std::string chosen = select_scene_file(0);
    if (chosen.empty()) return;
    // A name that fails the checks brings the selector back, while an empty pick or a stop from
    // ask_about_scene ends the command with the scene still there.
    if (!loadable(chosen)) continue;
    before = ask_about_scene();
    if (before == Before::stop) return;
    // The file is opened before the scene is erased, so that a file gone since it was listed
    // costs the user nothing.
    copy_text(path, sizeof path, chosen.c_str());
    // Everything after this call, including name_scene, uses path as open_scene_file leaves it.
    file = open_scene_file(path, sizeof path);
    if (file) break;
    platform::msg_box(309, "Invalid Filename!");
  }
  if (before == Before::erase) {
    scene_clear();
    // Must come before name_scene: the reset calls forget_scene_names, which would wipe the new
    // name and save target.
    reset_scene_state();
  }
  name_scene(path);
  read_with_loading_window(file, path);
  RedrawScene(0);
  // Applied after the redraw, so the settings in force are those the script ended with, whatever
  // the redraw went through.
  apply_followed_state(reader.follow);
  ui::menu_check(ui::menu_fill, ui::fill_menu::toggle_fill, drawing_state.fill_toggle);
  if (reader.follow.set & follow_tool)
    shell::select_tool(reader.follow.tool, shell::modes_item_of_tool(reader.follow.tool));
}

// Returns 1 only after a successful write. Cancelling the selector, declining the overwrite and a
// failed write all give 0, which callers take as a reason not to erase the scene or exit.
int save_scene() {
  for (;;) {
    const std::string path = select_scene_file(1);
    if (path.empty()) return 0;
    // A new file gets a name DOS can hold; a file that is there (a host-only name picked from
    // the list) is replaced only after the overwrite question.
    if (is_device_name(path.c_str()) ||
        (!platform::dos_file_exists(path) && !ui::dos_plain_name(name_only(path)))) {
      platform::msg_box(634, "That is not a valid filename");
      // Only a bad name brings the selector back; declining the overwrite ends the command.
      continue;
    }
    if (!confirm_overwrite(path.c_str(), ask_overwrite)) return 0;
    if (!save_scene_to(path.c_str())) return 0;
    // Waits for the successful write, so that a failed save leaves the recovery copy in place.
    recovery_discard();
    copy_text(scene_files.name, sizeof scene_files.name, path.c_str());
    return 1;
  }
}

int output_options_dialog() {
  OptionsDialog d;
  prepare_options(d);
  d.window = ui::window_open(135, 65, 375, 195, 7, 7, ui::window_style_box);
  if (!d.window) {
    report_no_memory(375L * 195, "Modem Settings Dialog");
    return 0;
  }
  draw_options(d);
  int result = 0;
  for (;;) {
    const int index = poll_options(d);
    // A negative index is Escape or the end of input. Like CANCEL it skips apply_options, so the
    // edits are lost with the local dialog.
    if (index < 0 || index == opt_cancel) break;
    if (index == opt_ok) {
      apply_options(d);
      result = 1;
      break;
    }
    if (index == opt_help) {
      ui::show_help_topic(topic_output_options);
    } else if (index == opt_width) {
      check_width(d);
    } else if (index != opt_max_size) {
      couple_head_boxes(d, index);
    }
  }
  ui::window_close(d.window);
  return result;
}

const char* choose_directory(const LinkedList* search) {
  constexpr int k_most = 20;
  // Static because the result points into it: the pointer stays good after the return, until a
  // later choice overwrites the string.
  static std::string chosen;
  // Row 0 is the exit entry, so directories start at row 1 and there is room for 20 of them.
  const char* labels[k_most + 1] = {"...EXIT..."};
  int count = 1;
  // Stops after row 20, so further directories in a longer list are not offered. A null list is
  // treated as an empty one.
  for (const ListNode* n = search ? search->head : nullptr; n && count <= k_most; n = n->next)
    labels[count++] = static_cast<const char*>(n->payload);
  // With just the exit entry there is nothing to choose, so no list is shown.
  if (count == 1) return nullptr;
  const int row = ui::choose_from_list(-1, -1, std::span<const char* const>(labels, size_t(count)),
                                       "Available Directories", 1, -1);
  // Covers both the exit row and a negative result for no choice.
  if (row <= 0) return nullptr;
  chosen = labels[row];
  return chosen.c_str();
}
