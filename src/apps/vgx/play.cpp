// vgx play SCRIPT [--dir DIR] [--shots DIR] [--log FILE] [--timeout S] [-- ARGS...]: runs the
// editor in this process with ARGS as its command line and feeds it SCRIPT's events. With
// --try FILE it runs vgx try on FILE instead, and what the terminal would send goes to the log.
//
// Each event is given only once the editor has taken the one before: a key when the editor has
// removed it from the keyboard buffer and polled twice more (so that the shift state it reads
// after the key is still the key's own), a pointer or button change once the editor has read the
// pointer at least twice since it, a wait once virtual time has reached its end. Virtual time
// passes through the editor's own waits and tones; a loop that polls without waiting lets 1 ms
// pass per poll after a few polls, so that a script's wait ends there too. The editor never
// sleeps in real time.

#include "apps/vgx/play.h"

#include <SDL_scancode.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

#include "apps/vgx/try.h"
#include "apps/vgx/verbs.h"
#include "elements/mouse_regions.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "platform/pc_keys.h"
#include "platform/png.h"
#include "platform/speaker.h"
#include "scene/scene.h"
#include "shell/startup.h"

namespace vgx {

namespace {

namespace fs = std::filesystem;

constexpr int exit_script_stuck = 3;

// --- The script ------------------------------------------------------------------------------

struct NamedKey {
  const char* name;
  int usage;
};

// clang-format off
constexpr NamedKey k_named_keys[] = {
  {"F1", SDL_SCANCODE_F1}, {"F2", SDL_SCANCODE_F2}, {"F3", SDL_SCANCODE_F3},
  {"F4", SDL_SCANCODE_F4}, {"F5", SDL_SCANCODE_F5}, {"F6", SDL_SCANCODE_F6},
  {"F7", SDL_SCANCODE_F7}, {"F8", SDL_SCANCODE_F8}, {"F9", SDL_SCANCODE_F9},
  {"F10", SDL_SCANCODE_F10}, {"F11", SDL_SCANCODE_F11}, {"F12", SDL_SCANCODE_F12},
  {"ENTER", SDL_SCANCODE_RETURN}, {"ESC", SDL_SCANCODE_ESCAPE}, {"TAB", SDL_SCANCODE_TAB},
  {"BACKSPACE", SDL_SCANCODE_BACKSPACE}, {"SPACE", SDL_SCANCODE_SPACE},
  {"UP", SDL_SCANCODE_UP}, {"DOWN", SDL_SCANCODE_DOWN}, {"LEFT", SDL_SCANCODE_LEFT},
  {"RIGHT", SDL_SCANCODE_RIGHT}, {"HOME", SDL_SCANCODE_HOME}, {"END", SDL_SCANCODE_END},
  {"PGUP", SDL_SCANCODE_PAGEUP}, {"PGDN", SDL_SCANCODE_PAGEDOWN},
  {"INS", SDL_SCANCODE_INSERT}, {"DEL", SDL_SCANCODE_DELETE},
};

// The unshifted and shifted character of each typing key of the main block.
struct TypedKey {
  int usage;
  char normal, shifted;
};
constexpr TypedKey k_typed_keys[] = {
  {SDL_SCANCODE_1, '1', '!'}, {SDL_SCANCODE_2, '2', '@'}, {SDL_SCANCODE_3, '3', '#'},
  {SDL_SCANCODE_4, '4', '$'}, {SDL_SCANCODE_5, '5', '%'}, {SDL_SCANCODE_6, '6', '^'},
  {SDL_SCANCODE_7, '7', '&'}, {SDL_SCANCODE_8, '8', '*'}, {SDL_SCANCODE_9, '9', '('},
  {SDL_SCANCODE_0, '0', ')'}, {SDL_SCANCODE_MINUS, '-', '_'}, {SDL_SCANCODE_EQUALS, '=', '+'},
  {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
  {SDL_SCANCODE_BACKSLASH, '\\', '|'}, {SDL_SCANCODE_SEMICOLON, ';', ':'},
  {SDL_SCANCODE_APOSTROPHE, '\'', '"'}, {SDL_SCANCODE_GRAVE, '`', '~'},
  {SDL_SCANCODE_COMMA, ',', '<'}, {SDL_SCANCODE_PERIOD, '.', '>'},
  {SDL_SCANCODE_SLASH, '/', '?'}, {SDL_SCANCODE_SPACE, ' ', ' '},
};
// clang-format on

constexpr int k_shift_bits = 2;  // left Shift
constexpr int k_ctrl_bits = 4;
constexpr int k_alt_bits = 8;
constexpr int k_drag_step = 8;

// The usage code and the Shift a printable character is typed with; 0 when it is none.
int usage_of_char(char c, int& shift) {
  shift = 0;
  if (c >= 'a' && c <= 'z') return SDL_SCANCODE_A + (c - 'a');
  if (c >= 'A' && c <= 'Z') {
    shift = k_shift_bits;
    return SDL_SCANCODE_A + (c - 'A');
  }
  for (const TypedKey& k : k_typed_keys) {
    if (k.normal == c) return k.usage;
    if (k.shifted == c) {
      shift = k_shift_bits;
      return k.usage;
    }
  }
  return 0;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A key event for usage with shift bits; 0 when the keyboard gives nothing for it.
int key_event(int usage, int shift, int line, PlayEvent& out) {
  int scan = 0, ch = 0;
  if (!platform::pc_key_for(usage, shift, scan, ch)) return 0;
  out = {PlayEvent::key, scan, ch, shift, {}, line, {}, false};
  return 1;
}

// KEY of "key KEY". 1, or 0 with why.
int parse_key_name(std::string_view name, int line, PlayEvent& out, std::string& why) {
  int shift = 0;
  while (true) {
    std::string head = upper(name.substr(0, 6));
    if (name.size() > 6 && head == "SHIFT+") {
      shift |= k_shift_bits;
      name.remove_prefix(6);
    } else if (name.size() > 5 && head.substr(0, 5) == "CTRL+") {
      shift |= k_ctrl_bits;
      name.remove_prefix(5);
    } else if (name.size() > 4 && head.substr(0, 4) == "ALT+") {
      shift |= k_alt_bits;
      name.remove_prefix(4);
    } else {
      break;
    }
  }
  int usage = 0;
  if (name.size() == 1) {
    int typed_shift = 0;
    usage = usage_of_char(name[0], typed_shift);
    shift |= typed_shift;
  } else {
    for (const NamedKey& k : k_named_keys)
      if (upper(name) == k.name) usage = k.usage;
  }
  if (usage == 0) {
    why = "unknown key '" + std::string(name) + "'";
    return 0;
  }
  if (!key_event(usage, shift, line, out)) {
    why = "the keyboard gives nothing for this key";
    return 0;
  }
  return 1;
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

// Reads the coordinates args[first..first+count) of the surface; 1 or 0 with why.
int parse_points(const std::vector<std::string>& args, size_t first, size_t count, long* out,
                 std::string& why) {
  for (size_t i = 0; i < count; ++i) {
    long hi = i % 2 == 0 ? gfx::k_screen_width - 1 : gfx::k_screen_height - 1;
    if (first + i >= args.size() || !parse_int(args[first + i], 0, hi, out[i])) {
      why = "needs " + std::to_string(count) + " coordinates on the screen (x 0-639, y 0-349)";
      return 0;
    }
  }
  return 1;
}

// The button named at args[at] (default left) as its bit; 0 for a bad name.
int parse_button(const std::vector<std::string>& args, size_t at, std::string& why) {
  if (args.size() <= at) return 1;
  if (args.size() > at + 1) {
    why = "too many arguments";
    return 0;
  }
  std::string name = upper(args[at]);
  if (name == "LEFT") return 1;
  if (name == "RIGHT") return 2;
  why = "the button is left or right, not '" + args[at] + "'";
  return 0;
}

// What a verb's parser works on: the line, its words, and where its events go.
struct LineParse {
  const std::string& text;
  const std::vector<std::string>& args;
  int line;
  int& buttons;  // the buttons held between lines
  int& held;     // the shift keys held between lines, as shift bits
  std::vector<PlayEvent>& out;
  std::string& why;

  // Pointer and button events carry the shift keys held with them.
  void add(PlayEvent::Kind kind, int a, int b) {
    out.push_back({kind, a, b, held, {}, line, {}, false});
  }
};

int parse_key(LineParse& p) {
  if (p.args.size() != 2) {
    p.why = "key takes one key";
    return 0;
  }
  PlayEvent e;
  if (!parse_key_name(p.args[1], p.line, e, p.why)) return 0;
  p.out.push_back(e);
  return 1;
}

int parse_type(LineParse& p) {
  std::string_view rest = std::string_view(p.text).substr(p.text.find("type") + 4);
  if (!rest.empty()) rest.remove_prefix(1);
  if (rest.empty()) {
    p.why = "type needs text";
    return 0;
  }
  for (char c : rest) {
    PlayEvent e;
    int shift = 0;
    int usage = usage_of_char(c, shift);
    if (!usage || !key_event(usage, shift, p.line, e)) {
      p.why = "cannot type the character with code " + std::to_string(int(uint8_t(c)));
      return 0;
    }
    p.out.push_back(e);
  }
  return 1;
}

int parse_move(LineParse& p) {
  long xy[2];
  if (p.args.size() != 3) {
    p.why = "move takes X Y";
    return 0;
  }
  if (!parse_points(p.args, 1, 2, xy, p.why)) return 0;
  p.add(PlayEvent::move, int(xy[0]), int(xy[1]));
  return 1;
}

int parse_press_or_release(LineParse& p) {
  int bit = parse_button(p.args, 1, p.why);
  if (!bit) return 0;
  p.buttons = p.args[0] == "press" ? p.buttons | bit : p.buttons & ~bit;
  p.add(PlayEvent::buttons, p.buttons, 0);
  return 1;
}

int parse_click(LineParse& p) {
  long xy[2];
  if (!parse_points(p.args, 1, 2, xy, p.why)) return 0;
  int bit = parse_button(p.args, 3, p.why);
  if (!bit) return 0;
  p.add(PlayEvent::move, int(xy[0]), int(xy[1]));
  p.add(PlayEvent::buttons, p.buttons | bit, 0);
  p.add(PlayEvent::buttons, p.buttons & ~bit, 0);
  return 1;
}

int parse_drag(LineParse& p) {
  long xy[4];
  if (!parse_points(p.args, 1, 4, xy, p.why)) return 0;
  int bit = parse_button(p.args, 5, p.why);
  if (!bit) return 0;
  p.add(PlayEvent::move, int(xy[0]), int(xy[1]));
  p.add(PlayEvent::buttons, p.buttons | bit, 0);
  long dx = xy[2] - xy[0], dy = xy[3] - xy[1];
  long steps = (std::max(std::labs(dx), std::labs(dy)) + k_drag_step - 1) / k_drag_step;
  for (long i = 1; i <= steps; ++i)
    p.add(PlayEvent::move, int(xy[0] + dx * i / steps), int(xy[1] + dy * i / steps));
  p.add(PlayEvent::buttons, p.buttons & ~bit, 0);
  return 1;
}

int parse_wait(LineParse& p) {
  long ms = 0;
  if (p.args.size() != 2 || !parse_int(p.args[1], 0, 3600000, ms)) {
    p.why = "wait takes milliseconds from 0 to 3600000";
    return 0;
  }
  p.add(PlayEvent::wait, int(ms), 0);
  return 1;
}

int parse_regions(LineParse& p) {
  if (p.args.size() != 1) {
    p.why = "regions takes nothing";
    return 0;
  }
  p.add(PlayEvent::regions, 0, 0);
  return 1;
}

// The one file name of a shot or scene line, ending in extension; 1, or 0 with why.
int parse_output_name(LineParse& p, PlayEvent::Kind kind, const char* extension) {
  std::string name = p.args.size() == 2 ? p.args[1] : "";
  if (name.size() < 5 || upper(name.substr(name.size() - 4)) != upper(extension) ||
      name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    p.why = p.args[0] + " takes one file name ending in " + std::string(extension) +
            ", without a folder";
    return 0;
  }
  p.add(kind, 0, 0);
  p.out.back().name = name;
  return 1;
}

// "hold shift+ctrl+alt" (any of them) keeps those keys down for the pointer and the buttons
// that follow; "hold none" lets them go.
int parse_hold(LineParse& p) {
  p.why = "hold takes shift, ctrl, alt joined by + or none";
  if (p.args.size() != 2) return 0;
  std::string names = upper(p.args[1]);
  if (names == "NONE") {
    p.held = 0;
    return 1;
  }
  int bits = 0;
  for (size_t start = 0; start <= names.size();) {
    size_t end = std::min(names.find('+', start), names.size());
    const std::string name = names.substr(start, end - start);
    if (name == "SHIFT")
      bits |= k_shift_bits;
    else if (name == "CTRL")
      bits |= k_ctrl_bits;
    else if (name == "ALT")
      bits |= k_alt_bits;
    else
      return 0;
    start = end + 1;
  }
  p.held = bits;
  return 1;
}
int parse_shot(LineParse& p) { return parse_output_name(p, PlayEvent::shot, ".png"); }
int parse_scene(LineParse& p) { return parse_output_name(p, PlayEvent::scene, ".txt"); }

struct PlayVerb {
  std::string_view name;
  int (*parse)(LineParse& p);
};

constexpr PlayVerb k_play_verbs[] = {
    {"key", parse_key},
    {"type", parse_type},
    {"move", parse_move},
    {"press", parse_press_or_release},
    {"release", parse_press_or_release},
    {"click", parse_click},
    {"drag", parse_drag},
    {"wait", parse_wait},
    {"shot", parse_shot},
    {"hold", parse_hold},
    {"regions", parse_regions},
    {"scene", parse_scene},
};

// One script line into events; the last of them carries the line's text.
int parse_line(const std::string& text, int line, int& buttons, int& held,
               std::vector<PlayEvent>& out, std::string& why) {
  std::vector<std::string> args = words_of(text);
  LineParse p{text, args, line, buttons, held, out, why};
  for (const PlayVerb& verb : k_play_verbs) {
    if (verb.name != args[0]) continue;
    if (!verb.parse(p)) return 0;
    if (args[0] == "hold") return 1;
    out.back().last_of_line = true;
    out.back().text = text;
    return 1;
  }
  why = "unknown event '" + args[0] + "'";
  return 0;
}

}  // namespace

int read_play_script(const std::string& path, std::vector<PlayEvent>& out, std::string& error) {
  std::error_code ec;
  std::ifstream in;
  if (!fs::is_directory(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    error = path + ": cannot read the script";
    return 0;
  }
  std::string text;
  int line = 0;
  int buttons = 0, held = 0;
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') continue;
    std::string why;
    if (!parse_line(text.substr(first), line, buttons, held, out, why)) {
      error = path + ":" + std::to_string(line) + ": " + why;
      return 0;
    }
  }
  if (in.bad()) {
    error = path + ": cannot read the script";
    return 0;
  }
  return 1;
}

namespace {

// --- Driving the editor ----------------------------------------------------------------------

// What stops a run from inside an input call: the script ended while the editor waits.
struct PlayStop {
  std::string message;
};

constexpr int k_spin_polls = 16;  // polls without a wait before each further one lets 1 ms pass
constexpr int k_polls_when_used_up = 64;  // polls after the last event that mean "waiting"
constexpr int k_polls_after_key = 2;      // polls after a key is read before the next event

struct PlayRun {
  std::vector<PlayEvent> events;
  size_t next;             // the next event to give
  int pending;             // 1 while the event given last is not yet taken
  int pointer_reads;       // pointer reads since the pending pointer change
  int polls_since_read;    // polls since the pending key was read
  bool logged;             // the pending event's line is in the log
  uint32_t wait_until;     // end of a pending wait
  uint32_t now;            // virtual milliseconds
  uint32_t waiting_since;  // when the pending or next event became the one to take
  int polls_without_wait;  // polls since the last wait or tone
  int polls_used_up;       // polls since the script was used up
  bool after_wait;         // the next poll comes from a wait's own pump
  FILE* log;               // null: no log
  std::string log_path;    // the log's file, which is not one the editor writes
  std::string shots;       // folder of the shots, ending in "/"
  std::string script;      // for messages
  int timeout_s;
  // The files of the working folder and their times when last looked at.
  std::map<std::string, fs::file_time_type> files;
};

PlayRun g_play;

void log_line(const std::string& text) {
  if (!g_play.log) return;
  std::fprintf(g_play.log, "%s\n", text.c_str());
  std::fflush(g_play.log);
}

// The regular files under the working folder with their times.
std::map<std::string, fs::file_time_type> folder_files() {
  std::map<std::string, fs::file_time_type> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(".", ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || fs::equivalent(it->path(), g_play.log_path, ec)) continue;
    out[it->path().lexically_relative(".").string()] = it->last_write_time(ec);
  }
  return out;
}

// Logs each file written since the last look.
void log_files_written() {
  if (!g_play.log) return;
  std::map<std::string, fs::file_time_type> now = folder_files();
  for (const auto& [name, time] : now) {
    auto was = g_play.files.find(name);
    if (was == g_play.files.end() || was->second != time) log_line("file written: " + name);
  }
  g_play.files = std::move(now);
}

void arm_timeout() {
  itimerval t{};
  t.it_value.tv_sec = g_play.timeout_s;
  setitimer(ITIMER_REAL, &t, nullptr);
}

void disarm_timeout() {
  itimerval t{};
  setitimer(ITIMER_REAL, &t, nullptr);
}

void on_timeout(int) {
  static const char text[] = "vgx: the editor asked for no input within the timeout\n";
  ssize_t ignored = write(STDERR_FILENO, text, sizeof text - 1);
  (void)ignored;
  _exit(exit_script_stuck);
}

// The event given last has been taken by the editor. A key read counts at once when the
// editor reads no more (it has ended, or a console wait took it).
bool pending_taken(bool read_is_enough) {
  const PlayEvent& e = g_play.events[g_play.next - 1];
  switch (e.kind) {
    case PlayEvent::key:
      if (platform::g_device.key_count != 0) return false;
      return read_is_enough || ++g_play.polls_since_read > k_polls_after_key;
    case PlayEvent::move:
    case PlayEvent::buttons:
      return g_play.pointer_reads >= 2;
    case PlayEvent::wait:
      return g_play.now >= g_play.wait_until;
    case PlayEvent::shot:
    case PlayEvent::regions:
    case PlayEvent::scene:
      return true;
  }
  return true;
}

// Logs the line of the pending event once, when the editor has read it or taken it.
void log_taken() {
  const PlayEvent& e = g_play.events[g_play.next - 1];
  if (g_play.logged || !e.last_of_line) return;
  g_play.logged = true;
  log_line("line " + std::to_string(e.line) + ": " + e.text + " @ " + std::to_string(g_play.now) +
           " ms");
  log_files_written();
}

// What the program shows after reading a key or the pointer is logged after the line it read.
void log_key_read() {
  if (!g_play.pending) return;
  const PlayEvent& e = g_play.events[g_play.next - 1];
  if (e.kind == PlayEvent::key && platform::g_device.key_count == 0) log_taken();
  if ((e.kind == PlayEvent::move || e.kind == PlayEvent::buttons) && g_play.pointer_reads >= 1)
    log_taken();
}

// What a try sends goes to the log after the line whose event it read.
void log_after_read(const std::string& line) {
  log_key_read();
  log_line(line);
}

void note_if_taken(bool read_is_enough) {
  if (!g_play.pending) return;
  log_key_read();
  if (!pending_taken(read_is_enough)) return;
  log_taken();
  g_play.pending = 0;
  g_play.waiting_since = g_play.now;
}

void take_shot(const PlayEvent& e) {
  std::string path = g_play.shots + e.name;
  std::string why;
  if (!platform::png_write_page(path.c_str(), gfx::getvisualpage(), why))
    throw PlayStop{"cannot write the shot " + path + ": " + why};
}

// A region's command for the log: bytes outside printable ASCII and the backslash as \xNN.
std::string loggable(const char* text) {
  if (!text) return "(none)";
  std::string out;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c <= 0x7E && c != '\\') {
      out += char(c);
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
  }
  return out;
}

// The MouseRegionTable into the log, an entry a line in index order.
void log_regions() {
  log_line("regions " + std::to_string(mouse_regions.count));
  for (int i = 0; i < mouse_regions.count; ++i) {
    const MouseRegion& r = mouse_regions.entries[i];
    char head[160];
    std::snprintf(head, sizeof head,
                  "region %d: %d %d %d %d invert %d reset %d button %d hotkey %d group %d "
                  "selected %d command ",
                  i, r.x0, r.y0, r.x1, r.y1, r.invert, r.reset, r.is_button, r.hotkey, r.group,
                  r.selected);
    log_line(head + loggable(r.command));
  }
}

// The scene the editor holds into a file, an object a line as `vgx list --values` prints it.
void write_scene(const PlayEvent& e) {
  std::string path = g_play.shots + e.name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (ListNode* node = Scene.head; node; node = node->next)
    out << values_line(static_cast<const SceneObject*>(node->payload));
  if (!out.flush()) throw PlayStop{"cannot write the scene " + path};
}

// Gives the next event when it can be given now; 0 when it must wait for a pointer read.
int give_next(int pointer_read) {
  const PlayEvent& e = g_play.events[g_play.next];
  if ((e.kind == PlayEvent::move || e.kind == PlayEvent::buttons) && !pointer_read) return 0;
  ++g_play.next;
  g_play.pending = 1;
  g_play.logged = false;
  g_play.waiting_since = g_play.now;
  switch (e.kind) {
    case PlayEvent::key:
      platform::g_device.shift = e.c;
      platform::device_push_key(e.a, e.b);
      g_play.polls_since_read = 0;
      break;
    case PlayEvent::move:
      platform::g_device.shift = e.c;
      platform::device_set_pointer(e.a, e.b);
      g_play.pointer_reads = 0;
      break;
    case PlayEvent::buttons:
      platform::g_device.shift = e.c;
      platform::g_device.buttons = e.a;
      g_play.pointer_reads = 0;
      break;
    case PlayEvent::wait:
      g_play.wait_until = g_play.now + uint32_t(e.a);
      break;
    case PlayEvent::shot:
      take_shot(e);
      break;
    case PlayEvent::regions:
      log_regions();
      break;
    case PlayEvent::scene:
      write_scene(e);
      break;
  }
  return 1;
}

// An event the editor keeps passing over (a key while it reads only the pointer, a pointer
// change while it reads only keys) ends the run after this much virtual time.
constexpr uint32_t k_patience_ms = 30000;

void check_not_stuck() {
  if (g_play.now - g_play.waiting_since <= k_patience_ms) return;
  size_t at = g_play.pending ? g_play.next - 1 : g_play.next;
  const PlayEvent& e = g_play.events[at];
  if (e.kind == PlayEvent::wait) return;
  throw PlayStop{g_play.script + ":" + std::to_string(e.line) +
                 ": the editor has not taken this event in " +
                 std::to_string(k_patience_ms / 1000) + " s of virtual time"};
}

void play_pump(int pointer_read) {
  arm_timeout();
  bool after_wait = g_play.after_wait;
  g_play.after_wait = false;
  while (true) {
    note_if_taken(false);
    if (g_play.pending) break;
    if (g_play.next == g_play.events.size()) {
      if (++g_play.polls_used_up > k_polls_when_used_up) {
        const PlayEvent& last = g_play.events.empty() ? PlayEvent{} : g_play.events.back();
        throw PlayStop{g_play.script + ": the script ended at line " + std::to_string(last.line) +
                       " while the editor waits for input"};
      }
      break;
    }
    if (!give_next(pointer_read)) break;
  }
  if (g_play.next < g_play.events.size() || g_play.pending) check_not_stuck();
  if (g_play.pending && pointer_read) ++g_play.pointer_reads;
  if (after_wait) {
    g_play.polls_without_wait = 0;
  } else if (++g_play.polls_without_wait > k_spin_polls) {
    ++g_play.now;
  }
}

void play_wait(int ms) {
  g_play.now += uint32_t(ms);
  g_play.after_wait = true;
}

// Beeps are recognised by their first tone.
void play_tone(int hz, int ms) {
  log_key_read();
  if (hz == 1000 && ms == 25) log_line("beep short");
  if (hz == 1000 && ms == 75) log_line("beep error");
  if (hz == 1125 && ms == 17) log_line("beep tune");
  if (hz == 50 && ms == 25) log_line("beep click");
  g_play.now += uint32_t(ms);
  g_play.after_wait = true;
}

uint32_t play_now() { return g_play.now; }

int play_input_ended() { return 0; }

constexpr platform::Backend k_play_backend = {"play",   play_pump, play_wait,        play_tone,
                                              play_now, nullptr,   play_input_ended, nullptr};

// The console of the text screen: its output goes to the log, its key waits read the script.
std::string g_console_line;

void console_to_log(FILE*, const std::string& text) {
  log_key_read();
  for (char c : text) {
    if (c == '\r') continue;
    if (c != '\n') {
      g_console_line += c;
      continue;
    }
    log_line("console: " + g_console_line);
    g_console_line.clear();
  }
}

void flush_console_line() {
  if (!g_console_line.empty()) log_line("console: " + g_console_line);
  g_console_line.clear();
}

void console_clear_to_log() { flush_console_line(); }

int console_key_from_script() {
  flush_console_line();
  uint16_t key = platform::bios_key_read();
  note_if_taken(true);
  return key == 0 ? -1 : key & 0xFF;
}

void log_message(const char* kind, int topic, const char* text) {
  log_key_read();
  log_line(std::string(kind) + " " + std::to_string(topic) + ": " + text);
}

constexpr OptionSpec k_play_options[] = {
    {"--dir", true}, {"--shots", true}, {"--log", true}, {"--timeout", true}, {"--try", true}};

// Splits argv at the first "--": the play arguments before it, the editor's after it.
void split_editor_args(std::span<char* const> argv, std::span<char* const>& own,
                       std::vector<std::string>& editor) {
  size_t cut = argv.size();
  for (size_t i = 0; i < argv.size(); ++i)
    if (std::string_view(argv[i]) == "--") {
      cut = i;
      break;
    }
  own = argv.subspan(0, cut);
  editor.assign({"canvora"});
  for (size_t i = cut + 1; i < argv.size(); ++i) editor.emplace_back(argv[i]);
}

std::string absolute_folder(const std::string& dir) {
  std::error_code ec;
  std::string out = fs::absolute(dir, ec).string();
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

// What play drives: the editor with its command line, or vgx try on a file.
struct PlayedProgram {
  std::vector<std::string> editor_args;
  std::string try_file;  // "" for the editor
};

int run_played(PlayedProgram& program) {
  if (!program.try_file.empty()) {
    reset_devices();
    return try_file(program.try_file, log_after_read);
  }
  std::vector<char*> argv;
  for (std::string& a : program.editor_args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return run_editor(int(program.editor_args.size()), argv.data());
}

void release_played(const PlayedProgram& program) {
  if (program.try_file.empty())
    release_editor_run();
  else
    release_try_run();
}

// Runs the program with the script installed; the play exit status.
int drive(PlayedProgram& program) {
  platform::set_backend(&k_play_backend);
  platform::ConsoleHooks old_hooks =
      platform::set_console_hooks({console_to_log, console_clear_to_log, console_key_from_script});
  platform::MessageWatcher old_watcher = platform::set_message_watcher(log_message);
  signal(SIGALRM, on_timeout);
  arm_timeout();
  int status = 0;
  try {
    int code = run_played(program);
    note_if_taken(true);
    flush_console_line();
    log_files_written();
    log_line("exit " + std::to_string(code));
    status = code;
    bool left = g_play.next < g_play.events.size() || g_play.pending;
    if (left) {
      size_t at = g_play.pending ? g_play.next - 1 : g_play.next;
      std::fprintf(stderr, "vgx: %s: the editor ended with code %d before line %d was taken\n",
                   g_play.script.c_str(), code, g_play.events[at].line);
      status = exit_script_stuck;
    }
  } catch (const PlayStop& stop) {
    release_played(program);
    flush_console_line();
    log_files_written();
    std::fprintf(stderr, "vgx: %s\n", stop.message.c_str());
    log_line("stopped: " + stop.message);
    status = exit_script_stuck;
  }
  disarm_timeout();
  platform::set_message_watcher(old_watcher);
  platform::set_console_hooks(old_hooks);
  platform::set_backend(nullptr);
  return status;
}

}  // namespace

int run_play(std::span<char* const> argv) {
  std::span<char* const> own;
  PlayedProgram program;
  split_editor_args(argv, own, program.editor_args);
  Args args;
  std::string error;
  if (!parse_args(own, k_play_options, args, error)) return usage_error("play", error);
  if (args.positional.size() != 1) return usage_error("play", "play takes one SCRIPT");
  long timeout = 60;
  if (args.has("--timeout") && !parse_int(args.value("--timeout"), 1, 86400, timeout))
    return usage_error("play", "--timeout takes whole seconds from 1 to 86400");

  std::error_code ec;
  if (args.has("--try")) {
    if (program.editor_args.size() > 1)
      return usage_error("play", "--try takes no editor arguments after \"--\"");
    program.try_file = fs::absolute(args.value("--try"), ec).string();
  }

  g_play = PlayRun{};
  g_play.script = args.positional[0];
  g_play.timeout_s = int(timeout);
  if (!read_play_script(g_play.script, g_play.events, error)) {
    std::fprintf(stderr, "vgx: %s\n", error.c_str());
    return exit_usage;
  }
  std::string dir = args.value("--dir", ".");
  g_play.shots = absolute_folder(args.value("--shots", dir));
  if (!fs::is_directory(g_play.shots, ec))
    return usage_error("play", "no folder " + args.value("--shots", dir) + " for the shots");
  std::string log_name = args.value("--log");
  FILE* log = nullptr;
  if (log_name == "-") {
    log = stdout;
  } else if (!log_name.empty()) {
    g_play.log_path = fs::absolute(log_name, ec).string();
    log = std::fopen(g_play.log_path.c_str(), "w");
    if (!log) return usage_error("play", "cannot write the log " + log_name);
  }
  g_play.log = log;

  fs::path old_cwd = fs::current_path(ec);
  fs::current_path(dir, ec);
  if (ec) {
    if (log && log != stdout) std::fclose(log);
    return usage_error("play", "cannot work in the folder " + dir);
  }
  g_play.files = folder_files();
  int status = drive(program);
  fs::current_path(old_cwd, ec);
  if (log && log != stdout) std::fclose(log);
  return status;
}

}  // namespace vgx
