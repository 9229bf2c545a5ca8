/*
 * Turns a physical key and a shift state into a scan code and character by looking the key up in
 * three constant tables: keys that type, function keys, and cursor or keypad keys. The table that
 * holds the key decides which helper applies the modifiers, and that helper's answer is final. Alt
 * is tested before Ctrl, and Ctrl before Shift, so of several held together the first in that
 * order wins. Nothing is remembered between calls; lock states arrive in the shift argument.
 */
#include "platform/pc_keys.h"

#include <SDL_scancode.h>

#include <span>

namespace platform {

namespace {

// Not 0, because 0 is a real result: Ctrl+2 gives scan code 3 with character 0.
constexpr int k_none = -1;
// k_shift covers two bits, one for each Shift key, so it is tested for any bit set rather than for
// equality.
constexpr int k_shift = 3, k_ctrl = 4, k_alt = 8;

// Keys that type a character. ctrl: the character with Ctrl (k_none: no key). alt_scan: the
// scan code with Alt, character 0 (0: the key's own scan code).
struct TypingKey {
  int usage;
  int scan;
  char normal, shifted;
  int ctrl;
  int alt_scan;
};

// Letters carry 1 to 26 as their Ctrl characters. Shift+Tab has character 0, which leaves its scan
// code 15 to tell it from Tab. Both Enter keys share scan code 28, and both slash keys share 53,
// so callers cannot tell those pairs apart while they give the same character.
constexpr TypingKey k_typing_keys[] = {
    {SDL_SCANCODE_A, 30, 'a', 'A', 1, 0},
    {SDL_SCANCODE_B, 48, 'b', 'B', 2, 0},
    {SDL_SCANCODE_C, 46, 'c', 'C', 3, 0},
    {SDL_SCANCODE_D, 32, 'd', 'D', 4, 0},
    {SDL_SCANCODE_E, 18, 'e', 'E', 5, 0},
    {SDL_SCANCODE_F, 33, 'f', 'F', 6, 0},
    {SDL_SCANCODE_G, 34, 'g', 'G', 7, 0},
    {SDL_SCANCODE_H, 35, 'h', 'H', 8, 0},
    {SDL_SCANCODE_I, 23, 'i', 'I', 9, 0},
    {SDL_SCANCODE_J, 36, 'j', 'J', 10, 0},
    {SDL_SCANCODE_K, 37, 'k', 'K', 11, 0},
    {SDL_SCANCODE_L, 38, 'l', 'L', 12, 0},
    {SDL_SCANCODE_M, 50, 'm', 'M', 13, 0},
    {SDL_SCANCODE_N, 49, 'n', 'N', 14, 0},
    {SDL_SCANCODE_O, 24, 'o', 'O', 15, 0},
    {SDL_SCANCODE_P, 25, 'p', 'P', 16, 0},
    {SDL_SCANCODE_Q, 16, 'q', 'Q', 17, 0},
    {SDL_SCANCODE_R, 19, 'r', 'R', 18, 0},
    {SDL_SCANCODE_S, 31, 's', 'S', 19, 0},
    {SDL_SCANCODE_T, 20, 't', 'T', 20, 0},
    {SDL_SCANCODE_U, 22, 'u', 'U', 21, 0},
    {SDL_SCANCODE_V, 47, 'v', 'V', 22, 0},
    {SDL_SCANCODE_W, 17, 'w', 'W', 23, 0},
    {SDL_SCANCODE_X, 45, 'x', 'X', 24, 0},
    {SDL_SCANCODE_Y, 21, 'y', 'Y', 25, 0},
    {SDL_SCANCODE_Z, 44, 'z', 'Z', 26, 0},
    {SDL_SCANCODE_1, 2, '1', '!', k_none, 120},
    {SDL_SCANCODE_2, 3, '2', '@', 0, 121},
    {SDL_SCANCODE_3, 4, '3', '#', k_none, 122},
    {SDL_SCANCODE_4, 5, '4', '$', k_none, 123},
    {SDL_SCANCODE_5, 6, '5', '%', k_none, 124},
    {SDL_SCANCODE_6, 7, '6', '^', 30, 125},
    {SDL_SCANCODE_7, 8, '7', '&', k_none, 126},
    {SDL_SCANCODE_8, 9, '8', '*', k_none, 127},
    {SDL_SCANCODE_9, 10, '9', '(', k_none, 128},
    {SDL_SCANCODE_0, 11, '0', ')', k_none, 129},
    {SDL_SCANCODE_MINUS, 12, '-', '_', 31, 130},
    {SDL_SCANCODE_EQUALS, 13, '=', '+', k_none, 131},
    {SDL_SCANCODE_LEFTBRACKET, 26, '[', '{', 27, 0},
    {SDL_SCANCODE_RIGHTBRACKET, 27, ']', '}', 29, 0},
    {SDL_SCANCODE_SEMICOLON, 39, ';', ':', k_none, 0},
    {SDL_SCANCODE_APOSTROPHE, 40, '\'', '"', k_none, 0},
    {SDL_SCANCODE_GRAVE, 41, '`', '~', k_none, 0},
    {SDL_SCANCODE_BACKSLASH, 43, '\\', '|', 28, 0},
    {SDL_SCANCODE_COMMA, 51, ',', '<', k_none, 0},
    {SDL_SCANCODE_PERIOD, 52, '.', '>', k_none, 0},
    {SDL_SCANCODE_SLASH, 53, '/', '?', k_none, 0},
    {SDL_SCANCODE_SPACE, 57, ' ', ' ', ' ', 0},
    {SDL_SCANCODE_ESCAPE, 1, 27, 27, 27, 0},
    {SDL_SCANCODE_BACKSPACE, 14, 8, 8, 127, 0},
    {SDL_SCANCODE_TAB, 15, 9, 0, k_none, 0},
    {SDL_SCANCODE_RETURN, 28, 13, 13, 10, 0},
    {SDL_SCANCODE_KP_ENTER, 28, 13, 13, 10, 0},
    {SDL_SCANCODE_KP_DIVIDE, 53, '/', '/', k_none, 0},
    {SDL_SCANCODE_KP_MULTIPLY, 55, '*', '*', k_none, 0},
    {SDL_SCANCODE_KP_MINUS, 74, '-', '-', k_none, 0},
    {SDL_SCANCODE_KP_PLUS, 78, '+', '+', k_none, 0},
};
// Stops the build when a row is lost or added without the count being changed.
static_assert(std::size(k_typing_keys) == 57);

// Function keys: the scan code alone, with Shift, with Ctrl and with Alt; character 0.
struct FunctionKey {
  int usage;
  int scan, shifted, ctrl, alt;
};

// F11 and F12 do not continue the run of F1 to F10: Shift adds 25 to F1's 59 but only 2 to F11's
// 133. Each code is therefore listed rather than computed.
constexpr FunctionKey k_function_keys[] = {
    {SDL_SCANCODE_F1, 59, 84, 94, 104},     {SDL_SCANCODE_F2, 60, 85, 95, 105},
    {SDL_SCANCODE_F3, 61, 86, 96, 106},     {SDL_SCANCODE_F4, 62, 87, 97, 107},
    {SDL_SCANCODE_F5, 63, 88, 98, 108},     {SDL_SCANCODE_F6, 64, 89, 99, 109},
    {SDL_SCANCODE_F7, 65, 90, 100, 110},    {SDL_SCANCODE_F8, 66, 91, 101, 111},
    {SDL_SCANCODE_F9, 67, 92, 102, 112},    {SDL_SCANCODE_F10, 68, 93, 103, 113},
    {SDL_SCANCODE_F11, 133, 135, 137, 139}, {SDL_SCANCODE_F12, 134, 136, 138, 140},
};
static_assert(std::size(k_function_keys) == 12);

// Cursor and editing keys. keypad_char: the character the keypad key gives with Num Lock
// (0 for the grey keys, which never give one). ctrl: the scan code with Ctrl (k_none: none).
struct CursorKey {
  int usage;
  int scan;
  char keypad_char;
  int ctrl;
};

constexpr CursorKey k_cursor_keys[] = {
    {SDL_SCANCODE_HOME, 71, 0, 119},        {SDL_SCANCODE_UP, 72, 0, 141},
    {SDL_SCANCODE_PAGEUP, 73, 0, 132},      {SDL_SCANCODE_LEFT, 75, 0, 115},
    {SDL_SCANCODE_RIGHT, 77, 0, 116},       {SDL_SCANCODE_END, 79, 0, 117},
    {SDL_SCANCODE_DOWN, 80, 0, 145},        {SDL_SCANCODE_PAGEDOWN, 81, 0, 118},
    {SDL_SCANCODE_INSERT, 82, 0, 146},      {SDL_SCANCODE_DELETE, 83, 0, 147},
    {SDL_SCANCODE_KP_7, 71, '7', 119},      {SDL_SCANCODE_KP_8, 72, '8', 141},
    {SDL_SCANCODE_KP_9, 73, '9', 132},      {SDL_SCANCODE_KP_4, 75, '4', 115},
    {SDL_SCANCODE_KP_5, 76, '5', 143},      {SDL_SCANCODE_KP_6, 77, '6', 116},
    {SDL_SCANCODE_KP_1, 79, '1', 117},      {SDL_SCANCODE_KP_2, 80, '2', 145},
    {SDL_SCANCODE_KP_3, 81, '3', 118},      {SDL_SCANCODE_KP_0, 82, '0', 146},
    {SDL_SCANCODE_KP_PERIOD, 83, '.', 147},
};
static_assert(std::size(k_cursor_keys) == 21);

int typing_key(const TypingKey& k, int shift, int& scan, int& ch) {
  scan = k.scan;
  if (shift & k_alt) {
    // Alt gives character 0; Escape, Enter and Backspace keep their scan codes.
    if (k.alt_scan) scan = k.alt_scan;
    ch = 0;
    return 1;
  }
  if (shift & k_ctrl) {
    // The key is dropped here with scan already written and ch untouched, so callers may use the
    // two only after a return of 1.
    if (k.ctrl == k_none) return 0;
    ch = k.ctrl;
    return 1;
  }
  bool shifted = (shift & k_shift) != 0;
  bool letter = k.normal >= 'a' && k.normal <= 'z';
  // Caps Lock reverses Shift for letters alone: with it on, A gives 'A' and Shift+A gives 'a',
  // while the 1 key still gives '1'.
  if (letter && (shift & k_shift_caps_lock)) shifted = !shifted;
  // The cast keeps a character above 127 from turning negative where char is signed.
  ch = (unsigned char)(shifted ? k.shifted : k.normal);
  return 1;
}

// Lock keys play no part, and every combination gives a key: Ctrl+Shift+F1 takes the Ctrl code,
// 94.
int function_key(const FunctionKey& k, int shift, int& scan, int& ch) {
  ch = 0;
  if (shift & k_alt)
    scan = k.alt;
  else if (shift & k_ctrl)
    scan = k.ctrl;
  else if (shift & k_shift)
    scan = k.shifted;
  else
    scan = k.scan;
  return 1;
}

int cursor_key(const CursorKey& k, int shift, int& scan, int& ch) {
  scan = k.scan;
  ch = 0;
  if (shift & k_alt) return 0;
  // Ctrl returns before Num Lock is looked at, so Ctrl with keypad 7 is 119 and character 0 in
  // either lock state. It also lets Ctrl with keypad 5 through as 143.
  if (shift & k_ctrl) {
    scan = k.ctrl;
    return 1;
  }
  // Shift turns Num Lock round for the keypad, as on a PC.
  bool digits = ((shift & k_shift_num_lock) != 0) != ((shift & k_shift) != 0);
  // The scan code stays the same and only the character tells a digit from a movement: keypad 7
  // with Num Lock gives 71 and '7', and adding Shift gives 71 and 0. The grey keys hold 0 here and
  // so keep character 0.
  if (k.keypad_char && digits) ch = k.keypad_char;
  if (k.keypad_char == '5' && !digits) return 0;  // the keypad centre has no cursor meaning
  return 1;
}

}  // namespace

// No usage code stands in more than one row, so the order of the searches does not affect the
// result. A key found in no table, such as Shift itself, returns 0 and leaves scan and ch as they
// were.
int pc_key_for(int usage, int shift, int& scan, int& ch) {
  for (const TypingKey& k : k_typing_keys)
    if (k.usage == usage) return typing_key(k, shift, scan, ch);
  for (const FunctionKey& k : k_function_keys)
    if (k.usage == usage) return function_key(k, shift, scan, ch);
  for (const CursorKey& k : k_cursor_keys)
    if (k.usage == usage) return cursor_key(k, shift, scan, ch);
  return 0;
}

}  // namespace platform
