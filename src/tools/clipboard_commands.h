#pragma once
// The Options menu's clipboard commands: Destroy Clipboard, Save Clipboard (an icon file of
// the clipboard image) and the Paste Lock and Clipboard Lock choosers.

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

// Save Clipboard (Ctrl-W): picks an icon file (".ICN" added to a name without extension),
// asks before replacing an existing one, and writes it. Without a clipboard only the message.
void save_clipboard_command();

// Paste Lock (Alt-K) and Clipboard Lock (Alt-C): the choosers that set paste_lock and
// clipboard_lock with the menu item's check mark and label; Escape changes nothing.
void choose_paste_lock();
void choose_clipboard_lock();
