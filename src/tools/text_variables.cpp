// Define Text Variable and Query Text Variable.

#include "tools/text_variables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "images/resource.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "ui/choosers.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/message_box.h"
#include "ui/text_field.h"
#include "util/utility.h"

namespace {

// The length prompt takes two characters, so 61 to 99 can still be typed; parse_length refuses
// them against this bound.
constexpr int k_max_field_length = 60;

// The cast is needed where char is signed: a byte above 127 would reach isalpha as a negative int,
// for which its result is undefined.
int is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
int is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length answer: -1 empty, 0-60, or -2 when it is not a number of that range.
int parse_length(const char* text) {
  // Empty is kept apart from 0, yet both end the same way: variable_text writes a length only from
  // 1 up.
  if (!*text) return -1;
  for (const char* p = text; *p; ++p)
    if (!is_digit(*p)) return -2;
  // The loop has let only digits through, so atoi meets no sign or letter: "07" gives 7, "60"
  // gives 60, and "61" gives -2.
  const int n = std::atoi(text);
  return n <= k_max_field_length ? n : -2;
}

// A "?" anywhere but at the end is refused.
int question_mark_misplaced(const char* q) {
  const char* mark = std::strchr(q, '?');
  return mark && mark[1] != '\0';
}

// prompt_text at (25, 10) with both ends trimmed; 0 for Escape.
int ask(char* buffer, int length, const char* message, int topic) {
  // An accepted answer of blanks becomes empty through the trim, so the callers' tests for an
  // empty string treat it as no answer. After Escape the buffer is not trimmed here.
  if (!ui::prompt_text(25, 10, buffer, length, message, topic)) return 0;
  trim_both(buffer);
  return 1;
}

}  // namespace

int valid_variable_name(const char* name) {
  if (!*name) return 1;
  // Up to 19 characters pass. The first character has its own, stricter test: "A_1" is valid, "_A"
  // and "1A" are not.
  if (std::strlen(name) >= 20 || !is_letter(name[0])) return 0;
  for (const char* p = name + 1; *p; ++p)
    if (!is_letter(*p) && !is_digit(*p) && *p != '_') return 0;
  return 1;
}

void variable_text(char* out, int size, const char* name, int length, const char* question,
                   const char* initial) {
  // Stays empty for 0 and -1, so that neither a zero nor a minus sign gets into the text.
  char length_part[16] = "";
  if (length >= 1) std::snprintf(length_part, sizeof length_part, ",%d", length);
  // "CITY", 20, "Where?" and "Rome" give "CITY,20:?Where?Rome"; without a question the result is
  // "CITY,20:Rome". Nothing but the question's own closing mark divides it from the initial value,
  // so the caller must supply that mark.
  std::snprintf(out, size_t(size), "%s%s:%s%s%s", name, length_part, *question ? "?" : "", question,
                initial);
}

