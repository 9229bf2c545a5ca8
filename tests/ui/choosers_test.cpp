// The list chooser and the colour and pattern grids, driven by queued input.

#include "ui/choosers.h"

#include <gtest/gtest.h>

#include <vector>

#include "picker_fixture.h"
#include "platform/mouse.h"
#include "support/golden.h"

namespace {

using namespace picker_test;
using toolkit_test::random_picture;
using toolkit_test::screen_equals;
using toolkit_test::snapshot;

// The tildes mark the hot letters A, B, C and E, which all differ. The longest row, Charlie, has 7
// letters once its tildes are left out, and that gives the width of 88 in the layout test.
constexpr const char* k_labels[] = {"~A~lpha", "~B~eta", "~C~harlie", "~E~xit"};
constexpr int k_down = platform::k_scan_down, k_up = platform::k_scan_up;

// Row i of a chooser at (100, 50) with the labels above: its top-left corner.
int row_x() { return 100 + 4; }
// The first row begins 23 below the top and the rows are 14 apart, so row 2 starts at 50 + 23 + 28
// = 101. This holds only for a chooser opened at (100, 50).
int row_y(int i) { return 50 + 23 + i * 14; }

TEST(ListChooserLayout, PlacedAndHeldOnTheScreen) {
  gfx::initgraph();
  // x and y are the place asked for, px and py the pointer. The last two cases run past an edge: x
  // 600 is pulled back to 544, so the box ends at 632, and y 300 to 239.
  struct Case {
    int x, y, px, py;
    int want_x, want_y;
  };
  // 4 rows of the labels: w = (7 + 4) x 8 = 88, h = 4 x 14 + 21 = 77.
  const Case cases[] = {
      {100, 50, 0, 0, 100, 50},    // as given
      {-1, -1, 300, 90, 300, 90},  // at the pointer
      {-1, 80, 10, 20, 10, 20},    // either -1 takes the pointer
      {0, 0, 0, 0, 4, 3},          // at least 4, 3
      {600, 50, 0, 0, 639 - 88 - 7, 50},
      {100, 300, 0, 0, 100, 349 - 77 - 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ui::ListChooserLayout l = ui::list_chooser_layout(c.x, c.y, c.px, c.py, k_labels, "Title");
    EXPECT_EQ(l.w, 88);
    EXPECT_EQ(l.h, 77);
    EXPECT_EQ(l.fits, 1);
    EXPECT_EQ(l.x, c.want_x);
    EXPECT_EQ(l.y, c.want_y);
  }
  // By the height formula above, 30 rows need 30 x 14 + 21 = 441 pixels, more than the 350 the
  // screen has.
  std::vector<const char*> many(30, "~R~ow");
  EXPECT_EQ(ui::list_chooser_layout(0, 0, 0, 0, many, "Too tall").fits, 0);
  // The hot letter is the character after the first tilde, wherever that stands in the label.
  // Without a marker, or with nothing behind the tilde, the answer is 0.
  EXPECT_EQ(ui::list_hot_letter("s~A~ns-Serif Font"), 'A');
  EXPECT_EQ(ui::list_hot_letter("Font Size - 1~0~x"), '0');
  EXPECT_EQ(ui::list_hot_letter("no marker"), 0);
  EXPECT_EQ(ui::list_hot_letter("~"), 0);
}

// All input is queued before the call, because choose_from_list returns only when a row is chosen
// or the chooser is left. With nothing queued it still returns, with -1 as for Escape.
TEST(ListChooser, KeysAndClicksChooseRowsAndTheScreenComesBack) {
  struct Case {
    const char* what;
    int default_row;
    std::function<void()> input;
    int chosen;
    int beeps;
  };
  // A click on the line above row 2 lands on y = 100, the last of the 14 lines of row 1 (87 to
  // 100), so it chooses row 1. In the case of the other keys z and the left arrow beep once each,
  // and Enter then takes the untouched default row.
  const Case cases[] = {
      {"hot letter of the third row", 0, [] { key(0x2E, 'c'); }, 2, 0},
      {"hot letter in capitals", 0, [] { key(0x30, 'B'); }, 1, 0},
      {"Escape", 1, [] { escape(); }, -1, 0},
      {"Enter takes the default", 1, [] { enter(); }, 1, 0},
      {"Down twice", 0, [] { key(k_down), key(k_down), enter(); }, 2, 0},
      {"Up wraps to the end", 0, [] { key(k_up), enter(); }, 3, 0},
      {"Down wraps to the top", 3, [] { key(k_down), enter(); }, 0, 0},
      {"End", 0, [] { key(platform::k_scan_end), enter(); }, 3, 0},
      {"Home", 2, [] { key(platform::k_scan_home), enter(); }, 0, 0},
      {"other keys beep", 0, [] { key(0x2C, 'z'), key(platform::k_scan_left), enter(); }, 0, 2},
      {"a click on a row", 0, [] { click(row_x() + 30, row_y(1) + 6); }, 1, 0},
      {"a click on the line above a row", 0, [] { click(row_x() + 30, row_y(2) - 1); }, 1, 0},
      {"no more input", 0, [] {}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_pickers();
    // On a random picture any pixel the chooser fails to put back shows up in the comparison; on a
    // plain background it could go unnoticed.
    random_picture(7);
    const toolkit_test::Snapshot before = snapshot();
    // Limits unlike the whole screen, so that the check after the call can tell whether the
    // chooser put the caller's own limits back.
    platform::mouse_set_limits(10, 20, 600, 300);
    c.input();
    EXPECT_EQ(ui::choose_from_list(100, 50, k_labels, "Pick one", c.default_row, 12), c.chosen);
    EXPECT_TRUE(screen_equals(before));
    EXPECT_EQ(short_beeps(), c.beeps);
    int x1, y1, x2, y2;
    platform::mouse_get_limits(x1, y1, x2, y2);
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(y2, 300);
  }
}

TEST(ListChooser, PointerStartsOnTheDefaultRowAndHelpShowsTheTopic) {
  fresh_pickers();
  int topic = 0, px = -1, py = -1;
  // The help callback runs while the chooser is still open, which lets the test read the pointer
  // and compare the page before Escape restores the screen. For row 2 the pointer is expected at
  // (105, 106).
  g_on_help = [&](int t) {
    topic = t;
    px = platform::mouse_x(), py = platform::mouse_y();
    EXPECT_TRUE(test_support::page_matches_golden("list_chooser"));
  };
  help();
  escape();
  EXPECT_EQ(ui::choose_from_list(100, 50, k_labels, "Pick one", 2, 44), -1);
  EXPECT_EQ(topic, 44);
  EXPECT_EQ(px, row_x() + 1);
  EXPECT_EQ(py, row_y(2) + 5);
}

TEST(ListChooser, TooManyRowsGiveMinusOneAndDrawNothing) {
  fresh_pickers();
  random_picture(3);
  const toolkit_test::Snapshot before = snapshot();
  std::vector<const char*> many(30, "~R~ow");
  // If the chooser did open, this Enter would take default row 0, so a result of -1 shows that it
  // was refused before reading input.
  enter();
  EXPECT_EQ(ui::choose_from_list(10, 10, many, "Too tall", 0, 1), -1);
  EXPECT_TRUE(screen_equals(before));
}

// The lists return values and not row numbers: gothic gives 4, size 10 is reached with the key 0,
// and an Exit row gives -1 just as Escape does. A current size of 0 preselects the row for 10.
TEST(FixedLists, RowsAreTheValues) {
  struct Case {
    const char* what;
    std::function<int()> run;
    std::function<void()> input;
    int value;
  };
  const Case cases[] = {
      {"XOR by its letter", [] { return ui::pick_write_mode(0); }, [] { key(0x2D, 'x'); }, 1},
      {"mode Exit", [] { return ui::pick_write_mode(1); }, [] { key(0x12, 'e'); }, -1},
      {"current mode by Enter", [] { return ui::pick_write_mode(1); }, [] { enter(); }, 1},
      {"gothic font", [] { return ui::pick_font_style(0); }, [] { key(0x22, 'g'); }, 4},
      {"sans-serif font", [] { return ui::pick_font_style(0); }, [] { key(0x1E, 'a'); }, 3},
      {"font Escape", [] { return ui::pick_font_style(2); }, [] { escape(); }, -1},
      {"size 10 by 0", [] { return ui::pick_font_size(3); }, [] { key(0x0B, '0'); }, 10},
      {"size 0 preselects 10", [] { return ui::pick_font_size(0); }, [] { enter(); }, 10},
      {"size 4 preselected", [] { return ui::pick_font_size(4); }, [] { enter(); }, 4},
      {"size Exit", [] { return ui::pick_font_size(4); }, [] { key(0x12, 'E'); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_pickers();
    c.input();
    EXPECT_EQ(c.run(), c.value);
  }
}

// Cell k's centre on the screen.
void cell_centre(const ui::GridChooser& g, int k, int& x, int& y) {
  // The middle of a cell keeps clicks off the gaps between cells, which belong to no cell.
  ui::grid_cell_origin(g, k, x, y);
  x += g.cell_w / 2, y += g.cell_h / 2;
}

TEST(GridGeometry, CellsTheStripAndTheCloseBox) {
  // Works on a copy, so placing the panel at (100, 60) leaves the shared grid where it was.
  ui::GridChooser g = ui::g_color_grid;
  g.panel_x = 100, g.panel_y = 60;
  // Four columns make three steps of 26 and a last cell of 24, with 6 for the borders: 108. The
  // height adds up in the same way to 94.
  EXPECT_EQ(ui::grid_panel_width(g), 6 + 3 * 26 + 24);
  EXPECT_EQ(ui::grid_panel_height(g), 18 + 3 * 19 + 18 + 1);
  for (int k = 0; k < 16; k++) {
    int x, y;
    // Cells are numbered along the rows, four to a row. Cell 6 is in column 2 of row 1, so its
    // origin is (103 + 52, 78 + 19) = (155, 97).
    ui::grid_cell_origin(g, k, x, y);
    EXPECT_EQ(x, 103 + (k % 4) * 26);
    EXPECT_EQ(y, 78 + (k / 4) * 19);
    EXPECT_EQ(ui::grid_cell_at(g, x, y), k);
    EXPECT_EQ(ui::grid_cell_at(g, x + g.cell_w - 1, y + g.cell_h - 1), k);
    EXPECT_EQ(ui::grid_cell_at(g, x + g.cell_w, y), -1);  // the gap between cells
  }
  EXPECT_EQ(ui::grid_on_strip(g, 150, 60), 1);
  EXPECT_EQ(ui::grid_on_strip(g, 150, 77), 0);
  EXPECT_EQ(ui::grid_on_close_box(g, 104, 66), 1);
  EXPECT_EQ(ui::grid_on_close_box(g, 120, 66), 0);
  // Two steps of 24 and a last cell make three rows here, so the pattern grid has 12 cells,
  // numbered 0 to 11.
  const ui::GridChooser& p = ui::g_pattern_grid;
  EXPECT_EQ(ui::grid_panel_width(p), 6 + 3 * 32 + 30);
  EXPECT_EQ(ui::grid_panel_height(p), 18 + 2 * 24 + 23 + 1);
}

TEST(ColorChooser, ChoosingClosingAndEscape) {
  struct Case {
    const char* what;
    int live;
    std::function<void(const ui::GridChooser&)> input;
    int colour;
    int refreshes;
  };
  // Each case expects one status refresh, and a live choice adds a second. The click one column
  // left of cell 5 falls in the gap, so the chooser stays open and needs the Escape that follows.
  const Case cases[] = {
      {"a cell", 0, [](const ui::GridChooser& g) {
         int x, y;
         cell_centre(g, 9, x, y);
         click(x, y);
       }, 9, 1},
      {"a cell, live", 1, [](const ui::GridChooser& g) {
         int x, y;
         cell_centre(g, 14, x, y);
         click(x, y);
       }, 14, 2},
      {"the close box", 0, [](const ui::GridChooser& g) { click(g.panel_x + 6, g.panel_y + 8); },
       4, 1},
      {"Escape", 1, [](const ui::GridChooser&) { escape(); }, 4, 1},
      {"a click on a line goes on", 0, [](const ui::GridChooser& g) {
         int x, y;
         ui::grid_cell_origin(g, 5, x, y);
         click(x - 1, y + 3);
         escape();
       }, 4, 1},
  };
  // Static, so that the refresh lambda can count in it without capturing anything.
  static int refreshes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_pickers();
    refreshes = 0;
    ui::set_chooser_status_refresh([] { refreshes++; });
    random_picture(11);
    const toolkit_test::Snapshot before = snapshot();
    // Parks the pointer at a known place; the chooser has to bring it back there, even after a
    // click on a cell.
    platform::mouse_move_to(20, 300);
    c.input(ui::g_color_grid);
    int colour = 4;
    ui::color_chooser("Colors", colour, c.live, 28);
    EXPECT_EQ(colour, c.colour);
    EXPECT_EQ(refreshes, c.refreshes);
    EXPECT_TRUE(screen_equals(before));
    EXPECT_EQ(platform::mouse_x(), 20);
    EXPECT_EQ(platform::mouse_y(), 300);
  }
  // Takes the counting hook out again, so choosers opened by later tests do not call it.
  ui::set_chooser_status_refresh(nullptr);
}

TEST(ColorChooser, DraggingTheStripMovesThePanelForTheRun) {
  fresh_pickers();
  random_picture(5);
  const toolkit_test::Snapshot before = snapshot();
  // A reference to the shared grid, since the dragged position is kept there after the chooser
  // closes.
  ui::GridChooser& g = ui::g_color_grid;
  const int x0 = g.panel_x, y0 = g.panel_y;
  // Grabs the strip at (40, 8) inside the panel. Only the last move before the release decides the
  // place: from x0 + 40 to x0 - 60 is -100, from y0 + 8 to y0 + 70 is +62.
  platform::headless_move(x0 + 40, y0 + 8, k_settle_ms);
  platform::headless_buttons(platform::k_button_left, 5);
  platform::headless_move(x0 + 10, y0 + 40, 5);
  platform::headless_move(x0 - 60, y0 + 70, 5);
  platform::headless_buttons(0, 5);
  escape();
  int colour = 2;
  ui::color_chooser("Colors", colour, 0, 28);
  EXPECT_EQ(g.panel_x, x0 - 100);
  EXPECT_EQ(g.panel_y, y0 + 62);
  EXPECT_EQ(colour, 2);
  EXPECT_TRUE(screen_equals(before));

  // Dragged far beyond the corner the panel stops at the screen's edge.
  platform::headless_move(g.panel_x + 40, g.panel_y + 8, k_settle_ms);
  platform::headless_buttons(platform::k_button_left, 5);
  platform::headless_move(639, 349, 5);
  platform::headless_buttons(0, 5);
  help();
  escape();
  // Checks the position while the panel is still open at the edge, where its right and bottom
  // sides just touch 640 and 350.
  g_on_help = [&](int) {
    EXPECT_EQ(g.panel_x + ui::grid_panel_width(g), 640);
    EXPECT_EQ(g.panel_y + ui::grid_panel_height(g), 350);
  };
  ui::color_chooser("Colors", colour, 0, 28);
  EXPECT_TRUE(screen_equals(before));
  // The grid outlives the test, so its panel goes back to where the other tests expect it.
  g.panel_x = x0, g.panel_y = y0;
}

TEST(GridChoosers, GoldenPictures) {
  fresh_pickers();
  // A plain fill gives the golden pictures the same background on every run.
  gfx::setfillstyle(gfx::SOLID_FILL, 1);
  gfx::bar(0, 0, 639, 349);
  g_on_help = [](int) { EXPECT_TRUE(test_support::page_matches_golden("color_chooser")); };
  help();
  escape();
  int colour = 12;
  ui::color_chooser("Colors", colour, 1, 28);
  g_on_help = [](int topic) {
    EXPECT_EQ(topic, 77);
    EXPECT_TRUE(test_support::page_matches_golden("pattern_chooser"));
  };
  help();
  escape();
  int pattern = 3;
  ui::pattern_chooser("Patterns", pattern);
  EXPECT_EQ(pattern, 3);
}

TEST(GridChoosers, WithoutMemoryForThePanelTheyBeepAndChangeNothing) {
  fresh_pickers();
  random_picture(2);
  const toolkit_test::Snapshot before = snapshot();
  int colour = 6, pattern = 2;
  // An argument of 0 makes the next allocation fail. It is set again before the second chooser,
  // and -1 ends the failures.
  store_fail_allocation(0);
  ui::color_chooser("Colors", colour, 1, 28);
  store_fail_allocation(0);
  ui::pattern_chooser("Patterns", pattern);
  store_fail_allocation(-1);
  EXPECT_EQ(colour, 6);
  EXPECT_EQ(pattern, 2);
  EXPECT_TRUE(screen_equals(before));
  int error_beeps = 0;
  // Counts the tones of 75 ms, one expected from each of the two choosers.
  for (const platform::ToneRecord& t : platform::headless_tones()) error_beeps += t.ms == 75;
  EXPECT_EQ(error_beeps, 2);
}

TEST(GridChoosers, ValuesWithoutACellMarkNothing) {
  // 12 is a real colour cell but one past the last pattern cell, while -1, 16 and 99 lie outside
  // both grids. Escape must hand each value back as it came.
  for (int value : {-1, 12, 16, 99}) {
    SCOPED_TRACE(value);
    fresh_pickers();
    random_picture(4);
    const toolkit_test::Snapshot before = snapshot();
    int colour = value, pattern = value;
    escape();
    ui::color_chooser("Colors", colour, 1, 28);
    escape();
    ui::pattern_chooser("Patterns", pattern);
    EXPECT_EQ(colour, value);
    EXPECT_EQ(pattern, value);
    EXPECT_TRUE(screen_equals(before));
  }
}

TEST(PatternChooser, ACellIsChosen) {
  fresh_pickers();
  int x, y;
  // 11 is the last pattern cell, in column 3 of row 2.
  cell_centre(ui::g_pattern_grid, 11, x, y);
  click(x, y);
  int pattern = 0;
  ui::pattern_chooser("Patterns", pattern);
  EXPECT_EQ(pattern, 11);
}

}  // namespace
