/*
 * Runs input, sound and graphics against a scripted backend with a virtual clock. Tests queue key,
 * button and close events with delays, and the ordinary polling calls then deliver them as virtual
 * time moves on. The fixture installs the backend and resets state before each test, so tests
 * share no queued input.
 */
#include "platform/headless.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/png.h"
#include "platform/speaker.h"

namespace platform {
namespace {

class HeadlessTest : public ::testing::Test {
 protected:
  // The backend goes in first because mouse_reset asks it for a mouse; with no backend that call
  // returns 0.
  void SetUp() override {
    headless_install();
    toolkit_state_reset();
    mouse_reset();
  }
};

// A loop that polls the keyboard before the pointer, as dialogs do, still sees a click that
// was pressed and released at once.
TEST_F(HeadlessTest, ClickSurvivesAKeyPollInBetween) {
  headless_move(40, 50);
  headless_buttons(k_button_left);
  headless_buttons(0);
  headless_key(28, 13);
  int downs = 0, ups_after_down = 0, keys = 0;
  int was_down = 0;
  // Comparing each reading with was_down turns button levels into edges, so a button held over
  // several passes still counts as one press.
  for (int pass = 0; pass < 50; ++pass) {
    if (bios_key_waiting()) {
      bios_key_read();
      ++keys;
      EXPECT_EQ(ups_after_down, 1) << "the key arrived before the click ended";
    }
    int x, y;
    int down = mouse_read(x, y) & k_button_left;
    if (down && !was_down) {
      ++downs;
      EXPECT_EQ(x, 40);
      EXPECT_EQ(y, 50);
    }
    if (!down && was_down) ++ups_after_down;
    was_down = down;
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups_after_down, 1);
  EXPECT_EQ(keys, 1);
}

TEST_F(HeadlessTest, KeyOnlyLoopIsNotHeldUpByAClick) {
  headless_buttons(k_button_left);
  headless_buttons(0);
  headless_key(30, 'a');
  int passes = 0;
  while (!bios_key_waiting() && passes < 1000) ++passes;
  EXPECT_LT(passes, 1000);
  // A key is its scan code in the high byte and its character in the low one: 30 * 256 + 97 =
  // 7777.
  EXPECT_EQ(bios_key_read(), (30 << 8) | 'a');
}

// Each event is due its delay after the one before; polls that find nothing due let 1 ms pass.
TEST_F(HeadlessTest, EventsWaitForTheirTime) {
  uint32_t start = headless_time();
  headless_key(30, 'a', 100);
  headless_key(48, 'b', 50);
  time_wait_ms(90);
  EXPECT_EQ(bios_key_waiting(), 0);
  while (!bios_key_waiting()) {
  }
  EXPECT_EQ(headless_time() - start, 100u);
  EXPECT_EQ(bios_key_read(), (30 << 8) | 'a');
  while (!bios_key_waiting()) {
  }
  // The second delay runs from the first key's due time, not from when it was read: 100 + 50 =
  // 150.
  EXPECT_EQ(headless_time() - start, 150u);
  EXPECT_EQ(bios_key_read(), (48 << 8) | 'b');
}

TEST_F(HeadlessTest, TonesAdvanceVirtualTime) {
  uint32_t start = headless_time();
  beep_error();
  beep_short();
  const std::vector<ToneRecord>& tones = headless_tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hz, 1000);
  EXPECT_EQ(tones[0].ms, 75);
  EXPECT_EQ(tones[1].ms, 25);
  // The recorded tones last 75 + 25 = 100 ms, yet 175 ms must pass: another 75 ms go by without a
  // tone record. The upper bound allows less than 5 ms extra.
  EXPECT_GE(headless_time() - start, 75u + 75u + 25u);
  EXPECT_LT(headless_time() - start, 75u + 75u + 25u + 5u);
}

TEST_F(HeadlessTest, CloseRequestReachesTheProgram) {
  headless_close(20);
  EXPECT_EQ(close_requested(), 0);
  time_wait_ms(20);
  EXPECT_EQ(close_requested(), 1);
  EXPECT_EQ(bios_key_read(), 0);  // a blocking read gives up instead of hanging
}

TEST_F(HeadlessTest, VisualPageAsPng) {
  gfx::initgraph();
  gfx::setactivepage(1);
  gfx::putpixel(3, 2, 14);
  gfx::setvisualpage(1);
  std::string path = std::string(CANVORA_BINARY_DIR) + "/tests/headless_visual.png";
  std::string why;
  ASSERT_EQ(headless_write_png(path.c_str(), why), 1) << why;
  IndexedImage image;
  ASSERT_EQ(png_read_indexed(path.c_str(), image), 1);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 350);
  // Pixels are stored row by row, one entry each, so x 3, y 2 is at 2 * 640 + 3 = 1283.
  EXPECT_EQ(image.pixels[2 * 640 + 3], 14);
  EXPECT_EQ(image.pixels[0], 0);
  EXPECT_EQ(image.palette[14], gfx::ega_rgb(62));
  gfx::initgraph();
}

TEST_F(HeadlessTest, IdleBackendNeverBlocks) {
  set_backend(nullptr);
  toolkit_state_reset();
  EXPECT_EQ(mouse_reset(), 0);
  EXPECT_EQ(bios_key_read(), 0);
  beep_tune();
  EXPECT_EQ(time_now_ms(), 0u);
  // Puts a working backend back, so the null one does not outlast this test.
  headless_install();
}

}  // namespace
}  // namespace platform
