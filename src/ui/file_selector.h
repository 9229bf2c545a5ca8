#pragma once
// The file selector: a pick list of the files in a directory with path, pattern and file name
// fields, used for every file the program loads or saves. Rows and names are described in
// ui/file_listing.h.

#include <cstddef>

#include "scene/search_lists.h"
#include "ui/dialog.h"

namespace ui {

// The rows of a file dialog's control table, in table order.
enum FileDialogControl {
  file_ok,              // "  OK  ", the default control
  file_cancel,          // "CANCEL"
  file_path,            // the path field
  file_pattern,         // the pattern field
  file_name,            // the file name field; takes every key
  file_title,           // the title label, "???? VGX file" and the like
  file_path_label,      // "Path"
  file_pattern_label,   // "Pattern"
  file_name_label,      // "Filename"
  file_config,          // "CONFIG": one of the configured directories
  file_option,          // "OPTION": the scene output options (scene dialogs only)
  file_dialog_size,
};

inline constexpr int k_file_field_length = 38;
inline constexpr size_t k_file_buffer_size = 128;  // the directory and name buffers
inline constexpr size_t k_file_title_size = 32;

// The titles of the kinds of file; the first four characters become "Load" or "Save".
inline constexpr const char* k_file_titles[] = {
    "???? VGX file",          "???? Icon file",    "???? C Icon file", "???? Fill Pattern file",
    "???? Palette file",      "???? Text file",    "???? Button file",
};

// A caller's file dialog: its control table and the title it shows. The fields' buffers are
// set by file_select.
struct FileDialog {
  Control controls[file_dialog_size];
  char title[k_file_title_size];
};

// Fills dialog with the standard file dialog under title (one of k_file_titles). Returns the
// control count to give file_select: 11 with the OPTION button, 10 without.
int file_dialog_init(FileDialog& dialog, const char* title, bool with_option);

// What the selector's CONFIG and OPTION buttons open; the application sets them.
struct FileSelectorHooks {
  const char* (*choose_directory)();  // one of the configured directories, or null
  void (*output_options)();           // the scene output options dialog
};
extern FileSelectorHooks g_file_selector_hooks;

// Runs the selector. dir (k_file_buffer_size bytes) and pattern (at least 39) start the path
// and pattern fields and receive them back when the user changes directory; name
// (k_file_buffer_size) is the name field, emptied first unless keep_name. Returns the full path
// of the chosen file, upper-cased (a host-only name keeps its own spelling), in a buffer shared
// by every call; null when cancelled or when the listing could not be made.
const char* file_select(int save, int control_count, Control* controls, int keep_name,
                        int help_topic, char* dir, char* pattern, char* name);

// Where the selector of one kind of file shows its files: until the user moves elsewhere, the
// first directory of the kind's search list and the kind's pattern. Zeroed: not opened yet.
struct KindFolder {
  char dir[k_file_buffer_size];
  char pattern[k_file_buffer_size];
  bool set;
};

// file_select in the standard dialog under title (no OPTION button) from folder, which the
// first call points at kind's first search directory and pattern; the user's moves stay in it.
const char* select_in_folder(KindFolder& folder, DirectoryKind kind, const char* pattern,
                             int save, const char* title, int keep_name, int help_topic,
                             char* name);

// Frees the list and rows of a selector still running, without touching the screen: for a run
// that ends while it is open (its window goes with it).
void file_selector_abandon();

}  // namespace ui
