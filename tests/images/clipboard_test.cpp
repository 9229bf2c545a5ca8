/*
 * Captures rectangles of the screen to the clipboard and pastes them back, both by direct calls
 * and through objects replayed as a scene. The clipboard is one global block with its capacity,
 * and the screen and the list of shown messages are shared too, so each test resets the world
 * before it draws or captures. The image's size is read from the block's header, apart from the
 * capacity.
 */
#include <gtest/gtest.h>

#include "support/replay_fixture.h"

namespace {

using namespace test_support;

// The header holds width and height less one, low byte first, so the zeros here stand for an image
// of 1 by 1.
TEST(Clipboard, SinglePixelCaptureHasHeaderWordsZero) {
  reset_replay_world();
  gfx::putpixel(5, 6, 9);
  ASSERT_TRUE(CaptureToClipboard(5, 6, 5, 6));
  EXPECT_EQ(clipboard.buffer[0] | clipboard.buffer[1] << 8, 0);
  EXPECT_EQ(clipboard.buffer[2] | clipboard.buffer[3] << 8, 0);
  EXPECT_EQ(clipboard_width(), 1);
  EXPECT_EQ(clipboard_height(), 1);
  EXPECT_EQ(clipboard.capacity, gfx::imagesize(5, 6, 5, 6));
  PasteClipboard(100, 100, 0);
  EXPECT_EQ(pixel(100, 100), 9u);
}

TEST(Clipboard, WholeScreenIsTooLargeAndReportedOnlyOutsideAReplay) {
  reset_replay_world();
  ASSERT_TRUE(CaptureToClipboard(0, 0, 9, 9));
  EXPECT_FALSE(CaptureToClipboard(0, 0, 639, 349));
  ASSERT_EQ(shown_messages().size(), 1u);
  EXPECT_EQ(shown_messages()[0].first, 332);
  EXPECT_EQ(shown_messages()[0].second, "Image too large for Clipboard");
  EXPECT_EQ(clipboard_width(), 10);  // the previous image stays

  // The first half left its message in the list; without clearing it the check after the replay
  // would fail.
  shown_messages().clear();
  add_object(kind_clip_capture, {0, 0, 9, 9, 0});
  add_object(kind_clip_capture, {0, 0, 639, 349, 0});
  ReplayScene(0);
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_EQ(clipboard_width(), 10);
}

TEST(Clipboard, JustBelowTheLimitIsCapturedAndAtItRefused) {
  // 6 + 4 x h x 80 bytes for a full-width capture: h = 204 gives 65286, h = 205 gives 65606.
  reset_replay_world();
  // Both corners are included, so rows 0 to 203 make a height of 204.
  EXPECT_TRUE(CaptureToClipboard(0, 0, 639, 203));
  EXPECT_EQ(clipboard.capacity, 65286);
  EXPECT_FALSE(CaptureToClipboard(0, 0, 639, 204));
}

TEST(Clipboard, TheBlockIsReusedWhileLargeEnough) {
  reset_replay_world();
  // 6 + 4 x 100 x 50 = 20006 bytes, then 6 + 4 x 25 x 40 = 4006.
  ASSERT_TRUE(CaptureToClipboard(0, 0, 399, 99));
  ASSERT_EQ(clipboard.capacity, 20006);
  const uint8_t* block = clipboard.buffer;
  ASSERT_TRUE(CaptureToClipboard(0, 0, 319, 24));
  // The capacity is the size of the block, not of the image in it, so it stays at 20006 for an
  // image of 4006 bytes.
  EXPECT_EQ(clipboard.capacity, 20006);
  EXPECT_EQ(clipboard.buffer, block);
  EXPECT_EQ(clipboard_width(), 320);
  EXPECT_EQ(clipboard_height(), 25);
}

TEST(Clipboard, DestroyTwiceReportsWhetherThereWasOne) {
  reset_replay_world();
  ASSERT_TRUE(CaptureToClipboard(0, 0, 3, 3));
  EXPECT_EQ(DestroyClipboard(), 1);
  EXPECT_EQ(clipboard.buffer, nullptr);
  EXPECT_EQ(clipboard.capacity, 0);
  EXPECT_EQ(DestroyClipboard(), 0);
}

// The paste returns 1 even with no clipboard, so its result doesn't tell whether something was
// drawn.
TEST(Clipboard, PasteWithoutClipboardDrawsNothing) {
  reset_replay_world();
  EXPECT_EQ(PasteClipboard(0, 0, 4), 1);  // NOT of nothing would light the screen
  EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
}

TEST(Clipboard, PasteModesCombineWithTheScreen) {
  struct Case {
    int mode;
    unsigned expect;  // source 6 (0110) onto screen 12 (1100)
  };
  // In order: copy, XOR (1010), OR (1110), AND (0100) and NOT of the source (1001), which ignores
  // the screen.
  for (Case c : {Case{0, 6}, {1, 10}, {2, 14}, {3, 4}, {4, 9}}) {
    SCOPED_TRACE(c.mode);
    reset_replay_world();
    gfx::putpixel(0, 0, 6);
    gfx::putpixel(50, 50, 12);
    // The capture must be added before the paste that uses it. Both pixels are put straight on the
    // screen and must still be there when the replay reaches these objects.
    add_object(kind_clip_capture, {0, 0, 0, 0, 0});
    add_object(kind_clip_paste, {50, 50, c.mode, 0});
    ReplayScene(0);
    EXPECT_EQ(pixel(50, 50), c.expect);
  }
}

}  // namespace
