// vgx try FILE [--log FILE] [--scale N] [--aspect]: the terminal's side of a screen. The
// regions are the table the replay leaves; the first one, in table order, that holds the
// pointer (edges included) is the one the pointer is over, as the editor's Field Edit finds it.
// A click sends when the left button goes up over the region it went down on. The picture is
// kept as the replay left it and every change of the pointer's region, a press or the bottom
// line draws on a fresh copy of it, so nothing the session draws stays behind.

#include "apps/vgx/try.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/vgx/render_file.h"
#include "apps/vgx/verbs.h"
#include "elements/mouse_regions.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "render/text_window.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "ui/draw.h"
#include "ui/message_box.h"
#include "util/utility.h"

namespace vgx {

namespace {

// --- Text variables --------------------------------------------------------------------------

constexpr int k_flag_database = 1;  // kept in the terminal's database
constexpr int k_flag_required = 2;  // an empty answer is asked again
constexpr int k_flag_fixed = 4;     // shown, not changed
constexpr int k_longest_answer = 60;

struct Variable {
  std::string name;
  int length;  // longest answer
  std::string question;
  std::string value;
  int flags;
  bool asked;
};

// The text of a "1D": name, "," and the length, ":", "?" and the question (ending in its own
// "?") when there is one, then the initial value.
Variable parse_variable(const SceneObject& object) {
  Variable v{{}, k_longest_answer, {}, {}, object.count > 0 ? object.values[0] : 0, false};
  const std::string text = object.text ? object.text : "";
  const size_t colon = text.find(':');
  std::string head = text.substr(0, colon);
  if (const size_t comma = head.find(','); comma != std::string::npos) {
    long length = 0;
    if (parse_int(head.substr(comma + 1), 1, k_longest_answer, length)) v.length = int(length);
    head.resize(comma);
  }
  v.name = head;
  std::string rest = colon == std::string::npos ? "" : text.substr(colon + 1);
  if (rest.starts_with("?")) {
    const size_t end = rest.find('?', 1);
    v.question = rest.substr(1, end == std::string::npos ? std::string::npos : end);
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
  }
  v.value = rest.substr(0, size_t(v.length));
  return v;
}

// A query of the scene: when it is processed and how many variables were defined before it.
struct Query {
  int mode;  // 0 at once, 1 at a click in the graphics screen, 2 at a click in the text window
  std::string text;
  size_t variables_before;
  bool done;
};

// --- The session -----------------------------------------------------------------------------

constexpr int k_line_top = 339;  // the bottom line: 11 rows, over the picture
constexpr size_t k_line_chars = 78;
constexpr int k_band_rows = 50;  // the picture is kept in bands small enough for one getimage

struct TrySession {
  TryLog log;
  std::vector<std::vector<uint8_t>> picture;  // the screen as the replay left it, by band
  std::vector<Variable> variables;
  std::vector<Query> queries;
  int hovered;  // region under the pointer, -1 none
  int pressed;  // region the left button went down on, -1 none
  bool left_down;
  std::string line;  // the bottom line, "" for none
};

TrySession g_try;

void keep_picture() {
  g_try.picture.clear();
  for (int y = 0; y < gfx::k_screen_height; y += k_band_rows) {
    const int bottom = std::min(y + k_band_rows, gfx::k_screen_height) - 1;
    std::vector<uint8_t> band(gfx::imagesize(0, y, gfx::k_screen_width - 1, bottom));
    gfx::getimage(0, y, gfx::k_screen_width - 1, bottom, band.data());
    g_try.picture.push_back(std::move(band));
  }
}

void put_picture_back() {
  for (size_t i = 0; i < g_try.picture.size(); ++i)
    gfx::putimage(0, int(i) * k_band_rows, g_try.picture[i].data(), gfx::COPY_PUT);
}

// The terminal shows an inverting region inverted while it is held.
void invert_area(const MouseRegion& r) {
  const int x0 = std::max<int>(0, std::min(r.x0, r.x1)),
            x1 = std::min<int>(639, std::max(r.x0, r.x1));
  const int y0 = std::max<int>(0, std::min(r.y0, r.y1)),
            y1 = std::min<int>(349, std::max(r.y0, r.y1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) gfx::putpixel(x, y, int(gfx::getpixel(x, y) ^ 15));
}

void draw_bottom_line() {
  gfx::setfillstyle(1, 1);
  gfx::bar(0, k_line_top, gfx::k_screen_width - 1, gfx::k_screen_height - 1);
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(0, 2);
  gfx::setcolor(15);
  // A line too long for the screen ends in "..." where it is cut.
  std::string shown = g_try.line;
  if (shown.size() > k_line_chars) shown = shown.substr(0, k_line_chars - 3) + "...";
  gfx::outtextxy(4, k_line_top + 2, shown.c_str());
}

// Draws the screen for the session's state on a fresh copy of the picture.
void show_state() {
  platform::mouse_off();
  const ui::SurfaceAttributes saved = ui::surface_attributes_enter();
  put_picture_back();
  if (g_try.hovered >= 0) {
    const MouseRegion& r = mouse_regions.entries[g_try.hovered];
    if (g_try.left_down && g_try.pressed == g_try.hovered && r.invert) invert_area(r);
    draw_region_outline(r.x0, r.y0, r.x1, r.y1);
  }
  if (!g_try.line.empty()) draw_bottom_line();
  ui::surface_attributes_leave(saved);
  platform::mouse_on();
}

std::string command_of(const MouseRegion& r) { return r.command ? r.command : ""; }

std::string region_name(int index) {
  const MouseRegion& r = mouse_regions.entries[index];
  if (!r.is_button) return "Mouse region " + std::to_string(index);
  return r.hotkey ? "Button " + hotkey_name(r.hotkey) : std::string("Button");
}

void log_line(const std::string& line) {
  if (g_try.log) g_try.log(platform::cp437_to_utf8(line));
}

void send(int index) {
  const MouseRegion& r = mouse_regions.entries[index];
  const std::string shown = escape_controls(command_of(r));
  log_line("sent: " + shown);
  g_try.line = "Sent: " + shown;
  if (r.reset) g_try.line += "   (then windows reset, screen cleared)";
}

int region_at(int x, int y) {
  for (int i = 0; i < mouse_regions.count; ++i) {
    const MouseRegion& r = mouse_regions.entries[i];
    if (x >= std::min(r.x0, r.x1) && x <= std::max(r.x0, r.x1) && y >= std::min(r.y0, r.y1) &&
        y <= std::max(r.y0, r.y1))
      return i;
  }
  return -1;
}

// Asks one variable's question; 0 when the user escaped.
int ask_variable(Variable& v) {
  v.asked = true;
  if (v.flags & k_flag_fixed) {
    ui::msg_box(ui::k_topic_no_help, "%s %s", v.question.c_str(), v.value.c_str());
    return 1;
  }
  char buffer[k_longest_answer + 1];
  std::snprintf(buffer, sizeof buffer, "%s", v.value.c_str());
  for (;;) {
    if (!ui::prompt_text(50, 40, buffer, v.length, v.question.c_str(), ui::k_topic_no_help))
      return 0;
    const std::string answer = trim_both(buffer);
    if (!answer.empty() || !(v.flags & k_flag_required)) {
      v.value = answer;
      return 1;
    }
    ui::msg_box(ui::k_topic_no_help, "An answer is required");
  }
}

// Processes a query: the questions of the variables defined before it that were not asked
// yet, in order; then the variables and the query command go to the log. Escape at a question
// drops the query.
void process_query(Query& q) {
  q.done = true;
  std::vector<size_t> answered;
  for (size_t i = 0; i < q.variables_before; ++i) {
    Variable& v = g_try.variables[i];
    if (v.asked || v.question.empty()) continue;
    if (!ask_variable(v)) {
      g_try.line = "Query dropped: " + escape_controls(q.text);
      return;
    }
    answered.push_back(i);
  }
  for (size_t i : answered) {
    const Variable& v = g_try.variables[i];
    log_line("variable " + escape_controls(v.name) + ": " + escape_controls(v.value) +
             (v.flags & k_flag_database ? "   (kept in the terminal's database)" : ""));
  }
  log_line("query: " + escape_controls(q.text));
  g_try.line = "Query: " + escape_controls(q.text);
}

void process_queries(int mode) {
  for (Query& q : g_try.queries)
    if (!q.done && q.mode == mode) process_query(q);
}

void collect_variables_and_queries() {
  g_try.variables.clear();
  g_try.queries.clear();
  for (const ListNode* n = Scene.head; n; n = n->next) {
    const SceneObject& o = *static_cast<const SceneObject*>(n->payload);
    if (o.kind == kind_define_variable && o.text && o.text[0])
      g_try.variables.push_back(parse_variable(o));
    if (o.kind == kind_query_variable && o.count >= 1 && o.text && o.text[0])
      g_try.queries.push_back({o.values[0], o.text, g_try.variables.size(), false});
  }
}

// A click outside every region: the queries that wait for a click there.
void click_outside_regions(int x, int y) {
  const PixelRect w = text_window_pixels();
  const bool in_text_window = x >= w.x0 && x <= w.x1 && y >= w.y0 && y <= w.y1;
  process_queries(in_text_window ? 2 : 1);
}

// One pass over the pointer; true when anything changed.
bool follow_pointer() {
  int x = 0, y = 0;
  const bool left = platform::mouse_read(x, y) & platform::k_button_left;
  const int over = region_at(x, y);
  if (over == g_try.hovered && left == g_try.left_down) return false;
  if (over != g_try.hovered)
    g_try.line = over < 0
                     ? ""
                     : region_name(over) +
                           " sends: " + escape_controls(command_of(mouse_regions.entries[over]));
  g_try.hovered = over;
  if (left && !g_try.left_down) g_try.pressed = over;
  if (!left && g_try.left_down) {
    if (over >= 0 && over == g_try.pressed) send(over);
    if (over < 0 && g_try.pressed < 0) click_outside_regions(x, y);
    g_try.pressed = -1;
  }
  g_try.left_down = left;
  return true;
}

// The first button whose hot key is the key's character, both upper-cased; -1 none.
int button_with_hotkey(int ch) {
  for (int i = 0; i < mouse_regions.count; ++i) {
    const MouseRegion& r = mouse_regions.entries[i];
    if (r.is_button && r.hotkey && hotkey_upper(r.hotkey) == hotkey_upper(ch)) return i;
  }
  return -1;
}

// One waiting key; 1 when it was Escape.
int take_key(bool& changed) {
  if (!platform::bios_key_waiting()) return 0;
  if (platform::key_read_upper()) return 1;
  changed = true;
  const int ch = platform::g_toolkit.last_key_char;
  const int button = ch > 0 ? button_with_hotkey(ch) : -1;
  if (button >= 0)
    send(button);
  else
    g_try.line = ch > 0 ? "No button has the hot key " + hotkey_name(ch) : "";
  return 0;
}

void try_loop() {
  show_state();
  while (!platform::close_requested()) {
    bool changed = false;
    if (take_key(changed)) return;
    changed = follow_pointer() || changed;
    if (changed)
      show_state();
    else
      platform::wait_idle();
  }
}

}  // namespace

int try_file(const std::string& path, TryLog log) {
  g_try = TrySession{log, {}, {}, {}, -1, -1, false, {}};
  if (int code = load_and_show(path, RenderOptions{0, 0, 0, 1, 0}); code != exit_ok) return code;
  keep_picture();
  collect_variables_and_queries();
  ui::message_boxes_install();
  ui::graphics_active = true;
  platform::g_toolkit.mouse_allowed = 1;
  platform::mouse_on();
  process_queries(0);
  try_loop();
  release_try_run();
  return exit_ok;
}

namespace {

constexpr OptionSpec k_try_options[] = {{"--log", true}, {"--scale", true}, {"--aspect", false}};

FILE* g_log_file = nullptr;

void log_to_file(const std::string& line) {
  std::fprintf(g_log_file, "%s\n", line.c_str());
  std::fflush(g_log_file);
}

}  // namespace

int run_try(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, k_try_options, args, error)) return usage_error("try", error);
  if (args.positional.size() != 1) return usage_error("try", "try takes one FILE");
  const std::string log_name = args.value("--log");
  std::error_code ec;
  if (!log_name.empty() && std::filesystem::equivalent(log_name, args.positional[0], ec))
    return usage_error("try", "the log would write over FILE");
  if (int code = open_window("try", args); code != exit_ok) return code;
  // The log is added to, so that naming a file by mistake loses nothing of it.
  if (!log_name.empty() && !(g_log_file = platform::host_fopen_append(log_name))) {
    platform::set_backend(nullptr);
    return usage_error("try", "cannot write the log " + log_name);
  }
  const int code = try_file(args.positional[0], g_log_file ? log_to_file : nullptr);
  platform::set_backend(nullptr);
  if (g_log_file) std::fclose(g_log_file);
  g_log_file = nullptr;
  return code;
}

void release_try_run() {
  ui::graphics_active = false;
  platform::set_message_output(platform::message_output_console());
  g_try = TrySession{};
}

}  // namespace vgx
