/*
 * Checks that windows give back the pixels they cover, whether the background is kept on the heap
 * or in a temporary file. Most tests fill the screen with random colours, take a snapshot, open
 * and close windows and compare, so a single misplaced pixel shows. Refused allocations force the
 * fallback to a file, and the refusal is switched off again before the results are judged. Other
 * tests cover the split into quarters, zoom timing, the caller's drawing state and the screen
 * copy. The last ones end child processes in several ways and look for files left in a scratch
 * TMPDIR.
 */
#include "ui/window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "platform/message_hook.h"
#include "support/scratch_dir.h"
#include "toolkit_fixture.h"
#include "ui/background.h"
#include "ui/draw.h"

namespace {

namespace fs = std::filesystem;
using toolkit_test::random_picture;
using toolkit_test::screen_equals;
using toolkit_test::snapshot;

struct Geometry {
  int x, y, width, height;
};

constexpr Geometry k_geometries[] = {
    {100, 50, 300, 120},    // an ordinary dialog
    {0, 0, 640, 350},       // the whole screen
    {-40, 300, 200, 100},   // off the left and the bottom edge
    {560, -30, 150, 70},    // off the right and the top edge
    {-100, -80, 900, 600},  // larger than the screen
    {20, 20, 1, 7},         // a thin one of 7 rows
    {5, 7, 3, 2},           // fewer rows than quarters
    {700, 400, 50, 50},     // wholly off the screen
};

constexpr uint16_t k_styles[] = {
    0,
    ui::window_zoom,
    ui::window_outline,
    ui::window_raised_panel,
    ui::window_temp_file,
    ui::window_etched,
    ui::window_style_box,
    ui::window_style_box | ui::window_etched,
    ui::window_zoom | ui::window_outline | ui::window_raised_panel | ui::window_temp_file |
        ui::window_etched,
};

// An empty folder name counts as no file; joined with name it would point into the current folder
// instead.
bool temp_file_exists(const char* name) {
  const std::string dir = ui::background_temp_dir();
  return !dir.empty() && fs::exists(fs::path(dir) / name);
}

// Opens and closes a window over a random picture; the screen must come back pixel for pixel.
// With the heap refusing the first quarter the background goes through a temporary file.
void check_round_trip(const Geometry& g, uint16_t style, bool heap_fails, unsigned seed) {
  toolkit_test::fresh_toolkit();
  random_picture(seed);
  const auto before = snapshot();
  if (heap_fails) store_fail_allocation(1);  // the record is allocated, its first quarter not
  ui::Window* w = ui::window_open(g.x, g.y, g.width, g.height, 0, 7, style);
  // Switched off before the assertion, since a failed ASSERT returns at once and would leave the
  // refusal set for later tests.
  store_fail_allocation(-1);
  ASSERT_NE(w, nullptr);
  // Testing the right and bottom sides is enough: no entry of k_geometries lies wholly to the left
  // of or above the screen.
  const bool visible = g.x < 640 && g.y < 350;
  if (visible) {
    // The window's centre, moved onto the screen where needed: {-40, 300, 200, 100} gives (60,
    // 350), clamped to (60, 349). In small windows the centre may belong to the edges, so only
    // larger ones are checked for the body colour.
    const int cx = std::clamp(g.x + g.width / 2, 0, 639),
              cy = std::clamp(g.y + g.height / 2, 0, 349);
    EXPECT_FALSE(screen_equals(before)) << "nothing was drawn";
    if (g.width > 40 && g.height > 40) {
      EXPECT_EQ(gfx::getpixel(cx, cy), 7u);
    }
  }
  const bool in_file = visible && (heap_fails || (style & ui::window_temp_file));
  // A window that fell back to a file carries the flag although its style never asked for it. One
  // wholly off the screen has nothing to save, so a refusing heap leaves its flag as requested.
  EXPECT_EQ((w->style & ui::window_temp_file) != 0, in_file || (style & ui::window_temp_file));
  // Copied because w must not be read after window_close, while the file's absence is checked
  // then.
  std::string name = w->temp_name;
  if (in_file) {
    EXPECT_TRUE(temp_file_exists(name.c_str())) << name;
    EXPECT_FALSE(fs::exists(name)) << "a temporary file in the current folder";
  }
  EXPECT_EQ(ui::window_close(w), 0);
  EXPECT_TRUE(screen_equals(before));
  if (in_file) {
    EXPECT_FALSE(temp_file_exists(name.c_str())) << name;
  }
}

TEST(Window, EveryStyleAndPlaceGivesBackExactlyWhatItCovered) {
  unsigned seed = 1;
  for (const Geometry& g : k_geometries) {
    for (uint16_t style : k_styles) {
      for (bool heap_fails : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "window " << g.x << "," << g.y << " " << g.width << "x" << g.height
                     << " style " << style << (heap_fails ? " in a file" : " on the heap"));
        // Eight places, nine styles and two kinds of storage make 144 round trips, each over its
        // own picture. A failed ASSERT leaves only the helper, so the remaining combinations still
        // run.
        check_round_trip(g, style, heap_fails, seed++);
      }
    }
  }
}

