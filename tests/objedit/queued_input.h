#pragma once
// Keys and clicks queued on the headless backend for the dialogs of the object editors.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace objedit_test {

// Long enough for the windows that open and close before a click to end their animation.
inline constexpr int k_settle_ms = 800;

inline void key(int scan, int ch = 0) { platform::headless_key(scan, ch, 5); }
inline void click(int x, int y) {
  platform::headless_move(x, y, k_settle_ms);
  platform::headless_buttons(platform::k_button_left, 5);
  platform::headless_buttons(0, 5);
}
inline void escape() { key(platform::k_scan_escape, platform::k_char_escape); }
inline void enter() { key(platform::k_scan_enter, 13); }

// A lower-case letter or a digit by its key.
inline void letter(char c) {
  struct Row {
    const char* keys;
    int first_scan;
  };
  constexpr Row rows[] = {
      {"1234567890", 2}, {"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}};
  for (const Row& r : rows)
    if (const char* at = std::strchr(r.keys, c); at && c) {
      key(r.first_scan + int(at - r.keys), c);
      return;
    }
  ADD_FAILURE() << "no key types '" << c << "'";
}
inline void keys(const std::string& text) {
  for (char c : text) letter(c);
}

}  // namespace objedit_test
