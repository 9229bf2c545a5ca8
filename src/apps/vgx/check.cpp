#include <cstdio>
#include <string>
#include <string_view>

#include "apps/vgx/verbs.h"
#include "platform/cp437.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "script/drawable.h"
#include "script/reader.h"

namespace vgx {

namespace {

constexpr size_t k_shown_text = 40;  // characters of a dropped command that are shown

struct CheckCounts {
  int commands = 0;
  int lines = 0;
  int regions = 0;
  int undrawn = 0;
  int lost = 0;  // text a NUL byte or a Ctrl-Z cut off, and reads that ran out of memory
};
CheckCounts g_counts;

std::string shown(const char* text) {
  return platform::cp437_to_utf8(std::string_view(text).substr(0, k_shown_text));
}

void print_drop(const ReadDrop& drop) {
  switch (drop.kind) {
    case drop_bad_command:
      ++g_counts.commands;
      std::printf("line %u: unknown or malformed command, dropped with the rest of its line: %s\n",
                  drop.line, shown(drop.text).c_str());
      break;
    case drop_long_line:
      ++g_counts.lines;
      std::printf("line %u: continued line longer than %d characters, dropped\n", drop.line,
                  reader_line_size - 1);
      break;
    case drop_extra_region:
      ++g_counts.regions;
      std::printf("line %u: mouse region beyond %d, dropped: %s\n", drop.line, max_mouse_regions,
                  shown(drop.text).c_str());
      break;
    case drop_nul_byte:
      ++g_counts.lost;
      std::printf("line %u: a NUL byte ends the line, the rest of it is dropped\n", drop.line);
      break;
    case drop_after_ctrl_z:
      ++g_counts.lost;
      std::printf("line %u: a Ctrl-Z ends the file, the text after it is not read\n", drop.line);
      break;
    case drop_no_memory:
      ++g_counts.lost;
      std::printf("line %u: out of memory, reading stopped here\n", drop.line);
      break;
  }
}

void print_undrawn(uint32_t line, int index, const SceneObject* object, ReplayOutcome outcome) {
  const std::string letters = command_letters(object->kind);
  if (outcome == replay_no_button_style)
    std::printf(
        "line %u: object %d: \"%s\" button is not drawn: no button style is defined before it\n",
        line, index, letters.c_str());
  else
    std::printf("line %u: object %d: \"%s\" with %d values is not drawn by the editor\n", line,
                index, letters.c_str(), object->count);
}

// The objects read so far that have been judged, and the replay state they leave.
struct Judged {
  const ListNode* last;
  int count;
  ReplayTrace trace;
};
Judged g_judged;

// Judges the objects the line just read added, in replay order, while their line is known.
void judge_objects_of_line(uint32_t line) {
  const ListNode* node = g_judged.last ? g_judged.last->next : Scene.head;
  for (; node; node = node->next) {
    g_judged.last = node;
    ++g_judged.count;
    const SceneObject* object = static_cast<const SceneObject*>(node->payload);
    const ReplayOutcome outcome = replay_outcome(object, g_judged.trace);
    if (outcome == replay_draws) continue;
    ++g_counts.undrawn;
    print_undrawn(line, g_judged.count, object, outcome);
  }
}

}  // namespace

std::string command_letters(int kind) {
  const char* templ = CommandDefTable[kind].templ;
  std::string out(1, templ[0]);
  if (templ[0] >= '0' && templ[0] <= '9')
    out += templ[1] == 27 ? std::string("ESC") : std::string(1, templ[1]);
  return out;
}

int run_check(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, {}, args, error)) return usage_error("check", error);
  if (args.positional.size() != 1) return usage_error("check", "check takes one FILE");
  g_counts = CheckCounts{};
  g_judged = Judged{};
  reader.on_drop = print_drop;
  reader.on_line_read = judge_objects_of_line;
  int code = load_input(args.positional[0]);
  reader.on_drop = nullptr;
  reader.on_line_read = nullptr;
  if (code == exit_usage) return code;  // a read out of memory is reported as a problem below
  judge_objects_of_line(reader.line_start);  // any the file's end added
  int problems =
      g_counts.commands + g_counts.lines + g_counts.regions + g_counts.undrawn + g_counts.lost;
  std::printf(
      "%s: %d objects; %d commands, %d lines and %d mouse regions dropped; %d objects not "
      "drawn\n",
      args.positional[0].c_str(), int(Scene.count), g_counts.commands, g_counts.lines, g_counts.regions,
      g_counts.undrawn);
  return problems == 0 ? exit_ok : exit_problem;
}

}  // namespace vgx
