#include "platform/message_hook.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr int k_box_buffer = 80;  // the box formats into this many characters
constexpr int k_box_width = 60;   // and shows at most this many
constexpr int k_error_buffer = 256;

MessageOutput g_output{};

void box_to_stderr(int /*topic*/, const char* text) { std::fprintf(stderr, "%s\n", text); }

void error_to_stderr(const char* text) { std::fprintf(stderr, "ERROR: %s\n", text); }

void sys_error_to_stderr(const char* text, const char* system_text) {
  std::fprintf(stderr, "ERROR:   %s\nMESSAGE: %s\n", text, system_text);
}

}  // namespace

MessageOutput set_message_output(MessageOutput out) {
  MessageOutput old = g_output;
  g_output = out;
  return old;
}

int msg_box(int topic, const char* format, ...) {
  char text[k_box_buffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  text[k_box_width] = '\0';
  (g_output.box ? g_output.box : box_to_stderr)(topic, text);
  return 0;
}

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
  (g_output.sys_error ? g_output.sys_error : sys_error_to_stderr)(text,
                                                                  std::strerror(error_number));
}

}  // namespace platform
