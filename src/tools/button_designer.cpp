/*
 * Runs a modal dialog that edits a ButtonStyle record and reads or writes it as a fixed-size file
 * of 16-bit words. Constant tables tie the controls to the record's flags, numbers and colours;
 * record_to_controls and controls_to_record walk the same tables in opposite directions.
 * RunDesigner loads the images, fills a Designer through prepare, opens the window and enters
 * run_dialog, which passes ordinary controls to act, where choices that depend on each other are
 * kept consistent. The caller's record changes only after OK. The selector's folder and last file
 * name outlive a run, in style_files.
 */
#include "tools/button_designer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "images/resource.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "render/toolbox.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "scene/search_lists.h"
#include "scene/tool_ids.h"
#include "tools/buttons.h"
#include "tools/tool_framework.h"
#include "ui/choosers.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/file_selector.h"
#include "ui/modal_input.h"
#include "ui/save_file.h"
#include "util/utility.h"

namespace {

constexpr int k_topic_help = 391;
constexpr int k_topic_selector = 394;
constexpr int k_topic_not_found = 307;
constexpr int k_topic_read_error = 338;
constexpr int k_topic_bad_name = 634;
constexpr int k_topic_no_images = 645;
constexpr int k_topic_group = 646;
// Applied by check_group when the group entry is edited; entry_value separately holds the number
// to the field's own range and to 99.
constexpr int k_group_max = 35;

constexpr int k_window_x = 15, k_window_y = 12, k_window_w = 610, k_window_h = 300;

// The controls, in table order.
enum DesignerControl {
  // These values index both k_controls and Designer::controls, so a name and its table row have to
  // move together.
  d_ok,
  d_cancel,
  d_load,
  d_save,
  d_default,
  d_blank_orientation,  // 5
  // Code reaches these five as d_top + orientation, 0 to 4, and loops from d_top to d_bottom, so
  // they must stay adjacent and in this order.
  d_top,                // 6: the five orientation images, in Orientation order
  d_left,
  d_centre,
  d_right,
  d_bottom,
  d_clipboard,  // 11
  d_invert,
  d_reset,
  d_chisel,
  d_recess,
  d_bevel,
  d_size,  // 17
  d_size_label,
  d_blank_title,
  d_dropshadow,  // 20
  d_foreground,
  d_background,
  d_bright,
  d_dark,
  d_surface,
  d_autoclip,  // 26
  d_user_icon,
  d_plain,
  d_width,  // 29
  d_width_label,
  d_height,
  d_height_label,
  d_mouse_area,  // 33
  d_underline,
  d_hot_icon,
  d_adj_text,
  d_group,  // 37
  d_group_label,
  d_radio_group,
  d_sunken,  // 40
  d_check_box,
  d_key,
  d_corners,
  d_highlight,  // 44
  d_explode,
  d_left_justify,
  d_right_justify,
  d_count,
};
// Adding a control trips this check as a reminder to add its row to k_controls at the same
// position; a missing row would otherwise compile as zeros.
static_assert(d_count == 48);

constexpr uint8_t k_none = ui::k_no_frame;
constexpr uint8_t k_label_plain = 0;  // static label colours: black, dark grey, blue (marked)
constexpr uint8_t k_label_grey = 8;
constexpr uint8_t k_label_marked = 1;

// clang-format off
constexpr ui::Control k_controls[d_count] = {
  // x    y    style image    toggled  font size label          len buffer   st la frame   ac action   key def every help          h  w  filter
  {  40, -36, 0, nullptr, nullptr, 1, 1, "  OK  ",       0, nullptr, 0, 0, k_none, 1, nullptr, 0, 1, 0, -1,           0, 0, nullptr},  // 0
  { 155, -36, 0, nullptr, nullptr, 1, 1, "CANCEL",       0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 265, -36, 0, nullptr, nullptr, 1, 1, " LOAD ",       0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 375, -36, 0, nullptr, nullptr, 1, 1, " SAVE ",       0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 485, -36, 0, nullptr, nullptr, 1, 1, "DEFAULT",      0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 303,  29, 0, nullptr, nullptr, 0, 1, "",             0, nullptr, 0, 0, 0,      0, nullptr, 0, 0, 0, -1,           0, 0, nullptr},  // 5
  { 339,  42, 0, nullptr, nullptr, 0, 1, nullptr,        0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 274,  62, 0, nullptr, nullptr, 0, 1, nullptr,        0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 339,  62, 0, nullptr, nullptr, 0, 1, nullptr,        0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 404,  62, 0, nullptr, nullptr, 0, 1, nullptr,        0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 339,  85, 0, nullptr, nullptr, 0, 1, nullptr,        0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},  // 10
  { 105,  62, 0, nullptr, nullptr, 0, 1, "Clipboard",    0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 105, 147, 0, nullptr, nullptr, 0, 1, "Invert",       0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 105, 167, 0, nullptr, nullptr, 0, 1, "Reset",        0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 207, 167, 0, nullptr, nullptr, 0, 1, "Chisel",       0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 207, 187, 0, nullptr, nullptr, 0, 1, "Recess",       0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},  // 15
  { 207, 227, 0, nullptr, nullptr, 0, 1, "Bevel",        0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 278, 225, 0, nullptr, nullptr, 0, 1, nullptr,        2, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, k_topic_help, 0, 0, nullptr},
  { 236, 232, 0, nullptr, nullptr, 0, 1, "Size",         0, nullptr, 0, 0, 0,      0, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 253,  11, 0, nullptr, nullptr, 0, 1, "",             0, nullptr, 0, 0, 0,      0, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 447, 132, 0, nullptr, nullptr, 0, 1, "Dropshadow",   0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},  // 20
  { 447, 152, 0, nullptr, nullptr, 0, 1, "Foreground",   0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 447, 172, 0, nullptr, nullptr, 0, 1, "Background",   0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 207,  42, 0, nullptr, nullptr, 0, 1, "Bright",       0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 207,  62, 0, nullptr, nullptr, 0, 1, "Dark",         0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 207,  82, 0, nullptr, nullptr, 0, 1, "Surface",      0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},  // 25
  { 567, 152, 0, nullptr, nullptr, 0, 1, "Autoclip",     0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 105,  42, 0, nullptr, nullptr, 0, 1, "User Icon",    0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 105,  82, 0, nullptr, nullptr, 0, 1, "Plain",        0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 400, 225, 0, nullptr, nullptr, 0, 1, nullptr,        3, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, k_topic_help, 0, 0, nullptr},
  { 343, 232, 0, nullptr, nullptr, 0, 1, " Width",       0, nullptr, 0, 0, 0,      0, nullptr, 0, 0, 0, -1,           0, 0, nullptr},  // 30
  { 520, 225, 0, nullptr, nullptr, 0, 1, nullptr,        3, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, k_topic_help, 0, 0, nullptr},
  { 463, 232, 0, nullptr, nullptr, 0, 1, "Height",       0, nullptr, 0, 0, 0,      0, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 105, 127, 0, nullptr, nullptr, 0, 1, "Mouse Area",   0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 105, 187, 0, nullptr, nullptr, 0, 1, "Underline",    0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 567, 132, 0, nullptr, nullptr, 0, 1, "Hot Icon",     0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},  // 35
  { 329, 132, 0, nullptr, nullptr, 0, 1, "Adj Text",     0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 545,  45, 0, nullptr, nullptr, 0, 1, nullptr,        2, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, k_topic_help, 0, 0, nullptr},
  { 487,  52, 0, nullptr, nullptr, 0, 1, "Group#",       0, nullptr, 0, 0, 0,      0, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 567,  70, 0, nullptr, nullptr, 0, 1, "Radio Grp",    0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 207, 207, 0, nullptr, nullptr, 0, 1, "  Sunken",     0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},  // 40
  { 567,  90, 0, nullptr, nullptr, 0, 1, "Check Box",    0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 207, 102, 0, nullptr, nullptr, 0, 1, "Key",          0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 207, 122, 0, nullptr, nullptr, 0, 1, "Corners",      0, nullptr, 0, 0, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 105, 207, 0, nullptr, nullptr, 0, 1, "Highlight",    0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 105, 227, 0, nullptr, nullptr, 0, 1, "Explode",      0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},  // 45
  { 329, 152, 0, nullptr, nullptr, 0, 1, "L. Justify",   0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
  { 329, 172, 0, nullptr, nullptr, 0, 1, "R. Justify",   0, nullptr, 0, 1, k_none, 1, nullptr, 0, 0, 0, -1,           0, 0, nullptr},
};
// clang-format on

// A check box or type radio and the flag bit it holds: in Flags, or with second set in Flags #2.
struct FlagBox {
  DesignerControl control;
  // Chooses the word: false for flags, true for flags2. The same mask value can therefore appear
  // in both words with different meanings.
  bool second;
  uint16_t mask;
};

// Besides mapping bits, this table decides which controls prepare gives the box images.
// controls_to_record builds both flag words from these rows alone, so a bit without a row is
// dropped when the record is rebuilt.
constexpr FlagBox k_flag_boxes[] = {
    {d_user_icon, false, k_bs_user_icon},
    {d_clipboard, false, k_bs_clipboard},
    {d_plain, false, k_bs_plain},
    {d_mouse_area, false, k_bs_mouse_area},
    {d_invert, false, k_bs_invert},
    {d_reset, false, k_bs_reset},
    {d_underline, false, k_bs_underline},
    {d_highlight, true, k_bs2_highlight},
    {d_explode, true, k_bs2_explode},
    {d_chisel, false, k_bs_chisel},
    {d_recess, false, k_bs_recess},
    {d_sunken, false, k_bs_sunken},
    {d_bevel, false, k_bs_bevel},
    {d_adj_text, false, k_bs_adj_text},
    {d_left_justify, true, k_bs2_left_justify},
    {d_right_justify, true, k_bs2_right_justify},
    {d_dropshadow, false, k_bs_dropshadow},
    {d_radio_group, false, k_bs_radio_group},
    {d_check_box, true, k_bs2_check_box},
    {d_hot_icon, false, k_bs_hot_icon},
    {d_autoclip, false, k_bs_autoclip},
};

// A colour button, the field it sets and its chooser's title and help topic.
struct ColourButton {
  DesignerControl control;
  int16_t ButtonStyle::*field;
  const char* title;
  int topic;
};

// Control names and field names differ in places: Key sets highlight and Background sets shadow. A
// row's position also indexes Designer::colour.
constexpr ColourButton k_colour_buttons[] = {
    {d_bright, &ButtonStyle::bright, "Bright", 33},
    {d_dark, &ButtonStyle::dark, "Dark", 34},
    {d_surface, &ButtonStyle::surface, "Edge", 35},
    {d_key, &ButtonStyle::highlight, "Hilight", 36},
    {d_corners, &ButtonStyle::corners, "Corner", 37},
    {d_foreground, &ButtonStyle::foreground, "Foregd", 31},
    {d_background, &ButtonStyle::shadow, "Backgd", 31},
};
constexpr int k_colour_count = int(std::size(k_colour_buttons));

// A number entry, the field it sets, that field's row among the "1B" values (its range) and
// the largest value its characters hold.
struct NumberEntry {
  DesignerControl control;
  int16_t ButtonStyle::*field;
  // Uses the same numbering as the values array in button_style_to_bytes: width 0, height 1,
  // bevel_size 4, group 10.
  int value_index;
  // Follows the control's field length in k_controls: 99 for two characters, 999 for three.
  // Lengthening a field means raising this too.
  int widest;
};

constexpr NumberEntry k_entries[] = {
    {d_size, &ButtonStyle::bevel_size, 4, 99},
    {d_width, &ButtonStyle::width, 0, 999},
    {d_height, &ButtonStyle::height, 1, 999},
    {d_group, &ButtonStyle::group, 10, 99},
};
constexpr int k_entry_count = int(std::size(k_entries));
// Position of the group row in k_entries, used to index entry and edited; the assertion below
// catches a reordering.
constexpr int k_group_entry = 3;
static_assert(k_entries[k_group_entry].control == d_group);
// Has to exceed the longest field length, now 3, by at least one for the terminator.
constexpr int k_entry_buffer = 8;

struct Heading {
  int x, y, colour;
  const char* text;
};

constexpr Heading k_headings[] = {
    {253, 11, 14, "Button Designer"},
    {303, 31, 15, "Label Orientation"},
    {35, 31, 15, "Button Type"},
    {166, 31, 15, "Colors"},
    {503, 31, 15, "Templates"},
    {287, 120, 15, "Label Display Options"},
    {363, 211, 15, "\"Plain Button\" Dimensions"},
    {525, 121, 15, "Misc"},
    {21, 116, 15, "Mouse Options"},
    {162, 156, 15, "Effects"},
};

// The entry controls hold pointers into this object's own entry array once prepare has run, so a
// copied or moved Designer would still edit the old one's text.
struct Designer {
  ui::Control controls[d_count];
  char entry[k_entry_count][k_entry_buffer];
  char shown[k_entry_count][k_entry_buffer];  // each entry's text as the record set it
  int16_t shown_value[k_entry_count];         // and the value it came from
  bool edited[k_entry_count];                 // the entry was edited since
  // The true colour numbers, in k_colour_buttons order. The controls hold only a picture of them.
  int colour[k_colour_count];
  // Supplies the orientation when no orientation control is lit, and the starting value for a
  // load. Loading a style does not change it.
  ButtonStyle given;  // the record as the dialog got it
  ui::Window* window;
};

// The .BUT file selector's folder and the last file named, kept between uses.
struct StyleFiles {
  ui::KindFolder folder;
  // Holds a bare name without its directory; the selector gets the directory from folder.
  char last[ui::k_file_buffer_size];
};
StyleFiles style_files;

// --- Controls and the record -----------------------------------------------------------------

bool on(const Designer& d, int i) { return d.controls[i].state != 0; }

// flags2 is signed in the record; converting it to uint16_t keeps bit 15 from spreading into
// higher bits when it is tested against a mask.
uint16_t flag_bits(const ButtonStyle& s, bool second) {
  return second ? uint16_t(s.flags2) : s.flags;
}

void add_flag(ButtonStyle& s, const FlagBox& b) {
  if (b.second)
    s.flags2 = int16_t(s.flags2 | b.mask);
  else
    s.flags = uint16_t(s.flags | b.mask);
}

const uint8_t* swatch(int colour) {
  // A colour outside 0-15 borrows the first swatch for display only. A record colour of 20 shows
  // image BCOL00 + 0, yet controls_to_record still writes 20 unless the user picks another.
  const int c = colour >= 0 && colour < 16 ? colour : 0;
  return ui::resource_images.image[ui::res::BCOL00 + c];
}

// An entry's number, held to its field's range and to what its characters show; an entry not
// edited keeps the record's value, even one too wide to show.
int entry_value(const Designer& d, int k) {
  // A width of 1200 in the record shows as "120" in its three-character field. Returning
  // shown_value keeps 1200 until the user edits the entry.
  if (!d.edited[k]) return d.shown_value[k];
  // Empty text and text without a leading number give 0, which the clamp then raises if the
  // field's minimum is higher.
  const long v = std::strtol(d.entry[k], nullptr, 10);
  const FieldDesc& f = command_fields::button_style[k_entries[k].value_index];
  // The clamp is valid only while the field's minimum is not above the smaller of its maximum and
  // widest; a new k_entries row must respect that.
  return int(std::clamp<long>(v, f.minimum, std::min<long>(f.maximum, k_entries[k].widest)));
}

bool grouped(const Designer& d) { return entry_value(d, k_group_entry) > 0; }

void record_to_controls(Designer& d, const ButtonStyle& s) {
  // Everything starts off, so no state from a previously shown style survives a load or DEFAULT.
  for (ui::Control& c : d.controls) c.state = 0;
  // An orientation outside 0-4 lights none of the five; controls_to_record then falls back on the
  // one in given.
  if (s.orientation >= 0 && s.orientation <= 4) d.controls[d_top + s.orientation].state = 1;
  for (const FlagBox& b : k_flag_boxes)
    d.controls[b.control].state = (flag_bits(s, b.second) & b.mask) ? 1 : 0;
  for (int k = 0; k < k_entry_count; ++k) {
    d.shown_value[k] = s.*k_entries[k].field;
    // The size is the field length plus the terminator, so a longer number is cut to the
    // characters the control can hold.
    std::snprintf(d.entry[k], size_t(d.controls[k_entries[k].control].field_length + 1), "%d",
                  int(d.shown_value[k]));
    // Taken after the cut, because entries_edited compares the text on screen with this copy to
    // find out whether the user changed it.
    std::memcpy(d.shown[k], d.entry[k], sizeof d.shown[k]);
    d.edited[k] = false;
  }
  // Must follow the flag loop, which sets d_dropshadow from the record. These two states are
  // display only and are not written back as flags.
  d.controls[d_foreground].state = d.controls[d_background].state = on(d, d_dropshadow);
  for (int k = 0; k < k_colour_count; ++k) {
    d.colour[k] = s.*k_colour_buttons[k].field;
    ui::Control& c = d.controls[k_colour_buttons[k].control];
    // Both images are the same, so the dialog flipping the button's state does not change the
    // swatch.
    c.image = c.toggled_image = swatch(d.colour[k]);
  }
  d.controls[d_size_label].frame_colour = on(d, d_bevel) ? k_label_plain : k_label_grey;
  // Depends on the entry loop above: with edited cleared, grouped reads the group number just
  // taken from the record.
  d.controls[d_group_label].frame_colour = grouped(d) ? k_label_marked : k_label_plain;
}

ButtonStyle controls_to_record(const Designer& d) {
  // Starting from zeros means that flags and fields with no control come out as zero rather than
  // keeping the values in given.
  ButtonStyle s{};
  s.orientation = d.given.orientation;  // kept when it named no button
  // choose_orientation keeps at most one of the five lit; were several lit, the last would win.
  for (int i = 0; i < 5; ++i)
    if (on(d, d_top + i)) s.orientation = int16_t(i);
  for (const FlagBox& b : k_flag_boxes)
    if (on(d, b.control)) add_flag(s, b);
  for (int k = 0; k < k_entry_count; ++k) s.*k_entries[k].field = int16_t(entry_value(d, k));
  for (int k = 0; k < k_colour_count; ++k) s.*k_colour_buttons[k].field = int16_t(d.colour[k]);
  return s;
}

// RunDesigner calls this after loading the designer images, because the image pointers are copied
// into the controls here. The template copy comes first: the later steps fill in its pointers, and
// record_to_controls reads its field lengths.
void prepare(Designer& d, const ButtonStyle& s) {
  std::copy(std::begin(k_controls), std::end(k_controls), d.controls);
  for (const FlagBox& b : k_flag_boxes) {
    d.controls[b.control].image = ui::resource_images.image[ui::res::BUTTON];
    d.controls[b.control].toggled_image = ui::resource_images.image[ui::res::XBUTTON];
  }
  // Relies on the images from TOP onwards being in the same order as the controls from d_top.
  for (int i = 0; i < 5; ++i)
    d.controls[d_top + i].image = ui::resource_images.image[ui::res::TOP + i];
  for (int k = 0; k < k_entry_count; ++k)
    d.controls[k_entries[k].control].field_buffer = d.entry[k];
  d.given = s;
  record_to_controls(d, s);
}

// --- Drawing -----------------------------------------------------------------------------------

void draw_headings(const ui::Window& w) {
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  for (const Heading& h : k_headings) ui::draw_shadowed_text(w.x + h.x, w.y + h.y, h.colour, h.text);
}

void draw_designer(Designer& d) {
  const ui::Window& w = *d.window;
  platform::mouse_off();
  // The text and line settings changed below, including those in draw_headings, are put back by
  // the matching leave call before the pointer is shown again.
  const ui::SurfaceAttributes saved = ui::surface_attributes_enter();
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  ui::draw_etched_line(w.x + 9, ui::window_right(w) - 9, w.y + 22);
  ui::dialog_draw(d.window, d_count, d.controls);
  platform::mouse_off();
  draw_headings(w);
  ui::surface_attributes_leave(saved);
  platform::mouse_on();
}

void redraw(Designer& d, int i) { ui::control_draw(d.window, i, d.controls); }

// Sets a control's state, redrawing it when that changes it.
void set(Designer& d, int i, bool state) {
  // Changing a state here does not run act, so the interlocks do not cascade. Each rule has to
  // switch off everything that depends on it by itself.
  if (on(d, i) == state) return;
  d.controls[i].state = state ? 1 : 0;
  redraw(d, i);
}

void set_label_colour(Designer& d, int i, uint8_t colour) {
  if (d.controls[i].frame_colour == colour) return;
  d.controls[i].frame_colour = colour;
  redraw(d, i);
}

// --- The interlocks ----------------------------------------------------------------------------

bool side_orientation(const Designer& d) { return on(d, d_left) || on(d, d_right); }

void choose_orientation(Designer& d, int index) {
  // Pressing the lit orientation again leaves it lit: the dialog has flipped it off, and this loop
  // turns it back on. Left and right then clear both justify boxes, which act also refuses while
  // either is lit.
  for (int i = d_top; i <= d_bottom; ++i) set(d, i, i == index);
  if (side_orientation(d)) {
    set(d, d_left_justify, false);
    set(d, d_right_justify, false);
  }
}

void choose_type(Designer& d, int index) {
  // The three types behave as radio buttons, and pressing the chosen one keeps it on. Hot Icon
  // goes with User Icon only, so choosing another type clears it.
  for (int i : {d_user_icon, d_clipboard, d_plain}) set(d, i, i == index);
  if (index != d_user_icon) set(d, d_hot_icon, false);
}

void mouse_area_off(Designer& d) {
  // These options are dropped together when Mouse Area goes off. A new option that needs a mouse
  // area belongs in this list as well as in act.
  for (int i : {d_invert, d_reset, d_underline, d_radio_group, d_check_box, d_highlight, d_explode})
    set(d, i, false);
}

// One of a pair that exclude each other turned on: allowed only when ok, else back off.
void one_of_pair(Designer& d, int index, int other, bool ok) {
  // Turning a box off needs no check. With Mouse Area on, turning Check Box on clears Radio Grp;
  // with it off, Check Box itself goes back off and Radio Grp is left alone.
  if (!on(d, index)) return;
  set(d, ok ? other : index, false);
}

void choose_colour(Designer& d, int index) {
  for (int k = 0; k < k_colour_count; ++k) {
    // An index with no row here falls through the whole loop, so act can send its remaining
    // controls here without effect.
    if (k_colour_buttons[k].control != index) continue;
    ui::color_chooser(k_colour_buttons[k].title, d.colour[k], 0, k_colour_buttons[k].topic);
    ui::Control& c = d.controls[index];
    c.image = c.toggled_image = swatch(d.colour[k]);
    redraw(d, index);
  }
}

// After the group entry was edited: empty becomes "0"; above 35 is refused; 0 or less takes
// the Group# mark and Radio Grp off, 1-35 marks it.
void check_group(Designer& d) {
  char* text = d.entry[k_group_entry];
  trim_both(text);
  // "40" brings up the message and becomes "0"; a blank entry becomes "0" silently; " 12 " is
  // trimmed and kept as "12".
  if (!text[0] || std::strtol(text, nullptr, 10) > k_group_max) {
    if (text[0])
      platform::msg_box(k_topic_group, "Button Group Number cannot exceed %d", k_group_max);
    std::snprintf(text, k_entry_buffer, "0");
  }
  // Comes after the text is settled, since grouped reads the number back from it through
  // entry_value.
  set_label_colour(d, d_group_label, grouped(d) ? k_label_marked : k_label_plain);
  if (!grouped(d)) set(d, d_radio_group, false);
  // Shows the trimmed or replaced text in the field.
  redraw(d, d_group);
}

// After an entry was edited, and those Tab led to from it: each one edited keeps its own
// number from now on; a changed group number is checked.
void entries_edited(Designer& d, int index) {
  for (int k = 0; k < k_entry_count; ++k) {
    // Tab can carry the user from Width to Height before the dialog returns Height, so the other
    // entries are found by comparing texts. The returned entry counts as edited even if its text
    // is unchanged.
    if (k_entries[k].control != index && std::strcmp(d.entry[k], d.shown[k]) == 0) continue;
    // Set before check_group, whose grouped test would otherwise see the record's old number
    // instead of the typed one.
    d.edited[k] = true;
    if (k == k_group_entry) check_group(d);
  }
}

// What a control does once the dialog has flipped its state.
void act(Designer& d, int i) {
  // on(d, i) is already the new state here, so the cases test what the user has just chosen.
  switch (i) {
    case d_top:
    case d_left:
    case d_centre:
    case d_right:
    case d_bottom:
      choose_orientation(d, i);
      break;
    case d_user_icon:
    case d_clipboard:
    case d_plain:
      choose_type(d, i);
      break;
    case d_hot_icon:
      // Hot Icon cannot stay on without User Icon; the press is undone.
      if (!on(d, d_user_icon)) set(d, d_hot_icon, false);
      break;
    case d_invert:
    case d_reset:
    case d_underline:
      // Turning one of these on brings Mouse Area with it; turning it off leaves Mouse Area as it
      // is.
      if (on(d, i)) set(d, d_mouse_area, true);
      break;
    case d_highlight:
    case d_explode:
      set(d, d_mouse_area, true);
      break;
    case d_mouse_area:
      if (!on(d, i)) mouse_area_off(d);
      break;
    case d_radio_group:
      // Unlike Invert or Reset, the two template boxes do not switch Mouse Area on; without it
      // they are refused.
      one_of_pair(d, i, d_check_box, on(d, d_mouse_area));
      break;
    case d_check_box:
      one_of_pair(d, i, d_radio_group, on(d, d_mouse_area));
      break;
    case d_left_justify:
      one_of_pair(d, i, d_right_justify, !side_orientation(d));
      break;
    case d_right_justify:
      one_of_pair(d, i, d_left_justify, !side_orientation(d));
      break;
    case d_bevel:
      // Grey only marks the size as having no bevel to apply to. The entry can still be edited and
      // its number is still stored.
      set_label_colour(d, d_size_label, on(d, d_bevel) ? k_label_plain : k_label_grey);
      break;
    case d_dropshadow:
      set(d, d_foreground, on(d, i));
      set(d, d_background, on(d, i));
      break;
    case d_size:
    case d_width:
    case d_height:
    case d_group:
      entries_edited(d, i);
      break;
    default:
      // Reached by the colour buttons, whose flipped state plays no part in the record.
      choose_colour(d, i);
      break;
  }
}

void show_style(Designer& d, const ButtonStyle& s) {
  // Replaces everything the dialog shows, unsaved edits included; the caller's record is untouched
  // until OK.
  record_to_controls(d, s);
  ui::dialog_draw(d.window, d_count, d.controls);
}

// The dialog's loop: 1 for OK, 0 for CANCEL, Escape and the end of input.
int run_dialog(Designer& d) {
  for (;;) {
    const int i = ui::dialog_run(d.window, d_count, d.controls, k_topic_help);
    if (i < 0 || i == d_cancel) return 0;
    if (i == d_ok) return 1;
    if (i == d_load) {
      // A cancelled or failed load returns 0 and leaves the dialog as it was, edits included.
      ButtonStyle loaded = d.given;
      if (LoadStyleFile(&loaded)) show_style(d, loaded);
    } else if (i == d_save) {
      // Saves what is on screen now, accepted or not, and the dialog stays open whether or not the
      // save succeeds.
      SaveStyleFile(controls_to_record(d));
    } else if (i == d_default) {
      show_style(d, k_default_button_style);
    } else {
      act(d, i);
    }
  }
}

// --- Files -------------------------------------------------------------------------------------

const char* select_style_file(int save) {
  char name[ui::k_file_buffer_size];
  // The selector works on a copy, so cancelling leaves the remembered name alone.
  std::snprintf(name, sizeof name, "%s", style_files.last);
  return ui::select_in_folder(style_files.folder, dir_buttons, "*.BUT", save,
                              ui::k_file_titles[6], 1, k_topic_selector, name);
}

void remember(const std::string& path) {
  std::snprintf(style_files.last, sizeof style_files.last, "%s", name_only(path).c_str());
}

// The chosen file opened as named, else by its name alone in the button style directories.
FILE* open_style_file(const std::string& name) {
  char path[ui::k_file_buffer_size];
  std::snprintf(path, sizeof path, "%s", name.c_str());
  // The full path wins. Only when it fails is the directory dropped and the bare name looked for
  // along the button style directories.
  if (FILE* f = platform::dos_fopen_regular(path, "rb")) return f;
  std::snprintf(path, sizeof path, "%s", name_only(name).c_str());
  // When this fails too, LoadStyleFile reads errno to choose its message, so no call that could
  // change errno should be added after it.
  return open_regular_on_search_path(&search_lists[dir_buttons], path, sizeof path, "rb");
}

}  // namespace

void button_style_to_bytes(const ButtonStyle& record, uint8_t bytes[k_button_file_size]) {
  std::memset(bytes, 0, k_button_file_size);
  // This order is the file format. button_style_from_bytes, the rows of
  // command_fields::button_style and value_index in k_entries all depend on it.
  const int16_t values[k_button_style_values] = {
      record.width,      record.height,     record.orientation, int16_t(record.flags),
      record.bevel_size, record.foreground, record.shadow,      record.bright,
      record.dark,       record.surface,    record.group,       record.flags2,
      record.highlight,  record.corners};
  for (int i = 0; i < k_button_style_values; ++i) {
    // Low byte first: a width of 300 (0x012C) is stored as 2C 01. Going through uint16_t gives
    // negative values a defined bit pattern.
    bytes[2 * i] = uint8_t(uint16_t(values[i]) & 0xFF);
    bytes[2 * i + 1] = uint8_t(uint16_t(values[i]) >> 8);
  }
}

int button_style_from_bytes(const uint8_t bytes[k_button_file_size], ButtonStyle& out) {
  uint16_t v[k_button_style_values];
  for (int i = 0; i < k_button_style_values; ++i) {
    v[i] = uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    const FieldDesc& f = command_fields::button_style[i];
    // The test uses the unsigned value, so flags with bit 15 set count as 32768 or more, not as
    // negative. One value out of range refuses the whole record and leaves out untouched.
    if (v[i] < f.minimum || v[i] > f.maximum) return 0;
  }
  out = ButtonStyle{int16_t(v[0]),  int16_t(v[1]),  int16_t(v[2]),  v[3],           int16_t(v[4]),
                    int16_t(v[5]),  int16_t(v[6]),  int16_t(v[7]),  int16_t(v[8]),  int16_t(v[9]),
                    int16_t(v[10]), int16_t(v[11]), int16_t(v[12]), int16_t(v[13]), {}};
  return 1;
}

int LoadStyleFile(ButtonStyle* record) {
  const char* chosen = select_style_file(0);
  if (!chosen || !record) return 0;
  const std::string name = chosen;
  if (is_device_name(name.c_str())) {
    platform::msg_box(k_topic_bad_name, "That is not a valid filename");
    return 0;
  }
  FILE* file = open_style_file(name);
  if (!file) {
    // errno still comes from open_style_file, so nothing may run between the open and this test.
    if (errno == ENOENT)
      platform::msg_box(k_topic_not_found, "File not found");
    else
      platform::msg_box(k_topic_not_found, "Can't open file \"%s\"", name.c_str());
    return 0;
  }
  // Remembered once the file opens, so a file that then proves unreadable is still the name
  // offered next time.
  remember(name);
  uint8_t bytes[k_button_file_size];
  const size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  ButtonStyle read{};
  // The length is tested first, so a short read is never decoded. Bytes beyond the record's size
  // in a longer file are not looked at.
  if (got != sizeof bytes || !button_style_from_bytes(bytes, read)) {
    platform::msg_box(k_topic_read_error, "Error reading Button Style from file \"%s\"!",
                      name.c_str());
    return 0;
  }
  *record = read;
  return 1;
}

int SaveStyleFile(const ButtonStyle& record) {
  const char* chosen = select_style_file(1);
  if (!chosen) return 0;
  const std::string path = add_default_ext(chosen, ".BUT");
  uint8_t bytes[k_button_file_size];
  button_style_to_bytes(record, bytes);
  if (!ui::save_user_file(path, "BUTTON", bytes, sizeof bytes)) return 0;
  // Only a completed save changes the remembered name, which includes any extension added above.
  remember(path);
  return 1;
}

// Returns 1 once the dialog has run, even if it was cancelled; 0 means it could not be shown. A
// caller learns of a change only from the record.
int RunDesigner(ButtonStyle* record, int menu_flag) {
  if (!record) return 0;
  if (ui::resource_load_designer() != 0) {
    platform::msg_box(k_topic_no_images, "InsufficientMemory for Button Designer Icons");
    return 0;
  }
  // The dialog starts from this copy, and after OK it serves to tell whether anything changed.
  const ButtonStyle kept = *record;
  Designer d{};
  prepare(d, kept);
  // Read before the limits are widened for the dialog, so that the failure path and a run without
  // menu_flag can put them back.
  const ui::PointerLimits limits = ui::pointer_limits();
  platform::mouse_full_limits();
  d.window =
      ui::window_open(k_window_x, k_window_y, k_window_w, k_window_h, 7, 7, ui::window_style_box);
  if (!d.window) {
    // Each early exit undoes what was done so far: here the images are released and the pointer
    // limits restored.
    ui::resource_free_designer();
    ui::set_pointer_limits(limits);
    report_no_memory(long(sizeof(ui::Window)), "Button Dialog");
    return 0;
  }
  draw_designer(d);
  const int accepted = run_dialog(d);
  if (accepted) *record = controls_to_record(d);
  ui::resource_free_designer();
  ui::window_close(d.window);
  if (accepted && menu_flag) {
    // An unchanged style is appended only if none has been defined yet. AppendButtonStyle is not
    // passed the record, so with menu_flag set the caller should hand in the global button_style,
    // as button_designer_command does.
    if (!button_style_defined || std::memcmp(record, &kept, sizeof kept) != 0) AppendButtonStyle();
    // With the button tool active, its handler is chosen again after the record has its new
    // values.
    if (current_tool.id == tool_button) rechoose_button_handler();
  }
  // A run from the menu confines the pointer to the borders instead of restoring the limits saved
  // at the start.
  if (menu_flag)
    confine_to_borders();
  else
    ui::set_pointer_limits(limits);
  return 1;
}

void button_designer_command() { RunDesigner(&button_style, 1); }

// Forgets both the selector's folder and the last file name, so the next selector starts as in a
// fresh run.
void button_designer_reset() { style_files = StyleFiles{}; }
