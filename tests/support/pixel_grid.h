#pragma once
// Pixel-exact checks of small screen areas written as rows of characters: ' ' for colour 0,
// the colour as a hexadecimal digit otherwise.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"

namespace test_support {

inline std::vector<std::string> grab(int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) row += " 123456789ABCDEF"[gfx::getpixel(x, y) & 15];
    rows.push_back(row);
  }
  return rows;
}

// Compares the area from (x0, y0) with want and prints both grids side by side when they differ.
inline void expect_grid(const std::vector<std::string>& want, int x0, int y0) {
  const auto got = grab(x0, y0, int(want[0].size()), int(want.size()));
  std::string both;
  for (size_t i = 0; i < want.size(); ++i) both += "|" + want[i] + "|  |" + got[i] + "|\n";
  EXPECT_EQ(got, want) << "want, got:\n" << both;
}

}  // namespace test_support
