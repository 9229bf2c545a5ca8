/*
 * Splits the key words of the BIOS service into scan code and character, and leaves the results in
 * g_toolkit for the caller to inspect. A word of 0 means that no key waits. The peeking functions
 * look first and remove the key only when it is the one they handle, so other keys stay for the
 * next reader.
 */
#include "platform/keyboard.h"

namespace platform {

namespace {

int upper(int ch) { return (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch; }
// The scan code is the high byte and the character the low one: 0x1E61 gives 30 and 'a'.
int scan_of(uint16_t key) { return key >> 8; }
int char_of(uint16_t key) { return key & 0xFF; }

}  // namespace

int key_help_pending() {
  uint16_t key = bios_key_waiting();
  if (key == 0 || scan_of(key) != k_scan_f1) return 0;
  bios_key_read();
  return 1;
}

// Leaves last_key_scan alone, so after a peek it still belongs to an earlier read.
int key_peek_upper() {
  uint16_t key = bios_key_waiting();
  if (key == 0) {
    g_toolkit.last_key_char = -1;
    return 0;
  }
  g_toolkit.last_key_char = int16_t(upper(char_of(key)));
  if (g_toolkit.last_key_char != k_char_escape) return 0;
  bios_key_read();
  return 1;
}

int key_read_upper() {
  if (bios_key_waiting() == 0) {
    g_toolkit.last_key_scan = -1;
    g_toolkit.last_key_char = -1;
    return 0;
  }
  uint16_t key = bios_key_read();
  g_toolkit.last_key_scan = int16_t(scan_of(key));
  g_toolkit.last_key_char = int16_t(upper(char_of(key)));
  return g_toolkit.last_key_char == k_char_escape ? 1 : 0;
}

void key_flush() {
  while (bios_key_waiting() != 0) bios_key_read();
  g_toolkit.last_key_char = -1;
}

int key_shift_state() { return bios_shift_state(); }
int key_shift_down() { return (bios_shift_state() & k_shift_mask) ? 1 : 0; }
int key_ctrl_down() { return (bios_shift_state() & k_ctrl_mask) ? 1 : 0; }
int key_alt_down() { return (bios_shift_state() & k_alt_mask) ? 1 : 0; }

int key_is_left(int scan, int ch) { return scan == k_scan_left && ch != '4'; }
int key_is_right(int scan, int ch) { return scan == k_scan_right && ch != '6'; }
int key_is_home(int scan, int ch) { return scan == k_scan_home && ch != '7'; }
int key_is_end(int scan, int ch) { return scan == k_scan_end && ch != '1'; }
int key_is_insert(int scan, int ch) { return scan == k_scan_insert && ch != '0'; }
int key_is_delete(int scan, int ch) { return scan == k_scan_delete && ch != '.'; }

}  // namespace platform
