// The Grid Snap Dialog: check boxes, the eight range and spacing fields, .GRD load and save.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "images/resource.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "render/renderer.h"
#include "styles/grid_snap.h"
#include "styles/style_dialog.h"
#include "ui/draw.h"
#include "ui/file_selector.h"
#include "ui/menubar.h"
#include "ui/window.h"

namespace styles {

namespace {

// Screen position of the window; lay_out subtracts it, because controls are placed relative to the
// window while the check boxes keep screen coordinates.
constexpr int k_window_x = 143, k_window_y = 39;
constexpr int k_fields = 8, k_field_chars = 3;
constexpr int k_topic = 78, k_topic_file = 847, k_first_field_topic = 369;
constexpr const char* k_title = "???? Grid file";

// Indices into the controls array, which run compares with the result of style_poll: fields are 2
// to 9 and their labels 10 to 17.
enum Controls {
  ok,
  cancel,
  first_field,
  first_label = first_field + k_fields,
  control_count = first_label + k_fields
};

// The order must match the field numbers of grid_field_accepts, since check_fields passes the same
// index to both, and the labels below follow it as well.
constexpr int16_t GridSnap::*k_field_members[k_fields] = {
    &GridSnap::x_start, &GridSnap::x_end, &GridSnap::width,  &GridSnap::x_inset,
    &GridSnap::y_start, &GridSnap::y_end, &GridSnap::height, &GridSnap::y_inset};
constexpr const char* k_field_labels[k_fields] = {" Start", "   End", " Width", " Inset",
                                                  " Start", "   End", "Height", " Inset"};

// A check box (or the Save and Load buttons, member null) at a screen position.
struct CheckBox {
  const char* label;
  int16_t GridSnap::*member;
  char key;
  int x, y;
};
// Each value is the row of its box in k_boxes, so the enum and the table must change together.
enum Boxes {
  box_x,
  box_y,
  box_before,
  box_invis,
  box_edge,
  box_visual,
  box_save,
  box_load,
  box_count
};
constexpr CheckBox k_boxes[box_count] = {{"X grid", &GridSnap::x_grid, 'X', 170, 58},
                                         {"Y grid", &GridSnap::y_grid, 'Y', 170, 82},
                                         {"Before", &GridSnap::before, 'B', 170, 106},
                                         {"Invis", &GridSnap::invis, 'I', 270, 58},
                                         {"Edge", &GridSnap::edge, 'E', 270, 82},
                                         {"Visual", nullptr, 'V', 270, 106},
                                         {" Save", nullptr, 'S', 370, 58},
                                         {" Load", nullptr, 'L', 370, 82}};

// Edits go into copy, and the live record stays untouched until OK. The controls point into
// buffers, so the struct must stay where it is once lay_out has run.
struct GridDialog {
  ui::Window* window;
  GridSnap copy;
  char buffers[k_fields][8];  // room for any 16-bit value; the fields show three characters
  ui::Control controls[control_count];
};

int box_width() { return ui::resource_width(ui::resource_images.image[ui::res::BUTTON]); }
int box_height() { return ui::resource_height(ui::resource_images.image[ui::res::BUTTON]); }

void draw_box(const GridDialog& d, int i) {
  const CheckBox& b = k_boxes[i];
  // The null test comes first because Visual, Save and Load have no member; they are drawn as
  // unset.
  const bool set = b.member && d.copy.*b.member;
  platform::mouse_off();
  draw_resource(set ? ui::res::XBUTTON : ui::res::BUTTON, b.x, b.y, gfx::COPY_PUT);
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  gfx::setcolor(set ? 1 : 0);
  // Centres the 8-pixel text on the button: a height of 16 would put it 4 pixels down.
  gfx::outtextxy(b.x + box_width() + 5, b.y + (box_height() - 8) / 2, b.label);
  platform::mouse_on();
}

void fill_buffers(GridDialog& d) {
  for (int i = 0; i < k_fields; ++i)
    std::snprintf(d.buffers[i], sizeof d.buffers[i], "%d", d.copy.*k_field_members[i]);
}

// The fields and boxes again after the copy changed as a whole.
void show_values(GridDialog& d) {
  // The field controls point at these buffers, so the new numbers must be in place before the
  // controls are drawn.
  fill_buffers(d);
  for (int i = 0; i < k_fields; ++i) ui::control_draw(d.window, first_field + i, d.controls);
  for (int i = 0; i < box_count; ++i) draw_box(d, i);
}

void draw_all(GridDialog& d) {
  fill_buffers(d);
  ui::dialog_draw(d.window, control_count, d.controls);
  // The boxes are not among the window's controls and need their own pass.
  for (int i = 0; i < box_count; ++i) draw_box(d, i);
}

void lay_out(GridDialog& d) {
  d.controls[ok] = style_button(60, 218, "  OK  ", 0x25, 1);
  d.controls[cancel] = style_button(190, 218, "CANCEL", 0x2E, 0);
  for (int i = 0; i < k_fields; ++i) {
    ui::Control& f = d.controls[first_field + i];
    f = ui::Control{};
    // Fields 0 to 3 form the x column and 4 to 7 the y column. Field 5, y end, gets x = 369 - 143
    // = 226 and y = 151 + 26 - 39 = 138.
    f.x = int16_t((i < 4 ? 241 : 369) - k_window_x);
    f.y = int16_t(151 + 26 * (i % 4) - k_window_y);
    f.field_length = k_field_chars;
    f.field_buffer = d.buffers[i];
    f.latching = 1;
    f.frame_colour = ui::k_no_frame;
    f.active = 1;
    // Help topics run on from the first field's, so height, field 6, has topic 375.
    f.help_topic = int16_t(k_first_field_topic + i);
    ui::Control& l = d.controls[first_label + i];
    l = ui::Control{};
    l.x = int16_t((i < 4 ? 179 : 307) - k_window_x);
    l.y = int16_t(152 + 26 * (i % 4) - k_window_y);
    l.label = k_field_labels[i];
    l.style = ui::control_plain_label;
    l.frame_colour = 0;
    l.help_topic = -1;
  }
}

// Takes each edited field whose value the table accepts; a refused one gets its old value back.
void check_fields(GridDialog& d) {
  // An accepted value enters the copy at once, so the fields after it are checked against the new
  // range.
  for (int i = 0; i < k_fields; ++i) {
    const int old = d.copy.*k_field_members[i];
    char* end = nullptr;
    const long typed = std::strtol(d.buffers[i], &end, 10);
    if (end != d.buffers[i] && typed == old) continue;
    int shown = 0;
    // The whole text must be a number: an empty field leaves end at the start of the buffer, and
    // "12a" leaves it at the letter.
    const bool number = end != d.buffers[i] && *end == '\0';
    if (number && grid_field_accepts(d.copy, i, int(typed), shown)) {
      d.copy.*k_field_members[i] = int16_t(typed);
      continue;
    }
    // Called again just for the limit, because text that is no number skipped the call above and
    // left shown at 0. With a range of 0 to 639, an emptied width reports 638.
    grid_field_accepts(d.copy, i, old, shown);
    platform::msg_box(-1, "Value out of range [0-%d]!", shown);
    std::snprintf(d.buffers[i], sizeof d.buffers[i], "%d", old);
    ui::control_draw(d.window, first_field + i, d.controls);
  }
}

void load_into_copy(GridDialog& d) {
  char name[ui::k_file_buffer_size] = "";
  const char* path = select_style_file(0, k_title, dir_grids, "*.GRD", k_topic_file, name, 0);
  // A cancelled selection or a failed load leaves the copy as it was, so nothing is redrawn. A
  // loaded grid goes live only with OK.
  if (path && load_grid_file(path, d.copy)) show_values(d);
}

void save_copy(const GridDialog& d) {
  char name[ui::k_file_buffer_size] = "";
  const char* path = select_style_file(1, k_title, dir_grids, "*.GRD", k_topic_file, name, 0);
  if (!path) return;
  uint8_t bytes[k_grid_file_size];
  // Saves the working copy, so the file can hold settings that Cancel later discards.
  encode_grid(d.copy, bytes);
  write_style_file(path, bytes, sizeof bytes);
}

void use_box(GridDialog& d, int i) {
  const CheckBox& b = k_boxes[i];
  if (b.member) {
    // The negation keeps the flag at 0 or 1, the two values decode_grid accepts.
    d.copy.*b.member = int16_t(!(d.copy.*b.member));
    draw_box(d, i);
  } else if (i == box_save) {
    save_copy(d);
  } else if (i == box_load) {
    load_into_copy(d);
  } else {
    // The visual mode edits the copy in place and can change flags as well as numbers, so all
    // fields and boxes are shown again.
    grid_visual_mode(d.copy);
    show_values(d);
  }
}

int box_at(int x, int y) {
  for (int i = 0; i < box_count; ++i) {
    const CheckBox& b = k_boxes[i];
    // The button picture alone reacts, not its label. The far edge is inclusive, hence the - 1: a
    // picture 20 wide at x = 170 ends at 189.
    if (inside(x, y, b.x, b.y, b.x + box_width() - 1, b.y + box_height() - 1)) return i;
  }
  return -1;
}

int box_of_key(int key) {
  // The table holds capitals, so both cases match. Keys without a character, such as Alt-X, have a
  // low byte of 0 and match no box.
  const int ch = std::toupper(key & 0xFF);
  for (int i = 0; i < box_count; ++i)
    if (k_boxes[i].key == ch) return i;
  return -1;
}

// Runs the dialog: true after OK.
bool run(GridDialog& d) {
  for (;;) {
    int x = 0, y = 0, key = 0;
    const int got = style_poll(d.window, control_count, d.controls, k_topic, x, y, key);
    if (got == ok) return true;
    // Closing counts as Cancel: the caller drops the copy.
    if (got == cancel || got == k_poll_closed) return false;
    // Typed numbers are moved into the copy here, so a later Save or Visual works with them.
    if (got >= first_field && got < first_label) check_fields(d);
    const int box = got == k_poll_press ? box_at(x, y) : got == k_poll_key ? box_of_key(key) : -1;
    if (box >= 0) use_box(d, box);
    // Without this wait, a button still held could count as a new press and switch the box back.
    if (got == k_poll_press) platform::wait_left_release();
  }
}

}  // namespace

void GridSnapDialog() {
  GridDialog d{};
  d.copy = grid_snap;
  d.window =
      ui::window_open(k_window_x, k_window_y, 322, 262, 7, 7, ui::window_zoom | ui::window_outline);
  if (!d.window) {
    platform::beep_error();
    return;
  }
  platform::mouse_off();
  ui::draw_raised(150, 45, 457, 294, 2, 2);
  platform::mouse_on();
  // The controls must be filled in before draw_all hands them to dialog_draw.
  lay_out(d);
  draw_all(d);
  const bool accepted = run(d);
  ui::window_close(d.window);
  // A byte comparison works because the record is thirteen 16-bit integers without padding. An
  // unchanged grid costs no redraw.
  if (!accepted || std::memcmp(&d.copy, &grid_snap, sizeof d.copy) == 0) return;
  // The backup is not touched here; ToggleGridSnap refreshes it when it switches the grid off.
  grid_snap = d.copy;
  ui::menu_check(ui::menu_options, ui::options_menu::toggle_grid_snap,
                 grid_snap.x_grid || grid_snap.y_grid);
  // Redraws even with Invis on, unlike ToggleGridSnap, because Invis may have just been set and
  // the old lines must then disappear.
  RedrawScene(0);
}

}  // namespace styles
