#include "script/reader.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "script/output_options.h"
#include "util/utility.h"

ScriptReader reader{};

namespace {

constexpr int k_plain_text_limit = 80;  // characters kept of one plain text line
constexpr int k_last_text_row = 348;    // plain text lines below this are ignored
constexpr int k_line_height = 8;

// Tool ids the reader selects (ToolId values).
enum : int16_t {
  tool_text = 0,
  tool_rectangle = 1,
  tool_arc = 2,
  tool_polygon = 3,
  tool_filled_bar = 4,
  tool_line = 5,
  tool_circle = 6,
  tool_ellipse = 7,
  tool_flood_fill = 8,
  tool_mouse_field = 11,
  tool_pixel = 14,
};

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

void report_drop(ReadDropKind kind, const char* text) {
  if (reader.on_drop) reader.on_drop(ReadDrop{kind, reader.line_start, text});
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
// nothing. at is the command in its line, for reports.
void create_object(int kind, const ParsedCommand& c, const char* at) {
  bool at_head = reader.command_count <= 2;
  if (kind == kind_kill_fields && at_head) {
    set_kill_fields(setup, true);
    return;
  }
  if (kind == kind_reset_windows && at_head) {
    setup.reset_windows = 1;
    return;
  }
  switch (k_reading.rows[kind].creates) {
    case Creates::nothing:
      break;
    case Creates::text:
      scene_add_text(kind, c.text, -1);
      break;
    case Creates::command:
      scene_add_command(kind, c.count, c.values, c.text);
      break;
    case Creates::values:
      scene_add_values(kind, c.count, c.values);
      break;
    case Creates::region:
      if (reader.regions < max_mouse_regions && c.text[0] != '\0') {
        if (scene_add_command(kind, c.count, c.values, c.text)) ++reader.regions;
      } else {
        report_drop(drop_extra_region, at);
      }
      break;
  }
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
    create_object(kind, reader.command, at);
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

void add_text_header() {
  const int16_t font[] = {0, 0, 1, 0, 0};
  const int16_t white[] = {15};
  scene_add_values(kind_font_style, 5, font);
  scene_add_values(kind_color, 1, white);
}

// Handles a plain text line; returns where its command part starts, or null when it has none.
char* read_plain_text(char* line) {
  if (reader.text_y > k_last_text_row) return nullptr;
  if (reader.text_y == 0 && line[0] != '\0') add_text_header();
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
    scene_add_command(kind_text_at, 2, at, kept);
  }
  reader.text_y += k_line_height;
  return marker;
}

// A form feed at the very start of the file turns on Add CLS; with a line end right after
// it, Leading C/R too.
void note_head_options(const char* first_line) {
  if (first_line[0] != '\f') return;
  setup.form_feed = 1;
  if (first_line[1] == '\r' || first_line[1] == '\n') setup.leading_line_end = 1;
}

// The file's bytes arrive in large blocks and physical lines are cut from them here, which
// saves the stream's locking and copying for every line.
struct LineSource {
  FILE* file;
  size_t pos;  // block[pos, length) is unread
  size_t length;
  bool file_ended;  // the stream said end of file or error
  bool has_nul;     // the block holds a NUL byte, which ends the line it is in early
  char block[65536];
};

// Refills an empty block; 0 when the stream has nothing more.
int refill(LineSource& from) {
  if (from.file_ended) return 0;
  from.pos = 0;
  from.length = std::fread(from.block, 1, sizeof from.block, from.file);
  if (from.length < sizeof from.block) from.file_ended = true;
  from.has_nul = std::memchr(from.block, '\0', from.length) != nullptr;
  return from.length > 0;
}

// Nothing left to read: what a stream's end-of-file flag says after the last byte was taken.
bool source_ended(LineSource& from) { return from.pos == from.length && !refill(from); }

// Reads like fgets: at most size - 1 characters, up to and including a line end, then a
// terminator. Returns the length strlen would give the result, or -1 when nothing was read.
ptrdiff_t read_physical_line(LineSource& from, char* out, size_t size) {
  size_t room = size - 1;
  size_t n = 0;
  bool has_nul = false;
  while (n < room) {
    if (from.pos == from.length && !refill(from)) break;
    has_nul |= from.has_nul;
    size_t span = std::min(from.length - from.pos, room - n);
    const char* start = from.block + from.pos;
    const void* end = std::memchr(start, '\n', span);
    if (end) span = size_t(static_cast<const char*>(end) - start) + 1;
    std::memcpy(out + n, start, span);
    n += span;
    from.pos += span;
    if (end) break;
  }
  if (n == 0) return -1;
  out[n] = '\0';
  return ptrdiff_t(has_nul ? std::strlen(out) : n);
}

// Skips the rest of a physical line that did not fit the buffer.
void skip_rest_of_line(LineSource& from) {
  while (from.pos < from.length || refill(from)) {
    const char* start = from.block + from.pos;
    const void* end = std::memchr(start, '\n', from.length - from.pos);
    if (end) {
      from.pos += size_t(static_cast<const char*>(end) - start) + 1;
      return;
    }
    from.pos = from.length;
  }
}

// One per program, like the reader: reading is not reentrant.
LineSource source;
char logical_line[reader_line_size];

// Cuts the file into logical lines (physical lines read into the room left, continuations
// joined, lines that outgrow the buffer dropped) and reads each. 0 when a read failed before
// the end.
int read_lines(FILE* file) {
  source = LineSource{};
  source.file = file;
  size_t kept = 0;  // characters of the logical line gathered from earlier physical lines
  while (true) {
    if (kept == 0) reader.line_start = reader.physical_lines + 1;
    char* chunk = logical_line + kept;
    ptrdiff_t length = read_physical_line(source, chunk, reader_line_size - kept);
    if (length < 0) break;
    if (++reader.physical_lines == 1) note_head_options(chunk);
    size_t n = size_t(length);
    bool line_ended = (n > 0 && chunk[n - 1] == '\n') || source_ended(source);
    if (kept > 0 && !line_ended) {
      skip_rest_of_line(source);
      report_drop(drop_long_line, logical_line);
      kept = 0;
      continue;
    }
    n = strip_line_end_of(chunk, n);
    if (n > 0 && chunk[n - 1] == '\\') {
      chunk[n - 1] = '\0';
      kept += n - 1;
      continue;
    }
    read_line(logical_line);
    kept = 0;
  }
  if (std::ferror(file)) return 0;
  if (kept > 0) read_line(logical_line);  // the file ended inside a continuation
  return 1;
}

}  // namespace

FILE* open_script(const char* path) { return platform::dos_fopen(path, "r"); }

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
  int ok = read_lines(file);
  if (!ok) platform::report_sys_error("Error reading file \"%s\"!", file_name);
  std::fclose(file);
  scene_modified = 0;
  return ok;
}

int load_script_file(const char* path) {
  FILE* file = open_script(path);
  if (!file) return 0;
  return read_script(file, path) ? 1 : -1;
}
