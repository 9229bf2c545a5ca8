#pragma once
// The editor's project-level commands besides loading and saving (shell/scene_files.h): New
// Scene, Exit and Save & Exit, the icon-discard question, System Info, the font choosers, the
// Bezier smoothness prompt, and the Zooming Windows and Show Invisible Points switches.

// Help topics of the questions and messages.
inline constexpr int topic_save_before_exit = 347;  // "Save file before exiting?"
inline constexpr int topic_exit_to_dos = 348;       // "      Exit to DOS?       "
inline constexpr int topic_start_over = 349;        // "All objects will be lost.  Start over?"
inline constexpr int topic_discard_icon = 111;      // "Discard Icon modifications?"
inline constexpr int topic_are_you_sure = 661;
inline constexpr int topic_system_info = 331;
inline constexpr int topic_bezier_segments = 356;
inline constexpr int topic_bezier_range = 647;      // "Specify a number from 10-1200"

// Before a command that rebuilds the screen: with edits of the zoom icon editor on the screen,
// "Discard Icon modifications?" and "Are you sure?" (both default NO) must be answered YES.
// 1 to go on, 0 to stop; 1 at once without such edits.
int confirm_discard_icon();

// What New Scene and loading with erase reset: scene_modified, the user fill pattern and the
// drawing state (Line becomes the current tool and is highlighted), the scene's names and the
// save target, the mouse regions.
void reset_scene_state();

// New Scene (Alt-N, the menu): after "All objects will be lost.  Start over?" and
// confirm_discard_icon, empties the scene, the clipboard and the regions, restores the switches
// of the setup record and redraws.
void new_scene();

// Exit (Alt-X, the Project menu, closing the window): with a modified scene asks "Save file
// before exiting?" (YES runs Save Scene; Escape or a failed save ends the command), with a
// scene that is not empty asks "Exit to DOS?" (default NO after a declined save), then ends
// the editor with code 0. Returns when the user stays.
void exit_program();

// Save & Exit (Ctrl-X, the menu): Save Scene, and when it wrote the file, leaves with code 0.
void save_and_exit();

// System Info (Alt-F10): the free memory and the free space of the current drive ("<unknown>"
// when the drive cannot tell).
void system_info();

// The "Available Fonts" and "Font Sizes" choosers (Alt-F, Ctrl-F, the Fonts menu): a choice
// becomes the current font or size (the size also moves the Fonts menu's check mark).
void choose_font_style();
void choose_font_size();

// The Bezier smoothness prompt: 10-1200 segments per curve, asked again until in range or
// cancelled.
void set_bezier_segments();

// Alt-Z: flips Zooming Windows and its check mark and says which it is now.
void toggle_zooming_windows();

// Alt-F7: flips Show Invisible Points (in the setup record too) and its check mark, and redraws.
void toggle_invisible_points();
