/*
 * Checks the cursor shapes and the animated watch, first as bit masks and then on the headless
 * device. A shape pairs a screen mask, which keeps or clears the picture, with a pointer mask
 * drawn over it. The watch turns by choosing one of eight shapes from an entry count, and the
 * device is told only when that choice changes.
 */
#include "platform/cursors.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/mouse.h"

namespace platform {
namespace {

// Bit 15 is the leftmost pixel, so x 0 is shifted down by 15 and x 15 by none.
int pixel(const uint16_t (&mask)[16], int x, int y) { return (mask[y] >> (15 - x)) & 1; }

TEST(CursorsTest, WatchFramesTurnTheHandOnly) {
  // Tip of the hand, three pixels from the centre, in frame order.
  const int tip[8][2] = {{7, 4}, {10, 4}, {10, 7}, {10, 10}, {7, 10}, {4, 10}, {4, 7}, {4, 4}};
  for (int f = 0; f < 8; ++f) {
    SCOPED_TRACE(testing::Message() << "frame " << f);
    const CursorShape& c = WatchCursor[f];
    EXPECT_EQ(c.hot_x, 7);
    EXPECT_EQ(c.hot_y, 7);
    for (int row = 0; row < 16; ++row) {
      EXPECT_EQ(c.screen[row], WatchCursor[0].screen[row]);
      // The hand lies within three rows of the centre, rows 4 to 10. Outside them the frames must
      // be identical, or the case would flicker.
      if (row < 4 || row > 10) {
        EXPECT_EQ(c.pointer[row], WatchCursor[0].pointer[row]) << row;
      }
    }
    EXPECT_EQ(pixel(c.pointer, 7, 7), 1);  // every hand starts at the centre
    EXPECT_EQ(pixel(c.pointer, tip[f][0], tip[f][1]), 1);
    for (int g = 0; g < 8; ++g)
      if (g != f) {
        EXPECT_EQ(pixel(WatchCursor[g].pointer, tip[f][0], tip[f][1]), 0) << g;
      }
  }
}

TEST(CursorsTest, OpaqueShapesPaintOnlyInsideTheirMask) {
  // Where the screen mask keeps the picture a set pointer bit would invert it instead of
  // painting white: the arrow and the watch never do that.
  std::vector<const CursorShape*> shapes = {&ArrowCursor};
  for (const CursorShape& w : WatchCursor) shapes.push_back(&w);
  for (size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(i);
    for (int row = 0; row < 16; ++row)
      EXPECT_EQ(shapes[i]->pointer[row] & shapes[i]->screen[row], 0) << "row " << row;
  }
}

TEST(CursorsTest, InvertingShapesShareHotSpotAndMask) {
  for (const CursorShape* c :
       {&MoveCursor, &SizeCursorWE, &SizeCursorNESW, &SizeCursorNWSE, &SizeCursorNS}) {
    EXPECT_EQ(c->hot_x, 7);
    EXPECT_EQ(c->hot_y, 7);
    for (uint16_t word : c->screen) EXPECT_EQ(word, 0xFFFF);
    EXPECT_EQ(pixel(c->pointer, 7, 7) | pixel(c->pointer, 8, 8), 1);  // drawn through the centre
  }
}

TEST(CursorsTest, WatchFramePerEntry) {
  // A frame lasts 25 entries and eight frames make a cycle of 200. Entry 176 gives 175 / 25 = 7,
  // and 201 starts again at frame 0.
  const long entries[] = {1, 25, 26, 50, 51, 175, 176, 200, 201, 226};
  const int frames[] = {0, 0, 1, 1, 2, 6, 7, 7, 0, 1};
  for (size_t i = 0; i < std::size(entries); ++i) {
    SCOPED_TRACE(entries[i]);
    EXPECT_EQ(watch_frame_for_entry(entries[i]), frames[i]);
  }
}

TEST(CursorsTest, WatchAnimationSetsShapesOnlyWhenTheFrameChanges) {
  headless_install();
  toolkit_state_reset();
  mouse_reset();
  // The counter is not cleared by the test, so only its growth from here on is compared.
  long before = g_device.driver_calls[9];
  watch_begin();
  EXPECT_EQ(g_device.cursor.pointer[4], WatchCursor[0].pointer[4]);
  for (long entry = 1; entry <= 26; ++entry) watch_entry(entry);
  EXPECT_EQ(g_device.cursor.pointer[4], WatchCursor[1].pointer[4]);
  for (long entry = 27; entry <= 201; ++entry) watch_entry(entry);
  EXPECT_EQ(g_device.driver_calls[9] - before, 9);  // frame 0, then 1..7, then 0 again
  EXPECT_EQ(g_device.cursor.pointer[4], WatchCursor[0].pointer[4]);
  watch_end();
  EXPECT_EQ(g_device.cursor.hot_x, 0);
  EXPECT_EQ(g_device.cursor.pointer[1], ArrowCursor.pointer[1]);
}

}  // namespace
}  // namespace platform
