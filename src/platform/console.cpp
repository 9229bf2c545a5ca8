/*
 * Sends text, screen clears and key waits to an installed hook when there is one, and otherwise to
 * the standard streams. Colours are remembered between calls and turned into escapes at each
 * write, so a redirected stream gets none.
 */
#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <vector>

namespace platform {

namespace {

// PC colour order is blue, green, red in bits 0-2; ANSI order is red, green, blue.
constexpr int k_ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int g_color = 7;
int g_background = 0;

ConsoleHooks g_hooks{};

int is_terminal(FILE* stream) { return isatty(fileno(stream)); }

}  // namespace

ConsoleHooks set_console_hooks(ConsoleHooks hooks) {
  ConsoleHooks previous = g_hooks;
  g_hooks = hooks;
  return previous;
}

void console_set_color(int color) { g_color = color & 15; }
void console_set_background(int color) { g_background = color & 7; }
int console_color() { return g_color; }

std::string console_escape(int fg, int bg) {
  // Bit 3 selects the bright range: fg 12 gives 90 + 1 = 91 and bg 1 gives 40 + 4 = 44.
  int fg_code = (fg & 8 ? 90 : 30) + k_ansi_of_pc[fg & 7];
  int bg_code = 40 + k_ansi_of_pc[bg & 7];
  return "\x1b[" + std::to_string(fg_code) + ";" + std::to_string(bg_code) + "m";
}

int console_write(FILE* stream, const std::string& text) {
  if (g_hooks.write) {
    g_hooks.write(stream, text);
    return int(text.size());
  }
  if (is_terminal(stream)) {
    std::string out = console_escape(g_color, g_background) + text + "\x1b[0m";
    std::fputs(out.c_str(), stream);
  } else {
    std::fwrite(text.data(), 1, text.size(), stream);
  }
  std::fflush(stream);
  return int(text.size());
}

int console_printf(FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up args, so the formatting pass needs its own copy, ended on the error
  // path too.
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return 0;
  }
  std::vector<char> buf(size_t(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, again);
  va_end(again);
  return console_write(stream, std::string(buf.data(), size_t(n)));
}

void console_clear(FILE* stream) {
  if (g_hooks.clear) {
    g_hooks.clear();
    return;
  }
  if (!is_terminal(stream)) return;
  // Attributes are reset before the erase, so the blank screen does not take on a leftover
  // background colour.
  std::fputs("\x1b[0m\x1b[2J\x1b[H", stream);
  std::fflush(stream);
}

int console_wait_key() {
  if (g_hooks.wait_key) return g_hooks.wait_key();
  if (!isatty(STDIN_FILENO)) return -1;
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return -1;
  termios raw = saved;
  // Signal keys keep working, since ISIG stays set. VMIN 1 with VTIME 0 makes read block until one
  // byte arrives.
  raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  unsigned char ch = 0;
  ssize_t n = read(STDIN_FILENO, &ch, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return n == 1 ? ch : -1;
}

}  // namespace platform
