#pragma once
// Loading and saving scenes from the editor: Load Scene and Save Scene with their questions,
// the file selector over the scripts directory, the "Scene Output Options" dialog, the
// "Available Directories" chooser, and the names the scene was loaded and saved under.

#include <cstddef>
#include <cstdio>

#include "scene/scene.h"
#include "script/reader.h"
#include "ui/file_selector.h"

// Help topics of the flows.
inline constexpr int topic_file_selector = 102;
inline constexpr int topic_append_or_erase = 343;  // "Append to Scene, or Erase ..."
inline constexpr int topic_save_before_load = 344;
inline constexpr int topic_overwrite = 386;
inline constexpr int topic_output_options = 566;

// The names of the scene and where the scripts selector stands, kept for the whole run.
struct SceneFiles {
  char name[ui::k_file_buffer_size];    // the scene's file name: the selector's default name
  char loaded[ui::k_file_buffer_size];  // the loaded file name, for messages
  char dir[ui::k_file_buffer_size];     // the selector's path field
  char pattern[ui::k_file_field_length + 1];
  bool dir_set;  // dir and pattern have been taken from the scripts search list
};
extern SceneFiles scene_files;

// Empties the scene's names and the save target (a new scene, loading with erase).
void forget_scene_names();

// Puts the editor's routines into the file selector's CONFIG and OPTION buttons and the
// optimizer's window and redraw; start-up calls it once.
void scene_files_install();

// Copies what the loaded file's commands leave behind into the DrawingState and EmittedState
// (a followed palette onto the surface and its copy) and the fill toggle.
void apply_followed_state(const FollowedState& follow);

// Reads the open script file at path into the Scene under the "Loading file" window, following
// its attributes afresh; a read error ends the editor with code 25.
void read_with_loading_window(FILE* file, const char* path);

// Load Scene (F2, Alt-L, the menu): the file selector, then the append-or-erase question and
// the save before erasing; reads the file under the "Loading file" window, redraws and makes
// the tool the file last used current. A read error ends the editor with code 25.
void load_scene();

// Save Scene (F3, Alt-S, the menu and the save questions): the file selector in save mode, the
// overwrite question for an existing file, then the writer. 1 when the file was written (the
// scene is then unmodified and named after the file); 0 on cancel or failure.
int save_scene();

// The "Scene Output Options" dialog (Ctrl-C, the selector's OPTION): 1 when closed with OK and
// the options were updated, 0 otherwise.
int output_options_dialog();

// The "Available Directories" chooser over the first 20 directories of search: the chosen
// directory, or null for "...EXIT...", Escape or an empty list.
const char* choose_directory(const LinkedList* search);
