/*
 * Replays small scenes of style and button objects, then checks the pixels, the mouse region table
 * and the shown messages that result. The tests clear the world, add a style ahead of the buttons
 * that use it, and call ReplayScene, which draws on page 0 and fills mouse_regions. Label tests
 * draw the expected text on page 1 and compare the two pages. The last test calls DrawButton
 * directly, after a replay has put the style in force.
 */
#include <gtest/gtest.h>

#include "support/replay_fixture.h"

namespace {

using namespace test_support;

// A "1B" with the fields that matter here; the rest are the values a designer starts from.
struct Style {
  // Width and height 0 make a plain button take its size from its two corners; orientation 2 puts
  // the label inside the face.
  int width = 0, height = 0, orientation = 2, flags = k_bs_plain, bevel = 0;
  int foreground = 15, shadow = 0, bright = 15, dark = 8, surface = 7, group = 0, flags2 = 0;
  int highlight = 14, corners = 7;
};

// The values go in by position, so the order here must stay that of the style object and not that
// of the struct; the last three are left at 0.
void add_style(const Style& s) {
  add_object(kind_button_style,
             {s.width, s.height, s.orientation, s.flags, s.bevel, s.foreground, s.shadow, s.bright,
              s.dark, s.surface, s.group, s.flags2, s.highlight, s.corners, 0, 0, 0});
}

// For a plain face the second corner lies just outside it: corners 10 and 110 give columns 10 to
// 109, a width of 100.
void add_button(int x0, int y0, int x1, int y1, const char* text, int hotkey = 0, int flags = 0) {
  add_object(kind_button, {x0, y0, x1, y1, hotkey, flags, 0}, text);
}

// Rows from y0 to y1 that hold a pixel of colour c between x0 and x1: first and last, or -1.
std::pair<int, int> rows_with(int x0, int y0, int x1, int y1, unsigned c) {
  int first = -1, last = -1;
  for (int y = y0; y <= y1; ++y)
    if (count_colour(x0, y, x1, y, c) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

TEST(DrawButton, PlainFaceFromTheDraggedCornersOrTheStyleSize) {
  reset_replay_world();
  add_style({});
  add_button(10, 10, 110, 40, "<><>");
  Style sized;
  sized.width = 30;
  sized.height = 12;
  sized.surface = 2;
  add_style(sized);
  // The style's 30 x 12 replaces the size from the corners, so the 0, 0 given as second corner has
  // no effect and the face covers 200 to 229 by 200 to 211.
  add_button(200, 200, 0, 0, "<><>");
  ReplayScene(0);
  EXPECT_EQ(count_colour(10, 10, 109, 39, 7), 100 * 30);
  // The column and the row just past the face must stay black, which catches a face one pixel too
  // large; the count above catches one too small.
  EXPECT_EQ(count_lit(110, 10, 111, 41), 0);
  EXPECT_EQ(count_lit(10, 40, 111, 41), 0);
  EXPECT_EQ(count_colour(200, 200, 229, 211, 2), 30 * 12);
  EXPECT_EQ(count_lit(230, 200, 231, 212) + count_lit(200, 212, 231, 212), 0);
}

TEST(DrawButton, PreSelectedButtonComplementsTheStyleColours) {
  reset_replay_world();
  add_style({});
  // The final 1 marks the button as selected before it is drawn.
  add_button(10, 10, 50, 30, "<><>", 0, 1);
  ReplayScene(0);
  // Surface 7 becomes its four-bit complement, 15 - 7 = 8, over the whole 40 x 20 face.
  EXPECT_EQ(count_colour(10, 10, 49, 29, 8), 40 * 20);
}

TEST(DrawButton, ChiselRectanglesUseTheInsetsOfTheFaceHeight) {
  struct Case {
    int height, dx, dy;
  };
  // 11 and 12 lie on either side of a step in the inset table, and 40 starts a later one. The
  // width stays 100 throughout, so a change of inset can come from the height alone.
  for (Case c : {Case{11, 1, 1}, Case{12, 3, 2}, Case{40, 6, 5}}) {
    SCOPED_TRACE(c.height);
    reset_replay_world();
    Style s;
    s.flags = k_bs_plain | k_bs_chisel;
    s.surface = 1;
    add_style(s);
    add_button(100, 100, 200, 100 + c.height, "<><>");
    ReplayScene(0);
    // These are the last pixels inside the face. At height 12, b is 111 and the inset 3, 2 puts
    // the Dark corner at (103, 102) and the Bright one at (196, 109).
    const int l = 100, t = 100, r = 199, b = 100 + c.height - 1;
    EXPECT_EQ(pixel(l + c.dx, t + c.dy), 8u);          // Dark, top-left corner
    EXPECT_EQ(pixel(r - c.dx - 1, t + c.dy), 8u);      // Dark, top-right
    EXPECT_EQ(pixel(r - c.dx, b - c.dy), 15u);         // Bright, bottom-right
    EXPECT_EQ(pixel(l + c.dx + 1, b - c.dy), 15u);     // Bright, bottom-left
    EXPECT_EQ(pixel(l + c.dx - 1, t + c.dy + 1), 1u);  // surface outside the chisel
  }
}

TEST(DrawButton, SunkenEdgeWithCornerPixels) {
  reset_replay_world();
  Style s;
  s.flags = k_bs_plain | k_bs_sunken;
  s.surface = 1;
  // The corner colour differs from both edge colours, so the test can tell whether the corner
  // pixels are drawn over the ends of the edges.
  s.corners = 5;
  add_style(s);
  add_button(10, 10, 30, 20, "<><>");
  ReplayScene(0);
  EXPECT_EQ(pixel(15, 10), 8u);   // top in Dark
  EXPECT_EQ(pixel(10, 15), 8u);   // left in Dark
  EXPECT_EQ(pixel(29, 15), 15u);  // right in Bright
  EXPECT_EQ(pixel(15, 19), 15u);  // bottom in Bright
  // The face covers 10 to 29 by 10 to 19, so the sunken edge lies on its outermost pixels and adds
  // nothing to its size.
  for (auto [x, y] : {std::pair{10, 10}, {29, 10}, {10, 19}, {29, 19}})
    EXPECT_EQ(pixel(x, y), 5u) << x << "," << y;
  EXPECT_EQ(pixel(15, 15), 1u);
}

TEST(DrawButton, RecessLiesOutsideTheBevelAndTheRegionIsTheBevelsOuterRectangle) {
  reset_replay_world();
  // The page is painted in 9 first because the frame around the bevel is black; on an empty page a
  // missing frame would look the same as a drawn one.
  gfx::setfillstyle(1, 9);
  gfx::bar(0, 0, 200, 200);
  Style s;
  s.flags = k_bs_plain | k_bs_bevel | k_bs_recess | k_bs_mouse_area;
  s.bevel = 3;
  s.surface = 1;
  add_style(s);
  add_button(50, 50, 100, 80, "<><>CMD");
  ReplayScene(0);
  ASSERT_EQ(mouse_regions.count, 1);
  const MouseRegion& r = mouse_regions.entries[0];
  // The face is 50 to 99 by 50 to 79. Three pixels of bevel on each side make 47 to 102 by 47 to
  // 82, and the region takes in the bevel but not the recess outside it.
  EXPECT_EQ(r.x0, 47);
  EXPECT_EQ(r.y0, 47);
  EXPECT_EQ(r.x1, 102);
  EXPECT_EQ(r.y1, 82);
  EXPECT_EQ(r.is_button, 1);
  EXPECT_STREQ(r.command, "CMD");
  // Bevel: Bright on top, Dark at the bottom, three pixels thick.
  EXPECT_EQ(pixel(70, 47), 15u);
  EXPECT_EQ(pixel(70, 49), 15u);
  EXPECT_EQ(pixel(70, 82), 8u);
  // The black frame one pixel outside the region, then the one-pixel recessed edge.
  EXPECT_EQ(pixel(70, 46), 0u);
  EXPECT_EQ(pixel(46, 60), 0u);
  EXPECT_EQ(pixel(103, 60), 0u);
  EXPECT_EQ(pixel(70, 45), 8u);   // Recess top in Dark (plain colours)
  EXPECT_EQ(pixel(70, 84), 15u);  // Recess bottom in Bright
  EXPECT_EQ(pixel(70, 43), 9u);   // nothing beyond
}

TEST(DrawButton, RegionCarriesHotKeyGroupSelectionAndFlags) {
  reset_replay_world();
  Style s;
  s.flags = k_bs_plain | k_bs_mouse_area | k_bs_invert | k_bs_reset;
  s.group = 7;
  add_style(s);
  // The size is the distance between the corners, 50 x 40, and it is laid off right and down from
  // the first corner: x1 = 60 + 50 - 1 = 109 and y1 = 60 + 40 - 1 = 99.
  add_button(60, 60, 10, 20, "<>Go<>RUN", 'G', 1);  // dragged up-left: stored as given
  ReplayScene(0);
  // An assertion rather than an expectation, since the checks below read entry 0 and its command.
  ASSERT_EQ(mouse_regions.count, 1);
  const MouseRegion& r = mouse_regions.entries[0];
  EXPECT_EQ(r.x0, 60);
  EXPECT_EQ(r.y0, 60);
  EXPECT_EQ(r.x1, 109);
  EXPECT_EQ(r.y1, 99);
  EXPECT_EQ(r.hotkey, 'G');
  EXPECT_EQ(r.group, 7);
  EXPECT_EQ(r.selected, 1);
  EXPECT_EQ(r.invert, 1);
  EXPECT_EQ(r.reset, 1);
  EXPECT_STREQ(r.command, "RUN");
}

TEST(DrawButton, AdjTextRaisesATopLabelWithDescendersByTheDescent) {
  int top_row[2];
  for (int adj = 0; adj < 2; ++adj) {
    reset_replay_world();
    Style s;
    // Orientation 0 puts the label above the face, so its pixels are looked for in the rows before
    // 100.
    s.orientation = 0;
    s.flags = k_bs_plain | (adj ? k_bs_adj_text : 0);
    s.foreground = 12;
    add_style(s);
    add_button(100, 100, 200, 130, "<>Quit<>");
    ReplayScene(0);
    top_row[adj] = rows_with(0, 0, 639, 99, 12).first;
  }
  // rows_with gives -1 when no label pixel was found; without this check, a missing label would
  // fail below with a misleading row number.
  ASSERT_GE(top_row[0], 0);
  EXPECT_EQ(top_row[1], top_row[0] - 1);  // desc = 7 - 6 for font 0 size 1
}

TEST(DrawButton, CentredLabelUsesTextHeightPlusDescentWithAdjText) {
  // Face 100 x 30 at y 100: th2 = 8, y = 100 + (30 - 8) / 2 + 1 - 1 = 111, drawn from y - m0.
  reset_replay_world();
  Style s;
  s.flags = k_bs_plain | k_bs_adj_text;
  s.foreground = 12;
  add_style(s);
  add_button(100, 100, 200, 130, "<>Quit<>");
  ReplayScene(0);
  // textwidth measures in the current font, so the style has to be set before the width is asked
  // for.
  gfx::settextstyle(0, 0, 1);
  const int tw = gfx::textwidth("Quit");
  const int x = 100 + (100 - tw) / 2;
  // The same label drawn plainly at the expected place on the other page.
  gfx::setactivepage(1);
  // The face is painted here as well because the loop below compares every pixel in the window,
  // surface included, and not just those of the label.
  gfx::setfillstyle(1, 7);
  gfx::bar(100, 100, 199, 129);
  gfx::setcolor(12);
  gfx::settextjustify(0, 2);
  gfx::outtextxy(x, 111, "Quit");
  gfx::setactivepage(0);
  const uint8_t* a = gfx::page_pixels(0);
  const uint8_t* b = gfx::page_pixels(1);
  for (int y = 90; y < 140; ++y)
    for (int xx = 90; xx < 210; ++xx) ASSERT_EQ(a[y * 640 + xx], b[y * 640 + xx]) << xx << "," << y;
}

// Pixels where page 0 and a label drawn alone in colour 12 at (x, y) on page 1 disagree about
// being colour 12: 0 when the button put its label exactly there.
int label_misplaced_pixels(int font, int size, int x, int y, const char* label) {
  gfx::setactivepage(1);
  // Page 1 still holds the label of the previous case, which would count as a difference.
  gfx::cleardevice();
  gfx::settextstyle(font, 0, size);
  gfx::settextjustify(0, 2);
  gfx::setcolor(12);
  gfx::outtextxy(x, y, label);
  // Page 0 is made active again so that later drawing does not land on the page of expected
  // pixels.
  gfx::setactivepage(0);
  const uint8_t* drawn = gfx::page_pixels(0);
  const uint8_t* expected = gfx::page_pixels(1);
  int differ = 0;
  // A pixel counts when it has colour 12 on exactly one page. Face, bevel and recess therefore
  // need no copy on page 1, provided that none of them uses 12.
  for (int i = 0; i < 640 * 350; ++i) differ += (drawn[i] == 12) != (expected[i] == 12);
  return differ;
}

TEST(DrawButton, LabelPlacementByOrientationJustificationAndEffects) {
  // The face is 100 x 30 at (100, 100) unless an effect grows it. Expected positions are the
  // label's top-left corner as outtextxy gets it (y - m0), worked out by hand from the layout
  // rules; tw is the label's width in the case's font.
  struct Case {
    const char* name;
    int font, size;
    const char* label;
    int orientation, flags, flags2, bevel;
    // The position is a function because the label's width is known only once the font of the case
    // has been set. The lambdas capture nothing, so they convert to plain function pointers.
    int (*x)(int tw);
    int y;
  };
  // For font 0 size 1, "AB" is 16 pixels wide, so the left label starts at 100 - 16 - 8 = 76. Its
  // text height 7 gives y = 100 + (30 - 7) / 2 + 1 = 112, and underlining lifts that to 111. The
  // labels on the right and below start from the outer edge, so a bevel of 3 moves x from 199 + 8
  // to 202 + 8, and a recess moves y from 131 to 135.
  const Case cases[] = {
      {"left", 0, 1, "AB", 1, 0, 0, 0, [](int tw) { return 100 - tw - 8; }, 112},
      {"right", 0, 1, "AB", 3, 0, 0, 0, [](int) { return 199 + 8; }, 112},
      {"bottom", 0, 1, "AB", 4, 0, 0, 0, [](int tw) { return 100 + (100 - tw) / 2; }, 131},
      {"left with underline", 0, 1, "AB", 1, k_bs_underline, 0, 0,
       [](int tw) { return 100 - tw - 8; }, 111},
      {"left with descenders", 0, 2, "gA", 1, 0, 0, 0, [](int tw) { return 100 - tw - 8; }, 110},
      {"left with descenders and Adj Text", 0, 2, "gA", 1, k_bs_adj_text, 0, 0,
       [](int tw) { return 100 - tw - 8; }, 109},
      {"left-justified", 0, 1, "AB", 2, 0, k_bs2_left_justify, 0, [](int) { return 110; }, 111},
      {"left-justified in a chisel", 0, 1, "AB", 2, k_bs_chisel, k_bs2_left_justify, 0,
       [](int) { return 120; }, 111},
      {"right-justified", 0, 1, "AB", 2, 0, k_bs2_right_justify, 0,
       [](int tw) { return 200 - tw - 10; }, 111},
      {"both justifications: left wins", 0, 1, "AB", 4, 0, k_bs2_left_justify | k_bs2_right_justify,
       0, [](int) { return 110; }, 131},
      {"recess below", 0, 1, "AB", 4, k_bs_recess, 0, 0,
       [](int tw) { return 100 + (100 - tw) / 2; }, 135},
      {"recess, left-justified", 0, 1, "AB", 2, k_bs_recess, k_bs2_left_justify, 0,
       [](int) { return 108; }, 111},
      {"bevel on the right", 0, 1, "AB", 3, k_bs_bevel, 0, 3, [](int) { return 202 + 8; }, 112},
      {"small font below, drawn from y - m0", 2, 4, "AB", 4, 0, 0, 0,
       [](int tw) { return 100 + (100 - tw) / 2; }, 131 - 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_replay_world();
    // The font object has to come before the button in the scene, since replay applies objects in
    // order.
    add_object(kind_font_style, {c.font, 0, c.size, 0, 0});
    Style s;
    s.orientation = c.orientation;
    s.flags = k_bs_plain | c.flags;
    s.flags2 = c.flags2;
    s.bevel = c.bevel;
    s.foreground = 12;
    add_style(s);
    add_button(100, 100, 200, 130, (std::string("<>") + c.label + "<>").c_str());
    ReplayScene(0);
    // If the label were missing from both pages they would agree, so page 0 must hold some of
    // colour 12 before the comparison means anything.
    EXPECT_GT(count_colour(0, 0, 639, 349, 12), 0);
    gfx::settextstyle(c.font, 0, c.size);
    const int x = c.x(gfx::textwidth(c.label));
    EXPECT_EQ(label_misplaced_pixels(c.font, c.size, x, c.y, c.label), 0);
  }
}

TEST(DrawButton, ClipboardFaceKeepsTheLabelOfDescendersOnePixelLower) {
  // A clipboard face skips the final one-pixel lift only for labels with descenders.
  for (const char* label : {"AB", "gA"}) {
    SCOPED_TRACE(label);
    reset_replay_world();
    // The corners are inclusive, so the capture is 100 x 30 pixels. It is taken from an empty part
    // of the page and brings no pixels of colour 12 into the face.
    add_object(kind_clip_capture, {300, 300, 399, 329, 0});
    Style s;
    s.flags = k_bs_clipboard;
    s.foreground = 12;
    add_style(s);
    // The size comes from the captured image, so the second corner is left at 0, 0.
    add_button(100, 100, 0, 0, (std::string("<>") + label + "<>").c_str());
    ReplayScene(0);
    gfx::settextstyle(0, 0, 1);
    const int x = 100 + (100 - gfx::textwidth(label)) / 2;
    // "gA" lands at 100 + 11 + 1 = 112 and "AB" one pixel higher, at 111.
    const int y = 100 + (30 - 7) / 2 + 1 - (label[0] == 'g' ? 0 : 1);
    EXPECT_EQ(label_misplaced_pixels(0, 1, x, y, label), 0);
  }
}

TEST(DrawButton, HotKeyHighlightAndUnderline) {
  struct Case {
    const char* label;
    int hotkey;
    int highlighted;  // pixels in Highlight expected
  };
  // The hot key is matched without regard to case, so 'Q' finds the "q" of "quit"; "Exit" has no
  // such letter and must show no highlight at all.
  for (Case c : {Case{"Quit", 'Q', 1}, Case{"quit", 'Q', 1}, Case{"Exit", 'Q', 0}}) {
    SCOPED_TRACE(c.label);
    reset_replay_world();
    Style s;
    s.flags = k_bs_plain | k_bs_mouse_area | k_bs_underline;
    s.flags2 = k_bs2_highlight;
    s.foreground = 12;
    s.highlight = 14;
    add_style(s);
    const std::string text = std::string("<>") + c.label + "<>X";
    add_button(100, 100, 200, 130, text.c_str(), c.hotkey);
    ReplayScene(0);
    gfx::settextstyle(0, 0, 1);
    const int x = 100 + (100 - gfx::textwidth(c.label)) / 2;
    // The glyphs are 8 pixels wide, so the first character fills x to x + 7 and the rest of the
    // label starts at x + 8.
    const int yellow_in_first = count_colour(x, 100, x + 7, 129, 14);
    const int yellow_elsewhere = count_colour(x + 8, 100, 199, 129, 14);
    if (c.highlighted) {
      EXPECT_GT(yellow_in_first, 0);
      EXPECT_EQ(yellow_elsewhere, 0);
      EXPECT_GT(count_colour(x + 8, 100, 199, 129, 12), 0);  // the rest in Foreground
      // The underline: one row from x to x + cw - 1 - R, 7 pixels for an 8-pixel glyph.
      int underline_rows = 0;
      // The comparison yields 0 or 1, so this counts the rows with exactly seven highlighted
      // pixels; the letter itself must not have such a row, or the total would exceed 1.
      for (int y = 100; y < 130; ++y) underline_rows += count_colour(x, y, x + 7, y, 14) == 7;
      EXPECT_EQ(underline_rows, 1);
    } else {
      EXPECT_EQ(yellow_in_first + yellow_elsewhere, 0);
    }
  }
}

TEST(DrawButton, AutoclipMakesLaterButtonsCopiesOfTheFirst) {
  reset_replay_world();
  Style s;
  s.flags = k_bs_plain | k_bs_autoclip | k_bs_bevel;
  s.bevel = 2;
  s.surface = 3;
  add_style(s);
  add_button(20, 20, 60, 40, "<><>");
  // The second corner is 0, 0 because by now the style has switched to a clipboard face, whose
  // size is that of the captured image.
  add_button(300, 200, 0, 0, "<><>");
  ReplayScene(0);
  // Drawing the first button changes the shared button_style: the flags for its face, its bevel
  // and the capture are cleared and the clipboard flag is set, so the captured bevel is not drawn
  // a second time.
  EXPECT_EQ(button_style.flags & (k_bs_autoclip | k_bs_plain | k_bs_bevel), 0);
  EXPECT_TRUE(button_style.flags & k_bs_clipboard);
  // The second button is the captured first one, bevel included, at its own corner.
  for (int dy = 0; dy < 24; ++dy)
    for (int dx = 0; dx < 44; ++dx)
      ASSERT_EQ(pixel(300 + dx, 200 + dy), pixel(18 + dx, 18 + dy)) << dx << "," << dy;
  // This is the surface colour at (28, 28) of the first button; it shows that the loop above did
  // not compare two blank areas.
  EXPECT_EQ(pixel(310, 210), 3u);
}

TEST(DrawButton, RefusalsLeaveNoButtonAndNoRegion) {
  struct Case {
    const char* name;
    int define_style;
    int flags;
    const char* text;
    const char* message;
  };
  // A null message means the button is refused silently, as happens when the style has no face
  // flag. The other rows must show exactly one message. NUL is a device name on DOS and Windows,
  // so it is turned down as an icon file.
  const Case cases[] = {
      {"no style", 0, k_bs_plain | k_bs_mouse_area, "<>A<>B", "No Button Style defined"},
      {"clipboard face without clipboard", 1, k_bs_clipboard | k_bs_mouse_area, "<>A<>B",
       "No Clipboard to use for Button"},
      {"icon face without a name", 1, k_bs_user_icon | k_bs_mouse_area, "<>A<>B",
       "No Icon Filename to use for Button"},
      {"icon face with a device name", 1, k_bs_user_icon | k_bs_mouse_area, "NUL<>A<>B",
       "Invalid filename for Icon Button"},
      {"no face flag", 1, k_bs_mouse_area, "<>A<>B", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_replay_world();
    if (c.define_style) {
      Style s;
      s.flags = c.flags;
      add_style(s);
    }
    add_button(10, 10, 50, 50, c.text);
    ReplayScene(0);
    EXPECT_EQ(mouse_regions.count, 0);
    EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
    if (c.message) {
      // The size is asserted first because the next line indexes the list.
      ASSERT_EQ(shown_messages().size(), 1u);
      EXPECT_EQ(shown_messages()[0].second, c.message);
    } else {
      EXPECT_TRUE(shown_messages().empty());
    }
  }
}

TEST(DrawButton, ReplayMakesTheHundredAndTwentyEighthButtonSilently) {
  reset_replay_world();
  Style s;
  s.flags = k_bs_plain | k_bs_mouse_area;
  s.width = 4;
  s.height = 2;
  add_style(s);
  // At 4 pixels each the 130 buttons end at x 519, within the page, so the table limit of 128 is
  // the one limit they meet.
  for (int i = 0; i < 130; ++i) add_button(i * 4, 0, 0, 0, "<><>C");
  ReplayScene(0);
  EXPECT_EQ(mouse_regions.count, k_max_mouse_regions);
  EXPECT_TRUE(shown_messages().empty());
}

TEST(DrawButton, AToolsButtonFillingTheLastEntryAnnouncesIt) {
  reset_replay_world();
  Style s;
  s.flags = k_bs_plain | k_bs_mouse_area;
  add_style(s);
  // This replay puts the style in force; the button is added afterwards and so is not drawn by it.
  ReplayScene(0);
  // One entry is left free, so the button below is the one that fills the table. During a replay
  // the same event shows no message.
  for (int i = 0; i < k_max_mouse_regions - 1; ++i) mouse_region_add(MouseRegion{});
  SceneObject* o = add_object(kind_button, {10, 10, 20, 20, 0, 0, 0}, "<><>C");
  DrawButton(o, o->values, o->text, 0);
  EXPECT_EQ(mouse_regions.count, k_max_mouse_regions);
  ASSERT_EQ(shown_messages().size(), 1u);
  EXPECT_EQ(shown_messages()[0].first, 304);
}

}  // namespace
