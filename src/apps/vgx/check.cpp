#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "apps/vgx/render_file.h"
#include "apps/vgx/verbs.h"
#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "images/icon_file.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "render/renderer.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "script/drawable.h"
#include "script/reader.h"
#include "util/utility.h"

namespace vgx {

namespace {

constexpr size_t k_shown_text = 40;  // characters of a dropped command that are shown

struct CheckCounts {
  int commands = 0;
  int lines = 0;
  int regions = 0;
  int undrawn = 0;
  int lost = 0;  // text a NUL byte or a Ctrl-Z cut off, and reads that ran out of memory
  // What the replay shows:
  int hotkeys = 0;     // buttons of one screen with the same hot key, in either case
  int off_screen = 0;  // regions (buttons' too) that reach past the screen's edges
  int same_area = 0;   // regions of one screen with exactly the same rectangle
  int icons = 0;       // icons found neither as named nor in the icon directories
  int long_text = 0;   // text that runs past the screen's right edge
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
  std::vector<uint32_t> lines;  // the line each object was read from, by its place from 1
  bool lines_lost;              // memory ran out for them
};
Judged g_judged;

// Judges the objects the line just read added, in replay order, while their line is known.
void judge_objects_of_line(uint32_t line) {
  const ListNode* node = g_judged.last ? g_judged.last->next : Scene.head;
  for (; node; node = node->next) {
    g_judged.last = node;
    ++g_judged.count;
    try {
      g_judged.lines.push_back(line);
    } catch (const std::bad_alloc&) {
      g_judged.lines_lost = true;  // the store's own limit: no room to judge the replay
    }
    const SceneObject* object = static_cast<const SceneObject*>(node->payload);
    const ReplayOutcome outcome = replay_outcome(object, g_judged.trace);
    if (outcome == replay_draws) continue;
    ++g_counts.undrawn;
    print_undrawn(line, g_judged.count, object, outcome);
  }
}

// --- What the replay shows ------------------------------------------------------------------

// The object the replay acts on: its place from 1, its line and its command letters, as the
// start of a finding.
std::string object_heading(const SceneObject& object) {
  const int index = renderer.replay_number;
  const uint32_t line = index >= 1 && size_t(index) <= g_judged.lines.size()
                            ? g_judged.lines[size_t(index) - 1]
                            : reader.line_start;
  return "line " + std::to_string(line) + ": object " + std::to_string(index) + ": \"" +
         command_letters(object.kind) + "\"";
}

// The regions of the screen being replayed, with the object each came from, by table index.
struct RegionOrigin {
  int index;  // the object's place from 1
  uint32_t line;
};
std::vector<RegionOrigin> g_region_origins;

struct Rect {
  int x0, y0, x1, y1;
  bool operator==(const Rect&) const = default;
};

Rect normalised(const MouseRegion& r) {
  return {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

std::string rect_text(const Rect& r) {
  return "(" + std::to_string(r.x0) + "," + std::to_string(r.y0) + ")-(" + std::to_string(r.x1) +
         "," + std::to_string(r.y1) + ")";
}

std::string region_noun(const MouseRegion& r) {
  return r.is_button ? "button region" : "mouse region";
}

std::string origin_text(const RegionOrigin& o) {
  return "line " + std::to_string(o.line) + " (object " + std::to_string(o.index) + ")";
}

void judge_new_region(const SceneObject& object) {
  const int at = mouse_regions.count - 1;
  const MouseRegion& entry = mouse_regions.entries[at];
  const Rect r = normalised(entry);
  const std::string head = object_heading(object) + ": ";
  const bool inside =
      r.x0 >= 0 && r.y0 >= 0 && r.x1 < gfx::k_screen_width && r.y1 < gfx::k_screen_height;
  const bool touches =
      r.x1 >= 0 && r.y1 >= 0 && r.x0 < gfx::k_screen_width && r.y0 < gfx::k_screen_height;
  if (!inside) {
    ++g_counts.off_screen;
    std::printf("%s%s %s is %s the 640 x 350 screen\n", head.c_str(), region_noun(entry).c_str(),
                rect_text(r).c_str(), touches ? "partly off" : "off");
  }
  // Each is reported once, against the first earlier region it repeats.
  bool same_found = false, hotkey_found = false;
  for (int i = 0; i < at; ++i) {
    const MouseRegion& other = mouse_regions.entries[i];
    const std::string earlier = origin_text(g_region_origins[size_t(i)]);
    if (!same_found && normalised(other) == r) {
      same_found = true;
      ++g_counts.same_area;
      std::printf("%s%s %s is exactly the %s of %s\n", head.c_str(), region_noun(entry).c_str(),
                  rect_text(r).c_str(), region_noun(other).c_str(), earlier.c_str());
    }
    if (!hotkey_found && entry.is_button && other.is_button && entry.hotkey &&
        hotkey_upper(entry.hotkey) == hotkey_upper(other.hotkey)) {
      hotkey_found = true;
      ++g_counts.hotkeys;
      std::printf("%sbutton hot key %s is also the hot key of the button of %s\n", head.c_str(),
                  hotkey_name(entry.hotkey).c_str(), earlier.c_str());
    }
  }
}

// The icon file an object makes the replay look for, "" when it looks for none.
std::string icon_named(const SceneObject& object) {
  if (!object_drawable(&object)) return {};
  if (object.kind == kind_icon) return upper_case(add_default_ext(object.text, ".ICN"));
  if (object.kind != kind_button || !button_style_defined) return {};
  const uint16_t flags = button_style.flags;
  if ((flags & k_bs_clipboard) || !(flags & k_bs_user_icon)) return {};
  const ButtonText parts = split_button_text(object.text);
  if (parts.icon.empty()) return {};
  return add_default_ext(upper_case(parts.icon), ".ICN");
}

void judge_icon(const SceneObject& object) {
  std::string name = icon_named(object);
  if (name.empty() || is_device_name(name.c_str())) return;
  const std::string asked = name;
  int from_dirs = 0;
  if (FILE* f = icon_open(name, &from_dirs)) {
    std::fclose(f);
    return;
  }
  ++g_counts.icons;
  std::printf("%s: icon %s is found neither as named nor in the icon directories\n",
              object_heading(object).c_str(), platform::cp437_to_utf8(asked).c_str());
}

// Text drawn by "@" or "T" whose last column lies right of the screen, measured in the font,
// direction and size in force where the replay draws it.
void judge_text_width(const SceneObject& object) {
  if ((object.kind != kind_text_at && object.kind != kind_text) || !object_drawable(&object))
    return;
  gfx::viewporttype view;
  gfx::getviewsettings(&view);
  gfx::textsettingstype text;
  gfx::gettextsettings(&text);
  const int x = view.left + (object.kind == kind_text_at ? object.values[0] : gfx::getx());
  const int extent =
      text.direction == 0 ? gfx::textwidth(object.text) : gfx::textheight(object.text);
  const int right = x + extent - 1;
  if (right < gfx::k_screen_width) return;
  ++g_counts.long_text;
  std::printf("%s: text from x %d runs past the screen's right edge to x %d (font %d, size %d)\n",
              object_heading(object).c_str(), x, right, text.font, text.charsize);
}

void judge_replayed(const SceneObject& object, int done) {
  if (!done) {
    judge_icon(object);
    judge_text_width(object);
    return;
  }
  // A "1K" empties the table: its regions belonged to the screen before.
  if (size_t(mouse_regions.count) < g_region_origins.size())
    g_region_origins.resize(size_t(mouse_regions.count));
  if (size_t(mouse_regions.count) == g_region_origins.size()) return;
  const int index = renderer.replay_number;
  g_region_origins.push_back({index, g_judged.lines[size_t(index) - 1]});
  judge_new_region(object);
}

void silent_box(int, const char*) {}
void silent_error(const char*) {}
void silent_sys_error(const char*, const char*) {}

// Replays the scene as the editor's first display does, judging each object on the way. The
// replay's own messages are left out: the reading already reports what it skips.
void judge_replay() {
  g_region_origins.clear();
  const platform::MessageOutput old_output =
      platform::set_message_output({silent_box, silent_error, silent_sys_error});
  const ReplayObserver old_observer = set_replay_observer(judge_replayed);
  show_first_display(RenderOptions{0, 0, 0, 1, 0});
  set_replay_observer(old_observer);
  platform::set_message_output(old_output);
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
  int code = load_as_started(args.positional[0]);
  reader.on_drop = nullptr;
  reader.on_line_read = nullptr;
  if (code == exit_usage) return code;       // a read out of memory is reported as a problem below
  judge_objects_of_line(reader.line_start);  // any the file's end added
  // A read that ran out of memory was reported; what is left of its scene is not judged.
  if (code == exit_ok && g_judged.lines_lost) {
    ++g_counts.lost;
    std::printf("line %u: out of memory, the replay is not judged\n", reader.line_start);
  }
  if (code == exit_ok && !g_judged.lines_lost) judge_replay();
  const CheckCounts& c = g_counts;
  int problems = c.commands + c.lines + c.regions + c.undrawn + c.lost + c.hotkeys + c.off_screen +
                 c.same_area + c.icons + c.long_text;
  std::printf(
      "%s: %d objects; %d commands, %d lines and %d mouse regions dropped; %d objects not "
      "drawn; %d hot keys used twice, %d regions off the screen, %d regions on another, %d "
      "icons not found, %d texts past the right edge\n",
      args.positional[0].c_str(), int(Scene.count), c.commands, c.lines, c.regions, c.undrawn,
      c.hotkeys, c.off_screen, c.same_area, c.icons, c.long_text);
  return problems == 0 ? exit_ok : exit_problem;
}

}  // namespace vgx