TEST(Window, NestedWindowsClosedInReverseOrderRestoreEachLayer) {
  toolkit_test::fresh_toolkit();
  random_picture(99);
  const auto base = snapshot();
  // Each window saves what is on the screen when it opens, earlier windows included. That is why
  // they must close newest first, and why each snapshot is the picture expected once the next
  // window has gone.
  ui::Window* a = ui::window_open(50, 40, 400, 250, 0, 7, ui::window_style_box);
  const auto over_a = snapshot();
  ui::Window* b = ui::window_open(300, 200, 400, 200, 0, 1, ui::window_etched);  // off screen
  const auto over_b = snapshot();
  store_fail_allocation(1);
  ui::Window* c = ui::window_open(-20, 100, 500, 80, 0, 14, ui::window_outline);  // in a file
  store_fail_allocation(-1);
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(c->style & ui::window_temp_file);
  ui::window_close(c);
  EXPECT_TRUE(screen_equals(over_b));
  ui::window_close(b);
  EXPECT_TRUE(screen_equals(over_a));
  ui::window_close(a);
  EXPECT_TRUE(screen_equals(base));
}

TEST(Window, DrawnAgainItKeepsTheFirstBackgroundAndAfterARestoreTakesANewOne) {
  for (int style : {0, int(ui::window_temp_file)}) {
    SCOPED_TRACE(style);
    toolkit_test::fresh_toolkit();
    random_picture(31);
    const auto first = snapshot();
    ui::Window* w = ui::window_open(30, 30, 200, 100, 0, 7, style);
    ASSERT_NE(w, nullptr);
    // A second save here would store the window's own picture as its background, and the restore
    // would then bring back the window.
    ui::window_draw(w);  // over itself: the picture below must survive
    ui::window_restore(w);
    EXPECT_TRUE(screen_equals(first));
    random_picture(32);  // the owner changed the picture while the window was away
    const auto second = snapshot();
    ui::window_draw(w);
    // The restore gave up the first background, so this draw saved a new one and closing must show
    // the second picture.
    ui::window_close(w);
    EXPECT_TRUE(screen_equals(second));
  }
}

TEST(Window, WithoutBackgroundTheBodyStaysAfterClosing) {
  toolkit_test::fresh_toolkit();
  random_picture(7);
  ui::Window* w = ui::window_open(10, 10, 100, 50, 0, 9, ui::window_no_background);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->slice_images[0], nullptr);
  ui::window_close(w);
  // (60, 35) is the middle of the body, which keeps colour 9 because there was nothing to put
  // back.
  EXPECT_EQ(gfx::getpixel(60, 35), 9u);
}

TEST(Window, QuartersSplitTheRowsAndTheLastTakesTheRest) {
  toolkit_test::fresh_toolkit();
  ui::Window* w = ui::window_create(10, 20, 30, 7, 0, 7, 0);
  ASSERT_NE(w, nullptr);
  // 7 / 4 is 1, so three quarters get one row each and the last takes rows 23 to 26. Both row
  // numbers are inclusive, as is column 39 in the size below (10 + 30 - 1).
  const int16_t want[4][2] = {{20, 20}, {21, 21}, {22, 22}, {23, 26}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(w->slice_rows[i][0], want[i][0]) << i;
    EXPECT_EQ(w->slice_rows[i][1], want[i][1]) << i;
    EXPECT_EQ(w->slice_sizes[i], gfx::imagesize(10, want[i][0], 39, want[i][1])) << i;
  }
  ui::window_close(w);
  // The whole screen: every quarter an image of its own well under 64 KB.
  w = ui::window_create(0, 0, 640, 350, 0, 7, 0);
  ASSERT_NE(w, nullptr);
  // 350 rows split into 87, 87, 87 and 89, so the last quarter is the largest.
  for (int i = 0; i < 4; ++i) EXPECT_LT(w->slice_sizes[i], 32000u) << i;
  ui::window_close(w);
}