void DefineTextVariable() {
  // Each buffer has room for its prompt's limit and the terminator. The question has one byte
  // more, for the mark that may be appended: 59 + 1 + 1 = 61.
  char name[13] = "", length_text[3] = "60", question[61] = "", initial[60] = "";
  // A refused name is asked again without a message, the buffer still holding it.
  do {
    if (!ask(name, 12, "Define what text variable?", 407)) return;
  } while (!valid_variable_name(name));
  int length = 0;
  for (;;) {
    if (!ask(length_text, 2, "How many characters should the data-field be?", 414)) return;
    length = parse_length(length_text);
    // Only -2 repeats the question; -1, the blank answer, leaves the loop as a valid choice.
    if (length != -2) break;
    platform::msg_box(415, "You may enter a number from 1-60, or leave blank for NONE");
  }
  for (;;) {
    if (!ask(question, 59, "Enter a Question to ask the User for information ... <ENTER>=none)",
             408))
      return;
    if (!question_mark_misplaced(question)) break;
    platform::msg_box(409, "A Question mark (?) MUST be at the end of the question");
  }
  // The loop above has ensured that a mark, if there is one, is the last character, so finding one
  // anywhere means the question is already closed. "Name" becomes "Name?".
  if (*question && !std::strchr(question, '?')) std::strcat(question, "?");
  char initial_message[80];
  std::snprintf(initial_message, sizeof initial_message,
                "Enter the initial value for %s ... <ENTER>=none", name);
  if (!ask(initial, 59, initial_message, 410)) return;
  const int write =
      ui::ask_yes_no(50, 50, "Write Variable to the Terminal's database for future use?", 0, 411);
  // Below zero means the question was left without an answer. Nothing has been appended yet, so
  // returning here or at the two tests below drops the whole definition.
  if (write < 0) return;
  const int required =
      ui::ask_yes_no(50, 50, "Should an Answer to this Question be required?", 1, 412);
  if (required < 0) return;
  const int modify =
      ui::ask_yes_no(50, 50, "Allow the User to Modify this variable before storing it?", 1, 413);
  if (modify < 0) return;
  // The three answers are packed as bits: 1 for write, 2 for required, 4 when modifying is not
  // allowed. The last is inverted, so yes to all three gives 1 + 2 + 0 = 3, and no, yes, no gives
  // 0 + 2 + 4 = 6.
  const int16_t values[2] = {int16_t(write + 2 * required + (modify ? 0 : 4)), 0};
  // The longest text is a name of 12, ",60", ":", "?", a question of 60 and an initial value of
  // 59: 136 characters and the terminator.
  char text[160];
  variable_text(text, sizeof text, name, length, question, initial);
  if (scene_add_command(kind_define_variable, 2, values, text))
    platform::msg_box(658, "Text Variable Defined");
}

void QueryTextVariable() {
  // The position in this list is the value stored in the command, and position 3 is the exit
  // tested below. Inserting or reordering entries would change both.
  static constexpr const char* k_when[] = {"~I~mmediately",
                                           "When Mouse clicks in ~G~raphics Screen",
                                           "When Mouse clicks in ~T~ext Window", "~E~xit"};
  const int when =
      ui::choose_from_list(-1, -1, k_when, "When should this query be processed?", 0, 854);
  if (when < 0 || when == 3) return;
  char command[61] = "";
  for (;;) {
    if (!ask(command, 60, "Enter Text Variable Query command", 416)) return;
    // Tested after ask has trimmed, so a command of blanks is refused too; Escape is the only way
    // out without a command.
    if (*command) break;
    platform::msg_box(417, "You cannot create a blank Text Variable Query command");
  }
  const int16_t values[2] = {int16_t(when), 0};
  if (scene_add_command(kind_query_variable, 2, values, command))
    platform::msg_box(659, "Text Variable Query established");
}

// --- The host text variable dialog ------------------------------------------------------------

