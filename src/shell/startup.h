#pragma once
// The editor's entry: start-up in its fixed order (text console checks, buffers, directories,
// help, resources, graphics, intro screen, setup file, the named script, the first display),
// then the main loop. Every end goes through leave_program (shell/leave.h) with an exit code.

// Intro screen timing: it ends by itself after this many waits of intro_wait_ms.
inline constexpr int intro_wait_count = 600;
inline constexpr int intro_wait_ms = 10;
inline constexpr int intro_grow_step_ms = 7;

inline constexpr int exit_no_mouse = 10;
inline constexpr int exit_no_layout = 11;
inline constexpr int exit_no_graphics = 20;  // also: the help file does not open
inline constexpr int exit_bad_script = 25;
inline constexpr int exit_no_memory = 40;

// Flags of the run.
struct StartupState {
  int starting;     // set until just before the main loop; the status bar is not drawn meanwhile
  int coprocessor;  // the Bezier tool may use floating point
};
extern StartupState startup_state;

// Runs the whole editor with the command line argv and returns its exit code. It uses the
// backend that is current (vgx play installs its own); with none it opens the window.
int run_editor(int argc, char** argv);

// Start-up up to the main loop; ends through leave_program (ProgramExit) on a fatal failure.
void start_editor(int argc, char** argv);

// The main loop until Exit ends the editor. Closing the window runs Exit too; when no input can
// arrive any more the editor ends with code 0.
[[noreturn]] void run_main_loop();

// Frees what a run holds (images, help file, directory lists, scene, clipboard), deletes the
// temporary files of window backgrounds still on disk and closes the window it opened, so
// that a following run in the same process starts clean.
void release_editor_run();

// Puts the global records to their start-up state: drawing state, clipboard, regions, scene,
// renderer, setup record and view switches.
void reset_global_state();

// The intro screen on page 1: bricks, the growing panel and the logo; ends on a click, a key
// (F1 draws the panel again) or after 600 waits of 10 ms, then shows page 0 cleared.
void show_intro();

// Draws the intro's panel growing from the centre, the second box and the logo.
void draw_intro_panel();
