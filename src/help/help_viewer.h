#pragma once
// The help viewer: one screen of the help file at a time over the whole screen, its links drawn
// in blue and followed by mouse and keys, a history to go back through, and the buttons
// CONTENTS, CANCEL and BACK. Each screen shown is told to the message watcher as kind "help".

inline constexpr int help_history_size = 64;  // topics BACK can return through
inline constexpr int help_max_screen_links = 50;

// Shows topic on display page 1 and returns when the user closes the viewer; page 0 is shown
// again untouched. A negative topic returns at once; a call while the viewer is open beeps
// (beep_error) and returns.
void help_show(int topic);
// help_show drawn on the current display page: the viewport is cleared before and after.
void help_show_in_place(int topic);
// Makes help_show the toolkit's help hook: F1 in dialogs and fields, HELP buttons, menus.
void help_viewer_install();
