#pragma once
// The program's messages to the user. Until the toolkit installs its message boxes, they are
// written to the text console on stderr, so non-interactive programs report sensibly.

namespace platform {

// Where messages go. A null member writes to stderr.
struct MessageOutput {
  void (*box)(int topic, const char* text);  // a message box under help topic (-1 none)
  void (*error)(const char* text);           // report_error's message
  // report_sys_error's message and the text of the system error that caused it ("" when the
  // failure set no error number)
  void (*sys_error)(const char* text, const char* system_text);
};

// Who is told of each message box, question and prompt the screen shows, with its help topic
// and text (kind "message", "question" or "prompt"); a scripted run logs them. Null: nobody.
using MessageWatcher = void (*)(const char* kind, int topic, const char* text);
MessageWatcher set_message_watcher(MessageWatcher watcher);
// Tells the watcher; the message boxes call it as they open.
void note_message_shown(const char* kind, int topic, const char* text);

// Installs out and returns the previous output.
MessageOutput set_message_output(MessageOutput out);
// The stderr output that a null member stands for, each member set.
MessageOutput message_output_console();

// Formats the message (cut to 60 characters for a box, to 79 on the console) and shows it under
// help topic; returns 0 once closed.
int msg_box(int topic, const char* format, ...) __attribute__((format(printf, 2, 3)));
// msg_box for a message whose fixed text leaves out what it concerns: detail names the file and
// the reason. Outputs with room for it (the console, vgx) show it; a message box shows the fixed
// text alone.
int msg_box_detail(const char* detail, int topic, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The detail of the box being shown, "" when it has none; for outputs, during their box call.
const char* message_detail();
// An error the user must acknowledge; the caller decides what happens next.
void report_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A failed system operation: the message and the text of the current errno (none when it is 0;
// callers clear or set errno so that it is the failure's own).
void report_sys_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
