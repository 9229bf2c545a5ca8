#include "script/reader.h"

#include <cstring>

#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "script/output_options.h"
#include "script/read_ahead.h"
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

// One command read, from a line read here or read ahead.
struct CommandRead {
  int kind;
  int count;
  const int16_t* values;
  const char* text;  // "" when the command has none
  const char* at;    // the command in its line, for reports
};

// The two kinds that set an output option instead of making an object as one of the file's
// first two commands.
bool sets_head_option(int kind) { return kind == kind_kill_fields || kind == kind_reset_windows; }

// Creates what one command read stands for.
void create_object(const CommandRead& c) {
  bool at_head = reader.command_count <= 2;
  if (c.kind == kind_kill_fields && at_head) {
    set_kill_fields(setup, true);
    return;
  }
  if (c.kind == kind_reset_windows && at_head) {
    setup.reset_windows = 1;
    return;
  }
  switch (k_reading.rows[c.kind].creates) {
    case Creates::nothing:
      break;
    case Creates::text:
      scene_add_text(c.kind, c.text, -1);
      break;
    case Creates::command:
      scene_add_command(c.kind, c.count, c.values, c.text);
      break;
    case Creates::values:
      scene_add_values(c.kind, c.count, c.values);
      break;
    case Creates::region:
      if (reader.regions < max_mouse_regions && c.text[0] != '\0') {
        if (scene_add_command(c.kind, c.count, c.values, c.text)) ++reader.regions;
      } else {
        report_drop(drop_extra_region, c.at);
      }
      break;
  }
}

void take_command(const CommandRead& c) {
  ++reader.command_count;
  create_object(c);
  follow_command(reader.follow, c.kind, c.values);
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
    const ParsedCommand& c = reader.command;
    take_command(CommandRead{kind, c.count, c.values, c.text, at});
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

// Builds on lane, as create_object would make it, what one command stands for.
int build_object(StoreLane* lane, LinkedList& batch, int kind, const ParsedCommand& c) {
  const char* text = c.has_text ? c.text : "";
  switch (k_reading.rows[kind].creates) {
    case Creates::nothing:
      return 1;
    case Creates::text:
      return lane_add_object(lane, &batch, kind, -1, 0, nullptr, text);
    case Creates::command:
      return lane_add_object(lane, &batch, kind, c.count, c.count, c.values,
                             text[0] ? text : nullptr);
    case Creates::values:
      return lane_add_object(lane, &batch, kind, c.count, c.count, c.values, nullptr);
    case Creates::region:
      break;  // runs hold no regions: a report may quote them
  }
  return 0;
}

// On a helper's thread: the object of one command of a run, and what it leaves behind.
int build_command(StoreLane* lane, int kind, const ParsedCommand& c, BuiltRun& run) {
  if (!build_object(lane, run.objects, kind, c)) return 0;
  follow_command(run.follow, kind, c.values);
  run.sets_head_option |= sets_head_option(kind);
  return 1;
}

// Copies into `into` every field that `from` says its commands set.
void merge_followed(FollowedState& into, const FollowedState& from) {
  uint32_t set = from.set;
  if (set & follow_color) into.color = from.color;
  if (set & follow_font) {
    into.font = from.font;
    into.char_size = from.char_size;
  }
  if (set & follow_write_mode) into.write_mode = from.write_mode;
  if (set & follow_fill) {
    into.fill_style = from.fill_style;
    into.fill_color = from.fill_color;
  }
  if (set & follow_user_pattern) std::memcpy(into.user_pattern, from.user_pattern, 8);
  if (set & follow_line_style) {
    into.line_style = from.line_style;
    into.line_pattern = from.line_pattern;
    into.thickness = from.thickness;
  }
  if (set & follow_palette) std::memcpy(into.palette, from.palette, 16);
  if (set & follow_fill_toggle) into.fill_toggle = from.fill_toggle;
  if (set & follow_tool) into.tool = from.tool;
  into.set |= set;
}

// Objects built ahead that the reader made again from their commands; freed once reading is
// over, when no helper builds any more.
LinkedList discarded{};

// Joins the objects of a run built ahead to the Scene. 0 when the reader must read the run's
// lines itself: building ran out of memory, or one of the first two commands of the file may
// set an option instead.
int take_built(const StagedLine& line) {
  BuiltRun& run = *line.built;
  if (!run.complete || (run.sets_head_option && reader.command_count < 2)) {
    list_splice(&discarded, &run.objects);
    return 0;
  }
  list_splice(&Scene, &run.objects);
  merge_followed(reader.follow, run.follow);
  reader.command_count += line.command_count;
  return 1;
}

// A logical line read ahead: command lines come with their commands read, the rest is read
// here.
void take_line(const StagedLine& line) {
  reader.line_start = line.line_start;
  if (line.kind == StagedLineKind::too_long) {
    report_drop(drop_long_line, line.text);
    return;
  }
  if (line.kind == StagedLineKind::plain) {
    read_line(line.text);
    return;
  }
  const StagedCommand* staged = line.commands;
  for (uint32_t i = 0; i < line.command_count; ++i, staged = next_staged(staged)) {
    const char* at = line.text ? line.text + staged->at : nullptr;  // kept when quoted
    take_command(
        CommandRead{staged->kind, staged->count, staged_values(staged), staged_text(staged), at});
  }
  if (line.bad_command >= 0) report_drop(drop_bad_command, line.text + line.bad_command);
}

void take_physical_lines(uint32_t count) { reader.physical_lines = count; }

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
  int ok = read_ahead(file, LineTaker{note_head_options, take_line, take_physical_lines, take_built,
                                      build_command});
  objects_free(&discarded);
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
