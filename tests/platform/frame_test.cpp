#include "platform/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cursors.h"

namespace platform {
namespace {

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

}  // namespace
}  // namespace platform
