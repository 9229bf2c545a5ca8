#pragma once
// Message boxes and prompts: the program's only way of telling the user something or asking a
// short question. Each opens a window in the box style (zoom, outline, raised panel) in colours
// 7 on 7, runs its own small dialog loop on the input devices, closes the window and returns.
// While graphics_active is clear, messages and errors go to the text console instead.
//
// The message routines msg_box, report_error and report_sys_error are the ones of
// platform/message_hook.h that every layer already calls; message_boxes_install routes them here.

#include "platform/message_hook.h"
#include "ui/window.h"

namespace ui {

// Help topics of the toolkit's own messages.
inline constexpr int k_topic_error = 300;      // report_error on the screen
inline constexpr int k_topic_sys_error = 301;  // report_sys_error on the screen
inline constexpr int k_topic_no_help = -1;     // msg_box shows OK alone

// Hot-key scan codes of the standard buttons.
inline constexpr int k_scan_ok = 0x18;
inline constexpr int k_scan_help = 0x23;
inline constexpr int k_scan_yes = 0x15;
inline constexpr int k_scan_no = 0x31;

// The application's flag telling whether the graphics screen is up; start-up sets it once the
// surface is shown and clears it before the screen goes.
extern bool graphics_active;

using platform::msg_box;
using platform::report_error;
using platform::report_sys_error;

// Puts the message boxes into the message output: from then on msg_box, report_error and
// report_sys_error show on the screen while graphics_active is set and on the text console
// (report_error and report_sys_error waiting for a key) while it is clear.
void message_boxes_install();

// The box of msg_box for a text already formatted and cut; returns 0 once closed. Sounds
// beep_error and returns at once when the window cannot be opened.
int message_box_show(int topic, const char* text);

// A question with YES and NO at (x, y); default_button 0 YES, 1 NO, other none. Returns 1 YES,
// 0 NO, -1 Escape; -1 too when the window cannot be opened, so that nothing is deleted,
// overwritten or discarded on a question the user never saw.
int ask_yes_no(int x, int y, const char* question, int default_button, int topic);

// A question with two buttons labelled label1 and label2 (hot keys scan1, scan2) at (x, y);
// default_button 0 first, 1 second, other none. Returns 0 or 1 for the button, -1 Escape; -1
// when the window cannot be opened.
int ask_choice(int x, int y, const char* question, const char* label1, const char* label2,
               int scan1, int scan2, int default_button, int topic);

// Edits buffer (at most max_length characters, buffer holds max_length + 1) in a box at (x, y)
// under message (null or "" for none). Returns 1 accepted; 0 cancelled with Escape (the buffer
// keeps its text from before) or when the window cannot be opened.
int prompt_text(int x, int y, char* buffer, int max_length, const char* message, int topic);

// Opens a window of one or two centred lines (either may be null) in the given colours at
// (x, y), -1 centring that coordinate, and leaves it open: the caller closes it with
// window_close. Null, after beep_error, when it cannot be opened.
Window* info_window(int frame_colour, int fill_colour, int colour1, int colour2, int x, int y,
                    const char* line1, const char* line2);

}  // namespace ui