TEST(Window, RefusedWindowsDrawNothing) {
  toolkit_test::fresh_toolkit();
  random_picture(3);
  const auto before = snapshot();
  store_fail_allocation(0);  // the record itself
  EXPECT_EQ(ui::window_open(10, 10, 100, 100, 0, 7, 13), nullptr);
  // No width, a negative height, both negative, and a right edge at 32999, which is past the
  // 16-bit limit of 32767.
  const Geometry bad[] = {
      {10, 10, 0, 50}, {10, 10, 50, -5}, {200, 100, -100, -50}, {32000, 0, 1000, 10}};
  for (const Geometry& g : bad)
    EXPECT_EQ(ui::window_open(g.x, g.y, g.width, g.height, 0, 7, 13), nullptr) << g.width;
  EXPECT_TRUE(screen_equals(before));
  EXPECT_EQ(ui::window_close(nullptr), 0);
  store_fail_allocation(-1);
}

TEST(Window, ZoomRunsOnVirtualTimeAndLeavesNothingBehind) {
  for (int zooming : {1, 0}) {
    SCOPED_TRACE(zooming);
    toolkit_test::fresh_toolkit();
    // Set after fresh_toolkit, which resets the drawing settings.
    ui::g_toolkit_drawing.zoom_windows = zooming;
    random_picture(11);
    const auto before = snapshot();
    // A window without zoom supplies the reference: the animation must end in exactly the same
    // picture.
    ui::Window* plain = ui::window_open(100, 60, 200, 100, 0, 7, ui::window_outline);
    const auto drawn = snapshot();
    ui::window_close(plain);
    const uint32_t start = platform::headless_time();
    ui::Window* w = ui::window_open(100, 60, 200, 100, 0, 7, ui::window_outline | ui::window_zoom);
    const uint32_t opened = platform::headless_time();
    EXPECT_TRUE(screen_equals(drawn));
    ui::window_close(w);
    EXPECT_TRUE(screen_equals(before));
    // Headless time advances only virtually, so the limits don't depend on the machine. Opening
    // and closing must each take 40 ms or more; with zooming switched off, the zoom style alone
    // must cost almost nothing.
    if (zooming) {
      EXPECT_GE(opened - start, 40u);
      EXPECT_GE(platform::headless_time() - opened, 40u);
    } else {
      EXPECT_LT(opened - start, 5u);
    }
  }
}

TEST(Window, LeavesTheCallersViewportAndAttributes) {
  toolkit_test::fresh_toolkit();
  // A small clipping viewport and unusual attributes, so that a window drawn relative to them, or
  // one that fails to put them back, is noticed.
  gfx::setviewport(100, 100, 200, 200, 1);
  gfx::setcolor(5);
  gfx::setfillstyle(gfx::HATCH_FILL, 3);
  ui::Window* w = ui::window_open(0, 0, 640, 350, 0, 7, ui::window_style_box);
  gfx::viewporttype v;
  gfx::getviewsettings(&v);
  EXPECT_EQ(v.left, 100);
  EXPECT_EQ(v.bottom, 200);
  EXPECT_EQ(gfx::getcolor(), 5);
  gfx::fillsettingstype f;
  gfx::getfillsettings(&f);
  EXPECT_EQ(f.pattern, gfx::HATCH_FILL);
  EXPECT_EQ(f.color, 3);
  // Drawn in screen coordinates, not the viewport's.
  gfx::setviewport(0, 0, 639, 349, 1);
  // getpixel counts from the viewport's corner, so the full-screen viewport has to be set before
  // the centre is read.
  EXPECT_EQ(gfx::getpixel(320, 175), 7u);
  ui::window_close(w);
}

// Messages shown through the message hook, newest last.
std::vector<std::string> g_messages;

void note_message(int, const char* text) { g_messages.push_back(text); }

TEST(ScreenCopy, CopiesThroughTheScratchBufferUpToItsLimit) {
  toolkit_test::fresh_toolkit();
  random_picture(5);
  const auto before = snapshot();
  // Both corners are inclusive, so this copies 100 by 50 pixels. Source and target don't overlap,
  // which lets the loop compare against the picture from before the copy.
  ASSERT_EQ(ui::screen_copy(10, 10, 109, 59, 300, 200), 1);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; x += 7)
      ASSERT_EQ(gfx::getpixel(300 + x, 200 + y), before[size_t(10 + y) * 640 + size_t(10 + x)]);
  const auto copied = snapshot();
  g_messages.clear();
  const platform::MessageOutput old =
      platform::set_message_output({note_message, nullptr, nullptr});
  // 400 by 300 pixels exceed the buffer: the call returns 0, reports once and leaves the screen as
  // the first copy made it.
  EXPECT_EQ(ui::screen_copy(0, 0, 399, 299, 10, 10), 0);
  platform::set_message_output(old);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0], "Image area for api_clipbuf too large");
  EXPECT_TRUE(screen_equals(copied));
}

