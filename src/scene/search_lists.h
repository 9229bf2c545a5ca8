#pragma once
// The directory search lists: for each kind of file, the directories it is looked for in. The
// shell fills them from CANVORA.DIR at start-up (shell/directories.h); the loaders of icons,
// help and resources below it read them, so the record lives down here with the list type and
// open_on_search_path.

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

// One list per kind; payloads are malloc'd directory strings ending in "\", in file order.
// Empty until the configuration is read.
extern LinkedList search_lists[directory_kind_count];

// open_on_search_path for data files (help, resources, icons and the style files): only a
// regular file, or a link to one, opens (dos_fopen_regular); a directory that holds something
// else under the name is passed over. When nothing opens, errno is the first such refusal's,
// else that of the last directory tried.
FILE* open_regular_on_search_path(const LinkedList* search, char* file_name, size_t size,
                                  const char* mode);
