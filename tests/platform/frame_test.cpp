/*
 * Checks pointer drawing, palette lookup and resampling on pictures held in plain vectors. The
 * pointer tests fill a page of one byte per pixel, describe the mouse with shown_at and look at
 * which bytes frame_draw_pointer changed. The stretch tests scale evenly spaced white lines from
 * line_picture and let line_weights add up how much white each line kept. Those two helpers must
 * agree on the spacing: a line every five pixels, the first at 2.
 */
#include "platform/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cursors.h"

namespace platform {
namespace {

// Level 0 with the mouse installed counts as shown; the value initialisation leaves the pointer on
// page 0 until a test moves it.
DeviceState shown_at(int x, int y, const CursorShape& shape) {
  DeviceState d{};
  d.mouse_installed = 1;
  d.cursor_level = 0;
  d.cursor = shape;
  d.x = x;
  d.y = y;
  return d;
}

TEST(FrameTest, MasksPaintBlackWhiteKeepAndInvert) {
  CursorShape shape{1, 0, {}, {}};
  for (uint16_t& w : shape.screen) w = 0xFFFF;
  // Row 0, pixels 0-3: screen/pointer 0/0 black, 0/1 white, 1/0 keep, 1/1 invert.
  shape.screen[0] = 0x3FFF;
  // Bit 15 is the leftmost pixel: 0x3FFF starts 0011 and 0x5000 starts 0101, so the first four
  // pixels go through all four mask pairs.
  shape.pointer[0] = 0x5000;
  std::vector<uint8_t> page(k_frame_width * k_frame_height, 2);
  DeviceState d = shown_at(11, 20, shape);  // hot spot 1, 0: the shape starts at x 10
  frame_draw_pointer(page.data(), d, 0);
  const int row = 20 * k_frame_width;
  EXPECT_EQ(page[row + 9], 2);
  EXPECT_EQ(page[row + 10], 0);
  EXPECT_EQ(page[row + 11], 15);
  EXPECT_EQ(page[row + 12], 2);
  EXPECT_EQ(page[row + 13], 2 ^ 15);
  EXPECT_EQ(page[row + 14], 2);
  EXPECT_EQ(page[21 * k_frame_width + 10], 2);  // all-keep rows leave the page alone
}

TEST(FrameTest, PointerDrawnOnlyWhenShownOnThatPage) {
  struct Case {
    int installed, level, pointer_page, shown_page;
    bool drawn;
  };
  const Case cases[] = {{1, 0, 0, 0, true},
                        {1, -1, 0, 0, false},
                        {0, 0, 0, 0, false},
                        {1, 0, 1, 0, false},
                        {1, 0, 1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.installed << c.level << c.pointer_page << c.shown_page);
    // The ground is 1 rather than 0, so a black outline pixel can be told from an untouched one.
    std::vector<uint8_t> page(k_frame_width * k_frame_height, 1);
    DeviceState d = shown_at(100, 100, ArrowCursor);
    d.mouse_installed = c.installed;
    d.cursor_level = c.level;
    d.cursor_page = c.pointer_page;
    frame_draw_pointer(page.data(), d, c.shown_page);
    // The arrow's outline pixel just below its tip is black.
    EXPECT_EQ(page[100 * k_frame_width + 100] == 0, c.drawn);
  }
}

TEST(FrameTest, PointerClippedAtTheScreenEdges) {
  // The 64 extra bytes are a guard: a write running past the last row changes a 3 there.
  std::vector<uint8_t> page(k_frame_width * k_frame_height + 64, 3);
  for (auto [x, y] : {std::pair{639, 349}, std::pair{-5, -5}, std::pair{630, 0}}) {
    DeviceState d = shown_at(x, y, WatchCursor[0]);
    frame_draw_pointer(page.data(), d, 0);
  }
  for (size_t i = k_frame_width * k_frame_height; i < page.size(); ++i) ASSERT_EQ(page[i], 3);
  EXPECT_NE(page[349 * k_frame_width + 639], 3);  // the watch face reaches its hot spot corner
}

TEST(FrameTest, RgbThroughThePalette) {
  std::vector<uint8_t> page(k_frame_width * k_frame_height, 0);
  page[5] = 4;
  page[6] = 15;
  uint32_t palette[16] = {};
  palette[4] = 0xAA0000;
  palette[15] = 0xFFFFFF;
  std::vector<uint32_t> rgb(page.size());
  frame_to_rgb(page.data(), palette, rgb.data());
  EXPECT_EQ(rgb[0], 0u);
  EXPECT_EQ(rgb[5], 0xAA0000u);
  EXPECT_EQ(rgb[6], 0xFFFFFFu);
}

// White one-pixel lines on black, every fifth row (across) or column (down).
std::vector<uint32_t> line_picture(bool across) {
  std::vector<uint32_t> rgb(size_t(k_frame_width) * k_frame_height, 0);
  for (int y = 0; y < k_frame_height; ++y)
    for (int x = 0; x < k_frame_width; ++x)
      if ((across ? y : x) % 5 == 2) rgb[size_t(y) * k_frame_width + x] = 0xFFFFFF;
  return rgb;
}

// The weight of each line after the stretch, in output pixels: the sum of the red channel over
// the output rows (or columns) the line's source row (or column) reaches, through the middle.
std::vector<double> line_weights(const std::vector<uint32_t>& out, int w, int h, bool across) {
  // n counts source lines and m output lines along the axis being measured.
  const int n = across ? k_frame_height : k_frame_width, m = across ? h : w;
  std::vector<double> weights;
  for (int j = 2; j < n; j += 5) {
    double sum = 0;
    // The range runs from the rounded-down start to the rounded-up end of the source line's span.
    // For j = 2 and 350 rows stretched to 480, the span 2.74 to 4.11 gives output rows 2, 3 and 4.
    for (int i = j * m / n; i < ((j + 1) * m + n - 1) / n; ++i) {
      const uint32_t p = across ? out[size_t(i) * w + w / 2] : out[size_t(h / 2) * w + i];
      sum += double((p >> 16) & 255) / 255.0;
    }
    weights.push_back(sum);
  }
  return weights;
}

TEST(Frame, ResampledLinesKeepOneWeight) {
  const struct {
    int w, h;
  } sizes[] = {{640, 480}, {1280, 960}, {1920, 1440}, {1000, 700}, {500, 300}};
  for (const auto& size : sizes)
    for (bool across : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << size.w << "x" << size.h << (across ? " rows" : " columns"));
      const std::vector<uint32_t> picture = line_picture(across);
      std::vector<uint32_t> out(size_t(size.w) * size.h);
      frame_resample(picture.data(), k_frame_width, k_frame_height, out.data(), size.w, size.h);
      // A line one pixel thick should weigh exactly the scale factor, such as 480 / 350 = 1.37,
      // wherever it falls on the output grid.
      const double expected =
          across ? double(size.h) / k_frame_height : double(size.w) / k_frame_width;
      for (double weight : line_weights(out, size.w, size.h, across))
        ASSERT_NEAR(weight, expected, 0.02);
    }
}

TEST(Frame, ResamplingByWholeMultiplesRepeatsPixels) {
  const uint32_t picture[] = {0xAA0000, 0x00AA00, 0x0000AA, 0x555555, 0xFFFFFF, 0x000000};
  std::vector<uint32_t> out(6 * 4);
  frame_resample(picture, 3, 2, out.data(), 6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(out[size_t(y) * 6 + x], picture[(y / 2) * 3 + x / 2]);
  // With uneven factors, 2 to 5 and 2 to 7, blending equal pixels must still give the same value,
  // so weights that did not add up to one would show.
  const uint32_t flat[] = {0x55FF55, 0x55FF55, 0x55FF55, 0x55FF55};
  std::vector<uint32_t> stretched(5 * 7);
  frame_resample(flat, 2, 2, stretched.data(), 5, 7);
  for (uint32_t p : stretched) EXPECT_EQ(p, 0x55FF55u);
}

}  // namespace
}  // namespace platform
