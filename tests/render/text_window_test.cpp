#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/replay_fixture.h"

namespace {

using namespace test_support;

// Compares page 0 with page 1 pixel by pixel, naming the first difference.
void expect_pages_equal() {
  const uint8_t* a = gfx::page_pixels(0);
  const uint8_t* b = gfx::page_pixels(1);
  for (int i = 0; i < 640 * 350; ++i)
    if (a[i] != b[i]) {
      ADD_FAILURE() << "first difference at " << i % 640 << "," << i / 640 << ": " << int(a[i])
                    << " vs " << int(b[i]);
      return;
    }
}

// Draws pieces at the given x positions on page 1 with the current style.
void draw_reference(int y, const std::vector<std::pair<int, std::string>>& pieces) {
  gfx::setactivepage(1);
  for (const auto& [x, piece] : pieces) gfx::outtextxy(x, y, piece.c_str());
  gfx::setactivepage(0);
}

void font0() {
  gfx::settextstyle(0, 0, 1);
  gfx::settextjustify(0, 2);
  gfx::setcolor(15);
}

TEST(DrawJustifiedLine, SpreadsTheSlackSoTheRunningTotalKeepsUp) {
  // Three words, 40 pixels of text in 60: gap = 21 / 2 = 10.5. The first gap gets 10, the second
  // 11 (the total reaches trunc(21) = 21), so the last piece ends at x + 61.
  reset_replay_world();
  font0();
  DrawJustifiedLine(100, 50, 60, 1, "A B C");
  draw_reference(50, {{100, "A"}, {118, " B"}, {145, " C"}});
  expect_pages_equal();
}

TEST(DrawJustifiedLine, TwoWordsTakeAllTheSlackInTheirGap) {
  reset_replay_world();
  font0();
  DrawJustifiedLine(10, 20, 100, 1, "AB  CD");  // 48 wide: slack 52, the rest keeps both spaces
  draw_reference(20, {{10, "AB"}, {10 + 16 + 53, "  CD"}});
  expect_pages_equal();
}

TEST(DrawJustifiedLine, DrawsPlainlyWhenItCannotOrShouldNotJustify) {
  struct Case {
    const char* name;
    int justify;
    const char* text;
  };
  for (Case c : {Case{"one word", 1, "Hello"},
                 {"leading space", 1, " A B C"},
                 {"not justified", 0, "A B C"},
                 {"trailing spaces only", 1, "A   "}}) {
    SCOPED_TRACE(c.name);
    reset_replay_world();
    font0();
    DrawJustifiedLine(30, 40, 300, c.justify, c.text);
    draw_reference(40, {{30, c.text}});
    expect_pages_equal();
  }
}

TEST(TextBlock, LinesStepByCharacterHeightPlusThreeAndJustifyInTheUsableWidth) {
  reset_replay_world();
  add_object(kind_text_block, {100, 100, 204, 200, 0, 0});
  add_object(kind_text_block_line, {1}, "A B C");
  add_object(kind_text_block_line, {0});  // no text: a blank line
  add_object(kind_text_block_line, {0}, "W");
  ReplayScene(0);
  EXPECT_EQ(text_block.width, 100);
  EXPECT_EQ(text_block.height, 99);
  EXPECT_EQ(text_block.char_height, 8);
  EXPECT_EQ(text_block.line_count, 9);
  EXPECT_EQ(text_block.next_y, 102 + 3 * 11);
  font0();
  // 100 wide, 40 of text: gap = 61 / 2 = 30.5 -> 30 then 31.
  draw_reference(102, {{104, "A"}, {104 + 8 + 30, " B"}, {104 + 8 + 30 + 16 + 31, " C"}});
  draw_reference(124, {{104, "W"}});
  expect_pages_equal();
  // The write mode and line style are the plain ones afterwards.
  gfx::linesettingstype ls;
  gfx::getlinesettings(&ls);
  EXPECT_EQ(ls.linestyle, 0);
}

TEST(TextBlock, ALineWithoutAnOpenBlockDrawsAtTheLastStoredPosition) {
  reset_replay_world();
  add_object(kind_text_block, {100, 100, 300, 200, 0, 0});
  add_bare_object(kind_text_block_end);
  add_object(kind_text_block_line, {0}, "W");
  ReplayScene(0);
  // Closed corners are -1: x0 + 4 = 3, at the stored next y.
  font0();
  draw_reference(102, {{3, "W"}});
  expect_pages_equal();
}

TEST(WindowClears, ClearExactlyTheAreaWhateverTheCornerOrder) {
  // A text window dragged from bottom right to top left keeps its corners in drag order, and a
  // script may give any viewport: the clear covers the cells or pixels between the corners
  // that lie on the screen, and never the whole screen.
  struct Case {
    const char* name;
    TextWindow window;          // used when text is 1
    GraphicsViewport viewport;  // used when text is 0
    int text;
    PixelRect cleared;  // x0 > x1 when nothing is cleared
  };
  const Case cases[] = {
      {"text window in drag order", {10, 5, 2, 1, 1, 0}, {}, 1, {16, 8, 87, 47}},
      {"text window in 7 x 14 cells, reversed", {4, 2, 1, 0, 1, 3}, {}, 1, {7, 0, 34, 41}},
      {"text window running off the right", {70, 0, 90, 1, 1, 0}, {}, 1, {560, 0, 639, 15}},
      {"viewport in reverse", {}, {300, 200, 100, 50}, 0, {100, 50, 300, 200}},
      {"viewport partly off the screen", {}, {600, 300, 700, 400}, 0, {600, 300, 639, 349}},
      {"viewport wholly off the screen", {}, {700, 0, 800, 10}, 0, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_replay_world();
    gfx::setfillstyle(1, 15);
    gfx::bar(0, 0, 639, 349);
    if (c.text) {
      drawing_state.text_window = c.window;
      ClearTextWindow();
    } else {
      drawing_state.viewport = c.viewport;
      ClearGraphicsViewport();
    }
    const PixelRect& r = c.cleared;
    const int area = r.x0 > r.x1 ? 0 : (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
    EXPECT_EQ(count_lit(0, 0, 639, 349), 640 * 350 - area);
    if (area) {
      EXPECT_EQ(count_lit(r.x0, r.y0, r.x1, r.y1), 0);
    }
    gfx::viewporttype vp;
    gfx::getviewsettings(&vp);
    EXPECT_EQ(vp.left, 0);
    EXPECT_EQ(vp.right, 639);
    EXPECT_EQ(vp.bottom, 349);
  }
}

TEST(TextWindowFrame, DottedXorRectangleThatADrawingTwiceRemoves) {
  reset_replay_world();
  drawing_state.text_window = TextWindow{1, 2, 10, 5, 1, 0};  // pixels (8, 16)-(87, 47)
  DrawTextWindowFrame();
  // Dotted in colour 3 along all four edges: about half of each edge is lit.
  EXPECT_NEAR(count_colour(9, 16, 86, 16, 3), 39, 4);
  EXPECT_NEAR(count_colour(9, 47, 86, 47, 3), 39, 4);
  EXPECT_NEAR(count_colour(8, 17, 8, 46, 3), 15, 3);
  EXPECT_NEAR(count_colour(87, 17, 87, 46, 3), 15, 3);
  // An 8 x 8 window has no byte marks: nothing outside or inside the rectangle's edges.
  EXPECT_EQ(count_lit(0, 0, 639, 349), count_lit(8, 16, 87, 16) + count_lit(8, 47, 87, 47) +
                                           count_lit(8, 17, 8, 46) + count_lit(87, 17, 87, 46));
  DrawTextWindowFrame();
  EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
}

TEST(TextWindowFrame, NarrowCellsMarkTheByteAlignedRectangle) {
  reset_replay_world();
  drawing_state.text_window = TextWindow{1, 0, 3, 1, 1, 1};  // 7 x 8 cells: (7, 0)-(27, 15)
  DrawTextWindowFrame();
  EXPECT_GT(count_lit(0, 1, 0, 14), 0);    // a' = 0
  EXPECT_GT(count_lit(32, 1, 32, 14), 0);  // c' = 32
  EXPECT_GT(count_lit(28, 0, 31, 0), 0);   // joining the rectangle at the top
  EXPECT_EQ(count_lit(33, 0, 639, 349), 0);
  DrawTextWindowFrame();
  EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
}

TEST(TextWindowFrame, AnAlignedSideKeepsItsEdgeWhenOnlyTheOtherSideIsMarked) {
  // 7 x 8 cells from column 0: the left edge lies on a byte, the right one does not. The mark
  // of the right side must not XOR the left edge away, nor flip its corner pixels.
  struct Case {
    const char* name;
    TextWindow window;
    int aligned_x;  // the edge on a byte boundary
  };
  const Case cases[] = {
      {"left aligned", {0, 0, 79, 42, 1, 1}, 0},  // (0, 0)-(559, 343), c' = 560
      {"right aligned", {3, 0, 6, 1, 1, 1}, 48},  // (21, 0)-(48, 15), a' = 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_replay_world();
    drawing_state.text_window = c.window;
    const PixelRect r = text_window_pixels();
    DrawTextWindowFrame();
    // The aligned edge is as dotted as any edge drawn alone.
    gfx::setactivepage(1);
    gfx::cleardevice();
    gfx::setcolor(3);
    gfx::setlinestyle(4, 0xCCCC, 1);
    gfx::rectangle(r.x0, r.y0, r.x1, r.y1);
    gfx::setlinestyle(0, 0, 1);
    gfx::setactivepage(0);
    const uint8_t* drawn = gfx::page_pixels(0);
    const uint8_t* alone = gfx::page_pixels(1);
    int differ = 0;
    for (int y = r.y0; y <= r.y1; ++y)
      differ += drawn[y * 640 + c.aligned_x] != alone[y * 640 + c.aligned_x];
    EXPECT_EQ(differ, 0);
    EXPECT_GT(count_lit(c.aligned_x, r.y0, c.aligned_x, r.y1), 0);
    DrawTextWindowFrame();
    EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
  }
}

TEST(TextWindowFrame, AnEmptyWindowHasNoFrame) {
  reset_replay_world();
  drawing_state.text_window = TextWindow{0, 0, 0, 0, 1, 0};
  DrawTextWindowFrame();
  EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
}

}  // namespace
