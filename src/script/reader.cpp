#include "script/reader.h"

#include <cstring>

#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "script/output_options.h"
#include "ui/utility.h"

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
enum class Creates { values, command, text, region, nothing };

Creates creates(int kind) {
  switch (kind) {
    case kind_text_at:
    case kind_icon:
    case kind_save_icon:
    case kind_text_block_line:
    case kind_button:
    case kind_define_variable:
    case kind_query_variable:
    case kind_local_scene:
    case kind_file_query:
    case kind_block_transfer:
      return Creates::command;
    case kind_mouse_area:
      return Creates::region;
    case kind_marker:
      return Creates::nothing;
    case kind_text:
      return Creates::text;
    default:
      return Creates::values;
  }
}

void report_drop(ReadDropKind kind, const char* text) {
  if (reader.on_drop) reader.on_drop(ReadDrop{kind, reader.line_start, text});
}

void set_tool(int16_t tool) {
  reader.follow.tool = tool;
  reader.follow.set |= follow_tool;
}

void set_fill_toggle(int16_t on) {
  reader.follow.fill_toggle = on;
  reader.follow.set |= follow_fill_toggle;
}

// Keeps the followed drawing state and tool in step with one command read.
void follow_command(int kind, const int16_t* v) {
  FollowedState& f = reader.follow;
  switch (kind) {
    case kind_color:
      f.color = v[0];
      f.set |= follow_color;
      break;
    case kind_text:
      set_tool(tool_text);
      break;
    case kind_font_style:
      f.font = v[0];
      f.char_size = v[2];
      f.set |= follow_font;
      break;
    case kind_line:
      set_tool(tool_line);
      break;
    case kind_rectangle:
      set_fill_toggle(0);
      set_tool(tool_rectangle);
      break;
    case kind_circle:
      set_fill_toggle(0);
      set_tool(tool_circle);
      break;
    case kind_arc:
      set_tool(tool_arc);
      break;
    case kind_oval:
      set_fill_toggle(0);
      set_tool(tool_ellipse);
      break;
    case kind_polygon:
      set_fill_toggle(0);
      set_tool(tool_polygon);
      break;
    case kind_bar:
      set_tool(tool_filled_bar);
      break;
    case kind_flood_fill:
      set_tool(tool_flood_fill);
      break;
    case kind_write_mode:
      f.write_mode = v[0];
      f.set |= follow_write_mode;
      break;
    case kind_filled_oval:
      set_fill_toggle(1);
      set_tool(tool_ellipse);
      break;
    case kind_fill_style:
      f.fill_style = v[0];
      f.fill_color = v[1];
      f.set |= follow_fill;
      break;
    case kind_custom_fill:
      f.fill_style = 12;
      f.fill_color = v[8];
      for (int i = 0; i < 8; ++i) f.user_pattern[i] = uint8_t(v[i]);
      f.set |= follow_fill | follow_user_pattern;
      break;
    case kind_filled_polygon:
      set_fill_toggle(1);
      set_tool(tool_polygon);
      break;
    case kind_line_style:
      f.line_style = v[0];
      f.line_pattern = v[1];
      f.thickness = v[2];
      f.set |= follow_line_style;
      break;
    case kind_pixel:
      set_tool(tool_pixel);
      break;
    case kind_palette:
      for (int i = 0; i < 16; ++i) f.palette[i] = uint8_t(v[i]);
      f.set |= follow_palette;
      break;
    case kind_mouse_area:
      set_tool(tool_mouse_field);
      break;
    default:
      break;
  }
}

// Creates what one command read stands for. The command is the one in reader.command.
void create_object(int kind, const char* command_text) {
  const ParsedCommand& c = reader.command;
  bool at_head = reader.command_count <= 2;
  if (kind == kind_kill_fields && at_head) {
    set_kill_fields(setup, true);
    return;
  }
  if (kind == kind_reset_windows && at_head) {
    setup.reset_windows = 1;
    return;
  }
  switch (creates(kind)) {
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
        report_drop(drop_extra_region, command_text);
      }
      break;
  }
}

bool only_blanks(const char* text) { return text[std::strspn(text, " \t")] == '\0'; }

// Reads the commands of a command line, from the character after its introducer.
void read_command_line(const char* commands) {
  reader.resume = commands;
  while (*reader.resume) {
    const char* at = reader.resume;
    int kind = read_command(at);
    if (kind < 0) {
      // A lone "|" ends lines whose last text would otherwise lose its final character.
      if (!only_blanks(at) && std::strcmp(at, "|") != 0) report_drop(drop_bad_command, at);
      return;
    }
    ++reader.command_count;
    create_object(kind, at);
    follow_command(kind, reader.command.values);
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

// Skips the rest of a physical line that did not fit the buffer.
void skip_rest_of_line(FILE* file) {
  int c;
  while ((c = std::fgetc(file)) != EOF && c != '\n') {
  }
}

// A form feed at the very start of the file turns on Add CLS; with a line end right after
// it, Leading C/R too.
void note_head_options(const char* first_line) {
  if (first_line[0] != '\f') return;
  setup.form_feed = 1;
  if (first_line[1] == '\r' || first_line[1] == '\n') setup.leading_line_end = 1;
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
  int ok = 1;
  size_t kept = 0;  // characters of the logical line gathered from earlier physical lines
  while (true) {
    if (kept == 0) reader.line_start = reader.physical_lines + 1;
    char* chunk = reader.line + kept;
    if (!std::fgets(chunk, int(reader_line_size - kept), file)) {
      if (std::ferror(file)) {
        platform::report_sys_error("Error reading file \"%s\"!", file_name);
        ok = 0;
      } else if (kept > 0) {
        read_line(reader.line);  // the file ended inside a continued line
      }
      break;
    }
    ++reader.physical_lines;
    if (reader.physical_lines == 1) note_head_options(chunk);
    size_t n = std::strlen(chunk);
    bool line_ended = (n > 0 && chunk[n - 1] == '\n') || std::feof(file);
    if (kept > 0 && !line_ended) {
      skip_rest_of_line(file);
      report_drop(drop_long_line, reader.line);
      kept = 0;
      continue;
    }
    strip_line_end(chunk);
    n = std::strlen(chunk);
    if (n > 0 && chunk[n - 1] == '\\') {
      chunk[n - 1] = '\0';
      kept += n - 1;
      continue;
    }
    kept = 0;
    read_line(reader.line);
  }
  std::fclose(file);
  scene_modified = 0;
  return ok;
}

int load_script_file(const char* path) {
  FILE* file = open_script(path);
  if (!file) return 0;
  return read_script(file, path) ? 1 : -1;
}
