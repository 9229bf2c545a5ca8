/*
 * Lets the user assign colour values to palette entries, previewing them by reprogramming part of
 * the surface palette while the dialog is open. PaletteEditor takes a snapshot of the surface
 * palette, copies it to the working array in the drawing state and hands control to run, which
 * passes presses and buttons to the helpers. These change the working array or the view, then
 * reprogram the borrowed entries and redraw as needed. On OK the snapshot is compared with the
 * working values, and the differences become scene commands.
 */
#include "styles/palette_editor.h"

#include <cstring>

#include "images/resource.h"
#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "scene/command_table.h"
#include "styles/style_dialog.h"
#include "ui/draw.h"
#include "ui/file_selector.h"
#include "ui/window.h"

namespace styles {

namespace {

constexpr int k_window_x = 78, k_window_y = 44, k_window_w = 494, k_window_h = 287;
// The last view start is the total less the number shown: 16 - 4 = 12 for entries and 64 - 8 = 56
// for values.
constexpr int k_shown_entries = 4, k_last_entry_view = 12;
constexpr int k_shown_values = 8, k_last_value_view = 56;
// Surface entries that show the eight values. Entries 1 to 4 belong to the entry row, and 7 and 8
// are left out because the interface is drawn with them.
constexpr int k_value_slots[k_shown_values] = {5, 6, 9, 10, 11, 12, 13, 14};
constexpr int k_button_pitch = 43, k_button_w = 38, k_button_h = 27;
constexpr int k_entry_x = 238, k_entry_y = 80;
constexpr int k_value_x = 156, k_value_y = 170;
constexpr int k_arrow_w = 20, k_arrow_h = 25;
constexpr int k_entry_left_x = 191, k_entry_right_x = 416, k_entry_arrow_y = 81;
constexpr int k_value_left_x = 109, k_value_right_x = 506, k_value_arrow_y = 171;
constexpr int k_topic = 81, k_topic_save = 104, k_topic_load = 105;

// The order must match the buttons array in run, because style_poll returns an index into that
// array.
enum Buttons { ok, cancel, defaults, save, load, button_count };

// start holds the surface palette as it was on opening. display resets the other members but not
// start, so after a load or a return to the defaults the result is still compared with the opening
// values.
struct PaletteView {
  uint8_t start[k_palette_entries];
  int first_entry;     // e
  int first_value;     // v
  int selected_entry;  // the entry being edited, -1 none
};

uint8_t* working() { return drawing_state.palette_copy; }

// Gives the borrowed surface entries the colours now in view. With first_entry 4, surface entry 1
// shows the working value of entry 4; with first_value 8, surface entry 5 shows value 8 and
// surface entry 14 shows value 15.
void program_borrowed(const PaletteView& view) {
  for (int i = 0; i < k_shown_entries; ++i) gfx::setpalette(1 + i, working()[view.first_entry + i]);
  for (int i = 0; i < k_shown_values; ++i) gfx::setpalette(k_value_slots[i], view.first_value + i);
}

// The colour fills the face from 3 pixels inside each edge, so the border of the button image
// stays visible.
void draw_big_button(int x, int y, bool reversed, int colour) {
  draw_resource(reversed ? ui::res::LGREVBUT : ui::res::BIGBUT, x, y, gfx::COPY_PUT);
  gfx::setfillstyle(gfx::SOLID_FILL, colour);
  gfx::bar(x + 3, y + 3, x + k_button_w - 3, y + k_button_h - 3);
}

void draw_entries(const PaletteView& view) {
  platform::mouse_off();
  for (int i = 0; i < k_shown_entries; ++i)
    draw_big_button(k_entry_x + k_button_pitch * i, k_entry_y,
                    view.selected_entry == view.first_entry + i, 1 + i);
  platform::mouse_on();
}

void draw_values(const PaletteView& view) {
  // -1 equals no value on show, so no button is marked while no entry is selected.
  const int marked = view.selected_entry >= 0 ? working()[view.selected_entry] : -1;
  platform::mouse_off();
  for (int i = 0; i < k_shown_values; ++i)
    draw_big_button(k_value_x + k_button_pitch * i, k_value_y, marked == view.first_value + i,
                    k_value_slots[i]);
  platform::mouse_on();
}

// Returns to the first entries and values with nothing selected, then paints the whole dialog. It
// also runs after the working array has been replaced as a whole, when the borrowed surface
// entries would still show the old colours.
void display(PaletteView& view) {
  view.first_entry = 0;
  view.first_value = 0;
  view.selected_entry = -1;
  program_borrowed(view);
  platform::mouse_off();
  ui::draw_raised(85, 50, 564, 324, 2, 2);
  draw_resource(ui::res::LG_LEFT, k_entry_left_x, k_entry_arrow_y, gfx::COPY_PUT);
  draw_resource(ui::res::LG_RIGHT, k_entry_right_x, k_entry_arrow_y, gfx::COPY_PUT);
  draw_resource(ui::res::LG_LEFT, k_value_left_x, k_value_arrow_y, gfx::COPY_PUT);
  draw_resource(ui::res::LG_RIGHT, k_value_right_x, k_value_arrow_y, gfx::COPY_PUT);
  platform::mouse_on();
  draw_entries(view);
  draw_values(view);
}

// The button of a row under (x, y), or -1.
int button_at(int x, int y, int left, int top, int count) {
  // Buttons are 38 wide on a pitch of 43, so a press in the gap between two of them returns -1. In
  // the entry row, button 2 starts at x 238 + 86 = 324.
  for (int i = 0; i < count; ++i) {
    const int bx = left + k_button_pitch * i;
    if (inside(x, y, bx, top, bx + k_button_w, top + k_button_h)) return i;
  }
  return -1;
}

// A reserved entry is refused and the earlier selection stays. Otherwise both rows are redrawn,
// because the reversed button moves in the entry row and the marked value may change too.
void pick_entry(PaletteView& view, int button) {
  const int entry = view.first_entry + button;
  if (!palette_entry_editable(entry)) {
    platform::msg_box(-1, "Sorry, that color is reserved and cannot be edited.");
    return;
  }
  view.selected_entry = entry;
  draw_entries(view);
  draw_values(view);
}

void pick_value(PaletteView& view, int button) {
  if (view.selected_entry < 0) {
    platform::beep_short();
    return;
  }
  working()[view.selected_entry] = uint8_t(view.first_value + button);
  // The selected entry is in view, since scroll_entries drops a selection that leaves it, so this
  // index stays within 1 to 4. With first_entry 4 and entry 6 selected it is surface entry 3. The
  // entry button changes colour through the palette and needs no redraw.
  gfx::setpalette(1 + view.selected_entry - view.first_entry, working()[view.selected_entry]);
  draw_values(view);
}

// Moves a view start by step within 0..last; a short beep at the limit.
bool scroll(int& first, int step, int last) {
  // A step that would leave the range is refused whole, with first unchanged.
  if (first + step < 0 || first + step > last) {
    platform::beep_short();
    return false;
  }
  first += step;
  return true;
}

void scroll_entries(PaletteView& view, int step) {
  if (!scroll(view.first_entry, step, k_last_entry_view)) return;
  const int shown = view.selected_entry - view.first_entry;
  // Drops a selection that has scrolled out of sight. With entry 3 selected, moving the view from
  // 3 to 4 gives shown = -1. With nothing selected, shown is negative as well and the selection
  // stays at -1.
  if (shown < 0 || shown >= k_shown_entries) view.selected_entry = -1;
  program_borrowed(view);
  draw_entries(view);
  draw_values(view);
  platform::time_wait_ms(50);
}

// The selected entry is kept, so its value can be looked for anywhere in the range; the mark
// appears when that value comes into view.
void scroll_values(PaletteView& view, int step) {
  if (!scroll(view.first_value, step, k_last_value_view)) return;
  program_borrowed(view);
  draw_values(view);
  platform::time_wait_ms(50);
}

bool on_arrow(int x, int y, int ax, int ay) {
  return inside(x, y, ax, ay, ax + k_arrow_w, ay + k_arrow_h);
}

void press(PaletteView& view, int x, int y) {
  const int entry = button_at(x, y, k_entry_x, k_entry_y, k_shown_entries);
  const int value = button_at(x, y, k_value_x, k_value_y, k_shown_values);
  if (entry >= 0)
    pick_entry(view, entry);
  else if (value >= 0)
    pick_value(view, value);
  else if (on_arrow(x, y, k_entry_left_x, k_entry_arrow_y))
    scroll_entries(view, -1);
  else if (on_arrow(x, y, k_entry_right_x, k_entry_arrow_y))
    scroll_entries(view, 1);
  else if (on_arrow(x, y, k_value_left_x, k_value_arrow_y))
    scroll_values(view, -1);
  else if (on_arrow(x, y, k_value_right_x, k_value_arrow_y))
    scroll_values(view, 1);
  // Makes one press act once. Otherwise run would poll the same held button and scroll or pick
  // again.
  platform::wait_left_release();
}

void load_into_working(PaletteView& view) {
  char name[ui::k_file_buffer_size] = "";
  const char* path =
      select_style_file(0, "???? Palette file", dir_palettes, "*.PAL", k_topic_load, name, 0);
  // LoadPalette changes the working array only on success, so after a cancel or a failure the view
  // and the selection stay as they are.
  if (path && LoadPalette(path, working())) display(view);
}

// Saves the values as edited so far, whether or not they are later accepted with OK.
void save_working() {
  char name[ui::k_file_buffer_size] = "";
  const char* path =
      select_style_file(1, "???? Palette file", dir_palettes, "*.PAL", k_topic_save, name, 0);
  if (path) SavePalette(path, working());
}

// Runs the dialog until OK (true) or Cancel.
bool run(ui::Window* window, PaletteView& view) {
  ui::Control buttons[button_count] = {
      style_button(24, 234, "   ~O~K   ", 0x18, 1), style_button(116, 234, " ~C~ANCEL ", 0x2E, 0),
      style_button(208, 234, " ~D~EFAULT", 0x20, 0), style_button(300, 234, "  ~S~AVE  ", 0x1F, 0),
      style_button(392, 234, "  ~L~OAD  ", 0x26, 0)};
  // The font must be set before spread_buttons, which measures the labels with it and replaces the
  // x positions given above.
  for (ui::Control& b : buttons) b.font = 0;
  spread_buttons(buttons, button_count, 7, 486);
  ui::dialog_draw(window, button_count, buttons);
  for (;;) {
    int x = 0, y = 0;
    const int got = style_poll(window, button_count, buttons, k_topic, x, y);
    if (got == ok) return true;
    if (got == cancel || got == k_poll_closed) return false;
    if (got == k_poll_press) press(view, x, y);
    if (got == defaults) {
      // Replaces the working values only; nothing reaches the scene until OK.
      const gfx::palettetype* d = gfx::getdefaultpalette();
      for (int i = 0; i < k_palette_entries; ++i) working()[i] = uint8_t(d->colors[i]);
      display(view);
    }
    if (got == load) load_into_working(view);
    if (got == save) save_working();
  }
}

}  // namespace

int palette_entry_editable(int entry) {
  return entry != 0 && entry != 7 && entry != 8 && entry != 15;
}

int append_palette_commands(const uint8_t start[k_palette_entries],
                            const uint8_t working_values[k_palette_entries]) {
  int differing = 0;
  for (int i = 0; i < k_palette_entries; ++i) differing += start[i] != working_values[i];
  if (differing == 0) return 0;
  emit_text_window();
  if (differing >= 8) {
    // scene_add is given 16-bit arguments, so the bytes are widened first.
    int16_t values[k_palette_entries];
    for (int i = 0; i < k_palette_entries; ++i) values[i] = working_values[i];
    return scene_add(kind_palette, k_palette_entries, values) ? 1 : 0;
  }
  int appended = 0;
  for (int i = 0; i < k_palette_entries; ++i) {
    if (start[i] == working_values[i]) continue;
    const int16_t pair[2] = {int16_t(i), working_values[i]};
    // Counts the commands that were added. A failed one does not stop the rest, so the result can
    // be lower than the number of differing entries.
    appended += scene_add(kind_set_one_color, 2, pair) ? 1 : 0;
  }
  return appended;
}

void PaletteEditor() {
  platform::mouse_off();
  PaletteView view{};
  gfx::palettetype surface;
  gfx::getpalette(&surface);
  // The mask keeps the low six bits, so the starting values lie within 0 to 63.
  for (int i = 0; i < k_palette_entries; ++i) view.start[i] = uint8_t(surface.colors[i] & 0x3F);
  std::memcpy(working(), view.start, k_palette_entries);
  ui::Window* window = ui::window_open(k_window_x, k_window_y, k_window_w, k_window_h, 7, 7,
                                       ui::window_zoom | ui::window_outline);
  // Nothing has been borrowed yet, so this exit only shows the mouse again and does not redraw the
  // scene.
  if (!window) {
    report_no_memory(0, "Palette Dialog");
    platform::mouse_on();
    return;
  }
  display(view);
  const bool accepted = run(window, view);
  if (accepted) {
    uint8_t chosen[k_palette_entries];
    // The choices must be copied out first, because the next line overwrites them. The working
    // array gets its opening values back before the commands are added, and the commands then
    // carry the change.
    std::memcpy(chosen, working(), k_palette_entries);
    std::memcpy(working(), view.start, k_palette_entries);
    append_palette_commands(view.start, chosen);
  } else {
    // Cancelling puts the default palette on the surface in place of the dialog's borrowed
    // colours; the redraw below follows.
    gfx::setallpalette(gfx::getdefaultpalette());
  }
  ui::window_close(window);
  RedrawScene(0);
}

int LoadPalette(const char* name, uint8_t working_values[k_palette_entries]) {
  if (platform::dos_is_device(name)) {
    platform::msg_box(-1, "That is not a valid filename");
    return 0;
  }
  // The file is read into a local array and copied out only once all sixteen values have passed.
  uint8_t read[k_palette_entries];
  char path[ui::k_file_buffer_size];
  const int got = read_style_file(name, dir_palettes, read, sizeof read, path);
  if (got == k_read_cannot_open || got == k_read_not_found) {
    platform::msg_box(-1, "Can't open file %s", name);
    return 0;
  }
  // A file of the wrong length fails here, and so does a byte of 64 or more; the loop stops at the
  // first bad value.
  bool valid = got == k_read_ok;
  for (int i = 0; valid && i < k_palette_entries; ++i) valid = read[i] < k_ega_values;
  if (!valid) {
    platform::msg_box(-1, "Error reading from file");
    return 0;
  }
  std::memcpy(working_values, read, sizeof read);
  return 1;
}

int SavePalette(const char* name, const uint8_t working_values[k_palette_entries]) {
  return write_style_file(name, working_values, k_palette_entries);
}

}  // namespace styles
