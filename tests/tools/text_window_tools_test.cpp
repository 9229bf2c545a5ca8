// Resize Text and Clear Text from the Windows menu, with the frame of the placed window drawn.

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "render/drawing_state.h"
#include "render/text_window.h"
#include "support/golden.h"
#include "tool_fixture.h"
#include "ui/menubar.h"

namespace tools_test {
namespace {

using Strings = std::vector<std::string>;

constexpr int k_resize_text = 3, k_clear_text = 4;  // rows of the Windows menu

class TextWindowCommands : public ToolStrokes {
 protected:
  static void windows_menu(int row) {
    shell::dispatch_menu(ui::menu_windows, row);
  }
};

TEST_F(TextWindowCommands, ADragPlacesTheWindowCellByCellAndClearTextEmptiesIt) {
  show_borders = 1;
  select(tool_filled_bar);
  set_fill_colour(2);
  drag(0, 0, 300, 200);
  queue_key(platform::k_scan_down, 0);  // the second size: 7 x 8 cells
  queue_key(platform::k_scan_enter, '\r');
  platform::headless_move(20, 30, 500);  // once the chooser has gone
  queue_drag(20, 30, 90, 80);
  queue_key(17, 'w');  // Wrap
  windows_menu(k_resize_text);
  const TextWindow& w = drawing_state.text_window;
  EXPECT_EQ((Strings{std::to_string(w.x0), std::to_string(w.y0), std::to_string(w.x1),
                     std::to_string(w.y1), std::to_string(w.wrap), std::to_string(w.font)}),
            (Strings{"2", "3", "12", "10", "1", "1"}));
  EXPECT_EQ(commands().back(), "w 2 3 12 10 1 1");
  EXPECT_TRUE(test_support::page_matches_golden("text_window_placed"));
  windows_menu(k_clear_text);
  EXPECT_EQ(commands().back(), "e");
  EXPECT_TRUE(test_support::page_matches_golden("text_window_cleared"));
}

// Escape at the font sizes changes nothing; Escape after the drag keeps only the chosen font.
TEST_F(TextWindowCommands, EscapeAppendsNothing) {
  const size_t before = Scene.count;
  queue_key(platform::k_scan_escape, 27);
  windows_menu(k_resize_text);
  queue_key(platform::k_scan_down, 0);
  queue_key(platform::k_scan_enter, '\r');
  platform::headless_move(20, 30, 500);
  queue_drag(20, 30, 90, 80);
  queue_key(platform::k_scan_escape, 27);
  windows_menu(k_resize_text);
  EXPECT_EQ(Scene.count, before);
  EXPECT_EQ(drawing_state.text_window.font, 1);
}

}  // namespace
}  // namespace tools_test
