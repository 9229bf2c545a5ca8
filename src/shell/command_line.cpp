/*
 * Turns the program's arguments into the global command_line and finds the scene that start-up
 * loads. parse_command_line has to run first, since resolve_start_file takes the file argument
 * from command_line. Arguments are upper-cased before they are tested.
 */
#include "shell/command_line.h"

#include <cstdio>

#include "platform/console.h"
#include "scene/scene.h"
#include "script/writer.h"
#include "shell/directories.h"
#include "util/utility.h"

CommandLine command_line{1, 1, 0, 0, {}};

namespace {

constexpr const char* k_usage[] = {
    "\n",
    "Format: CANVORA [-nmz] [input-file]\n\n",
    "This is a general Paint Program for reading/writing VGX Script Files.  You\n",
    "may load an already existing script file by typing CANVORA <file>.\n\n",
    "The -N parameter suppresses the Intro Screen\n",
    "    -M instruct Canvora NOT to check for mouse presence\n",
    "    -Z disables Zooming Windows\n\n",
};

bool asks_for_help(const std::string& arg) {
  return arg == "?" || arg == "HELP" || arg == "-HELP" || arg == "/HELP";
}

// Applies the switch letters after the first character; 0 at a letter that is none.
int apply_switches(const std::string& arg) {
  // Letters before a bad one have already taken effect: "-NX" clears intro, then fails at X. A
  // lone "-" passes and changes nothing.
  for (size_t i = 1; i < arg.size(); ++i) {
    switch (arg[i]) {
      case 'N':
        command_line.intro = 0;
        break;
      case 'M':
        command_line.mouse_switch = 1;
        break;
      case 'Z':
        command_line.zoom_off = 1;
        command_line.zoom_override = 0;
        break;
      default:
        return 0;
    }
  }
  return 1;
}

}  // namespace

void print_usage() {
  for (const char* line : k_usage) platform::console_write(stderr, line);
}

int parse_command_line(int argc, char** argv) {
  command_line = CommandLine{1, 1, 0, 0, {}};
  for (int i = 1; i < argc; ++i) {
    std::string arg = upper_case(argv[i]);
    if (asks_for_help(arg) || ((arg[0] == '-' || arg[0] == '/') && !apply_switches(arg))) {
      print_usage();
      return exit_usage;
    }
    // A later file argument replaces an earlier one, and an empty argument clears it.
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/'))
      command_line.file_argument = arg.substr(0, command_name_size);
  }
  return 0;
}

std::string resolve_start_file() {
  save_state.target.clear();
  if (command_line.file_argument.empty()) return {};
  std::string name = complete_path(command_line.file_argument, "VGX\\", ".VGX");
  if (is_device_name(name.c_str())) return {};
  char found[256];
  // A path of 256 characters or more gives no file rather than a cut name.
  if (name.size() >= sizeof found) return {};
  std::snprintf(found, sizeof found, "%s", name.c_str());
  FILE* file = open_scene_file(found, sizeof found);
  if (!file) return {};
  // The file is opened only to prove that it can be read; by now found may hold the path from the
  // search list instead.
  std::fclose(file);
  return found;
}
