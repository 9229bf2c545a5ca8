#pragma once
// The script writer. A save runs in two stages: the objects are written as "!" command lines
// to an intermediate file beside the target, then finish_script copies that file into a
// temporary file in the same directory, applying the file-level options (form feed, leading
// line end, wrapping at the file width, maximum size), and renames it over the target only
// when everything was written. Files are text: a line end is one character to the writer and
// CR LF on disk.
//
// Each save names its own files "TEMPVGX$.$$$" (intermediate) and "TEMPVGX$.!!!" (temporary)
// followed by a dot and six random characters, created exclusively (see dos_create_temp), so
// saves running at once never share a file and no existing file or link is ever written
// through. What a killed save leaves is removed by a later save in that directory once it is
// an hour old. The target must be a regular file or a link to one that the user may write; a
// save through a link replaces the file it names, with that file's permissions.
//
// Grouping: commands share a "!" line while it stays within script_line_limit characters; a
// longer command gets a line of its own. With "~1~ Cmd/Line" every command has its own line.
// The kill fields and reset windows options become "1K" and "*" commands at the head (in that
// order); when a scene object of either kind would otherwise be among the first two commands
// (where the reader takes them as options), "#" markers fill the head first.
//
// Objects whose values do not fit their template: missing number fields are written as 0
// (Disable Text's five-value "w" reads back as a "w" of six zeros), values beyond the template
// are not written, at most the 511 values the reader keeps are written, and a pencil drawing
// ("x", whose template has no fields) is written as the "P" polygon it draws like, or as a
// bare "x" when its values draw nothing. A line whose last text ends in a CR, LF or backslash
// (which the line end would change) is closed by a lone "|", which reads as nothing.

#include <cstdint>
#include <cstdio>
#include <string>

#include "scene/scene.h"
#include "script/output_options.h"

// The names a save's temporary and intermediate files begin with.
inline constexpr const char* temp_script_name = "TEMPVGX$.!!!";
inline constexpr const char* intermediate_script_name = "TEMPVGX$.$$$";
inline constexpr int script_line_limit = 79;   // characters of a "!" line holding several commands
inline constexpr int finish_line_size = 4000;  // intermediate lines are read up to 3999 characters

// The wrapper's file width (0 none). setup.file_width is its stored copy; the options dialog and
// the setup loader keep the two equal.
extern uint16_t wrap_width;

struct SaveState {
  std::string target;  // the save target name; empty when none is set
  int32_t written;     // characters handed to the temporary file, a line end counting one
  FILE* temp;          // the temporary file while finish_script runs
};
extern SaveState save_state;

// The command text of one object as it is written ("|", letters, fields, escaped text).
// Empty for a kind outside the table.
std::string object_command(const SceneObject* object);

// The object-writing stage: every object of list as a command on "!" lines to out, with the
// head commands and grouping of the setup options. 1, or 0 when a write failed.
int write_objects(const LinkedList* list, FILE* out);

// Copies the intermediate file into a new temporary file beside the save target with the
// file-level options and replaces the target with it. The intermediate file is deleted in
// every case but a device name. 1 on success; 0 after one message (also when no target is set or
// the target cannot be saved to), with the old target untouched and no temporary file left.
int finish_script(const char* intermediate_path);

// Formats into a scratch buffer and writes it to the temporary file: refused with "File is
// larger than %ld bytes!" when it would bring the file to the maximum size - 1 or beyond.
int write_counted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes one line and a line end, split into lines of at most wrap_width characters, each
// continued one ending in "\".
int write_wrapped(const char* line);

// Saves the Scene to path as Save Scene does once the path is chosen: refuses a path that
// names no file or a device and a target that cannot be saved to, auto-optimizes the Scene
// when the option is on, writes the objects and finishes the file; path is the save target.
// 1 when the file was written (scene_modified is then cleared); 0 after one message.
int save_scene_to(const char* path);

// "Overwrite file %-7s?" with path's name and extension upper-cased.
std::string overwrite_question(const char* path);

// 1 to go on: when path exists, the answer of ask (1 yes, 0 no, -1 escape) to the overwrite
// question must be yes; when it does not exist, 1 without asking.
int confirm_overwrite(const char* path, int (*ask)(const char* question));
