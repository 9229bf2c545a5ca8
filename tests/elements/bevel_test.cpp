/*
 * Checks draw_bevel pixel by pixel against drawn grids: colour 1 fills the top and left bands, 2
 * the right and bottom ones, and 3 the diagonal corner pixels.
 */
#include "elements/bevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/pixel_grid.h"

namespace {

using test_support::expect_grid;

TEST(DrawBevel, TrapezoidsMeetAlongMitresOutsideTheInset) {
  gfx::initgraph();
  // With inset 1 and thickness 2 the left band covers x 3 and 4, so the rectangle itself, x 5 to
  // 8, stays blank.
  draw_bevel(5, 5, 8, 7, 2, 2, 1, 2, 3, 1);
  expect_grid({"          ", " 31111113 ", " 13111132 ", " 11    22 ", " 11    22 ", " 11    22 ",
               " 13222232 ", " 32222223 ", "          "},
              2, 2);
}

TEST(DrawBevel, InsetZeroTouchesTheRectangleAndThicknessZeroDrawsNothing) {
  gfx::initgraph();
  draw_bevel(3, 3, 5, 5, 1, 1, 1, 2, 3, 0);  // the bands are the rectangle's own edges
  expect_grid({"     ", " 313 ", " 1 2 ", " 323 ", "     "}, 2, 2);
  gfx::initgraph();
  draw_bevel(3, 3, 5, 4, 0, 0, 1, 2, 3, 1);
  expect_grid({"       ", "       ", "       ", "       "}, 1, 1);
}

}  // namespace
