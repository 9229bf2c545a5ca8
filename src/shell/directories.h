#pragma once
// The working directories: each kind of file has a search list of directories, read from
// CANVORA.DIR at start-up, with a default for every kind the file leaves out. The lists serve
// open_on_search_path, the file selector's starting directory (the first of each list) and its
// "Available Directories" chooser.

#include <cstdio>
#include <iterator>

#include "scene/scene.h"
#include "scene/search_lists.h"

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

// Exit codes with which start-up ends when the configuration cannot be read.
inline constexpr int exit_directory_config = 40;  // read error, or no memory for a directory
inline constexpr int exit_unknown_specifier = 45;

// Reads CANVORA.DIR from the current directory when it is there and gives every kind left
// empty its default (the configuration kind also gets the program's data directory). Returns
// 0, or the exit code start-up must end with; the failure was reported (an unknown specifier
// on the console, after which it has waited for a key).
int read_directory_config();

// How check_directories treats a missing directory: ask the user, make every missing one
// without asking (after "M"), or leave them (after "S").
enum DirectoryCheckMode { check_ask, check_make_all, check_skipped };

// Checks that every directory of every search list exists, the configuration list last, and
// offers on the console to create each missing one, prefix by prefix: (C)reate it, (M)ake all
// necessary directories, or (S)kip configuration. Returns 0 when a directory could not be
// created (start-up then ends with code 11), otherwise 1 (also after Skip). A console that
// can give no key (no terminal) counts as Skip.
int check_directories();

// Empties every search list (before reading the configuration again, and at shutdown).
void clear_directory_config();

// Opens a scene named by the user for reading as text: as given, else its name and extension
// along the scripts search list. Only a regular file (or a link to one) opens, so that a FIFO
// or a device under the name is never waited on. On success name holds the path opened (size bytes
// of room). Null when neither works.
FILE* open_scene_file(char* name, size_t size);