// The temporary files of a process that ends while windows are open, whatever the way out.
class TempFilesOnExit : public testing::Test {
 protected:
  test_support::ScratchDir tmp;
  // Empty stands for a variable that was not set, and TearDown then removes it again. The value is
  // copied because setenv may invalidate the pointer from getenv.
  std::string old_tmpdir;
  void SetUp() override {
    if (const char* t = std::getenv("TMPDIR")) old_tmpdir = t;
    setenv("TMPDIR", tmp.root.c_str(), 1);
  }
  void TearDown() override {
    if (old_tmpdir.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", old_tmpdir.c_str(), 1);
  }
  bool scratch_is_empty() { return fs::is_empty(tmp.root); }
};

// The windows a dying process leaves open (kept reachable: the end, not a leak, is tested).
ui::Window* g_left_open[2];

// Opens two file-backed windows in a process of its own.
void open_file_backed_windows() {
  toolkit_test::fresh_toolkit();
  g_left_open[0] = ui::window_open(10, 10, 200, 100, 0, 7, ui::window_temp_file);
  g_left_open[1] = ui::window_open(50, 50, 200, 100, 0, 7, ui::window_temp_file);
  const fs::path dir = ui::background_temp_dir();
  std::error_code error;
  // If the folder can't be read, the iterator with the error code is at its end at once, so the
  // distance is 0 and not 2.
  if (dir.empty() ||
      std::distance(fs::directory_iterator(dir, error), fs::directory_iterator()) != 2)
    std::_Exit(9);  // the files were never made: the test would prove nothing
}

// Killed by the signal, or ended by a sanitizer's own handler of it.
bool ended_by_fault(int status) {
  return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

TEST_F(TempFilesOnExit, AreRemovedOnExitAndOnFatalSignals) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this fixture's TMPDIR
  // The windows open in a forked child and the parent makes no files itself, so whatever remains
  // in the scratch folder comes from the child. The empty pattern accepts any error output.
  EXPECT_EXIT(
      {
        open_file_backed_windows();
        std::exit(3);
      },
      testing::ExitedWithCode(3), "");
  // Empty means that the program's own folder inside TMPDIR is gone too, not just the files in it.
  EXPECT_TRUE(scratch_is_empty());
  EXPECT_EXIT(
      {
        open_file_backed_windows();
        std::raise(SIGSEGV);
      },
      ended_by_fault, "");
  EXPECT_TRUE(scratch_is_empty());
  EXPECT_EXIT(
      {
        open_file_backed_windows();
        std::abort();
      },
      ended_by_fault, "");
  EXPECT_TRUE(scratch_is_empty());
  // Cleaning up must not swallow the signal: the parent still has to see a death by SIGTERM, not
  // an ordinary exit.
  EXPECT_EXIT(
      {
        open_file_backed_windows();
        std::raise(SIGTERM);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(scratch_is_empty());
}

TEST_F(TempFilesOnExit, TheFilesReallyLiveInTheProgramsOwnFolder) {
  toolkit_test::fresh_toolkit();
  // Drops a folder this process may have from an earlier test under another TMPDIR, so that the
  // next window makes one inside the scratch folder.
  ui::background_remove_temp_files();
  ui::Window* w = ui::window_open(10, 10, 200, 100, 0, 7, ui::window_temp_file);
  ASSERT_NE(w, nullptr);
  const fs::path dir = ui::background_temp_dir();
  EXPECT_EQ(dir.parent_path(), fs::path(tmp.root));
  EXPECT_TRUE(fs::exists(dir / w->temp_name));
  EXPECT_EQ(std::string(w->temp_name).substr(0, 3), "TMP");
  // TMP, five more characters and this extension make a name of the old 8.3 form.
  EXPECT_EQ(std::string(w->temp_name).substr(8), ".$$$");
  ui::window_close(w);
  // Closing a window removes its file but leaves the folder, which goes with the call below.
  EXPECT_TRUE(fs::is_empty(dir));
  ui::background_remove_temp_files();
  EXPECT_TRUE(scratch_is_empty());
}

}  // namespace
