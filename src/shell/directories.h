#pragma once
// The working directories: each kind of file has a search list of directories, read from
// CANVORA.DIR at start-up, with a default for every kind the file leaves out. The lists serve
// open_on_search_path, the file selector's starting directory (the first of each list) and its
// "Available Directories" chooser.

#include <cstdio>
#include <iterator>

#include "scene/scene.h"

// Directory kinds, in the order specifiers are tried and lists are checked.
enum DirectoryKind {
  dir_scripts,
  dir_icons,
  dir_c_icons,
  dir_patterns,
  dir_palettes,
  dir_documents,
  dir_buttons,
  dir_grids,
  dir_config,
  directory_kind_count,
};

struct DirectoryKindDef {
  const char* specifier;    // line start in CANVORA.DIR, with its colon and blank
  const char* default_dir;  // used when the file names no directory of the kind
  const char* pattern;      // file selector pattern; "" for the configuration kind
};

// clang-format off
inline constexpr DirectoryKindDef DirectoryKinds[] = {
  {"VGX: ",      "VGX\\",      "*.VGX"},  // dir_scripts
  {"ICONS: ",    "ICONS\\",    "*.ICN"},  // dir_icons
  {"CSPRITES: ", "CSPRITES\\", "*.SPC"},  // dir_c_icons
  {"PATTERNS: ", "PATTERNS\\", "*.PAT"},  // dir_patterns
  {"PALETTES: ", "PALETTES\\", "*.PAL"},  // dir_palettes
  {"DOC: ",      "DOC\\",      "*.DOC"},  // dir_documents
  {"BUTTONS: ",  "BUTTONS\\",  "*.BUT"},  // dir_buttons
  {"GRIDS: ",    "GRIDS\\",    "*.GRD"},  // dir_grids
  {"CONFIG: ",   ".\\",        ""},       // dir_config
};
// clang-format on
static_assert(std::size(DirectoryKinds) == directory_kind_count);

// One list per kind; payloads are malloc'd directory strings ending in "\", in file order.
extern LinkedList search_lists[directory_kind_count];

// Exit codes with which start-up ends when the configuration cannot be read.
inline constexpr int exit_directory_config = 40;  // read error, or no memory for a directory
inline constexpr int exit_unknown_specifier = 45;

// Reads CANVORA.DIR from the current directory when it is there and gives every kind left
// empty its default (the configuration kind also gets the program's data directory). Returns
// 0, or the exit code start-up must end with; the failure was reported (an unknown specifier
// on the console, after which it has waited for a key).
int read_directory_config();

// Empties every search list (before reading the configuration again, and at shutdown).
void clear_directory_config();

// open_on_search_path for data files (help, resources, icons and the style files): only a
// regular file, or a link to one, opens (dos_fopen_regular); a directory that holds something
// else under the name is passed over. When nothing opens, errno is the first such refusal's,
// else that of the last directory tried.
FILE* open_regular_on_search_path(const LinkedList* search, char* file_name, size_t size,
                                  const char* mode);

// Opens a scene named by the user for reading as text: as given, else its name and extension
// along the scripts search list. On success name holds the path opened (size bytes of room).
// Null when neither works.
FILE* open_scene_file(char* name, size_t size);
