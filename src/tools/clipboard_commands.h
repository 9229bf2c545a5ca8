#pragma once
// The clipboard and icon commands: Destroy Clipboard, Save Clipboard (an icon file of the
// clipboard image), the Paste Lock and Clipboard Lock choosers, and Load Icon.

#include <cstdint>
#include <string>

// 1: every loaded icon goes onto the clipboard without asking. 0 at start.
extern int clipboard_lock;

// Both locks off and the icon selector back in the first icon directory, as at start.
void clipboard_commands_reset();

// Destroy Clipboard (Ctrl-D): frees the clipboard and says so, or that there was none.
void destroy_clipboard_command();

// Writes the clipboard image, header first, to path through a temporary file that replaces
// the old one only when complete. 1 on success; 0 after the message (nothing is left behind).
int save_clipboard_to(const std::string& path);

// Writes an image in the getimage layout to path as save_clipboard_to does: asks before
// replacing a file, reports failures, leaves nothing behind. 1 on success.
int save_icon_image(const std::string& path, const uint8_t* image);

// Save Clipboard (Ctrl-W): picks an icon file (".ICN" added to a name without extension),
// asks before replacing an existing one, and writes it. Without a clipboard only the message.
void save_clipboard_command();

// Paste Lock (Alt-K) and Clipboard Lock (Alt-C): the choosers that set paste_lock and
// clipboard_lock with the menu item's check mark and label; Escape changes nothing.
void choose_paste_lock();
void choose_clipboard_lock();

// The icon selector (save nonzero: for saving); the path chosen, or empty when cancelled.
std::string select_icon_file(int save);

// Load Icon (Ctrl-L): an icon file from the icon selector (looked up in the icon directories
// when it does not open), onto the clipboard too when the lock or the answer says so, placed
// with an outline at the pointer and the paste mode, and appended as "1I".
// Load/Edit Icon (Ctrl-Shift-L, edit 1) then opens the zoom editor on the placed icon.
void load_icon_command(int edit = 0);
