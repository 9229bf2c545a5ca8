#pragma once
// What a PC keyboard gives for a physical key: the BIOS scan code and character, with Shift,
// Ctrl, Alt, Num Lock and Caps Lock applied as the BIOS applies them. Keys are named by their
// USB HID usage numbers, which are also SDL's scan codes.

namespace platform {

inline constexpr int k_shift_num_lock = 0x20;  // BIOS shift-state bits of the lock keys
inline constexpr int k_shift_caps_lock = 0x40;
inline constexpr int k_shift_insert = 0x80;

// The PC key for usage code `usage` with BIOS shift state `shift`. Returns 1 with scan and ch
// set, or 0 when the key gives nothing (a modifier, or a combination the BIOS drops).
int pc_key_for(int usage, int shift, int& scan, int& ch);

}  // namespace platform
