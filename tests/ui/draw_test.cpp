/*
 * Draws small shapes and labels through the ui drawing calls and compares the pixels left on the
 * screen with wanted colours written out as text grids or single values. Each test begins with
 * fresh_toolkit, so nothing drawn earlier can leak into a comparison. The outline test instead
 * compares snapshots of a random picture, and the last test swaps the message output for a
 * recorder and reads back what was said.
 */
#include "ui/draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_hook.h"
#include "support/pixel_grid.h"
#include "toolkit_fixture.h"

namespace {

using toolkit_test::screen_equals;
using toolkit_test::snapshot;

using test_support::expect_grid;

TEST(ToolkitDraw, EdgesAndEtchingOnSmallRectangles) {
  struct Case {
    const char* what;
    void (*draw)();
    // The 7 x 6 grid covers x 9 to 15 and y 9 to 14, one pixel beyond the rectangle on each side.
    // The raised and sunken edges lie in that outer ring, while the etching and the bar stay
    // inside the rectangle.
    std::vector<std::string> want;  // from (9, 9)
  } cases[] = {
      {"raised edge",
       [] { ui::draw_edge_raised(10, 10, 14, 13); },
       {"FFFFFF8", "F     8", "F     8", "F     8", "F     8", "8888888"}},
      {"sunken edge",
       [] { ui::draw_edge_sunken(10, 10, 14, 13); },
       {"888888F", "8     F", "8     F", "8     F", "8     F", "FFFFFFF"}},
      {"etched",
       [] { ui::draw_etched(10, 10, 14, 13); },
       {"       ", " 8888  ", " 8FFFF ", " 8F88F ", "  FFFF ", "       "}},
      {"framed bar, corners inverted",
       [] { ui::draw_framed_bar(14, 13, 10, 10, 1, 4, 1); },
       {"       ", " 11111 ", " 14441 ", " 14441 ", " 11111 ", "       "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    toolkit_test::fresh_toolkit();
    c.draw();
    expect_grid(c.want, 9, 9);
  }
}

TEST(ToolkitDraw, RaisedAndSunkenAreBevelsOfTheirColours) {
  toolkit_test::fresh_toolkit();
  // The bevel is two pixels wide and lies outside the given rectangle, so the grid starts at 8 and
  // the blank middle is x 10 to 13, y 10 to 12. The diagonal corner pixels are 7; sunken swaps F
  // and 8.
  ui::draw_raised(10, 10, 13, 12, 2, 2);
  expect_grid({"7FFFFFF7", "F7FFFF78", "FF    88", "FF    88", "FF    88", "F7888878", "78888887"},
              8, 8);
  toolkit_test::fresh_toolkit();
  ui::draw_sunken(10, 10, 13, 12, 2, 2);
  expect_grid({"78888887", "8788887F", "88    FF", "88    FF", "88    FF", "87FFFF7F", "7FFFFFF7"},
              8, 8);
}

TEST(ToolkitDraw, HotLabelsAndTextBoxes) {
  toolkit_test::fresh_toolkit();
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  ui::set_label_colours(14, 12);
  struct Case {
    const char* label;
    const char* colours;  // colour of each drawn cell: l label, h hot
  } cases[] = {{"a~b~c", "lhl"}, {"_x_yz", "hll"}, {"plain", "lllll"}, {"~~", ""}, {"x~yz", "lhh"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    gfx::cleardevice();
    ui::draw_hot_label(0, 0, c.label);
    const std::string cells = c.colours;
    // The markers take no room: "a~b~c" has five characters but moves the position by 24 pixels,
    // for three cells.
    EXPECT_EQ(gfx::getx(), 8 * int(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) {
      // The cleared screen adds no bits, so the OR over a cell drawn in one colour is that colour.
      unsigned seen = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) seen |= gfx::getpixel(int(i) * 8 + x, y);
      EXPECT_EQ(seen, cells[i] == 'h' ? 12u : 14u) << "cell " << i;
    }
  }
  // A text box: the box's bottom edge at y + 4, char_height + 7 rows, length x 8 wide.
  gfx::cleardevice();
  ui::draw_text_box(20, 30, 15, 1, "ab");
  EXPECT_EQ(gfx::getpixel(20, 34), 1u);
  // Two characters of 8 pixels cover x 20 to 35, and 8 + 7 rows cover y 20 to 34; the zeros below
  // are read just outside.
  EXPECT_EQ(gfx::getpixel(35, 34 - 14), 1u);
  EXPECT_EQ(gfx::getpixel(20, 35), 0u);
  EXPECT_EQ(gfx::getpixel(20, 34 - 15), 0u);
  EXPECT_EQ(gfx::getpixel(36, 30), 0u);
  gfx::cleardevice();
  ui::draw_text_box(20, 30, 15, -1, "ab");
  EXPECT_EQ(gfx::getpixel(20, 34), 0u) << "box -1 draws no box";
}

TEST(ToolkitDraw, XorOutlinesAndTheZoomBoxTakeThemselvesAway) {
  toolkit_test::fresh_toolkit();
  toolkit_test::random_picture(8);
  const auto before = snapshot();
  ui::draw_xor_rect(10, 10, 100, 50);
  // The snapshot is stored row by row, 640 pixels to a row, so (50, 10) is at 10 * 640 + 50.
  EXPECT_EQ(gfx::getpixel(50, 10), (before[10 * 640 + 50] ^ 13u));
  ui::draw_xor_rect(10, 10, 100, 50);
  EXPECT_TRUE(screen_equals(before));
  for (int opening : {1, 0}) {
    ui::draw_zoom_box(320, 175, 0, 0, 639, 349, opening);
    EXPECT_TRUE(screen_equals(before)) << opening;
  }
  gfx::linesettingstype line;
  // The outlines must also leave the line style solid, or later drawing would inherit theirs.
  gfx::getlinesettings(&line);
  EXPECT_EQ(line.linestyle, gfx::SOLID_LINE);
}

std::vector<std::pair<int, std::string>> g_messages;
void note_message(int topic, const char* text) { g_messages.emplace_back(topic, text); }

TEST(ToolkitDraw, ZoomingWindowsToggleSaysWhatItBecame) {
  toolkit_test::fresh_toolkit();
  g_messages.clear();
  const platform::MessageOutput old =
      platform::set_message_output({note_message, nullptr, nullptr});
  EXPECT_EQ(ui::zoom_windows_toggle(), 0);
  EXPECT_EQ(ui::zoom_windows_toggle(), 1);
  // The old output goes back before the comparison, so a mismatch cannot leave the recorder
  // installed.
  platform::set_message_output(old);
  const std::vector<std::pair<int, std::string>> want = {{180, "Zooming Windows are now DISABLED"},
                                                         {180, "Zooming Windows are now ENABLED"}};
  EXPECT_EQ(g_messages, want);
}

}  // namespace
