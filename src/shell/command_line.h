#pragma once
// The command line: canvora [-nmz] [input-file]. Switches are case-insensitive letters after
// "-" or "/", several to one argument; the last argument without either is the file to open.

#include <string>

inline constexpr int exit_usage = 10;
inline constexpr int command_name_size = 80;  // the file argument is cut to this length

// What the arguments asked for.
struct CommandLine {
  int intro;                  // 1 unless -N: show the intro screen
  int zoom_override;          // 1 unless -Z
  int zoom_off;               // -Z was given: zooming windows start off
  int mouse_switch;           // -M was given; nothing reads it, the mouse check runs before
  std::string file_argument;  // upper-cased, at most 80 characters; empty when none
};
extern CommandLine command_line;

// Reads the arguments after the program name into command_line (reset first). Returns 0, or
// exit_usage after writing the usage text to stderr ("?", "HELP", "-HELP", "/HELP" or a
// switch other than N, M and Z).
int parse_command_line(int argc, char** argv);

// The usage text, as parse_command_line writes it.
void print_usage();

// Forgets the save target, then gives the file start-up loads: the file argument completed with
// "VGX\" and ".VGX", opened as given or by its name along the scripts search list. Empty when there
// is no argument, it names a device, or it is nowhere; no message either way.
std::string resolve_start_file();
