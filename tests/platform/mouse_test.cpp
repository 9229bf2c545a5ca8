#include "platform/mouse.h"

#include <gtest/gtest.h>

#include "platform/cursors.h"
#include "platform/headless.h"

namespace platform {
namespace {

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_install();
    toolkit_state_reset();
    ASSERT_EQ(mouse_reset(), 1);
  }
  long calls(int function) const { return g_device.driver_calls[function]; }
};

TEST_F(MouseTest, ShowAndHideAreFlagsNotCounters) {
  EXPECT_EQ(mouse_on(), 1);
  EXPECT_EQ(mouse_on(), 0);  // already shown: the driver is not told twice
  EXPECT_EQ(calls(1), 1);
  EXPECT_EQ(mouse_off(), 1);
  EXPECT_EQ(mouse_off(), 0);
  EXPECT_EQ(mouse_off(), 0);
  EXPECT_EQ(calls(2), 1);
  EXPECT_FALSE(driver_pointer_visible());
  EXPECT_EQ(mouse_on(), 1);  // one mouse_on undoes any number of mouse_off
  EXPECT_TRUE(driver_pointer_visible());
  EXPECT_EQ(mouse_shown(), 1);
  EXPECT_EQ(g_device.cursor_level, 0);
}

TEST_F(MouseTest, MouseOnRefusedWhileNotAllowed) {
  g_toolkit.mouse_allowed = 0;
  EXPECT_EQ(mouse_on(), 0);
  EXPECT_EQ(mouse_shown(), 0);
  EXPECT_EQ(calls(1), 0);
  g_toolkit.mouse_allowed = 1;
  mouse_show(1);
  EXPECT_TRUE(driver_pointer_visible());
  mouse_show(0);
  EXPECT_FALSE(driver_pointer_visible());
}

TEST_F(MouseTest, ResetHidesThePointerAndForgetsTheLimits) {
  mouse_on();
  mouse_set_limits(10, 20, 30, 40);
  ASSERT_EQ(mouse_reset(), 1);
  EXPECT_FALSE(driver_pointer_visible());
  EXPECT_EQ(mouse_shown(), 0);
  long before = calls(7) + calls(8);
  mouse_set_limits(10, 20, 30, 40);  // the driver is back at full limits: both pairs go out
  EXPECT_EQ(calls(7) + calls(8), before + 2);
  EXPECT_EQ(mouse_on(), 1);
  EXPECT_TRUE(driver_pointer_visible());
}

TEST_F(MouseTest, WithoutADriverEverythingIsANoOp) {
  headless_set_mouse_installed(0);
  EXPECT_EQ(mouse_reset(), 0);
  EXPECT_EQ(g_toolkit.mouse_present, 0);
  long resets = calls(0);
  EXPECT_EQ(mouse_reset_if_present(), 0);
  EXPECT_EQ(calls(0), resets);  // the second entry point does not ask again
  headless_move(100, 100);
  headless_buttons(k_button_left);
  EXPECT_EQ(mouse_on(), 0);
  EXPECT_EQ(mouse_shown(), 0);
  int x = -1, y = -1;
  EXPECT_EQ(mouse_read(x, y), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(mouse_left_down(), 0);
  mouse_set_limits(1, 2, 3, 4);
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  mouse_get_limits(x1, y1, x2, y2);
  EXPECT_EQ(x1 | y1 | x2 | y2, 0);
  for (int f : {1, 2, 3, 4, 7, 8, 9, 0x1D}) EXPECT_EQ(calls(f), 0) << "function " << f;
}

TEST_F(MouseTest, LimitCacheSkipsPairsAlreadySent) {
  struct Case {
    int x1, y1, x2, y2;
    long x_calls, y_calls;  // driver calls this request makes
  };
  const Case cases[] = {
      {0, 0, 639, 349, 1, 1},   // the first request always reaches the driver
      {0, 0, 639, 349, 0, 0},   // the same again sends nothing
      {10, 0, 200, 349, 1, 0},  // only the horizontal pair changed
      {10, 5, 200, 100, 0, 1},  // only the vertical pair changed
      {10, 5, 201, 100, 1, 0},  // one end of a pair is enough
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
    long x_before = calls(7), y_before = calls(8);
    mouse_set_limits(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(calls(7) - x_before, c.x_calls);
    EXPECT_EQ(calls(8) - y_before, c.y_calls);
    int x1, y1, x2, y2;
    mouse_get_limits(x1, y1, x2, y2);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y1, c.y1);
    EXPECT_EQ(x2, c.x2);
    EXPECT_EQ(y2, c.y2);
  }
}

TEST_F(MouseTest, PointerStaysInsideItsLimits) {
  mouse_set_limits(100, 50, 200, 60);
  int x, y;
  mouse_read(x, y);
  EXPECT_EQ(x, 200);  // the centre of the screen lies right of and below the new box
  EXPECT_EQ(y, 60);
  headless_move(5, 300);
  mouse_read(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 60);
  mouse_move_to(150, 55);
  EXPECT_EQ(mouse_x(), 150);
  EXPECT_EQ(mouse_y(), 55);
  mouse_full_limits();
  headless_move(639, 349);
  EXPECT_EQ(mouse_x(), 639);
  EXPECT_EQ(mouse_y(), 349);
}

TEST_F(MouseTest, ButtonsReadAsBits) {
  headless_buttons(k_button_left | k_button_right);
  EXPECT_EQ(mouse_left_down(), 1);
  EXPECT_EQ(mouse_right_down(), 1);
  headless_buttons(k_button_middle, 10);
  int x, y;
  while (headless_pending()) mouse_read(x, y);
  EXPECT_EQ(mouse_left_down(), 0);
  EXPECT_EQ(mouse_right_down(), 0);
  EXPECT_EQ(mouse_read(x, y), k_button_middle);
}

TEST_F(MouseTest, ShapeAndPageReachTheDriver) {
  mouse_set_cursor(MoveCursor);
  EXPECT_EQ(g_device.cursor.hot_x, 7);
  EXPECT_EQ(g_device.cursor.pointer[7], 0xFFFF);
  mouse_set_page(1);
  EXPECT_EQ(g_device.cursor_page, 1);
}

}  // namespace
}  // namespace platform
