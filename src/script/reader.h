#pragma once
// The script reader: turns a VGX script into SceneObjects appended to the Scene, notes the
// output options the file's head implies, and remembers what its commands leave for the
// drawing state and the current tool. Plain text lines become positioned text objects.

#include <cstdint>
#include <cstdio>

#include "scene/scene.h"
#include "script/syntax.h"

inline constexpr int reader_line_size = 4096;  // one logical line and its terminator
inline constexpr int max_mouse_regions = 128;

// The attributes and tool a file's commands leave behind; the loader copies every field whose
// follow_* bit is set into the DrawingState and the EmittedState (the palette into the palette
// and its copy) and makes the tool current.
enum FollowBit : uint32_t {
  follow_color = 1 << 0,         // color
  follow_font = 1 << 1,          // font, char_size
  follow_write_mode = 1 << 2,    // write_mode
  follow_fill = 1 << 3,          // fill_style, fill_color
  follow_user_pattern = 1 << 4,  // user_pattern
  follow_line_style = 1 << 5,    // line_style, line_pattern, thickness
  follow_palette = 1 << 6,       // palette
  follow_fill_toggle = 1 << 7,   // fill_toggle
  follow_tool = 1 << 8,          // tool
};

struct FollowedState {
  uint32_t set;  // FollowBit values of the fields some command set
  int16_t color;
  int16_t font;
  int16_t char_size;
  int16_t write_mode;
  int16_t fill_style;  // 12 for a user pattern
  int16_t fill_color;
  int16_t line_style;
  int16_t line_pattern;
  int16_t thickness;
  uint8_t user_pattern[8];
  uint8_t palette[16];
  int16_t fill_toggle;  // 0 off, 1 on
  int16_t tool;         // ToolId
};

// Something reading leaves out, for vgx check. The editor reads without listening.
enum ReadDropKind {
  drop_bad_command,   // unknown or malformed command; text is the rest of its line
  drop_long_line,     // a logical line outgrew the buffer through continuations
  drop_extra_region,  // a mouse region beyond the 128 the table holds; text is the command
  drop_nul_byte,      // a NUL byte ended the physical line early; the text after it is lost
  drop_after_ctrl_z,  // a Ctrl-Z ended the file, and text after it is not read; line of the Ctrl-Z
  drop_no_memory,     // an object could not be allocated: reading stopped at this line
};

struct ReadDrop {
  ReadDropKind kind;
  uint32_t line;     // physical line where the logical line began (for a NUL byte or a Ctrl-Z,
                     // the line it is on), from 1
  const char* text;  // what was dropped, from its "|" (not terminated at the command's end); ""
                     // for the kinds that quote nothing
};

// The reader's state, reset for every file.
struct ScriptReader {
  ParsedCommand command;    // values and text of the command being read
  const char* resume;       // where the next command of the line starts; "" ends it
  uint32_t physical_lines;  // lines read from the file
  uint32_t line_start;      // physical line where the current logical line began
  uint32_t command_count;   // commands recognised in this file
  int16_t text_y;           // y of the next plain text line; grows by 8
  int regions;              // mouse regions entered from this file
  bool out_of_memory;       // an object could not be allocated, and reading stopped
  FollowedState follow;
  void (*on_drop)(const ReadDrop& drop);  // null: drops go unremarked
  void (*on_line_read)(uint32_t line);     // after each logical line, with the line it began on
};

extern ScriptReader reader;

// How reading a script ended.
enum ReadResult : int {
  read_out_of_memory = -2,  // an object could not be allocated: the store reported it, reading
                            // stopped there and the objects read before stay
  read_error = -1,          // a read failed before the end: reported, the program must end
                            // (exit code 25); the objects read stay
  read_not_opened = 0,      // load_script_file only: the file cannot be opened (errno says why)
  read_done = 1,
};

// Opens a script for reading, without searching. The reader takes its bytes as they are: a line
// ends at LF (the CRs before it are dropped) and a Ctrl-Z ends the file. Null when it cannot be
// opened.
FILE* open_script(const char* path);

// Reads the file to its end, appending to the Scene, closes it and clears scene_modified.
// read_done, read_error ("Error reading file \"%s\"!" with file_name was reported) or
// read_out_of_memory.
int read_script(FILE* file, const char* file_name);

// Handles one logical line (modified in place): a command line or a plain text line.
void read_line(char* line);

// Matches and reads the command at position into reader.command and sets reader.resume after
// it. Returns the kind, or -1 (resume is then "") when no command starts there.
int read_command(const char* position);

// Opens path and reads it into the Scene, as start-up reads the file named on the command line
// (without searching): read_script's result, or read_not_opened.
int load_script_file(const char* path);
