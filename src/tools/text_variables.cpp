// Define Text Variable and Query Text Variable.

#include "tools/text_variables.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/message_hook.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "ui/choosers.h"
#include "ui/message_box.h"
#include "util/utility.h"

namespace {

constexpr int k_max_field_length = 60;

int is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
int is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length answer: -1 empty, 0-60, or -2 when it is not a number of that range.
int parse_length(const char* text) {
  if (!*text) return -1;
  for (const char* p = text; *p; ++p)
    if (!is_digit(*p)) return -2;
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
  if (!ui::prompt_text(25, 10, buffer, length, message, topic)) return 0;
  trim_both(buffer);
  return 1;
}

}  // namespace

int valid_variable_name(const char* name) {
  if (!*name) return 1;
  if (std::strlen(name) >= 20 || !is_letter(name[0])) return 0;
  for (const char* p = name + 1; *p; ++p)
    if (!is_letter(*p) && !is_digit(*p) && *p != '_') return 0;
  return 1;
}

void variable_text(char* out, int size, const char* name, int length, const char* question,
                   const char* initial) {
  char length_part[16] = "";
  if (length >= 1) std::snprintf(length_part, sizeof length_part, ",%d", length);
  std::snprintf(out, size_t(size), "%s%s:%s%s%s", name, length_part, *question ? "?" : "",
                question, initial);
}

void DefineTextVariable() {
  char name[13] = "", length_text[3] = "60", question[61] = "", initial[60] = "";
  do {
    if (!ask(name, 12, "Define what text variable?", 407)) return;
  } while (!valid_variable_name(name));
  int length = 0;
  for (;;) {
    if (!ask(length_text, 2, "How many characters should the data-field be?", 414)) return;
    length = parse_length(length_text);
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
  if (*question && !std::strchr(question, '?')) std::strcat(question, "?");
  char initial_message[80];
  std::snprintf(initial_message, sizeof initial_message,
                "Enter the initial value for %s ... <ENTER>=none", name);
  if (!ask(initial, 59, initial_message, 410)) return;
  const int write = ui::ask_yes_no(50, 50,
                                   "Write Variable to the Terminal's database for future use?", 0,
                                   411);
  if (write < 0) return;
  const int required =
      ui::ask_yes_no(50, 50, "Should an Answer to this Question be required?", 1, 412);
  if (required < 0) return;
  const int modify =
      ui::ask_yes_no(50, 50, "Allow the User to Modify this variable before storing it?", 1, 413);
  if (modify < 0) return;
  const int16_t values[2] = {int16_t(write + 2 * required + (modify ? 0 : 4)), 0};
  char text[160];
  variable_text(text, sizeof text, name, length, question, initial);
  if (scene_add_command(kind_define_variable, 2, values, text))
    platform::msg_box(658, "Text Variable Defined");
}

void QueryTextVariable() {
  static constexpr const char* k_when[] = {
      "~I~mmediately", "When Mouse clicks in ~G~raphics Screen",
      "When Mouse clicks in ~T~ext Window", "~E~xit"};
  const int when = ui::choose_from_list(-1, -1, k_when, "When should this query be processed?", 0,
                                        854);
  if (when < 0 || when == 3) return;
  char command[61] = "";
  for (;;) {
    if (!ask(command, 60, "Enter Text Variable Query command", 416)) return;
    if (*command) break;
    platform::msg_box(417, "You cannot create a blank Text Variable Query command");
  }
  const int16_t values[2] = {int16_t(when), 0};
  if (scene_add_command(kind_query_variable, 2, values, command))
    platform::msg_box(659, "Text Variable Query established");
}
