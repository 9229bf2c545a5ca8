// The mouse border setters, driven from their keys: a left click moves the border, another
// button keeps it, crossed borders swap, the screen is left as it was and the pointer is
// confined to the new borders.

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "render/drawing_state.h"
#include "tool_fixture.h"
#include "ui/menubar.h"

namespace tools_test {
namespace {

class MouseBorderKeys : public ToolStrokes {
 protected:
  // Alt-1 to Alt-4 (scan 120-123), then a click of bits at (x, y).
  static void set_border(int alt_key, int x, int y, int bits = platform::k_button_left) {
    platform::headless_move(x == 0 ? 1 : x - 1, y == 0 ? 1 : y - 1, 5);
    platform::headless_shift(platform::k_alt_mask, 5);
    platform::headless_key(119 + alt_key, 0, 1);
    platform::headless_shift(0, 5);
    queue_click(x, y, bits);
    run();
  }
};

TEST_F(MouseBorderKeys, AClickSetsTheBorderAndCrossedBordersSwap) {
  const std::vector<uint8_t> before = screen();
  set_border(1, 200, 150);
  EXPECT_EQ(drawing_state.mouse_borders.left, 200);
  EXPECT_TRUE(before == screen());
  set_border(2, 100, 150);  // right of the left border's left: the two swap
  const MouseBorders& b = drawing_state.mouse_borders;
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.right, 200);
  set_border(3, 150, 40);
  set_border(4, 150, 300, platform::k_button_right);  // another button keeps the border
  EXPECT_EQ(b.top, 40);
  EXPECT_EQ(b.bottom, 349);
  EXPECT_TRUE(before == screen());
  EXPECT_TRUE(ui::menu_checked(ui::menu_options, ui::options_menu::left_border));
  EXPECT_TRUE(ui::menu_checked(ui::menu_options, ui::options_menu::top_border));
  EXPECT_FALSE(ui::menu_checked(ui::menu_options, ui::options_menu::bottom_border));
  // The pointer stays inside the new borders.
  platform::headless_move(10, 10, 5);
  run();
  EXPECT_EQ(platform::mouse_x(), 100);
  EXPECT_EQ(platform::mouse_y(), 40);
}

}  // namespace
}  // namespace tools_test
