/*
 * Checks pc_key_for, which turns an SDL scan code and a shift state into a PC scan code and
 * character, against tables of expected results. The function returns 1 and fills both outputs
 * when the combination means something on a PC, and 0 when it does not; the two tests take one
 * outcome each. No window or event queue is involved.
 */
#include "platform/pc_keys.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr int shift = 2, ctrl = 4, alt = 8, num = k_shift_num_lock, caps = k_shift_caps_lock;

TEST(PcKeysTest, KeysGiveThePcScanCodeAndCharacter) {
  struct Case {
    int usage, shift_state, scan, ch;
  };
  // A character of 0 means that the scan code alone identifies the key. Ctrl with a letter gives
  // its place in the alphabet, so Z gives 26, and Caps Lock and Shift cancel out. Num Lock changes
  // the keypad 4 but not the separate arrow key, although both have scan code 75.
  const Case cases[] = {
      {SDL_SCANCODE_A, 0, 30, 'a'},
      {SDL_SCANCODE_A, shift, 30, 'A'},
      {SDL_SCANCODE_A, caps, 30, 'A'},
      {SDL_SCANCODE_A, caps | shift, 30, 'a'},
      {SDL_SCANCODE_A, ctrl, 30, 1},
      {SDL_SCANCODE_Z, ctrl, 44, 26},
      {SDL_SCANCODE_X, alt, 45, 0},
      {SDL_SCANCODE_1, caps, 2, '1'},
      {SDL_SCANCODE_1, shift, 2, '!'},
      {SDL_SCANCODE_SLASH, shift, 53, '?'},
      {SDL_SCANCODE_1, alt, 120, 0},
      {SDL_SCANCODE_0, alt, 129, 0},
      {SDL_SCANCODE_2, ctrl, 3, 0},
      {SDL_SCANCODE_ESCAPE, 0, 1, 27},
      {SDL_SCANCODE_RETURN, 0, 28, 13},
      {SDL_SCANCODE_KP_ENTER, 0, 28, 13},
      {SDL_SCANCODE_TAB, 0, 15, 9},
      {SDL_SCANCODE_TAB, shift, 15, 0},
      {SDL_SCANCODE_BACKSPACE, 0, 14, 8},
      {SDL_SCANCODE_SPACE, 0, 57, ' '},
      {SDL_SCANCODE_F1, 0, 59, 0},
      {SDL_SCANCODE_F10, 0, 68, 0},
      {SDL_SCANCODE_F1, shift, 84, 0},
      {SDL_SCANCODE_F10, shift, 93, 0},
      {SDL_SCANCODE_F1, ctrl, 94, 0},
      {SDL_SCANCODE_F10, alt, 113, 0},
      {SDL_SCANCODE_F7, alt, 110, 0},
      {SDL_SCANCODE_LEFT, 0, 75, 0},
      {SDL_SCANCODE_LEFT, num, 75, 0},
      {SDL_SCANCODE_KP_4, 0, 75, 0},
      {SDL_SCANCODE_KP_4, num, 75, '4'},
      {SDL_SCANCODE_KP_4, num | shift, 75, 0},
      {SDL_SCANCODE_KP_PERIOD, num, 83, '.'},
      {SDL_SCANCODE_DELETE, num, 83, 0},
      {SDL_SCANCODE_HOME, ctrl, 119, 0},
      {SDL_SCANCODE_PAGEUP, ctrl, 132, 0},
      {SDL_SCANCODE_KP_MINUS, 0, 74, '-'},
      {SDL_SCANCODE_KP_PLUS, 0, 78, '+'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "usage " << c.usage << " shift " << c.shift_state);
    // No case expects -1, so an output left unwritten fails the comparison.
    int scan = -1, ch = -1;
    ASSERT_EQ(pc_key_for(c.usage, c.shift_state, scan, ch), 1);
    EXPECT_EQ(scan, c.scan);
    EXPECT_EQ(ch, c.ch);
  }
}

TEST(PcKeysTest, KeysWithoutAPcMeaningGiveNothing) {
  const int cases[][2] = {{SDL_SCANCODE_LSHIFT, 0}, {SDL_SCANCODE_LCTRL, ctrl},
                          {SDL_SCANCODE_1, ctrl},   {SDL_SCANCODE_KP_5, 0},
                          {SDL_SCANCODE_LEFT, alt}, {SDL_SCANCODE_CAPSLOCK, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    int scan = -1, ch = -1;
    EXPECT_EQ(pc_key_for(c[0], c[1], scan, ch), 0);
  }
}

}  // namespace
}  // namespace platform
