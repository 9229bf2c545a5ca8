#pragma once
// The text console: messages before the graphics screen is up and after it has closed, in
// the 16 PC text colours. On a terminal the colours are ANSI escapes; on a file or pipe the
// text is written plain.

#include <cstdio>
#include <string>

namespace platform {

void console_set_color(int color);       // text colour 0-15 for the writes that follow
void console_set_background(int color);  // background 0-7 for the writes that follow
int console_color();                     // the current text colour

// Writes text to stream in the current colours. Returns the number of characters of text.
int console_write(FILE* stream, const std::string& text);
// printf-style console_write.
int console_printf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

void console_clear(FILE* stream);  // clears the terminal screen; nothing on a file or pipe

// Waits for one key on the terminal (no echo, no Enter needed) and returns its byte.
// Without a terminal on standard input it returns -1 at once.
int console_wait_key();

// Where the console goes instead of the terminal: a scripted run logs its output and answers
// its key waits from the script; a run without a terminal shows it in the window. Null members
// keep the terminal's own behaviour.
struct ConsoleHooks {
  void (*write)(FILE* stream, const std::string& text);  // text already in the current colours
  void (*clear)();
  int (*wait_key)();  // a key's character, or -1 when none can come
};

// Installs hooks and returns the previous ones.
ConsoleHooks set_console_hooks(ConsoleHooks hooks);

// The escape sequence that selects text colour fg (0-15) on background bg (0-7).
std::string console_escape(int fg, int bg);

}  // namespace platform
