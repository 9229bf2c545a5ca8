#pragma once
// The program's messages to the user. Until the toolkit installs its message boxes, they are
// written to the text console on stderr, so non-interactive programs report sensibly.

namespace platform {

// Where messages go. A null member writes to stderr.
struct MessageOutput {
  void (*box)(int topic, const char* text);  // a message box under help topic (-1 none)
  void (*error)(const char* text);           // report_error's message
  // report_sys_error's message and the text of the system error that caused it
  void (*sys_error)(const char* text, const char* system_text);
};

// Installs out and returns the previous output.
MessageOutput set_message_output(MessageOutput out);

// Formats the message (cut to 60 characters) and shows it under help topic; returns 0 once
// closed.
int msg_box(int topic, const char* format, ...) __attribute__((format(printf, 2, 3)));
// An error the user must acknowledge; the caller decides what happens next.
void report_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A failed system operation: the message and the text of the current errno.
void report_sys_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