namespace {

// The values index k_bbs_controls, so both must keep the same order. The four radio buttons must
// stay adjacent, since is_radio, the loops over them and k_justification count from bbs_none.
enum BbsControl {
  bbs_ok,
  bbs_cancel,
  bbs_help,
  bbs_name,
  bbs_name_label,
  bbs_length,
  bbs_length_label,
  bbs_none,
  bbs_left,
  bbs_right,
  bbs_center,
  bbs_count,
};

constexpr int k_bbs_help_topic = 578;
// These set both the entry limits in the control table and, with one byte added for the
// terminator, the buffers in BbsDialog.
constexpr int k_name_cells = 15, k_length_cells = 3;
// The marker stores the length plus 32 in one byte, so this range becomes 33 to 254.
constexpr int k_bbs_length_min = 1, k_bbs_length_max = 222;
constexpr const char* k_default_length = "15";
// The justification letter of each radio button, bbs_none onward.
constexpr char k_justification[] = {'N', 'L', 'R', 'C'};

// clang-format off
constexpr ui::Control k_bbs_controls[bbs_count] = {
  // x    y    style image    toggled  font size label       len             buffer   st la frame          ac action   key def every help h  w  filter
  {  34, -37, 0, nullptr, nullptr, 1, 1, "  ~O~K  ",  0,              nullptr, 0, 0, ui::k_no_frame, 1, nullptr, 24, 1, 0, -1, 0, 0, nullptr},
  { 136, -37, 0, nullptr, nullptr, 1, 1, "~C~ANCEL",  0,              nullptr, 0, 0, ui::k_no_frame, 1, nullptr, 46, 0, 0, -1, 0, 0, nullptr},
  { 240, -37, 0, nullptr, nullptr, 1, 1, " ~H~ELP ",  0,              nullptr, 0, 0, ui::k_no_frame, 1, nullptr, 35, 0, 0, -1, 0, 0, nullptr},
  { 127,  32, 0, nullptr, nullptr, 0, 1, nullptr,     k_name_cells,   nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 0,  0, 1, k_bbs_help_topic, 0, 0, nullptr},
  {  53,  39, 0, nullptr, nullptr, 0, 1, "Var Name",  0,              nullptr, 0, 0, 0,              0, nullptr, 0,  0, 0, -1, 0, 0, nullptr},
  { 127,  62, 0, nullptr, nullptr, 0, 1, nullptr,     k_length_cells, nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 0,  0, 0, k_bbs_help_topic, 0, 0, nullptr},
  {  69,  69, 0, nullptr, nullptr, 0, 1, "Length",    0,              nullptr, 0, 0, 0,              0, nullptr, 0,  0, 0, -1, 0, 0, nullptr},
  { 125, 112, 0, nullptr, nullptr, 0, 1, "None",      0,              nullptr, 1, 1, ui::k_no_frame, 1, nullptr, 0,  0, 0, -1, 0, 0, nullptr},
  { 125, 132, 0, nullptr, nullptr, 0, 1, "Left",      0,              nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 0,  0, 0, -1, 0, 0, nullptr},
  { 252, 112, 0, nullptr, nullptr, 0, 1, "Right",     0,              nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 0,  0, 0, -1, 0, 0, nullptr},
  { 252, 132, 0, nullptr, nullptr, 0, 1, "Center",    0,              nullptr, 0, 1, ui::k_no_frame, 1, nullptr, 0,  0, 0, -1, 0, 0, nullptr},
};
// clang-format on

struct BbsDialog {
  // After prepare_bbs these controls point into name and length of the same object. A copied
  // BbsDialog would still edit the original's buffers, so it is passed by reference.
  ui::Control controls[bbs_count];
  char name[k_name_cells + 1];
  char length[k_length_cells + 1];
  ui::Window* window;
};

bool is_radio(int index) { return index >= bbs_none && index <= bbs_center; }

void prepare_bbs(BbsDialog& d) {
  // The copy comes first because the table holds null buffers and images; copying later would wipe
  // the pointers set below. It also brings the initial state, with None switched on.
  std::copy(std::begin(k_bbs_controls), std::end(k_bbs_controls), d.controls);
  d.name[0] = 0;
  std::snprintf(d.length, sizeof d.length, "%s", k_default_length);
  d.controls[bbs_name].field_buffer = d.name;
  d.controls[bbs_length].field_buffer = d.length;
  for (int i = bbs_none; i <= bbs_center; ++i) {
    d.controls[i].image = ui::resource_images.image[ui::res::BUTTON];
    d.controls[i].toggled_image = ui::resource_images.image[ui::res::XBUTTON];
  }
}

void draw_bbs(BbsDialog& d) {
  const ui::Window& w = *d.window;
  // Set before the title is placed, because textwidth measures in the current font and size.
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  platform::mouse_off();
  const char* title = "MajorBBS Text Variables";
  // Centred by the measured width: in a window 375 wide, a title of 184 pixels starts at 191 / 2 -
  // 1 = 94 from the left edge.
  ui::draw_shadowed_text(w.x + (w.width - gfx::textwidth(title)) / 2 - 1, w.y + 10, 14, title);
  ui::draw_shadowed_text(w.x + 124, w.y + 97, 15, "Justification");
  ui::draw_etched(w.x + 69, w.y + 90, w.x + 284, w.y + 154);
  ui::draw_etched_line(w.x + 6, ui::window_right(w) - 6, w.y + 21);
  ui::dialog_draw(d.window, bbs_count, d.controls);
  platform::mouse_on();
}

// A length of digits only, 1-222.
bool bbs_length_valid(const char* text) {
  if (!*text) return false;
  for (const char* p = text; *p; ++p)
    if (!is_digit(*p)) return false;
  const int n = std::atoi(text);
  return n >= k_bbs_length_min && n <= k_bbs_length_max;
}

// After an entry was left: the name trimmed and upper-cased; an empty length becomes 15, one
// that is not 1-222 too after the message.
void check_entries(BbsDialog& d) {
  trim_both(d.name);
  std::snprintf(d.name, sizeof d.name, "%s", upper_case(d.name).c_str());
  trim_both(d.length);
  if (!bbs_length_valid(d.length)) {
    if (*d.length) platform::msg_box(651, "Invalid Variable Length.  Try something from 1-222");
    std::snprintf(d.length, sizeof d.length, "%s", k_default_length);
  }
  // Both entries are redrawn whichever was left, since trimming, upper-casing or the default may
  // have changed text already on the screen.
  ui::control_draw(d.window, bbs_name, d.controls);
  ui::control_draw(d.window, bbs_length, d.controls);
}

void choose_justification(BbsDialog& d, int index) {
  // Going through the whole group switches the previous choice off in the same pass, so exactly
  // one button stays on.
  for (int i = bbs_none; i <= bbs_center; ++i) {
    d.controls[i].state = i == index;
    ui::control_draw(d.window, i, d.controls);
  }
}

// The distance from bbs_none picks the letter: bbs_right is two further on, which gives 'R'. With
// no button on, the answer is 'N'.
char chosen_justification(const BbsDialog& d) {
  for (int i = bbs_none; i <= bbs_center; ++i)
    if (d.controls[i].state) return k_justification[i - bbs_none];
  return k_justification[0];
}

// Runs the open dialog until OK (1) or cancel (0).
int run_bbs(BbsDialog& d) {
  for (;;) {
    // Each return names the control that ended the run. Help, an entry or a radio button is
    // handled and the dialog runs again with the values kept in d.
    const int index = ui::dialog_run(d.window, bbs_count, d.controls, k_bbs_help_topic);
    if (index < 0 || index == bbs_cancel) return 0;
    if (index == bbs_ok) return 1;
    if (index == bbs_help) {
      ui::show_help_topic(k_bbs_help_topic);
    } else if (index == bbs_name || index == bbs_length) {
      check_entries(d);
    } else if (is_radio(index)) {
      choose_justification(d, index);
    }
  }
}

}  // namespace

