#pragma once
// The toolkit's keyboard operations over the BIOS keyboard service (platform/backend.h).
// Keys are PC scan codes with the character a PC keyboard gives (0 for keys without one).

#include "platform/backend.h"
#include "platform/toolkit_state.h"

namespace platform {

// Scan codes the toolkit names.
inline constexpr int k_scan_escape = 1;
inline constexpr int k_scan_backspace = 14;
inline constexpr int k_scan_tab = 15;
inline constexpr int k_scan_enter = 28;
inline constexpr int k_scan_f1 = 59;
inline constexpr int k_scan_f10 = 68;
inline constexpr int k_scan_home = 71;
inline constexpr int k_scan_up = 72;
inline constexpr int k_scan_page_up = 73;
inline constexpr int k_scan_left = 75;
inline constexpr int k_scan_right = 77;
inline constexpr int k_scan_end = 79;
inline constexpr int k_scan_down = 80;
inline constexpr int k_scan_page_down = 81;
inline constexpr int k_scan_insert = 82;
inline constexpr int k_scan_delete = 83;
inline constexpr int k_scan_shift_f1 = 84;  // Shift-F1..F10 84-93, Ctrl 94-103, Alt 104-113
inline constexpr int k_scan_alt_1 = 120;    // Alt-1..Alt-9, Alt-0: 120-129

inline constexpr int k_char_escape = 27;

// Shift-state masks.
inline constexpr int k_shift_mask = 3;
inline constexpr int k_ctrl_mask = 4;
inline constexpr int k_alt_mask = 8;

// A waiting F1 is removed and gives 1; any other key stays and gives 0.
int key_help_pending();
// Notes the waiting key's character (letters upper-cased) in last_key_char, -1 when none
// waits. A waiting Escape is removed and gives 1; any other key stays, 0.
int key_peek_upper();
// Removes the waiting key and notes its scan code and character (letters upper-cased); 1 when
// it was Escape. With none waiting both become -1 and 0 is returned.
int key_read_upper();
// Removes every waiting key; last_key_char becomes -1.
void key_flush();

int key_shift_state();  // the BIOS shift bits
int key_shift_down();   // 1 while either Shift is held
int key_ctrl_down();    // 1 while Ctrl is held
int key_alt_down();     // 1 while Alt is held

// Keypad keys with Num Lock on give digits; the cursor keys are the same scan codes with
// another character. These say whether (scan, ch) is the cursor key.
int key_is_left(int scan, int ch);
int key_is_right(int scan, int ch);
int key_is_home(int scan, int ch);
int key_is_end(int scan, int ch);
int key_is_insert(int scan, int ch);
int key_is_delete(int scan, int ch);

}  // namespace platform
