#pragma once
// What the style editors share: their poll loop, which tells a press beside the controls and a
// key no control takes from a control's activation, the text buttons of their rows, and the
// file selector over a directory kind with the file of exactly n bytes they read and write.

#include <cstddef>
#include <cstdint>

#include "scene/search_lists.h"
#include "ui/dialog.h"

namespace styles {

// What style_poll saw besides a control's index (0 or more).
inline constexpr int k_poll_closed = -1;  // Escape, a close request or the end of input
inline constexpr int k_poll_press = -2;   // a left press beside the controls, at (x, y)
inline constexpr int k_poll_key = -3;     // a key no control takes (it is removed)

// Waits for the next thing the user does in the dialog: a control's index, or one of the
// k_poll_ values. F1 shows help_topic and goes on waiting.
int style_poll(ui::Window* window, int count, ui::Control* controls, int help_topic, int& x,
               int& y);
// The same, with the key of k_poll_key (scan code << 8 | character) in key.
int style_poll(ui::Window* window, int count, ui::Control* controls, int help_topic, int& x, int& y,
               int& key);

// A text button (font 1, size 1) at (x, y) of the window with a hot key's scan code.
ui::Control style_button(int x, int y, const char* label, int scan, int is_default);

// Places the buttons side by side with equal gaps between left and right (window columns).
void spread_buttons(ui::Control* buttons, int count, int left, int right);

// Draws the resource image res_id at (x, y) with putimage operation op.
void draw_resource(int res_id, int x, int y, int op);

// The file selector (save or load) for the kind's files under title (one of ui::k_file_titles)
// and mask ("*.PAL"), starting in the kind's first directory; keep_name starts from name.
// Returns the chosen path or null when cancelled.
const char* select_style_file(int save, const char* title, DirectoryKind kind, const char* mask,
                              int help_topic, char* name, int keep_name);

// What read_style_file found.
inline constexpr int k_read_ok = 1;
inline constexpr int k_read_cannot_open = 0;
inline constexpr int k_read_wrong_size = -1;
inline constexpr int k_read_not_found = -2;

// Reads exactly size bytes from the chosen file: the current directory first, else along the
// kind's search list. One of the k_read_ values; path receives the name opened
// (k_file_buffer_size bytes).
int read_style_file(const char* name, DirectoryKind kind, uint8_t* bytes, size_t size, char* path);

// read_style_file for the pattern and grid loaders, which tell the user "That is not a valid
// filename" for a device name, "File not found" and "Can't open file \"%s\"": k_read_ok,
// k_read_wrong_size, or k_read_reported after such a message.
inline constexpr int k_read_reported = -3;
int read_named_style_file(const char* name, DirectoryKind kind, uint8_t* bytes, size_t size);

// Writes size bytes as the whole file through the safe save; 1, or 0 after reporting the
// failure.
int write_style_file(const char* path, const uint8_t* bytes, size_t size);

// The name after the last directory separator or drive colon.
const char* file_name_part(const char* path);

// 1 when x, y lies in the rectangle (x1, y1)-(x2, y2), edges included.
inline bool inside(int x, int y, int x1, int y1, int x2, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

}  // namespace styles
