#include "elements/bevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"

namespace {

// The screen from (x0, y0) as rows of characters: ' ' for 0, the colour's digit otherwise.
std::vector<std::string> grab(int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) {
      const unsigned c = gfx::getpixel(x, y);
      row += c ? char('0' + c) : ' ';
    }
    rows.push_back(row);
  }
  return rows;
}

void expect_grid(const std::vector<std::string>& want, int x0, int y0) {
  const auto got = grab(x0, y0, int(want[0].size()), int(want.size()));
  std::string both;
  for (size_t i = 0; i < want.size(); ++i) both += "|" + want[i] + "|  |" + got[i] + "|\n";
  EXPECT_EQ(got, want) << "want, got:\n" << both;
}

TEST(DrawBevel, TrapezoidsMeetAlongMitresOutsideTheInset) {
  gfx::initgraph();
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
