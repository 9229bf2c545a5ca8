#pragma once
// The verbs of the vgx companion and the argument handling they share.
// Exit codes: 0 success, 1 the check or save found a problem, 2 the input could not be read
// or the arguments are wrong (with a one-line message on stderr).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/vgx/render_file.h"

namespace vgx {

inline constexpr int exit_ok = 0;
inline constexpr int exit_problem = 1;
inline constexpr int exit_usage = 2;

// One option a verb accepts: "--width" with a value, or "--points" as a flag.
struct OptionSpec {
  std::string_view name;
  bool takes_value;
};

// The arguments of one verb after parsing: positionals in order, options as given.
struct Args {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for flags)

  bool has(std::string_view name) const;
  // The value of the last occurrence of an option, or def when it is absent.
  std::string value(std::string_view name, std::string_view def = {}) const;
};

// Splits argv into positionals and the options of spec. Returns 1, or 0 with a message in
// error for an unknown option or a missing value. "--" ends the options.
int parse_args(std::span<char* const> argv, std::span<const OptionSpec> spec, Args& out,
               std::string& error);

// Parses a whole decimal number in [lo, hi]; returns 1, or 0 when text is not one.
int parse_int(std::string_view text, long lo, long hi, long& out);

// 1 when path names a file: it is not empty and does not end in a separator.
int names_a_file(std::string_view path);

// A host command or other text of a script made safe to show: each control character
// (codes 0-31 and 127) becomes \x and two hex digits and a backslash becomes \\, so nothing
// in it acts on a terminal or a log and the escapes cannot be mistaken for text. The other
// characters stay in code page 437.
std::string escape_controls(std::string_view text);

// A hot key as a person reads it: Ctrl and the letter for 1-26, the character in quotes, or
// its code (the blank, 127 and up).
std::string hotkey_name(int key);
// The hot key compared in either case: a lower-case letter as its capital.
int hotkey_upper(int key);

// Prints "vgx: message" and the verb's usage line to stderr; returns exit_usage.
int usage_error(std::string_view verb, std::string_view message);

// A verb: its name, usage line, one-line summary and handler (argv starts after the verb).
struct Verb {
  std::string_view name;
  std::string_view usage;
  std::string_view summary;
  int (*run)(std::span<char* const> argv);
};

std::span<const Verb> verb_table();

int run_help(std::span<char* const> argv);
int run_res(std::span<char* const> argv);
int run_list(std::span<char* const> argv);
int run_check(std::span<char* const> argv);
int run_write(std::span<char* const> argv);
int run_optimize(std::span<char* const> argv);
int run_render(std::span<char* const> argv);
int run_view(std::span<char* const> argv);
int run_play(std::span<char* const> argv);
int run_try(std::span<char* const> argv);

// The options of the verbs that open a window.
inline constexpr OptionSpec k_window_options[] = {{"--scale", true}, {"--aspect", false}};

// Opens the window of a verb with --scale and --aspect of args: the window backend installed,
// then reset_devices, and the step prompt waiting on the window. exit_ok, or exit_usage after
// a message on stderr; close it with platform::set_backend(nullptr).
int open_window(std::string_view verb, const Args& args);

// The toolkit state and the mouse as a program starts with them, on the current backend.
void reset_devices();

// One object as `vgx list --values` prints it: kind, count and values, a TAB and the text, and
// the end of the line.
std::string values_line(const SceneObject* object);

// The command letters of a kind ("R", "1I"), with the escape of rows 54 and 59 shown as "ESC".
std::string command_letters(int kind);

// Loads a script into an empty Scene as a new editor loads the file named on its command line
// (a new setup record, then the reader). exit_ok; exit_problem when the read ran out of memory
// (the store reported it); exit_usage after a message on stderr.
int load_input(const std::string& path);

// Loads a script as a new editor does at start-up: CANVORA.DIR of the current directory (so
// the icon directories are the editor's), then load_input. Messages of a later replay go to
// stderr naming the object. exit_ok, exit_problem as load_input, or exit_usage after a message
// on stderr.
int load_as_started(const std::string& path);

// load_as_started, then the first display, so the regions, clipboard and button style are
// those the replay leaves.
int load_and_show(const std::string& path, const RenderOptions& options);

}  // namespace vgx
