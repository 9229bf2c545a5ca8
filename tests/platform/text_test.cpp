/*
 * Draws text through the gfx layer and checks where the ink lands by scanning the active page, so
 * the results cover font data, scaling, justification, direction and clipping together. Expected
 * positions of the fonts come from one metrics table, indexed by font number and by size minus
 * one. Style, justification and user size are global settings that stay in force between calls, so
 * a test sets them before it measures or draws. The fixture calls initgraph before a test to start
 * from the defaults.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/font_data.h"
#include "platform/graphics.h"

namespace {

// Bounds of the lit pixels, both edges inclusive, so the width is right - left + 1. The defaults
// form an inside-out box: the first lit pixel replaces all four edges, and a blank page leaves
// right and bottom at -1.
struct Box {
  int left = 640, top = 350, right = -1, bottom = -1;
};

Box lit_box() {
  Box b;
  const uint8_t* p = gfx::page_pixels(gfx::getactivepage());
  for (int y = 0; y < gfx::k_screen_height; y++) {
    for (int x = 0; x < gfx::k_screen_width; x++) {
      // Any colour other than 0 counts as ink, whatever was drawn with it.
      if (!p[y * gfx::k_screen_width + x]) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

// Draws text on a cleared page and returns its ink box relative to the origin (x, y). Clearing
// comes first because the scan would also pick up ink from an earlier draw. The font, size and
// justification it sets stay in force after it returns.
Box draw_top_left(int font, int size, const char* text, int x = 20, int y = 100) {
  gfx::cleardevice();
  gfx::settextstyle(font, gfx::HORIZ_DIR, size);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  gfx::outtextxy(x, y, text);
  Box b = lit_box();
  b.left -= x;
  b.right -= x;
  b.top -= y;
  b.bottom -= y;
  return b;
}

// Top of capitals, baseline and bottom of descenders below the text origin, per font and size 1-10:
// the numbers the button labels are placed by.
const int k_metrics[5][10][3] = {
    {{0, 6, 7},
     {0, 13, 15},
     {0, 20, 23},
     {0, 27, 31},
     {0, 34, 39},
     {0, 41, 47},
     {0, 48, 55},
     {0, 55, 63},
     {0, 62, 71},
     {0, 69, 79}},
    {{6, 18, 22},
     {6, 20, 24},
     {8, 23, 28},
     {10, 31, 38},
     {13, 41, 50},
     {16, 51, 62},
     {20, 62, 76},
     {25, 77, 94},
     {30, 93, 114},
     {40, 124, 152}},
    {{2, 5, 6},
     {2, 6, 7},
     {2, 6, 7},
     {3, 9, 11},
     {4, 12, 14},
     {5, 15, 18},
     {6, 13, 22},
     {7, 22, 27},
     {9, 27, 33},
     {12, 36, 44}},
    {{7, 19, 23},
     {7, 21, 25},
     {9, 24, 29},
     {11, 32, 39},
     {14, 42, 51},
     {18, 53, 64},
     {22, 64, 78},
     {28, 80, 97},
     {33, 96, 117},
     {74, 158, 186}},
    {{7, 19, 23},
     {7, 21, 25},
     {9, 24, 29},
     {11, 32, 39},
     {14, 42, 51},
     {18, 53, 64},
     {22, 64, 78},
     {28, 80, 97},
     {33, 96, 117},
     {44, 128, 156}},
};

// Tests share the global graphics state, and initgraph before each one keeps a font, viewport or
// user ratio from leaking into the next. Some tests rely on these defaults, such as the clipping
// test, which never chooses a font or size.
class Text : public ::testing::Test {
 protected:
  void SetUp() override { gfx::initgraph(); }
};

TEST_F(Text, CapitalsBaselineAndDescendersMatchTheLabelMetrics) {
  for (int font = 0; font <= 4; font++) {
    for (int size = 1; size <= 10; size++) {
      SCOPED_TRACE(::testing::Message() << "font " << font << " size " << size);
      // Sizes start at 1 and table rows at 0. For font 1 at size 4 the row is {10, 31, 38}: the H
      // covers rows 10 to 31 below the origin and the p reaches down to row 38.
      const int* m = k_metrics[font][size - 1];
      Box caps = draw_top_left(font, size, "H", 20, 20);
      EXPECT_EQ(caps.top, m[0]);
      EXPECT_EQ(caps.bottom, m[1]);
      Box desc = draw_top_left(font, size, "p", 20, 20);
      EXPECT_EQ(desc.bottom, m[2]);
    }
  }
}

// Turned a quarter counter-clockwise, the rows of the label metrics become columns to the right of
// the origin.
TEST_F(Text, VerticalTextKeepsTheLabelMetricsAcross) {
  for (int font = 0; font <= 4; font++) {
    for (int size = 1; size <= 10; size++) {
      SCOPED_TRACE(::testing::Message() << "font " << font << " size " << size);
      // For font 1 at size 4 the H must cover columns 20 + 10 = 30 to 20 + 31 = 51, and the p must
      // reach column 58. The top of a letter turns to the left and its descender to the right.
      const int* m = k_metrics[font][size - 1];
      gfx::settextstyle(font, gfx::VERT_DIR, size);
      gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
      gfx::cleardevice();
      gfx::outtextxy(20, 20, "H");
      Box caps = lit_box();
      EXPECT_EQ(caps.left - 20, m[0]);
      EXPECT_EQ(caps.right - 20, m[1]);
      gfx::cleardevice();
      gfx::outtextxy(20, 20, "p");
      EXPECT_EQ(lit_box().right - 20, m[2]);
    }
  }
}

TEST_F(Text, UserSizeScalesTheMetricsOfTheReferenceSize) {
  for (int font = 1; font <= 4; font++) {
    SCOPED_TRACE(::testing::Message() << "font " << font);
    // Index 3 is size 4, the size at which the user ratios count as 1:1.
    const int* m = k_metrics[font][3];
    gfx::settextstyle(font, gfx::HORIZ_DIR, 0);
    // The ratios are 3/1 across and 2/1 down, unequal so that a mix-up of the two axes shows. Only
    // the height is checked: font 1 goes from {10, 31} to {20, 62}, and the text height is 63
    // because rows 0 to 62 are counted.
    gfx::setusercharsize(3, 1, 2, 1);
    Box caps = draw_top_left(font, 0, "H", 20, 20);
    EXPECT_EQ(caps.top, 2 * m[0]);
    EXPECT_EQ(caps.bottom, 2 * m[1]);
    EXPECT_EQ(gfx::textheight("H"), 2 * m[1] + 1);
  }
}

TEST_F(Text, BitmapFontIsEightByEightTimesTheSize) {
  for (int size = 1; size <= 10; size++) {
    SCOPED_TRACE(::testing::Message() << "size " << size);
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, size);
    EXPECT_EQ(gfx::textwidth("abc"), 24 * size);
    EXPECT_EQ(gfx::textheight("abc"), 8 * size);
    // A full block (code 0xDB) fills its cell exactly.
    Box b = draw_top_left(gfx::DEFAULT_FONT, size, "\xDB\xDB", 10, 10);
    // Edges are inclusive, so two blocks at size 3 cover columns 0 to 47 and rows 0 to 23.
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 16 * size - 1);
    EXPECT_EQ(b.bottom, 8 * size - 1);
  }
}

TEST_F(Text, BitmapFontFollowsCodePage437) {
  // Spot checks of glyph shapes that only the code page 437 positions have.
  const uint8_t* full = gfx::fontdata::k_bitmap_font[0xDB];
  // A glyph is eight bytes, one per row from the top, so the lower half block has its set bytes at
  // rows 4 to 7.
  const uint8_t* lower_half = gfx::fontdata::k_bitmap_font[0xDC];
  const uint8_t* space = gfx::fontdata::k_bitmap_font[0x20];
  for (int row = 0; row < 8; row++) {
    EXPECT_EQ(full[row], 0xFF);
    EXPECT_EQ(lower_half[row], row >= 4 ? 0xFF : 0x00);
    EXPECT_EQ(space[row], 0x00);
  }
  // Double horizontal box line: two full-width rows, nothing in the columns.
  int full_rows = 0;
  // The comparison adds 1 for a row with all eight pixels set. Such rows join up with the
  // neighbouring cells, which a continuous box line needs.
  for (int row = 0; row < 8; row++) full_rows += gfx::fontdata::k_bitmap_font[0xCD][row] == 0xFF;
  EXPECT_EQ(full_rows, 2);
  // Every printable ASCII glyph but the space has ink.
  for (int c = 0x21; c < 0x7F; c++) {
    int ink = 0;
    // Or-ing the rows together leaves 0 only when the whole glyph is blank.
    for (int row = 0; row < 8; row++) ink |= gfx::fontdata::k_bitmap_font[c][row];
    EXPECT_NE(ink, 0) << "code " << c;
  }
}

TEST_F(Text, WidthMatchesTheDrawnExtentOfStrokedText) {
  for (int font = 1; font <= 4; font++) {
    for (int size : {1, 4, 10}) {
      SCOPED_TRACE(::testing::Message() << "font " << font << " size " << size);
      gfx::settextstyle(font, gfx::HORIZ_DIR, size);
      // Measuring uses the current style, so the font and size have to be set before this call and
      // match those used for drawing.
      int w = gfx::textwidth("MWM");
      Box b = draw_top_left(font, size, "MWM", 5, 5);
      EXPECT_GT(w, 0);
      EXPECT_GE(b.left, 0);
      EXPECT_LE(b.right, w);
      // The lower bound catches a width that is far too large, which the check against w alone
      // would let through.
      EXPECT_GE(b.right, w * 3 / 4);
      // Height depends on the font and size and not on the letters: a low x measures the same as a
      // capital, from the origin down to the baseline.
      EXPECT_EQ(gfx::textheight("x"), k_metrics[font][size - 1][1] + 1);
    }
  }
}

TEST_F(Text, EveryStrokedGlyphWithInkAdvancesThePen) {
  for (int font = 0; font < 4; font++) {
    // The stroke font table has no entry for the bitmap font, so entry 0 belongs to font number 1;
    // the trace message adds the 1 back.
    const gfx::fontdata::StrokeFont& f = gfx::fontdata::k_stroke_fonts[font];
    for (int code = 33; code < 127; code++) {
      // Glyphs start at the space, code 32, so '!' (33) is entry 1. A glyph owns count consecutive
      // points of the font's shared array, beginning at first.
      const gfx::fontdata::StrokeGlyph& g = f.glyphs[code - 32];
      if (!g.count) continue;
      SCOPED_TRACE(::testing::Message() << "font " << font + 1 << " code " << code);
      EXPECT_GT(g.right, g.left);
      for (int k = 0; k < g.count; k++) {
        // Strokes may overshoot the glyph's own bounds by one unit on either side.
        EXPECT_GE(f.points[g.first + k].x, g.left - 1);
        EXPECT_LE(f.points[g.first + k].x, g.right + 1);
      }
    }
  }
}

// The ink of text drawn at (20, 20), top-left justified, as rows of '#' and '.' over the cells
// around its box.
std::string glyph_picture(const char* text) {
  // Font, direction and size are left as the caller set them; only the justification is changed
  // here.
  gfx::cleardevice();
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  gfx::outtextxy(20, 20, text);
  const uint8_t* p = gfx::page_pixels(gfx::getactivepage());
  std::string picture;
  // The window is 20 x 20 cells and starts 6 columns left of the origin and 4 rows above it. Ink
  // outside it does not appear in the picture. Each row, the last included, ends in a newline.
  for (int y = 16; y < 36; y++, picture += '\n')
    for (int x = 14; x < 34; x++) picture += p[y * gfx::k_screen_width + x] ? '#' : '.';
  return picture;
}

// 1 when some blank row lies between two rows with ink.
bool has_inner_blank_row(const std::string& picture) {
  int first = -1, last = -1, y = 0, inked = 0;
  // The step to the next row relies on a newline at the end of every row. After the last one, at
  // equals the size of the picture and the loop ends.
  for (size_t at = 0; at < picture.size(); at = picture.find('\n', at) + 1, y++) {
    if (picture.substr(at, picture.find('\n', at) - at).find('#') == std::string::npos) continue;
    if (first < 0) first = y;
    last = y;
    ++inked;
  }
  // Without a gap, the inked rows fill the span exactly. With ink in row 2 and rows 4 to 7, inked
  // is 5 but the span is 7 - 2 + 1 = 6, so there is a gap. A picture without ink leaves first at
  // -1 and gives false.
  return first >= 0 && inked < last - first + 1;
}

// The small font is meant for small text: at sizes 2-4 no two printable characters look the same,
// and the dots of "!", "i", "j", "?", ":" and ";" stand clear of the rest.
TEST_F(Text, SmallFontCharactersAreDistinctAtTheSmallSizes) {
  for (int size = 2; size <= 4; size++) {
    SCOPED_TRACE(::testing::Message() << "size " << size);
    gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, size);
    std::map<std::string, char> seen;
    for (char c = 33; c < 127; c++) {
      const char text[] = {c, '\0'};
      const std::string picture = glyph_picture(text);
      EXPECT_NE(picture.find('#'), std::string::npos) << c << " has no ink";
      // A second character with the same picture is not inserted, and at then points to the
      // earlier character, which the failure message names.
      const auto [at, added] = seen.emplace(picture, c);
      EXPECT_TRUE(added) << c << " looks like " << at->second << ":\n" << picture;
    }
    for (const char* dotted : {"!", "i", "j", "?", ":", ";"})
      EXPECT_TRUE(has_inner_blank_row(glyph_picture(dotted))) << dotted << "\n"
                                                              << glyph_picture(dotted);
  }
  // The user size 1:1 is size 4.
  gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
  const std::string size_4 = glyph_picture("Si!");
  gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 0);
  // Ratios count, not the numbers: 2/2 and 3/3 both reduce to 1:1.
  gfx::setusercharsize(2, 2, 3, 3);
  EXPECT_EQ(glyph_picture("Si!"), size_4);
}

TEST_F(Text, UserSizeScalesTheReferenceSize) {
  gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 4);
  int w4 = gfx::textwidth("Hello"), h4 = gfx::textheight("Hello");
  gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 0);
  EXPECT_EQ(gfx::textwidth("Hello"), w4);  // no user ratios yet: as size 4
  // Twice as wide and half as high. One pixel of difference is allowed because scaling the font
  // anew need not round like scaling the measured size.
  gfx::setusercharsize(2, 1, 1, 2);
  EXPECT_NEAR(gfx::textwidth("Hello"), 2 * w4, 1);
  EXPECT_NEAR(gfx::textheight("Hello"), h4 / 2, 1);
}

TEST_F(Text, OnlyLeftJustifiedHorizontalOuttextAdvancesTheCurrentPosition) {
  struct Case {
    int font, direction, horiz;
    bool advances;
  };
  const Case cases[] = {
      {0, gfx::HORIZ_DIR, gfx::LEFT_TEXT, true},    {3, gfx::HORIZ_DIR, gfx::LEFT_TEXT, true},
      {0, gfx::HORIZ_DIR, gfx::CENTER_TEXT, false}, {0, gfx::HORIZ_DIR, gfx::RIGHT_TEXT, false},
      {0, gfx::VERT_DIR, gfx::LEFT_TEXT, false},    {1, gfx::VERT_DIR, gfx::LEFT_TEXT, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "font " << c.font << " dir " << c.direction << " horiz " << c.horiz);
    gfx::settextstyle(c.font, c.direction, 2);
    gfx::settextjustify(c.horiz, gfx::TOP_TEXT);
    gfx::moveto(100, 100);
    gfx::outtext("Abc");
    // At size 2 the bitmap font makes "Abc" 3 * 16 = 48 pixels wide, so the position moves from
    // 100 to 148.
    EXPECT_EQ(gfx::getx(), c.advances ? 100 + gfx::textwidth("Abc") : 100);
    EXPECT_EQ(gfx::gety(), 100);
    // Text drawn at explicit coordinates must leave the current position where outtext put it,
    // even in the styles that advance.
    gfx::outtextxy(10, 10, "Abc");
    EXPECT_EQ(gfx::getx(), c.advances ? 100 + gfx::textwidth("Abc") : 100);
  }
}

TEST_F(Text, JustificationPlacesTheBoxAroundTheReferencePoint) {
  struct Case {
    int horiz, vert, left, top;  // expected box corner relative to the reference point
  };
  // "\xDB" in size 2 fills a 16 x 16 box.
  const Case cases[] = {
      {gfx::LEFT_TEXT, gfx::TOP_TEXT, 0, 0},     {gfx::CENTER_TEXT, gfx::TOP_TEXT, -8, 0},
      {gfx::RIGHT_TEXT, gfx::TOP_TEXT, -15, 0},  {gfx::LEFT_TEXT, gfx::BOTTOM_TEXT, 0, -15},
      {gfx::LEFT_TEXT, gfx::CENTER_TEXT, 0, -8}, {gfx::RIGHT_TEXT, gfx::BOTTOM_TEXT, -15, -15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "justify " << c.horiz << "," << c.vert);
    gfx::cleardevice();
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 2);
    gfx::settextjustify(c.horiz, c.vert);
    gfx::outtextxy(200, 100, "\xDB");
    Box b = lit_box();
    EXPECT_EQ(b.left, 200 + c.left);
    EXPECT_EQ(b.top, 100 + c.top);
    EXPECT_EQ(b.right - b.left, 15);
  }
}

// Stroked text: the box is textwidth wide and reaches from the origin down to the baseline.
TEST_F(Text, JustificationPlacesStrokedTextByItsBox) {
  for (int font = 1; font <= 4; font++) {
    for (int size : {1, 4, 9}) {
      SCOPED_TRACE(::testing::Message() << "font " << font << " size " << size);
      const int* m = k_metrics[font][size - 1];
      gfx::settextstyle(font, gfx::HORIZ_DIR, size);
      const int w = gfx::textwidth("HIH"), h = gfx::textheight("HIH");
      ASSERT_EQ(h, m[1] + 1);
      struct Case {
        int horiz, vert, dx, dy;  // shift of the box from left-top justification
      };
      // Font 1 at size 4 has height 32, so bottom justification lifts the box by 31 and centring
      // by 16. The last column or row lands on the reference point, as with the bitmap font.
      const Case cases[] = {{gfx::LEFT_TEXT, gfx::BOTTOM_TEXT, 0, -(h - 1)},
                            {gfx::CENTER_TEXT, gfx::CENTER_TEXT, -(w / 2), -(h / 2)},
                            {gfx::RIGHT_TEXT, gfx::TOP_TEXT, -(w - 1), 0}};
      gfx::cleardevice();
      gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
      gfx::outtextxy(300, 170, "HIH");
      // Glyphs may leave blank columns beside their ink, so the other justifications are compared
      // with this measured box rather than with the reference point.
      const Box plain = lit_box();
      for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "justify " << c.horiz << "," << c.vert);
        gfx::cleardevice();
        gfx::settextjustify(c.horiz, c.vert);
        gfx::outtextxy(300, 170, "HIH");
        const Box b = lit_box();
        EXPECT_EQ(b.left, plain.left + c.dx);
        EXPECT_EQ(b.top, plain.top + c.dy);
        EXPECT_EQ(b.right - b.left, plain.right - plain.left);
      }
      gfx::cleardevice();
      gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
      gfx::outtextxy(300, 170, "HIH");
      EXPECT_EQ(lit_box().bottom, 170);  // the baseline sits on the reference point
    }
  }
}

TEST_F(Text, VerticalTextRunsUpwardWithGlyphsTurnedCounterClockwise) {
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::VERT_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
  gfx::outtextxy(100, 200, "\xDC\xDB");  // lower half block, then a full block
  // The first character sits at the bottom; its lower half turns into the right half.
  for (int y = 193; y <= 200; y++) {
    EXPECT_EQ(gfx::getpixel(100, y), 0u) << y;
    EXPECT_EQ(gfx::getpixel(107, y), 15u) << y;
  }
  // The second character continues upward from row 192. A full block lights column 100, which the
  // half block below it left dark.
  for (int y = 185; y <= 192; y++) EXPECT_EQ(gfx::getpixel(100, y), 15u) << y;
  EXPECT_EQ(lit_box().top, 185);
}

TEST_F(Text, ClippedBitmapTextDropsWholeCharacters) {
  // Exactly five 8 pixel characters fit here, so cutting at the edge and dropping whole characters
  // would look the same. The 44 pixel viewport below tells them apart: cutting would light columns
  // up to 143.
  gfx::setviewport(100, 100, 139, 139, 1);
  gfx::outtextxy(0, 0, "\xDB\xDB\xDB\xDB\xDB\xDB");  // 48 pixels into a 40 pixel viewport
  gfx::setviewport(0, 0, 639, 349, 1);
  Box b = lit_box();
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.right, 139);
  gfx::cleardevice();
  gfx::setviewport(100, 100, 143, 139, 1);
  gfx::outtextxy(0, 0, "\xDB\xDB\xDB\xDB\xDB\xDB");
  gfx::setviewport(0, 0, 639, 349, 1);
  EXPECT_EQ(lit_box().right, 139);  // the sixth character would not fit whole
}

}  // namespace
