#include "script/reader.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "scene/tool_ids.h"
#include "script/output_options.h"
#include "util/utility.h"

ScriptReader reader{};

namespace {

constexpr int k_plain_text_limit = 80;  // characters kept of one plain text line
constexpr int k_last_text_row = 348;    // plain text lines below this are ignored
constexpr int k_line_height = 8;

// How the command of each row becomes an object.
enum class Creates : int8_t { values, command, text, region, nothing };

// The drawing attributes the commands that set them set, from their values.
using AttributeFollower = void (*)(FollowedState& f, const int16_t* v);

void follow_color_of(FollowedState& f, const int16_t* v) {
  f.color = v[0];
  f.set |= follow_color;
}

void follow_font_of(FollowedState& f, const int16_t* v) {
  f.font = v[0];
  f.char_size = v[2];
  f.set |= follow_font;
}

void follow_write_mode_of(FollowedState& f, const int16_t* v) {
  f.write_mode = v[0];
  f.set |= follow_write_mode;
}

void follow_fill_of(FollowedState& f, const int16_t* v) {
  f.fill_style = v[0];
  f.fill_color = v[1];
  f.set |= follow_fill;
}

void follow_custom_fill_of(FollowedState& f, const int16_t* v) {
  f.fill_style = 12;
  f.fill_color = v[8];
  for (int i = 0; i < 8; ++i) f.user_pattern[i] = uint8_t(v[i]);
  f.set |= follow_fill | follow_user_pattern;
}

void follow_line_style_of(FollowedState& f, const int16_t* v) {
  f.line_style = v[0];
  f.line_pattern = v[1];
  f.thickness = v[2];
  f.set |= follow_line_style;
}

void follow_palette_of(FollowedState& f, const int16_t* v) {
  for (int i = 0; i < 16; ++i) f.palette[i] = uint8_t(v[i]);
  f.set |= follow_palette;
}

// What reading a command of each row does besides creating its object: the tool it selects,
// the fill toggle it sets (-1: left alone) and the attributes it sets (null: none).
struct RowReading {
  Creates creates;
  int16_t tool;
  int8_t fill_toggle;
  uint32_t sets;  // follow_tool and follow_fill_toggle as tool and fill_toggle say
  AttributeFollower follow;
};

struct ReadingTable {
  RowReading rows[command_kind_count];
};

constexpr ReadingTable make_reading_table() {
  ReadingTable table{};
  for (RowReading& row : table.rows) row = RowReading{Creates::values, -1, -1, 0, nullptr};
  for (int kind : {kind_text_at, kind_icon, kind_save_icon, kind_text_block_line, kind_button,
                   kind_define_variable, kind_query_variable, kind_local_scene, kind_file_query,
                   kind_block_transfer}) {
    table.rows[kind].creates = Creates::command;
  }
  table.rows[kind_mouse_area].creates = Creates::region;
  table.rows[kind_marker].creates = Creates::nothing;
  table.rows[kind_text].creates = Creates::text;

  struct ToolChoice {
    int kind;
    int16_t tool;
    int8_t fill_toggle;
  };
  constexpr ToolChoice k_choices[] = {
      {kind_text, tool_text, -1},
      {kind_line, tool_line, -1},
      {kind_rectangle, tool_rectangle, 0},
      {kind_circle, tool_circle, 0},
      {kind_arc, tool_arc, -1},
      {kind_oval, tool_ellipse, 0},
      {kind_polygon, tool_polygon, 0},
      {kind_bar, tool_filled_bar, -1},
      {kind_flood_fill, tool_flood_fill, -1},
      {kind_filled_oval, tool_ellipse, 1},
      {kind_filled_polygon, tool_polygon, 1},
      {kind_pixel, tool_pixel, -1},
      {kind_mouse_area, tool_mouse_field, -1},
  };
  for (const ToolChoice& choice : k_choices) {
    RowReading& row = table.rows[choice.kind];
    row.tool = choice.tool;
    row.fill_toggle = choice.fill_toggle;
    row.sets = follow_tool | (choice.fill_toggle >= 0 ? follow_fill_toggle : 0u);
  }

  struct AttributeChoice {
    int kind;
    AttributeFollower follow;
  };
  constexpr AttributeChoice k_attributes[] = {
      {kind_color, follow_color_of},
      {kind_font_style, follow_font_of},
      {kind_write_mode, follow_write_mode_of},
      {kind_fill_style, follow_fill_of},
      {kind_custom_fill, follow_custom_fill_of},
      {kind_line_style, follow_line_style_of},
      {kind_palette, follow_palette_of},
  };
  for (const AttributeChoice& choice : k_attributes) table.rows[choice.kind].follow = choice.follow;
  return table;
}

constexpr ReadingTable k_reading = make_reading_table();

void report_drop_at(ReadDropKind kind, uint32_t line, const char* text) {
  if (reader.on_drop) reader.on_drop(ReadDrop{kind, line, text});
}

void report_drop(ReadDropKind kind, const char* text) {
  report_drop_at(kind, reader.line_start, text);
}

// Keeps a followed state and tool in step with one command read. Commands of every
// kind come mixed, so the tool and the toggle are chosen without branching on the row.
void follow_command(FollowedState& f, int kind, const int16_t* v) {
  const RowReading& row = k_reading.rows[kind];
  f.tool = row.tool >= 0 ? row.tool : f.tool;
  f.fill_toggle = row.fill_toggle >= 0 ? row.fill_toggle : f.fill_toggle;
  f.set |= row.sets;
  if (row.follow) row.follow(f, v);
}

// 1 when a command that failed to read at rest (up to the line's end) is worth reporting: not
// only blanks, and not the lone "|" that ends lines whose last text would otherwise lose its
// final character.
int reports_bad_command(const char* rest) {
  return rest[std::strspn(rest, " \t")] != '\0' && std::strcmp(rest, "|") != 0;
}

// Makes what one command read stands for: its object, an output option at the file's head, or
// nothing. at is the command in its line, for reports. 0 when the object could not be allocated
// (the store reported it).
int create_object(int kind, const ParsedCommand& c, const char* at) {
  bool at_head = reader.command_count <= 2;
  if (kind == kind_kill_fields && at_head) {
    set_kill_fields(setup, true);
    return 1;
  }
  if (kind == kind_reset_windows && at_head) {
    setup.reset_windows = 1;
    return 1;
  }
  switch (k_reading.rows[kind].creates) {
    case Creates::nothing:
      return 1;
    case Creates::text:
      return scene_add_text(kind, c.text, -1);
    case Creates::command:
      return scene_add_command(kind, c.count, c.values, c.text);
    case Creates::values:
      return scene_add_values(kind, c.count, c.values);
    case Creates::region:
      if (reader.regions < max_mouse_regions && c.text[0] != '\0') {
        if (!scene_add_command(kind, c.count, c.values, c.text)) return 0;
        ++reader.regions;
      } else {
        report_drop(drop_extra_region, at);
      }
      return 1;
  }
  return 1;
}

// A failed allocation ends the read: the rest of the file would fail the same way, with a
// message for each command.
void stop_for_memory() {
  reader.out_of_memory = true;
  report_drop(drop_no_memory, "");
}

// Reads the commands of a command line, from the character after its introducer.
void read_command_line(const char* commands) {
  reader.resume = commands;
  while (*reader.resume) {
    const char* at = reader.resume;
    int kind = read_command(at);
    if (kind < 0) {
      if (reports_bad_command(at)) report_drop(drop_bad_command, at);
      return;
    }
    ++reader.command_count;
    if (!create_object(kind, reader.command, at)) {
      stop_for_memory();
      return;
    }
    follow_command(reader.follow, kind, reader.command.values);
  }
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Removes every ANSI control sequence (escape, "[", up to and including the first letter) in
// place. A second "[" before the letter, or the end of the line, leaves the sequence as it is.
void remove_ansi(char* text) {
  char* out = text;
  for (const char* p = text; *p;) {
    if (p[0] == 27 && p[1] == '[') {
      const char* q = p + 2;
      while (*q && *q != '[' && !is_letter(*q)) ++q;
      if (is_letter(*q)) {
        p = q + 1;
        continue;
      }
    }
    *out++ = *p++;
  }
  *out = '\0';
}

int add_text_header() {
  const int16_t font[] = {0, 0, 1, 0, 0};
  const int16_t white[] = {15};
  return scene_add_values(kind_font_style, 5, font) && scene_add_values(kind_color, 1, white);
}

// Handles a plain text line; returns where its command part starts, or null when it has none.
char* read_plain_text(char* line) {
  if (reader.text_y > k_last_text_row) return nullptr;
  if (reader.text_y == 0 && line[0] != '\0' && !add_text_header()) {
    stop_for_memory();
    return nullptr;
  }
  remove_ansi(line);
  trim_right(line);
  if (line[0] == '\0') {
    reader.text_y += k_line_height;
    return nullptr;
  }
  size_t blanks = std::strspn(line, " \t");
  char* text = line + blanks;
  char* marker = std::strstr(text, "\x01|");
  if (!marker) marker = std::strstr(text, "\x02|");
  size_t length = marker ? size_t(marker - text) : std::strlen(text);
  if (length > 0) {
    char kept[k_plain_text_limit + 1];
    size_t n = length < size_t(k_plain_text_limit) ? length : size_t(k_plain_text_limit);
    std::memcpy(kept, text, n);
    kept[n] = '\0';
    const int16_t at[] = {int16_t(8 * blanks), reader.text_y};
    if (!scene_add_command(kind_text_at, 2, at, kept)) {
      stop_for_memory();
      return nullptr;
    }
  }
  reader.text_y += k_line_height;
  return marker;
}

// A form feed at the very start of the file turns on Add CLS; with a line end right after
// it, Leading C/R too. start holds the file's first length bytes (at least one).
void note_head_options(const char* start, size_t length) {
  if (start[0] != '\f') return;
  setup.form_feed = 1;
  if (length > 1 && (start[1] == '\r' || start[1] == '\n')) setup.leading_line_end = 1;
}

// The file's bytes, read in large blocks; physical lines are cut from the window
// block[pos, length). The reader takes the bytes as they are: it drops the CRs before each LF
// and ends the file at a Ctrl-Z itself, so that it knows what a Ctrl-Z left unread.
struct LineSource {
  FILE* file;
  size_t pos;
  size_t length;
  bool ended;              // nothing more comes: the file's end, a Ctrl-Z or a failed read
  bool failed;             // a read failed
  char last_byte;          // the last byte put into the window; "\n" before the first
  bool ctrl_z_line_start;  // a Ctrl-Z ended the file at the start of a line
  bool text_after_ctrl_z;  // ... and something other than blanks, line ends and Ctrl-Zs followed
  char block[65536];
};

constexpr char k_ctrl_z = 26;

bool is_text(char c) {
  return c != k_ctrl_z && c != '\r' && c != '\n' && c != ' ' && c != '\t' && c != '\0';
}

bool holds_text(const char* bytes, size_t n) {
  return std::find_if(bytes, bytes + n, is_text) != bytes + n;
}

// Reads what follows a Ctrl-Z, only to see whether it holds text.
bool text_follows(LineSource& from, const char* rest, size_t n) {
  if (holds_text(rest, n)) return true;
  char scratch[4096];
  while (size_t got = std::fread(scratch, 1, sizeof scratch, from.file)) {
    if (holds_text(scratch, got)) return true;
  }
  return false;
}

// Takes the fresh bytes up to a Ctrl-Z into the window, if one is among them.
void take_fresh(LineSource& from, size_t n) {
  char* fresh = from.block + from.length;
  auto* z = static_cast<char*>(std::memchr(fresh, k_ctrl_z, n));
  if (z) {
    size_t before = size_t(z - fresh);
    from.ctrl_z_line_start = (before > 0 ? z[-1] : from.last_byte) == '\n';
    from.text_after_ctrl_z = text_follows(from, z + 1, n - before - 1);
    from.ended = true;
    n = before;
  }
  if (n > 0) from.last_byte = fresh[n - 1];
  from.length += n;
}

// Makes the window hold at least want bytes, or all that is left of the file.
void fill_window(LineSource& from, size_t want) {
  if (from.length - from.pos >= want || from.ended) return;
  std::memmove(from.block, from.block + from.pos, from.length - from.pos);
  from.length -= from.pos;
  from.pos = 0;
  while (from.length < want && !from.ended) {
    size_t n = std::fread(from.block + from.length, 1, sizeof from.block - from.length, from.file);
    if (n == 0) {
      from.ended = true;
      from.failed = std::ferror(from.file) != 0;
      return;
    }
    take_fresh(from, n);
  }
}

// Skips the rest of the physical line; true when it held anything but NULs and CRs.
bool skip_rest_of_line(LineSource& from) {
  bool lost = false;
  while (true) {
    fill_window(from, 1);
    const char* start = from.block + from.pos;
    size_t n = from.length - from.pos;
    if (n == 0) return lost;
    auto* end = static_cast<const char*>(std::memchr(start, '\n', n));
    size_t span = end ? size_t(end - start) : n;
    lost |= std::find_if(start, start + span, [](char c) { return c != '\0' && c != '\r'; }) !=
            start + span;
    from.pos += span + (end ? 1 : 0);
    if (end) return lost;
  }
}

// Length of text without its trailing CRs, at most two: the CR of a CR LF pair and one more,
// as a text stream and the line end's removal drop them.
size_t without_crs(const char* text, size_t length) {
  for (int i = 0; i < 2 && length > 0 && text[length - 1] == '\r'; ++i) --length;
  return length;
}

// What next_piece cut from a physical line.
struct Piece {
  size_t length;
  bool line_ended;  // the piece is the rest of its physical line
  bool nul_cut;     // a NUL byte ended it, and the rest of the line held text that is lost
};

// Cuts the next piece of at most max characters from the physical line at the window into
// `into`, terminated: the whole line without its line end when it fits, else its first max
// characters (the rest then comes as the next physical line). A NUL byte ends the line where it
// stands. False at the end of the file.
bool next_piece(LineSource& from, char* into, size_t max, Piece& out) {
  fill_window(from, max + 3);  // max characters, two CRs and the LF
  size_t in_view = std::min(from.length - from.pos, max + 3);
  if (in_view == 0) return false;
  const char* start = from.block + from.pos;
  auto* end = static_cast<const char*>(std::memchr(start, '\n', in_view));
  size_t line = end ? size_t(end - start) : in_view;
  bool whole = end || from.length - from.pos < max + 3;
  auto* nul = static_cast<const char*>(std::memchr(start, '\0', std::min(line, max + 1)));
  size_t taken = nul ? size_t(nul - start) : line;  // bytes of the line the piece comes from
  size_t length = without_crs(start, taken);
  bool fits = nul || (whole && length <= max);
  if (!fits) length = without_crs(start, taken = max);
  std::memcpy(into, start, length);
  into[length] = '\0';
  from.pos += taken;
  out = Piece{length, fits, false};
  if (nul) {
    out.nul_cut = skip_rest_of_line(from);
  } else if (fits && end) {
    ++from.pos;  // the LF
  }
  return true;
}

// One per program, like the reader: reading is not reentrant.
LineSource source;
char logical_line[reader_line_size];

void read_logical_line() {
  read_line(logical_line);
  if (reader.on_line_read) reader.on_line_read(reader.line_start);
}

// Cuts the file into logical lines (continuations joined, lines that outgrow the buffer
// dropped) and reads each, until the file ends or an object cannot be allocated. 0 when a read
// failed before the end.
int read_lines(FILE* file) {
  source = LineSource{};
  source.file = file;
  source.last_byte = '\n';
  fill_window(source, 2);
  if (source.length > 0) note_head_options(source.block, source.length);
  size_t kept = 0;  // characters of the logical line gathered from earlier physical lines
  Piece piece;
  while (!reader.out_of_memory) {
    if (kept == 0) reader.line_start = reader.physical_lines + 1;
    char* into = logical_line + kept;
    if (!next_piece(source, into, reader_line_size - 1 - kept, piece)) break;
    ++reader.physical_lines;
    if (piece.nul_cut) report_drop_at(drop_nul_byte, reader.physical_lines, "");
    if (kept > 0 && !piece.line_ended) {
      skip_rest_of_line(source);
      report_drop(drop_long_line, logical_line);
      kept = 0;
      continue;
    }
    if (piece.length > 0 && into[piece.length - 1] == '\\') {
      into[piece.length - 1] = '\0';
      kept += piece.length - 1;
      continue;
    }
    read_logical_line();
    kept = 0;
  }
  if (source.failed) return 0;
  if (kept > 0 && !reader.out_of_memory) read_logical_line();  // ended inside a continuation
  if (source.text_after_ctrl_z) {
    report_drop_at(drop_after_ctrl_z, reader.physical_lines + (source.ctrl_z_line_start ? 1 : 0),
                   "");
  }
  return 1;
}

}  // namespace

FILE* open_script(const char* path) { return platform::dos_fopen(path, "rb"); }

int read_command(const char* position) {
  int kind = parse_command(position, &reader.command);
  reader.resume = reader.command.next;
  return kind;
}

void read_line(char* line) {
  char* part = line;
  while (part) {
    if (part[0] == '\f') ++part;
    if (part[0] == '!' || part[0] == 1 || part[0] == 2) {
      read_command_line(part + 1);
      return;
    }
    part = read_plain_text(part);
  }
}

int read_script(FILE* file, const char* file_name) {
  reader.command_count = 0;
  reader.physical_lines = 0;
  reader.text_y = 0;
  reader.regions = 0;
  reader.out_of_memory = false;
  int ok = read_lines(file);
  if (!ok) platform::report_sys_error("Error reading file \"%s\"!", file_name);
  std::fclose(file);
  scene_modified = 0;
  if (!ok) return read_error;
  return reader.out_of_memory ? read_out_of_memory : read_done;
}

int load_script_file(const char* path) {
  FILE* file = open_script(path);
  if (!file) return read_not_opened;
  return read_script(file, path);
}