std::string bbs_variable_marker(char justification, int length, const char* name) {
  char marker[64];
  // 'R', 15 and "city" give 0x01, "R", "/" (15 + 32 = 47), "CITY", 0x01. For lengths 1-222 the
  // length byte can be neither zero, which would end the string early, nor 0x01, the delimiter.
  std::snprintf(marker, sizeof marker, "\x01%c%c%s\x01", justification, char(length + 32),
                upper_case(name).c_str());
  return marker;
}

std::string MajorBbsVariableDialog() {
  BbsDialog d;
  prepare_bbs(d);
  d.window = ui::window_open(155, 72, 375, 207, 7, 7, ui::window_style_box);
  // Tested before the hook is replaced, so this return has nothing to restore.
  if (!d.window) {
    report_no_memory(375L * 207, "MBBS Var Dialog");
    return "";
  }
  // Alt-V inside the dialog's own entries opens nothing; Alt keys end the entry for the buttons.
  const ui::AltTextHook hook = ui::g_text_field.alt_text_hook;
  ui::g_text_field.alt_text_hook = nullptr;
  draw_bbs(d);
  const int accepted = run_bbs(d);
  // Restored before the result is looked at, so OK and cancel both put it back; a return added
  // between the two assignments would leave Alt-V without its hook.
  ui::g_text_field.alt_text_hook = hook;
  ui::window_close(d.window);
  if (!accepted || !*d.name) return "";
  return bbs_variable_marker(chosen_justification(d), std::atoi(d.length), d.name);
}
