#include "platform/input_wait.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform {
namespace {

class InputWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_install();
    toolkit_state_reset();
    mouse_reset();
  }
};

TEST_F(InputWaitTest, ClickEndsTheWaitAfterItsRelease) {
  headless_buttons(k_button_left, 30);
  headless_buttons(0, 40);
  headless_key(30, 'a', 10);  // after the release: must still be waiting afterwards
  EXPECT_EQ(wait_click_or_key(), 0);
  EXPECT_GE(headless_time(), 70u);
  EXPECT_EQ(mouse_left_down(), 0);
  EXPECT_EQ(headless_pending(), 1);
}

TEST_F(InputWaitTest, KeysEndTheWaitAndEscapeSaysSo) {
  struct Case {
    int scan, ch, result;
  };
  const Case cases[] = {{30, 'a', 0}, {28, 13, 0}, {1, 27, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scan);
    headless_key(c.scan, c.ch, 5);
    headless_key(48, 'b', 5);
    EXPECT_EQ(wait_click_or_key(), c.result);
    EXPECT_EQ(g_toolkit.last_key_scan, c.scan);
    EXPECT_EQ(bios_key_read(), (48 << 8) | 'b');  // only the first key was taken
  }
}

TEST_F(InputWaitTest, HeldButtonIsNotANewClick) {
  headless_buttons(k_button_left);
  mouse_left_down();
  headless_buttons(0, 20);
  headless_key(1, 27, 20);
  EXPECT_EQ(wait_click_or_key(), 1);  // the release of the old press does not end the wait
}

TEST_F(InputWaitTest, CloseOrEndOfInputNeverHangs) {
  headless_close(15);
  EXPECT_EQ(wait_click_or_key(), 1);
  headless_install();
  toolkit_state_reset();
  mouse_reset();
  headless_buttons(k_button_left);  // pressed and never released
  EXPECT_EQ(wait_click_or_key(), 1);
}

}  // namespace
}  // namespace platform
