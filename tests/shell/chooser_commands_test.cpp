// The choosers the editor's keys and menus open: each choice reaches the drawing state (and
// the Fonts menu's check marks); Escape changes nothing.

#include <gtest/gtest.h>

#include <functional>

#include "platform/headless.h"
#include "render/drawing_state.h"
#include "shell/key_dispatch.h"
#include "support/editor_fixture.h"
#include "ui/choosers.h"
#include "ui/menubar.h"

namespace {

using shell::Cmd;

class ChooserCommands : public test_support::EditorScreen {};

void key(int scan, int ch) { platform::headless_key(scan, ch); }

// Queues a whole left click on cell k: the pointer goes 5 pixels right of and below the cell's
// origin, so the press lands inside the cell and not on its edge, then the button goes down and
// up.
void click_cell(const ui::GridChooser& grid, int k) {
  int x = 0, y = 0;
  ui::grid_cell_origin(grid, k, x, y);
  platform::headless_move(x + 5, y + 5, 300);
  platform::headless_buttons(platform::k_button_left, 5);
  platform::headless_buttons(0, 5);
}

TEST_F(ChooserCommands, EachChoiceReachesTheDrawingState) {
  show_overlays();
  // Input and value are callables because the keys must be queued after the reset and the state
  // read after the command; value casts each field to int so that one comparison serves every row.
  struct Case {
    const char* what;
    Cmd cmd;
    std::function<void()> input;
    std::function<int()> value;
    int expected;
  };
  const Case cases[] = {
      {"Drawing Modes: X", Cmd::drawing_modes, [] { key(45, 'x'); },
       [] { return int(drawing_state.write_mode); }, 1},
      {"Drawing Modes: Escape", Cmd::drawing_modes, [] { key(1, 27); },
       [] { return int(drawing_state.write_mode); }, 0},
      {"Available Fonts: T", Cmd::font_style, [] { key(20, 't'); },
       [] { return int(drawing_state.font); }, 1},
      {"Available Fonts: Exit", Cmd::font_style, [] { key(18, 'e'); },
       [] { return int(drawing_state.font); }, 0},
      {"Font Sizes: 3", Cmd::font_size, [] { key(4, '3'); },
       [] { return int(drawing_state.char_size); }, 3},
      {"Colors: cell 4", Cmd::drawing_colour, [] { click_cell(ui::g_color_grid, 4); },
       [] { return int(drawing_state.colour); }, 4},
      {"Fill: cell 9", Cmd::fill_colour, [] { click_cell(ui::g_color_grid, 9); },
       [] { return int(drawing_state.fill_colour); }, 9},
      {"Border: Escape", Cmd::border_colour, [] { key(1, 27); },
       [] { return int(drawing_state.border_colour); }, 15},
      {"Patterns: cell 6", Cmd::pattern_chooser, [] { click_cell(ui::g_pattern_grid, 6); },
       [] { return int(drawing_state.fill_style); }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_drawing_state();
    // Set after the reset, so that the Escape case for the border has a known 15 to find
    // unchanged.
    drawing_state.border_colour = 15;
    // The input is queued before the command runs, since nothing here could feed a chooser once
    // run_command has started.
    c.input();
    shell::run_command({c.cmd, 0});
    EXPECT_EQ(c.value(), c.expected);
    EXPECT_EQ(platform::headless_pending(), 0) << "the chooser took its input";
  }
  // Size 3 was picked in the fifth case, hence size_1 + 2. The check mark has to outlast the
  // resets of the four cases after it.
  EXPECT_EQ(ui::menu_checked(ui::menu_fonts, ui::fonts_menu::size_1 + 2), 1);
  EXPECT_EQ(ui::menu_checked(ui::menu_fonts, ui::fonts_menu::size_1), 0);
}

}  // namespace
