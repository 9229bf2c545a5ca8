/*
 * Formats messages into fixed buffers and passes them to the callbacks in g_output, with coloured
 * stderr output in place of a null callback. A box message can carry a detail text, which travels
 * beside it in g_detail rather than as an argument. The watcher is separate: the message functions
 * do not call it, and it hears only what is passed to note_message_shown.
 */
#include "platform/message_hook.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/dos_files.h"

namespace platform {

namespace {

constexpr int k_box_buffer = 80;  // the box formats into this many characters
constexpr int k_box_width = 60;   // and shows at most this many; the console shows all
constexpr int k_error_buffer = 256;

MessageOutput g_output{};
MessageWatcher g_watcher = nullptr;
const char* g_detail = "";

// The console defaults keep the colours of the text-mode error screens: light red labels,
// yellow messages, light grey details.
constexpr int k_label_color = 12;
constexpr int k_message_color = 14;
constexpr int k_detail_color = 7;

void write_in(int color, const std::string& text) {
  console_set_color(color);
  console_write(stderr, text);
}

void box_to_stderr(int /*topic*/, const char* text) {
  std::string line = text;
  // The detail is added after formatting, so the box buffer does not limit its length.
  if (*g_detail) line += std::string(" (") + g_detail + ")";
  write_in(k_detail_color, line + "\n");
}

void show_box(int topic, const char* format, va_list args) {
  char text[k_box_buffer];
  std::vsnprintf(text, sizeof text, format, args);
  if (!g_output.box) {
    box_to_stderr(topic, text);
    return;
  }
  // Only the callback gets the shorter text: a 70-character message reaches it as its first 60,
  // while stderr would show all 70. A shorter message ends at its own terminator and is unchanged.
  text[k_box_width] = '\0';
  g_output.box(topic, text);
}

void error_to_stderr(const char* text) {
  write_in(k_label_color, "ERROR: ");
  write_in(k_message_color, std::string(text) + "\n");
  // Leaves later console output in the detail colour instead of the message colour.
  console_set_color(k_detail_color);
}

void sys_error_to_stderr(const char* text, const char* system_text) {
  write_in(k_label_color, "ERROR:   ");
  write_in(k_message_color, std::string(text) + "\n");
  if (*system_text == '\0') return;
  write_in(k_label_color, "MESSAGE: ");
  write_in(k_detail_color, std::string(system_text) + "\n");
}

}  // namespace

MessageWatcher set_message_watcher(MessageWatcher watcher) {
  MessageWatcher previous = g_watcher;
  g_watcher = watcher;
  return previous;
}

void note_message_shown(const char* kind, int topic, const char* text) {
  if (g_watcher) g_watcher(kind, topic, text);
}

// Returns the previous callbacks so that a caller can put them back afterwards.
MessageOutput set_message_output(MessageOutput out) {
  MessageOutput old = g_output;
  g_output = out;
  return old;
}

MessageOutput message_output_console() {
  return {box_to_stderr, error_to_stderr, sys_error_to_stderr};
}

int msg_box(int topic, const char* format, ...) {
  va_list args;
  va_start(args, format);
  show_box(topic, format, args);
  va_end(args);
  return 0;
}

int msg_box_detail(const char* detail, int topic, const char* format, ...) {
  // Only the pointer is kept, so the caller's string must stay alive until the box returns. Null
  // becomes an empty string because box_to_stderr dereferences it.
  g_detail = detail ? detail : "";
  va_list args;
  va_start(args, format);
  show_box(topic, format, args);
  va_end(args);
  // Cleared so that a later msg_box does not show this detail, or read a string its owner has
  // since released.
  g_detail = "";
  return 0;
}

const char* message_detail() { return g_detail; }

void report_error(const char* format, ...) {
  char text[k_error_buffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  (g_output.error ? g_output.error : error_to_stderr)(text);
}

void report_sys_error(const char* format, ...) {
  int error_number = errno;  // before formatting can change it
  char text[k_error_buffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Without an error number the failure has no system reason, and "Success" would be a lie.
  const char* system_text = error_number == 0 ? "" : dos_error_text(error_number);
  (g_output.sys_error ? g_output.sys_error : sys_error_to_stderr)(text, system_text);
}

}  // namespace platform
