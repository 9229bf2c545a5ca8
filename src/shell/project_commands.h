#pragma once
// The editor's project-level commands. Exit is built; the others of the project menu follow
// with the pieces they need.

// Help topics of Exit's questions.
inline constexpr int topic_save_before_exit = 347;  // "Save file before exiting?"
inline constexpr int topic_exit_to_dos = 348;       // "      Exit to DOS?       "

// Exit (Alt-X, the Project menu, closing the window): with a modified scene asks "Save file
// before exiting?" (YES runs Save Scene; Escape or a failed save ends the command), with a
// scene that is not empty asks "Exit to DOS?" (default NO after a declined save), then ends
// the editor with code 0. Returns when the user stays.
void exit_program();

// Save Scene as Exit runs it: 1 when the scene was saved. Until the file selector exists it is
// the short beep of a command not built yet, and counts as a failed save.
int save_scene_for_exit();
