// The Magnify tool: the cell size it picks, and that showing the window changes nothing.

#include <gtest/gtest.h>

#include "support/golden.h"
#include "tool_fixture.h"
#include "tools/magnify.h"

namespace tools_test {
namespace {

TEST(MagnifyFit, TheWidthAndTheHeightShrinkInTurn) {
  struct Case {
    int w, h, fits, zx, zy;
  };
  const Case cases[] = {
      {10, 10, 1, 15, 12},  // a 150 x 120 grid
      {50, 10, 1, 12, 10},  // (15, 12), (14, 12), (14, 11), (13, 11), (13, 10), (12, 10)
      {1, 30, 1, 12, 9},    // only the height is too large, yet both shrink
      {200, 10, 0, 0, 0},   // the height's cells run out first
      {640, 350, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    int zx = 0, zy = 0;
    ASSERT_EQ(magnify_fit(c.w, c.h, zx, zy), c.fits);
    if (c.fits) {
      EXPECT_EQ(zx, c.zx);
      EXPECT_EQ(zy, c.zy);
    }
  }
}

// The window shows the cells while it waits; a key closes it and the screen is as before, with
// nothing added to the scene.
TEST_F(ToolStrokes, MagnifyShowsTheCellsAndChangesNothing) {
  start_with(tool_filled_bar);
  drag(20, 20, 60, 50);
  select(tool_magnify);
  const std::vector<uint8_t> before = screen();
  const size_t objects = commands().size();
  queue_drag(15, 15, 24, 24);
  run();
  const std::vector<uint8_t> after = screen();
  int differing = 0, first = -1;
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) {
      if (first < 0) first = int(i);
      ++differing;
    }
  EXPECT_EQ(differing, 0) << "first at " << first % 640 << ", " << first / 640;
  EXPECT_EQ(commands().size(), objects);
}

}  // namespace
}  // namespace tools_test

namespace tools_test {
namespace {

// When the window cannot be opened a factor shrinks and it is tried again: the window opens,
// takes its key and leaves the screen as it was, with nothing said.
TEST_F(ToolStrokes, WithoutMemoryForTheMagnifyWindowAFactorShrinks) {
  start_with(tool_line);
  messages().clear();
  const std::vector<uint8_t> before = screen();
  platform::headless_key(57, ' ', 1000);
  store_fail_allocation(1);  // the window's record, after the buffer
  MagnifyWindow(40, 40, 49, 49);
  store_fail_allocation(-1);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(platform::headless_pending(), 0) << "the window never waited for its key";
  EXPECT_EQ(platform::bios_key_waiting(), 0);
  EXPECT_TRUE(before == screen());
}

}  // namespace
}  // namespace tools_test
