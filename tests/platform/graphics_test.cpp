/*
 * Draws through the public graphics calls, reads the pixels back and compares them with literal
 * tables, closed formulas or slow reference versions written here. The fixture calls initgraph
 * before each test, so colours, styles, viewport and page start from the defaults. Results are
 * read in two ways: snapshot copies the active page in screen coordinates, while getpixel is
 * relative to the viewport, so tests that clip go back to the full viewport before using it.
 * Randomised tests use fixed seeds and compute what they expect from the same coordinates or from
 * a snapshot taken before the call.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

using Page = std::vector<uint8_t>;

// Returns a copy, one byte per pixel in row order, so that later drawing does not alter an earlier
// snapshot.
Page snapshot() {
  const uint8_t* p = gfx::page_pixels(gfx::getactivepage());
  return Page(p, p + gfx::k_screen_width * gfx::k_screen_height);
}

// Takes screen coordinates whatever the viewport is, and checks no bounds.
uint8_t at(const Page& page, int x, int y) { return page[y * gfx::k_screen_width + x]; }

// Fills the active page with a deterministic scatter of all 16 colours.
void scatter(unsigned seed) {
  // Taking the low bits of mt19937 directly gives the same scatter with every standard library.
  // The pixels go through putpixel, so the full viewport must be set for the whole page to be
  // covered.
  std::mt19937 rng(seed);
  for (int y = 0; y < gfx::k_screen_height; y++) {
    for (int x = 0; x < gfx::k_screen_width; x++) gfx::putpixel(x, y, int(rng() & 15));
  }
}

struct Lit {
  int x, y;
};

// Lit means any index other than 0, so this is of use after drawing on a cleared page in a
// non-zero colour.
std::vector<Lit> lit_pixels(const Page& page) {
  std::vector<Lit> out;
  for (int y = 0; y < gfx::k_screen_height; y++) {
    for (int x = 0; x < gfx::k_screen_width; x++) {
      if (at(page, x, y)) out.push_back({x, y});
    }
  }
  return out;
}

class Surface : public ::testing::Test {
 protected:
  void SetUp() override { gfx::initgraph(); }
};

TEST_F(Surface, StartsWithTheDocumentedDefaults) {
  EXPECT_EQ(gfx::getmaxx(), 639);
  EXPECT_EQ(gfx::getmaxy(), 349);
  EXPECT_EQ(gfx::getmaxcolor(), 15);
  int xasp = 0, yasp = 0;
  gfx::getaspectratio(&xasp, &yasp);
  EXPECT_EQ(xasp, 7750);
  EXPECT_EQ(yasp, 10000);
  EXPECT_EQ(gfx::getcolor(), 15);
  gfx::viewporttype v;
  gfx::getviewsettings(&v);
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.right, 639);
  EXPECT_EQ(v.bottom, 349);
  EXPECT_EQ(v.clip, 1);
  gfx::palettetype pal;
  gfx::getpalette(&pal);
  // These are EGA colour values, not indices: entry 6 holds 20 and the bright half starts at 56.
  const int expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; i++) EXPECT_EQ(pal.colors[i], expected[i]) << "entry " << i;
  gfx::fillsettingstype f;
  gfx::getfillsettings(&f);
  EXPECT_EQ(f.pattern, gfx::SOLID_FILL);
  EXPECT_EQ(f.color, 15);
}

TEST_F(Surface, LinesLightOnePixelPerMajorStepWithinHalfAPixel) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The list holds a single point, both directions of one steep diagonal, nearly flat and nearly
  // upright lines, and exact horizontals and verticals.
  const Case cases[] = {{10, 10, 10, 10},     {0, 0, 639, 349},    {5, 200, 300, 3},
                        {300, 3, 5, 200},     {50, 50, 51, 300},   {600, 20, 20, 21},
                        {100, 100, 140, 100}, {100, 100, 100, 60}, {7, 9, 20, 35},
                        {320, 175, 321, 176}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    gfx::cleardevice();
    gfx::line(c.x1, c.y1, c.x2, c.y2);
    std::vector<Lit> lit = lit_pixels(snapshot());
    int dx = c.x2 - c.x1, dy = c.y2 - c.y1;
    // One pixel per step of the longer axis, both ends included: 0,0 to 639,349 lights 640.
    EXPECT_EQ(int(lit.size()), std::max(std::abs(dx), std::abs(dy)) + 1);
    EXPECT_EQ(gfx::getpixel(c.x1, c.y1), 15u);
    EXPECT_EQ(gfx::getpixel(c.x2, c.y2), 15u);
    // For the single point dx and dy are both 0, which selects the first branch; there the divisor
    // 1 avoids 0/0. The second branch implies a non-zero dy.
    for (const Lit& p : lit) {
      // Distance along the minor axis from the ideal line.
      double off = std::abs(dx) >= std::abs(dy)
                       ? std::fabs(c.y1 + double(p.x - c.x1) * dy / (dx ? dx : 1) - p.y)
                       : std::fabs(c.x1 + double(p.y - c.y1) * dx / dy - p.x);
      EXPECT_LE(off, 0.5) << "pixel " << p.x << "," << p.y;
    }
  }
}

// The obvious line: every step's pixel from the closed form, tested against the viewport one by
// one.
std::vector<Lit> reference_line(int x1, int y1, int x2, int y2, int l, int t, int r, int b) {
  std::vector<Lit> out;
  // The longer axis moves one pixel per step, so a line has major + 1 pixels before clipping.
  long dx = x2 - x1, dy = y2 - y1, major = std::max(std::labs(dx), std::labs(dy));
  for (long i = 0; i <= major; i++) {
    bool x_major = std::labs(dx) >= std::labs(dy);
    long minor = x_major ? std::labs(dy) : std::labs(dx);
    // Rounds i * minor / major to the nearest integer with halves going down. For 0,0 to 2,1 at i
    // = 1 this is (2 + 2 - 1) / 4 = 0, so the tie stays on the first point's side. A single point
    // has major 0 and skips the division.
    long off = major ? (2 * i * minor + major - 1) / (2 * major) : 0;
    // The sign is applied after rounding, which makes ties lean toward the first point in all
    // directions.
    long x = x_major ? x1 + (dx < 0 ? -i : i) : x1 + (dx < 0 ? -off : off);
    long y = x_major ? y1 + (dy < 0 ? -off : off) : y1 + (dy < 0 ? -i : i);
    if (x >= l && x <= r && y >= t && y <= b) out.push_back({int(x), int(y)});
  }
  return out;
}

TEST_F(Surface, ClippedLinesLightTheSamePixelsAsTheObviousWalk) {
  std::mt19937 rng(21);
  for (int k = 0; k < 300; k++) {
    // The viewport always lies on the screen: r is at most 598 and b at most 338.
    int l = int(rng() % 300), t = int(rng() % 150);
    int r = l + int(rng() % 300), b = t + int(rng() % 190);
    // Gives values from -span to 2 * span - 1, so many lines start or end off the screen and some
    // miss the viewport altogether.
    auto coord = [&](int span) { return int(rng() % (3 * span)) - span; };
    int x1 = coord(640), y1 = coord(350), x2 = coord(640), y2 = coord(350);
    SCOPED_TRACE(::testing::Message() << "line " << x1 << "," << y1 << " to " << x2 << "," << y2
                                      << " in " << l << "," << t << "-" << r << "," << b);
    gfx::cleardevice();
    gfx::setviewport(l, t, r, b, 1);
    // The library takes viewport coordinates and the reference screen coordinates, hence the
    // subtraction.
    gfx::line(x1 - l, y1 - t, x2 - l, y2 - t);
    gfx::setviewport(0, 0, 639, 349, 1);
    std::vector<Lit> want = reference_line(x1, y1, x2, y2, l, t, r, b);
    std::vector<Lit> got = lit_pixels(snapshot());
    // The wanted pixels are all different, so equal counts plus every wanted pixel lit prove that
    // the two sets are the same.
    ASSERT_EQ(got.size(), want.size());
    for (const Lit& p : want) ASSERT_EQ(gfx::getpixel(p.x, p.y), 15u) << p.x << "," << p.y;
  }
}

TEST_F(Surface, LineTiesRoundTowardTheFirstPoint) {
  // The middle pixel's ideal y is exactly 0.5. Drawn from 0,0 it goes to row 0, and drawn from the
  // other end to row 1.
  gfx::line(0, 0, 2, 1);
  EXPECT_EQ(gfx::getpixel(1, 0), 15u);
  EXPECT_EQ(gfx::getpixel(1, 1), 0u);
  gfx::cleardevice();
  gfx::line(2, 1, 0, 0);
  EXPECT_EQ(gfx::getpixel(1, 1), 15u);
  EXPECT_EQ(gfx::getpixel(1, 0), 0u);
}

TEST_F(Surface, LinePatternsRunHighBitFirstAndLeaveZeroBitsAlone) {
  struct Case {
    int style;
    unsigned pattern;
    unsigned expected;
  };
  // The fixed styles are given pattern 0 to show that they ignore it; expected is the 16-bit word
  // they must draw with.
  const Case cases[] = {{gfx::SOLID_LINE, 0, 0xFFFF},
                        {gfx::DOTTED_LINE, 0, 0xCCCC},
                        {gfx::CENTER_LINE, 0, 0xFC78},
                        {gfx::DASHED_LINE, 0, 0xF8F8},
                        {gfx::USERBIT_LINE, 0x8421, 0x8421}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << c.style);
    // Over a ground of 2, a zero bit that painted black would be noticed; the bar also wipes the
    // lines of the case before.
    gfx::setfillstyle(gfx::SOLID_FILL, 2);
    gfx::bar(0, 0, 100, 40);
    gfx::setlinestyle(c.style, c.pattern, gfx::NORM_WIDTH);
    gfx::line(3, 10, 50, 10);  // left to right
    gfx::line(60, 30, 60, 0);  // bottom to top: the pattern starts again at (60, 30)
    for (int i = 0; i < 48; i++) {
      // Step 0 uses bit 15 and step 16 starts the word again, so the 48 steps go through it three
      // times.
      bool on = (c.expected >> (15 - i % 16)) & 1;
      EXPECT_EQ(gfx::getpixel(3 + i, 10), on ? 15u : 2u) << "step " << i;
      // The vertical line has just 31 pixels, from y 30 up to 0.
      if (i <= 30) {
        EXPECT_EQ(gfx::getpixel(60, 30 - i), on ? 15u : 2u) << "vertical step " << i;
      }
    }
  }
}

TEST_F(Surface, RectangleEdgesEachRestartThePattern) {
  gfx::setlinestyle(gfx::USERBIT_LINE, 0xC000,
                    gfx::NORM_WIDTH);  // two pixels at the start of each edge
  gfx::rectangle(10, 10, 24, 20);      // edges shorter than the pattern
  // The pairs also fix the drawing direction: top edge rightward, right edge down, bottom edge
  // leftward, left edge up. A pattern carried on round the corner would light other pixels.
  const Lit expected[] = {{10, 10}, {11, 10}, {24, 10}, {24, 11},
                          {24, 20}, {23, 20}, {10, 20}, {10, 19}};
  std::vector<Lit> lit = lit_pixels(snapshot());
  ASSERT_EQ(lit.size(), std::size(expected));
  for (const Lit& e : expected) EXPECT_EQ(gfx::getpixel(e.x, e.y), 15u) << e.x << "," << e.y;
}

TEST_F(Surface, ThickLinesAreThreeStrandsAcrossTheMajorAxis) {
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
  gfx::line(10, 20, 30, 24);    // mostly horizontal: strands above and below
  gfx::line(100, 10, 103, 60);  // mostly vertical: strands left and right
  // The exact count shows that the strands neither overlap nor reach past the end points: 21 steps
  // for the first line, 51 for the second, three strands each.
  EXPECT_EQ(lit_pixels(snapshot()).size(), 3u * 21 + 3u * 51);
  for (int d = -1; d <= 1; d++) {
    EXPECT_EQ(gfx::getpixel(10, 20 + d), 15u);
    EXPECT_EQ(gfx::getpixel(30, 24 + d), 15u);
    EXPECT_EQ(gfx::getpixel(100 + d, 10), 15u);
    EXPECT_EQ(gfx::getpixel(103 + d, 60), 15u);
  }
}

TEST_F(Surface, XorTwiceRestoresTheScreen) {
  const std::function<void()> shapes[] = {
      [] { gfx::line(5, 5, 600, 300); },
      [] { gfx::rectangle(20, 30, 400, 200); },
      [] {
        // Neighbouring edges share their corner pixels. Those may be toggled more than once in a
        // pass, but two passes still cancel.
        const int pts[] = {10, 10, 300, 40, 200, 300, 10, 10};
        gfx::drawpoly(4, pts);
      },
      [] {
        gfx::moveto(50, 50);
        gfx::lineto(500, 60);
        gfx::linerel(-100, 200);
      },
  };
  for (int thickness : {gfx::NORM_WIDTH, gfx::THICK_WIDTH}) {
    for (size_t i = 0; i < std::size(shapes); i++) {
      SCOPED_TRACE(::testing::Message() << "shape " << i << " thickness " << thickness);
      // From the second round on XOR mode is still set here; the scatter comes out right because
      // putpixel copies whatever the write mode.
      scatter(unsigned(i));
      gfx::setlinestyle(gfx::DASHED_LINE, 0, thickness);
      gfx::setcolor(13);
      gfx::setwritemode(gfx::XOR_PUT);
      Page before = snapshot();
      shapes[i]();
      // Without this, a shape that drew nothing would pass the comparison below.
      EXPECT_NE(snapshot(), before);
      shapes[i]();
      EXPECT_EQ(snapshot(), before);
    }
  }
}

TEST_F(Surface, XorModeLeavesShapesOtherThanLinesInCopy) {
  gfx::setfillstyle(gfx::SOLID_FILL, 3);
  gfx::bar(0, 0, 200, 200);
  gfx::setcolor(5);
  gfx::setwritemode(gfx::XOR_PUT);
  gfx::circle(100, 100, 50);
  // The circle's rightmost pixel: copying leaves 5, where XOR over the ground of 3 would give 6.
  EXPECT_EQ(gfx::getpixel(150, 100), 5u);
  gfx::putpixel(10, 10, 6);
  EXPECT_EQ(gfx::getpixel(10, 10), 6u);
  gfx::line(0, 150, 10, 150);
  EXPECT_EQ(gfx::getpixel(5, 150), 3u ^ 5u);
}

// Every primitive, with coordinates reaching past a viewport on all sides.
const std::function<void()> k_all_primitives[] = {
    [] { gfx::line(-50, -50, 300, 300); },
    [] {
      // The spans are about 4,000,000,000 and 3,800,000,001, too large for a 32-bit int, and their
      // product does not fit a signed 64-bit integer either.
      gfx::line(-2000000000, -1900000000, 2000000000, 1900000001);
    },  // far off, through the middle
    [] { gfx::rectangle(-10, 5, 150, 90); },
    [] {
      const int pts[] = {-20, 10, 60, -40, 140, 100, 30, 120};
      gfx::drawpoly(4, pts);
    },
    [] { gfx::bar(-5, -5, 500, 500); },
    [] {
      const int pts[] = {-20, 10, 60, -40, 140, 100, 30, 120};
      gfx::fillpoly(4, pts);
    },
    [] { gfx::fillellipse(50, 30, 90, 60); },
    [] { gfx::pieslice(50, 30, 20, 300, 80); },
    [] { gfx::sector(20, 60, 300, 60, 120, 40); },
    [] { gfx::circle(50, 35, 60); },
    [] { gfx::arc(50, 35, 0, 180, 60); },
    [] { gfx::ellipse(90, 35, 45, 400, 100, 20); },
    [] { gfx::sector(50, 30, 10, 100, 16000, 12000); },  // radii far beyond the screen
    [] { gfx::fillellipse(50, 30, 30000, 30000); },
    [] { gfx::floodfill(10, 10, 15); },
    [] {
      // The viewport is 101 pixels wide, so 101 is the first column past its right edge and -1 the
      // last before its left. The middle call provides the change inside that the test asks for.
      gfx::putpixel(-1, 0, 15);
      gfx::putpixel(0, 0, 15);
      gfx::putpixel(101, 0, 15);
    },
    [] {
      gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 3);
      gfx::outtextxy(-5, 40, "clipped text");
    },
    [] {
      gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 5);
      gfx::outtextxy(-5, 20, "clipped text");
    },
    [] {
      // The size is 6 header bytes plus 300 rows of four planes at 38 bytes each, 300 pixels being
      // rounded up to whole bytes. Static storage keeps these 45,606 bytes off the stack.
      static uint8_t image[6 + 4 * 300 * 38];
      gfx::setviewport(0, 0, 639, 349, 1);
      gfx::getimage(0, 0, 299, 299, image);
      // Must be the same viewport as the one ClippingNeverWritesOutsideTheViewport sets, since the
      // capture above had to widen it.
      gfx::setviewport(100, 50, 200, 120, 1);
      gfx::putimage(-30, -30, image, gfx::NOT_PUT);
    },
};

TEST_F(Surface, ClippingNeverWritesOutsideTheViewport) {
  for (size_t i = 0; i < std::size(k_all_primitives); i++) {
    SCOPED_TRACE(::testing::Message() << "primitive " << i);
    // Primitives may leave a text style or viewport behind, so each one starts from the defaults.
    gfx::initgraph();
    scatter(7);
    Page before = snapshot();
    gfx::setviewport(100, 50, 200, 120, 1);
    gfx::setfillstyle(gfx::HATCH_FILL, 14);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
    k_all_primitives[i]();
    Page after = snapshot();
    // Guards against a primitive that passes because it was clipped away completely.
    bool changed_inside = false;
    for (int y = 0; y < gfx::k_screen_height; y++) {
      for (int x = 0; x < gfx::k_screen_width; x++) {
        bool in = x >= 100 && x <= 200 && y >= 50 && y <= 120;
        if (!in) {
          ASSERT_EQ(at(after, x, y), at(before, x, y)) << "written outside at " << x << "," << y;
        } else if (at(after, x, y) != at(before, x, y)) {
          changed_inside = true;
        }
      }
    }
    EXPECT_TRUE(changed_inside);
  }
}

TEST_F(Surface, ViewportMakesCoordinatesRelativeAndMovesTheCurrentPosition) {
  gfx::moveto(5, 5);
  // Setting a viewport also sends the current position to its upper left corner, so the 5,5 from
  // above is gone.
  gfx::setviewport(100, 50, 200, 120, 1);
  EXPECT_EQ(gfx::getx(), 0);
  EXPECT_EQ(gfx::gety(), 0);
  gfx::putpixel(3, 4, 9);
  EXPECT_EQ(gfx::getpixel(3, 4), 9u);
  gfx::setviewport(0, 0, 639, 349, 1);
  EXPECT_EQ(gfx::getpixel(103, 54), 9u);
  // Right and bottom lie before left and top. The right edge of 639 read back below shows that
  // nothing was taken over.
  gfx::setviewport(10, 10, 5, 5, 1);  // refused: the old viewport stays
  gfx::viewporttype v;
  gfx::getviewsettings(&v);
  EXPECT_EQ(v.right, 639);
}

TEST_F(Surface, FillPatternsTileOnScreenCoordinatesWithZeroBitsBackground) {
  // Indexed by fill style, 0 to 11; USER_FILL comes after the last row and takes its pattern from
  // the user array instead.
  const uint8_t rows[12][8] = {
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
      {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
      {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
      {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
      {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
      {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
      {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
      {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
      {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
      {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
  };
  const char user[8] = {char(0x81), 0x7E, 0, char(0xFF), 0x18, 0x24, 0x42, char(0x80)};
  for (int style = 0; style <= gfx::USER_FILL; style++) {
    SCOPED_TRACE(::testing::Message() << "fill style " << style);
    const uint8_t* pattern =
        style == gfx::USER_FILL ? reinterpret_cast<const uint8_t*>(user) : rows[style];
    // Over a coloured ground, pattern bits that are 0 have to write colour 0; pixels left alone
    // would stand out.
    scatter(3);
    // Neither 13 nor 21 is a multiple of 8. The bar's first pixel must use row 21 % 8 = 5 and bit
    // 7 - 13 % 8 = 2, not the pattern's own corner.
    gfx::setviewport(13, 21, 300, 200, 1);  // an offset viewport must not shift the phase
    if (style == gfx::USER_FILL) {
      gfx::setfillpattern(user, 6);
    } else {
      gfx::setfillstyle(style, 6);
    }
    gfx::bar(0, 0, 100, 50);
    gfx::setviewport(0, 0, 639, 349, 1);
    for (int y = 21; y <= 71; y++) {
      for (int x = 13; x <= 113; x++) {
        unsigned want = (pattern[y % 8] >> (7 - x % 8)) & 1 ? 6u : 0u;
        ASSERT_EQ(gfx::getpixel(x, y), want) << x << "," << y;
      }
    }
  }
}

TEST_F(Surface, CircleSpansRadiusAcrossAndAspectCorrectedRadiusDown) {
  for (int r : {0, 1, 2, 5, 13, 40, 100, 174}) {
    SCOPED_TRACE(::testing::Message() << "radius " << r);
    gfx::cleardevice();
    gfx::circle(320, 175, r);
    std::vector<Lit> lit = lit_pixels(snapshot());
    // The starting values lie outside the screen, so the first lit pixel replaces them all.
    int minx = 640, maxx = -1, miny = 350, maxy = -1;
    for (const Lit& p : lit) {
      minx = std::min(minx, p.x);
      maxx = std::max(maxx, p.x);
      miny = std::min(miny, p.y);
      maxy = std::max(maxy, p.y);
    }
    // The vertical radius is cut, not rounded: 174 gives 134 from 134.85, and radius 1 gives 0, a
    // flat line three pixels wide.
    int ry = r * 7750 / 10000;
    EXPECT_EQ(minx, 320 - r);
    EXPECT_EQ(maxx, 320 + r);
    EXPECT_EQ(miny, 175 - ry);
    EXPECT_EQ(maxy, 175 + ry);
    EXPECT_EQ(gfx::getpixel(320 - r, 175), 15u);
    EXPECT_EQ(gfx::getpixel(320, 175 + ry), 15u);
  }
}

TEST_F(Surface, EllipsesReachBothRadiiHoweverFlat) {
  struct Case {
    int rx, ry;
  };
  // In flat or narrow shapes a whole run of pixels lies on one row or column near the tip, and a
  // walk that stops early would fall short of the radius.
  const Case cases[] = {{8, 1}, {15, 1}, {100, 2}, {300, 3}, {319, 10}, {1, 100}, {3, 170}};
  for (const Case& c : cases) {
    for (int filled : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << c.rx << " x " << c.ry << (filled ? " filled" : ""));
      gfx::cleardevice();
      gfx::setfillstyle(gfx::SOLID_FILL, 4);
      if (filled) {
        gfx::fillellipse(320, 175, c.rx, c.ry);
      } else {
        gfx::ellipse(320, 175, 0, 360, c.rx, c.ry);
      }
      // On both sides of each axis the tip must be lit and the pixel after it dark. With rx 319
      // the pixel beyond the right tip is column 640, so this also relies on getpixel giving 0 off
      // the screen.
      for (int side : {-1, 1}) {
        EXPECT_EQ(gfx::getpixel(320 + side * c.rx, 175), 15u);
        EXPECT_EQ(gfx::getpixel(320 + side * (c.rx + 1), 175), 0u);
        EXPECT_EQ(gfx::getpixel(320, 175 + side * c.ry), 15u);
        EXPECT_EQ(gfx::getpixel(320, 175 + side * (c.ry + 1)), 0u);
      }
    }
  }
}

// Script values reach +-32767, so a curve centred far off the screen can still show its edge.
TEST_F(Surface, CurvesWithRadiiBeyondTheScreenStillShowTheirVisibleEdge) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    int x, y;          // a pixel of the visible edge
    int out_x, out_y;  // a pixel just off the curve
  };
  // The visible edge follows from centre plus radius: -19700 + 20000 = 300 for the circle. For the
  // arc, the radius 32767 shrinks to 25394 rows, which puts its lowest point on row 349; angles
  // 260 to 280 surround that point.
  const Case cases[] = {
      {"circle", [] { gfx::circle(-19700, 175, 20000); }, 300, 175, 302, 175},
      {"ellipse", [] { gfx::ellipse(-32000, 175, 0, 360, 32600, 100); }, 600, 175, 602, 175},
      {"arc", [] { gfx::arc(320, 349 - 25394, 260, 280, 32767); }, 320, 349, 320, 347},
      {"fillellipse", [] { gfx::fillellipse(-19700, 175, 20000, 30); }, 300, 175, 302, 175},
      {"sector", [] { gfx::sector(-32467, 100, 350, 10, 32767, 20); }, 300, 100, 302, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx::cleardevice();
    gfx::setcolor(14);
    gfx::setfillstyle(gfx::SOLID_FILL, 2);
    c.draw();
    EXPECT_EQ(gfx::getpixel(c.x, c.y), 14u);
    EXPECT_EQ(gfx::getpixel(c.out_x, c.out_y), 0u);
  }
}

TEST_F(Surface, FilledEllipseStaysInsideItsOutline) {
  gfx::setfillstyle(gfx::SOLID_FILL, 4);
  gfx::setcolor(15);
  gfx::fillellipse(200, 150, 60, 35);
  for (const Lit& p : lit_pixels(snapshot())) {
    // Half a pixel is added to both radii, because a pixel rounded to the outline may have its
    // centre slightly outside the ideal ellipse.
    double u = (p.x - 200) / 60.5, v = (p.y - 150) / 35.5;
    EXPECT_LE(u * u + v * v, 1.0) << p.x << "," << p.y;
  }
  EXPECT_EQ(gfx::getpixel(200, 150), 4u);
  EXPECT_EQ(gfx::getpixel(140, 150), 15u);
  EXPECT_EQ(gfx::getpixel(200, 115), 15u);
}

TEST_F(Surface, ArcsRunCounterClockwiseFromThreeOClock) {
  struct Case {
    int start, end;
    bool quadrant[4];  // upper right, upper left, lower left, lower right
  };
  // The quadrants are listed counter-clockwise from the upper right. An end below the start, as in
  // 300 to 60, means that the arc passes through 0 degrees.
  const Case cases[] = {
      {0, 90, {true, false, false, false}},   {90, 180, {false, true, false, false}},
      {180, 360, {false, false, true, true}}, {300, 60, {true, false, false, true}},
      {0, 360, {true, true, true, true}},     {270, 90, {true, false, false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "arc " << c.start << " to " << c.end);
    gfx::cleardevice();
    gfx::arc(320, 175, c.start, c.end, 80);
    bool seen[4] = {};
    for (const Lit& p : lit_pixels(snapshot())) {
      int dx = p.x - 320, dy = p.y - 175;
      // Pixels on the axes belong to both neighbours; look only at the open quadrants.
      if (dx == 0 || dy == 0) continue;
      // Rows grow downward, so a negative dy is the upper half.
      seen[dy < 0 ? (dx > 0 ? 0 : 1) : (dx < 0 ? 2 : 3)] = true;
    }
    // Compares unlit quadrants too, so an arc that runs too far fails just like one that stops
    // short.
    for (int q = 0; q < 4; q++) EXPECT_EQ(seen[q], c.quadrant[q]) << "quadrant " << q;
  }
}

TEST_F(Surface, PieSliceFillsItsWedgeAndDrawsBothRadii) {
  gfx::setfillstyle(gfx::SOLID_FILL, 2);
  gfx::setcolor(14);
  gfx::pieslice(320, 175, 0, 90, 100);
  EXPECT_EQ(gfx::getpixel(340, 160), 2u);  // inside the wedge
  EXPECT_EQ(gfx::getpixel(300, 160), 0u);  // the upper left stays empty
  EXPECT_EQ(gfx::getpixel(300, 190), 0u);
  EXPECT_EQ(gfx::getpixel(370, 175), 14u);  // the radius at 0 degrees
  EXPECT_EQ(gfx::getpixel(320, 130), 14u);  // the radius at 90 degrees
  EXPECT_EQ(gfx::getpixel(420, 175), 14u);
  // The radius of 100 becomes 77 rows after the aspect correction, 77.5 cut down.
  EXPECT_EQ(gfx::getpixel(320, 175 - 77), 14u);
}

// The obvious flood fill: a breadth-first walk over the 4-neighbours.
std::vector<bool> reference_region(const Page& page, int sx, int sy, int border, int l, int t,
                                   int r, int b) {
  std::vector<bool> in(page.size(), false);
  // A seed on the border yields an empty region.
  if (at(page, sx, sy) == border) return in;
  std::vector<Lit> todo = {{sx, sy}};
  // Pixels are marked when they are queued, not when they are taken out, so none is queued twice.
  in[sy * gfx::k_screen_width + sx] = true;
  while (!todo.empty()) {
    // The newest entry is taken first; the resulting region does not depend on the visiting order.
    Lit p = todo.back();
    todo.pop_back();
    const Lit next[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
    for (const Lit& n : next) {
      // Has to come before the index is formed: x = -1 would otherwise point at the end of the row
      // above.
      if (n.x < l || n.x > r || n.y < t || n.y > b) continue;
      size_t i = n.y * gfx::k_screen_width + n.x;
      if (in[i] || page[i] == border) continue;
      in[i] = true;
      todo.push_back(n);
    }
  }
  return in;
}

TEST_F(Surface, FloodFillCoversExactlyTheBorderedRegion) {
  struct Case {
    unsigned seed;
    int fill_style, fill_color, border;
    bool viewport;
  };
  // The fills are chosen to defeat a fill that uses the page itself to remember where it has been.
  // Colour 12 makes filled pixels look like border, and EMPTY_FILL writes 0, which looks like
  // ground not yet visited.
  const Case cases[] = {{1, gfx::SOLID_FILL, 4, 12, false},
                        {2, gfx::XHATCH_FILL, 12, 12, false},  // fill colour equal to the border
                        {3, gfx::EMPTY_FILL, 9, 12, false},
                        {4, gfx::SLASH_FILL, 1, 12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << c.seed);
    gfx::initgraph();
    std::mt19937 rng(c.seed);
    // Scattered colours plus a maze of border walls with diagonal steps that must not leak.
    for (int y = 0; y < 350; y++) {
      // Colours stop at 10, so border colour 12 comes from the walls alone.
      for (int x = 0; x < 640; x++) gfx::putpixel(x, y, int(rng() % 11));
    }
    gfx::setcolor(c.border);
    // The expected region is computed from a snapshot taken after drawing, so the test holds
    // wherever these walls fall.
    for (int k = 0; k < 40; k++)
      gfx::line(int(rng() % 640), int(rng() % 350), int(rng() % 640), int(rng() % 350));
    gfx::circle(320, 175, 120);
    // A wall may cross the centre, and a seed on the border would fill nothing; this keeps the
    // start pixel open.
    gfx::putpixel(320, 175, 3);
    if (c.viewport) gfx::setviewport(150, 60, 500, 300, 1);
    // floodfill takes viewport coordinates and the reference screen coordinates. In the clipped
    // case the seed 320,175 is passed as 170,115.
    int ox = c.viewport ? 150 : 0, oy = c.viewport ? 60 : 0;
    Page before = snapshot();
    std::vector<bool> region = c.viewport
                                   ? reference_region(before, 320, 175, c.border, 150, 60, 500, 300)
                                   : reference_region(before, 320, 175, c.border, 0, 0, 639, 349);
    gfx::setfillstyle(c.fill_style, c.fill_color);
    gfx::floodfill(320 - ox, 175 - oy, c.border);
    Page after = snapshot();
    // Rows are filled in for the styles the cases use, 0, 1, 4 and 8. A case with another style
    // needs its real pattern here first.
    const uint8_t rows[][8] = {{0},
                               {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                               {0},
                               {0},
                               {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
                               {0},
                               {0},
                               {0},
                               {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}};
    for (int y = 0; y < 350; y++) {
      for (int x = 0; x < 640; x++) {
        // Outside the region the old colour is expected, so a leak fails as well as a gap.
        uint8_t want = at(before, x, y);
        if (region[y * 640 + x])
          want = (rows[c.fill_style][y % 8] >> (7 - x % 8)) & 1 ? uint8_t(c.fill_color) : 0;
        ASSERT_EQ(at(after, x, y), want) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(Surface, FloodFillFromABorderPixelFillsNothing) {
  gfx::setcolor(12);
  gfx::rectangle(10, 10, 50, 50);
  Page before = snapshot();
  // 10,30 lies on the rectangle's left edge.
  gfx::floodfill(10, 30, 12);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Surface, ImageLayoutIsPlanarWithTheIntensityPlaneFirst) {
  // Nine pixels wide: colours 0-8 in the first row, 15 then 0s in the second.
  for (int x = 0; x < 9; x++) gfx::putpixel(x, 0, x);
  gfx::putpixel(0, 1, 15);
  // Nine pixels take 2 bytes per plane, so two rows of four planes need 16 bytes besides the 6 of
  // header and trailer.
  EXPECT_EQ(gfx::imagesize(0, 0, 8, 1), 6u + 4 * 2 * 2);
  uint8_t image[22];
  // The filler shows any byte getimage leaves unwritten, the two trailing zeros included.
  std::memset(image, 0xAA, sizeof image);
  gfx::getimage(0, 0, 8, 1, image);
  // Width and height are 16-bit values, low byte first. In each plane the leftmost pixel is bit 7:
  // the odd colours 1, 3, 5 and 7 give 0x55 in the blue plane, and colour 8 at x = 8 gives 0x80 in
  // the second intensity byte.
  const uint8_t expected[22] = {
      8,    0,    1,    0,                             // width - 1, height - 1
      0x00, 0x80, 0x0F, 0x00, 0x33, 0x00, 0x55, 0x00,  // row 0: I R G B planes
      0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,  // row 1
      0,    0};
  for (size_t i = 0; i < sizeof image; i++) EXPECT_EQ(image[i], expected[i]) << "byte " << i;
}

TEST_F(Surface, ImageSizeReportsOverflowAsFFFF) {
  EXPECT_EQ(gfx::imagesize(0, 0, 0, 0), 10u);
  // Corners given in reverse order still measure 11 by 11 pixels.
  EXPECT_EQ(gfx::imagesize(10, 10, 0, 0), 6u + 4 * 11 * 2);
  EXPECT_EQ(gfx::imagesize(0, 0, 639, 349), 0xFFFFu);
  // The last full-width size that fits: 204 rows take 65,286 bytes, while 205 would take 65,606
  // and pass the 16-bit limit.
  EXPECT_EQ(gfx::imagesize(0, 0, 639, 203), 6u + 4 * 204 * 80);
  EXPECT_EQ(gfx::imagesize(0, 0, 639, 204), 0xFFFFu);
}

TEST_F(Surface, PutImageAppliesEachOperationsTruthTable) {
  std::vector<uint8_t> image(gfx::imagesize(0, 0, 36, 19));
  for (int op = gfx::COPY_PUT; op <= gfx::NOT_PUT; op++) {
    SCOPED_TRACE(::testing::Message() << "op " << op);
    scatter(11);
    gfx::getimage(0, 0, 36, 19, image.data());
    Page src = snapshot();
    scatter(12);
    Page dst = snapshot();
    // Column 101 is not on a byte boundary and 37 is not a whole number of bytes, so the planes
    // must be shifted and their last byte cut.
    gfx::putimage(101, 203, image.data(), op);
    Page out = snapshot();
    for (int y = 0; y < 350; y++) {
      for (int x = 0; x < 640; x++) {
        uint8_t want = at(dst, x, y);
        if (x >= 101 && x < 138 && y >= 203 && y < 223) {
          uint8_t s = at(src, x - 101, y - 203), d = want;
          // Listed in the order of the operation constants, which index this array directly.
          // NOT_PUT ignores the destination and inverts the four colour bits.
          const uint8_t by_op[5] = {s, uint8_t(d ^ s), uint8_t(d | s), uint8_t(d & s),
                                    uint8_t(15 - s)};
          want = by_op[op];
        }
        ASSERT_EQ(at(out, x, y), want) << x << "," << y;
      }
    }
  }
}

TEST_F(Surface, ImagesReadZeroBeyondTheScreenAndClipWhenPut) {
  scatter(31);
  Page screen = snapshot();
  // 21 x 6 pixels from 5 left of the screen's right edge and 2 above its top.
  std::vector<uint8_t> image(gfx::imagesize(635, -2, 655, 3));
  gfx::getimage(635, -2, 655, 3, image.data());
  gfx::setviewport(300, 100, 639, 349, 1);
  gfx::putimage(-7, 3, image.data(), gfx::COPY_PUT);  // starts left of the viewport
  gfx::setviewport(0, 0, 639, 349, 1);
  Page after = snapshot();
  for (int row = 0; row < 6; row++) {
    for (int col = 0; col < 21; col++) {
      // The image starts at -7,3 in a viewport at 300,100, so its first pixel belongs at 293,103.
      int sx = 635 + col, sy = row - 2, dx = 293 + col, dy = 103 + row;
      uint8_t src = (sx < 640 && sy >= 0) ? at(screen, sx, sy) : 0;
      // The first seven columns fall left of the viewport and keep the old screen. From 300 on the
      // image is copied, including the zeros read from beyond the screen's edges.
      uint8_t want = dx >= 300 ? src : at(screen, dx, dy);
      ASSERT_EQ(at(after, dx, dy), want) << "image pixel " << col << "," << row;
    }
  }
}

TEST_F(Surface, PutImageCheckedRefusesAShortBuffer) {
  uint8_t image[6 + 4 * 4 * 1] = {};
  gfx::putpixel(0, 0, 9);
  gfx::getimage(0, 0, 3, 3, image);
  gfx::cleardevice();
  // A 4 by 4 image needs 22 bytes. With 12 the header is complete but the planes are not, and the
  // call must draw nothing.
  EXPECT_EQ(gfx::putimage_checked(5, 5, image, 12, gfx::COPY_PUT), 0);
  EXPECT_EQ(gfx::getpixel(5, 5), 0u);
  EXPECT_EQ(gfx::putimage_checked(5, 5, image, sizeof image, gfx::COPY_PUT), 1);
  EXPECT_EQ(gfx::getpixel(5, 5), 9u);
}

TEST_F(Surface, PagesAreSeparateAndSharedPaletteChangesNoPixels) {
  gfx::setactivepage(1);
  gfx::putpixel(1, 1, 7);
  gfx::setactivepage(0);
  EXPECT_EQ(gfx::getpixel(1, 1), 0u);
  // Index 641 is pixel 1,1: one row of 640 plus one.
  EXPECT_EQ(gfx::page_pixels(1)[641], 7);
  gfx::setvisualpage(1);
  EXPECT_EQ(gfx::getvisualpage(), 1);
  // Changes the colour that index 7 stands for; the stored index must stay 7.
  gfx::setpalette(7, 36);
  EXPECT_EQ(gfx::page_pixels(1)[641], 7);
}

TEST_F(Surface, BackgroundColourCopiesAPaletteEntryIntoEntryZero) {
  gfx::palettetype pal;
  gfx::setbkcolor(1);
  gfx::getpalette(&pal);
  EXPECT_EQ(pal.colors[0], 1);
  EXPECT_EQ(gfx::getbkcolor(), 1);
  gfx::setbkcolor(0);  // black again, not a copy of the blue entry 0 now holds
  gfx::getpalette(&pal);
  EXPECT_EQ(pal.colors[0], 0);
}

TEST_F(Surface, EgaValuesMapToRgbByPrimaryAndSecondaryBits) {
  const struct {
    int value;
    uint32_t rgb;
  } cases[] = {{0, 0x000000},  {1, 0x0000AA},  {2, 0x00AA00},  {4, 0xAA0000}, {8, 0x000055},
               {20, 0xAA5500}, {56, 0x555555}, {63, 0xFFFFFF}, {7, 0xAAAAAA}, {62, 0xFFFF55}};
  // Bits 0 to 2 add 0xAA to blue, green and red, and bits 3 to 5 add 0x55 in the same order. 20 is
  // bit 2 plus bit 4, full red with weak green, hence 0xAA5500.
  for (const auto& c : cases) EXPECT_EQ(gfx::ega_rgb(c.value), c.rgb) << "value " << c.value;
}

}  // namespace
