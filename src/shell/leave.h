#pragma once
// The editor's one exit path. Nothing below the shell ends the program: start-up and the
// project commands call leave_program, which shuts down and unwinds to run_editor, so that the
// editor can also run inside another program (vgx play) and return its exit code there.

inline constexpr const char* program_version = "1.50.00";

// What leave_program throws; run_editor catches it and returns the code.
struct ProgramExit {
  int code;
};

// Shutdown: closes the graphics surface when it is up, clears the text screen, prints the
// farewell when code is 0, and ends the editor with code. It does not return.
[[noreturn]] void leave_program(int code);

// Ends the editor with code at once, without the shutdown steps (no mouse, no graphics).
[[noreturn]] void end_program_now(int code);

// Prints the banner "CANVORA.EXE v1.50.00 - A graphical Script ..." on the text console.
void print_banner();
