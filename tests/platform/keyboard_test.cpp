#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace platform {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_install();
    toolkit_state_reset();
  }
  // Delivers everything queued so far into the keyboard buffer.
  void deliver() {
    while (headless_pending()) time_wait_ms(1);
  }
};

TEST_F(KeyboardTest, PeekUpperLeavesOrdinaryKeysAndTakesEscape) {
  struct Case {
    int scan, ch;
    int result, last_char, still_waiting;
  };
  const Case cases[] = {
      {30, 'a', 0, 'A', 1},                                         // letters are upper-cased
      {30, 'A', 0, 'A', 1}, {2, '1', 0, '1', 1}, {59, 0, 0, 0, 1},  // F1 has no character
      {1, 27, 1, 27, 0},                                            // Escape is removed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scan " << c.scan << " char " << c.ch);
    key_flush();
    headless_key(c.scan, c.ch);
    deliver();
    EXPECT_EQ(key_peek_upper(), c.result);
    EXPECT_EQ(g_toolkit.last_key_char, c.last_char);
    EXPECT_EQ(bios_key_waiting() != 0, c.still_waiting != 0);
  }
  key_flush();
  EXPECT_EQ(key_peek_upper(), 0);
  EXPECT_EQ(g_toolkit.last_key_char, -1);
}

TEST_F(KeyboardTest, ReadUpperTakesKeysInOrder) {
  headless_key(16, 'q');
  headless_key(1, 27);
  headless_key(28, 13);
  deliver();
  EXPECT_EQ(key_read_upper(), 0);
  EXPECT_EQ(g_toolkit.last_key_scan, 16);
  EXPECT_EQ(g_toolkit.last_key_char, 'Q');
  EXPECT_EQ(key_read_upper(), 1);
  EXPECT_EQ(g_toolkit.last_key_scan, 1);
  EXPECT_EQ(key_read_upper(), 0);
  EXPECT_EQ(g_toolkit.last_key_scan, 28);
  EXPECT_EQ(g_toolkit.last_key_char, 13);
  EXPECT_EQ(key_read_upper(), 0);  // nothing waits: both become -1 and nothing blocks
  EXPECT_EQ(g_toolkit.last_key_scan, -1);
  EXPECT_EQ(g_toolkit.last_key_char, -1);
}

TEST_F(KeyboardTest, HelpPendingTakesOnlyF1) {
  headless_key(30, 'a');
  deliver();
  EXPECT_EQ(key_help_pending(), 0);
  EXPECT_EQ(bios_key_waiting() >> 8, 30);
  key_flush();
  headless_key(k_scan_f1, 0);
  headless_key(30, 'a');
  deliver();
  EXPECT_EQ(key_help_pending(), 1);
  EXPECT_EQ(bios_key_waiting() >> 8, 30);  // the key after F1 is still there
  EXPECT_EQ(key_help_pending(), 0);
}

TEST_F(KeyboardTest, FlushEmptiesTheBuffer) {
  for (int i = 0; i < 5; ++i) headless_key(30 + i, 'a' + i);
  deliver();
  key_peek_upper();
  key_flush();
  EXPECT_EQ(bios_key_waiting(), 0);
  EXPECT_EQ(g_toolkit.last_key_char, -1);
}

TEST_F(KeyboardTest, FullBufferHoldsFurtherKeysBack) {
  for (int i = 0; i < k_key_buffer_size + 3; ++i) headless_key(2, '1');
  for (int i = 0; i < 100; ++i) time_wait_ms(1);
  EXPECT_EQ(g_device.key_count, k_key_buffer_size);
  EXPECT_EQ(headless_pending(), 3);
  key_flush();
  EXPECT_EQ(headless_pending(), 0);  // flushing makes room and the rest arrive
}

TEST_F(KeyboardTest, ShiftStateMasks) {
  struct Case {
    int bits, shift, ctrl, alt;
  };
  const Case cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0},
                        {4, 0, 1, 0}, {8, 0, 0, 1}, {0x1F, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    headless_shift(c.bits);
    EXPECT_EQ(key_shift_state(), c.bits);
    EXPECT_EQ(key_shift_down(), c.shift);
    EXPECT_EQ(key_ctrl_down(), c.ctrl);
    EXPECT_EQ(key_alt_down(), c.alt);
  }
}

// A modifier let go before its key is taken still counts for that key: before it is read
// (found waiting), after it is read, until a waiting test finds the buffer empty or a click is
// read. Then only the live state counts, and a later key brings its own modifiers.
TEST_F(KeyboardTest, AKeysModifiersOutlastTheirRelease) {
  struct Case {
    const char* what;
    int mods;
  };
  const Case cases[] = {{"Alt", k_alt_mask}, {"Ctrl", k_ctrl_mask}, {"Shift", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless_shift(c.mods);
    headless_key(45, 0);
    headless_shift(0);
    headless_key(21, 'y');
    deliver();
    EXPECT_EQ(g_device.shift, 0);
    ASSERT_NE(bios_key_waiting(), 0);
    EXPECT_EQ(key_shift_state(), c.mods);  // found waiting
    EXPECT_EQ(bios_key_read() >> 8, 45);
    EXPECT_EQ(key_shift_state(), c.mods);  // being handled
    ASSERT_NE(bios_key_waiting(), 0);
    EXPECT_EQ(key_shift_state(), 0);  // the plain key found next
    EXPECT_EQ(bios_key_read() >> 8, 21);
    EXPECT_EQ(key_shift_state(), 0);
    EXPECT_EQ(bios_key_waiting(), 0);
  }
  // A Shift-click after an Alt key: the click reads the live Shift alone, whether the buffer
  // was found empty first or not.
  for (int look_for_keys : {1, 0}) {
    SCOPED_TRACE(look_for_keys);
    headless_shift(k_alt_mask);
    headless_key(45, 0);
    headless_shift(1);
    deliver();
    bios_key_read();
    EXPECT_EQ(key_shift_state(), 1 | k_alt_mask);
    if (look_for_keys) {
      EXPECT_EQ(bios_key_waiting(), 0);
    }
    headless_buttons(1);
    int x = 0, y = 0;
    EXPECT_EQ(driver_read(x, y), 1);
    EXPECT_EQ(key_shift_state(), 1);
    EXPECT_EQ(key_alt_down(), 0);
    headless_buttons(0);
    headless_shift(0);
    deliver();
    EXPECT_EQ(key_shift_down(), 0);
  }
}

TEST_F(KeyboardTest, KeypadDigitsAreNotCursorKeys) {
  struct Case {
    int (*test)(int, int);
    int scan;
    char digit;
  };
  const Case cases[] = {{key_is_left, 75, '4'}, {key_is_right, 77, '6'},  {key_is_home, 71, '7'},
                        {key_is_end, 79, '1'},  {key_is_insert, 82, '0'}, {key_is_delete, 83, '.'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scan);
    EXPECT_EQ(c.test(c.scan, 0), 1);
    EXPECT_EQ(c.test(c.scan, 0xE0), 1);
    EXPECT_EQ(c.test(c.scan, c.digit), 0);
    EXPECT_EQ(c.test(c.scan + 1, 0), 0);
  }
}

TEST_F(KeyboardTest, BlockingReadEndsWhenInputEnds) {
  headless_key(30, 'a', 50);
  EXPECT_EQ(bios_key_read(), (30 << 8) | 'a');
  EXPECT_GE(headless_time(), 50u);
  EXPECT_EQ(bios_key_read(), 0);  // the queue is empty: nothing will ever come
}

}  // namespace
}  // namespace platform
