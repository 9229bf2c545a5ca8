// The zoom icon editor: the cell size it picks, and edits made through the main loop reaching
// the screen and the icon-modified flag, never the scene.

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "render/renderer.h"
#include "scene/scene.h"
#include "tool_fixture.h"
#include "tools/zoom_editor.h"
#include "tools/magnify.h"
#include "platform/backend.h"
#include "ui/choosers.h"
#include "ui/draw.h"

namespace tools_test {
namespace {

TEST(ZoomFit, TheFactorsShrinkInTurnUntilTheWindowFits) {
  struct Case {
    int w, h, fits, zx, zy;
  };
  const Case cases[] = {
      {20, 15, 1, 15, 12},  // a 300 x 180 grid
      {60, 30, 1, 9, 7},
      {100, 10, 1, 5, 3},  // the height shrinks too, though only the width is too large
      {500, 1, 1, 1, 1},   // the width goes on alone once the height is at 1
      {600, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    int zx = 15, zy = 12;
    ASSERT_EQ(zoom_fit(c.w, c.h, zx, zy), c.fits);
    if (c.fits) {
      EXPECT_EQ(zx, c.zx);
      EXPECT_EQ(zy, c.zy);
    }
  }
}

// A click inside the editor once its window has zoomed open.
void queue_late_click(int x, int y) {
  platform::headless_move(x, y, 1000);
  platform::headless_buttons(platform::k_button_left, 5);
  platform::headless_buttons(0, 5);
}

// A 20 x 15 rectangle: the grid's corner is at ((639 - 364) / 2 + 5, (349 - 272) / 2 + 4).
constexpr int k_gx = 137 + 5, k_gy = 38 + 4;

TEST_F(ToolStrokes, PaintingACellColoursThePixelAndMarksTheIcon) {
  start_with(tool_zoom);
  const size_t objects = commands().size();
  gfx::putpixel(41, 42, 3);
  queue_drag(40, 40, 59, 54);
  queue_late_click(k_gx + 1 * 15 + 7, k_gy + 2 * 12 + 6);  // cell (1, 2): the pixel (41, 42)
  run();
  EXPECT_EQ(int(gfx::getpixel(41, 42)), drawing_state.colour);
  EXPECT_EQ(renderer.icon_modified, 1);
  EXPECT_EQ(commands().size(), objects) << "edits stay out of the scene";
  EXPECT_EQ(last_zoom.x0, 40);
  EXPECT_EQ(last_zoom.y1, 54);
  EXPECT_EQ(last_zoom.zx, 15);
}

TEST_F(ToolStrokes, PaintingACellInItsOwnColourChangesNothing) {
  start_with(tool_zoom);
  gfx::putpixel(41, 42, drawing_state.colour);
  queue_drag(40, 40, 59, 54);
  queue_late_click(k_gx + 1 * 15 + 7, k_gy + 2 * 12 + 6);
  run();
  EXPECT_EQ(renderer.icon_modified, 0);
}

}  // namespace
}  // namespace tools_test

namespace tools_test {
namespace {

void queue_late_key(int scan, int ch) { platform::headless_key(scan, ch, 1000); }

void queue_colour_pick(int colour) {
  int x = 0, y = 0;
  ui::grid_cell_origin(ui::g_color_grid, colour, x, y);
  queue_late_click(x + 3, y + 3);
}

// R with Old 3 and New 5 recolours every pixel of colour 3 in the rectangle, and only those.
TEST_F(ToolStrokes, ReplacingAColourRecoloursItsPixels) {
  start_with(tool_zoom);
  gfx::putpixel(41, 42, 3);
  gfx::putpixel(50, 50, 3);
  gfx::putpixel(51, 50, 4);
  gfx::putpixel(61, 42, 3);  // outside the rectangle
  queue_drag(40, 40, 59, 54);
  queue_late_key(19, 'r');
  queue_colour_pick(3);
  queue_colour_pick(5);
  run();
  EXPECT_EQ(int(gfx::getpixel(41, 42)), 5);
  EXPECT_EQ(int(gfx::getpixel(50, 50)), 5);
  EXPECT_EQ(int(gfx::getpixel(51, 50)), 4);
  EXPECT_EQ(int(gfx::getpixel(61, 42)), 3);
  EXPECT_EQ(renderer.icon_modified, 1);
}

// M with mask colour 3, black pixels included: colour 3 and black become white, the rest black.
TEST_F(ToolStrokes, AMaskOfAColourWithTheBlackPixelsIncluded) {
  start_with(tool_zoom);
  gfx::putpixel(41, 42, 3);
  gfx::putpixel(51, 50, 4);
  ASSERT_EQ(int(gfx::getpixel(45, 45)), 0);
  queue_drag(40, 40, 59, 54);
  queue_late_key(50, 'm');
  queue_colour_pick(3);
  queue_late_key(21, 'y');  // "Include these in the mask?"
  run();
  EXPECT_EQ(int(gfx::getpixel(41, 42)), 15);
  EXPECT_EQ(int(gfx::getpixel(45, 45)), 15);
  EXPECT_EQ(int(gfx::getpixel(51, 50)), 0);
  EXPECT_EQ(renderer.icon_modified, 1);
}


// The image buttons of a 20 x 15 editor do what their keys do: the arrows move the rectangle by
// one pixel, the mask and replace buttons recolour through their choosers.
TEST_F(ToolStrokes, EachImageButtonDoesWhatItsKeyDoes) {
  constexpr int bx = 437, by = 236;  // the replace button, atop the save column
  struct Case {
    const char* button;
    int x, y;
    int picks[2];  // colours chosen afterwards, -1 for none
    bool yes;      // "Include these in the mask?"
    int x0, y0;    // the rectangle zoomed last
    int pixel;     // (41, 42) afterwards, 3 before
  };
  const Case cases[] = {
      {"left arrow", bx - 50 + 10, by + 18 + 7, {-1, -1}, false, 39, 40, 3},
      {"right arrow", bx - 25 + 10, by + 18 + 7, {-1, -1}, false, 41, 40, 3},
      {"up arrow", bx - 50 + 10, by + 36 + 7, {-1, -1}, false, 40, 39, 3},
      {"down arrow", bx - 25 + 10, by + 36 + 7, {-1, -1}, false, 40, 41, 3},
      {"save mask", bx + 28, by + 36 + 7, {3, -1}, true, 40, 40, 15},
      {"replace colour", bx + 28, by + 7, {3, 5}, false, 40, 40, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    start_with(tool_zoom);
    gfx::putpixel(41, 42, 3);
    queue_drag(40, 40, 59, 54);
    queue_late_click(c.x, c.y);
    for (int colour : c.picks)
      if (colour >= 0) queue_colour_pick(colour);
    if (c.yes) queue_late_key(21, 'y');
    run();
    EXPECT_EQ(last_zoom.x0, c.x0);
    EXPECT_EQ(last_zoom.y0, c.y0);
    EXPECT_EQ(last_zoom.x1 - last_zoom.x0, 19);
    EXPECT_EQ(int(gfx::getpixel(41, 42)), c.pixel);
    EXPECT_EQ(renderer.icon_modified, c.pixel != 3);
  }
}



// When the window cannot be opened the editor tries again a factor smaller, until a factor is
// below 2: then it says so and gives up.
TEST_F(ToolStrokes, WithoutMemoryForTheWindowAFactorShrinks) {
  struct Case {
    int x0, y0, x1, y1;
    int zx, zy;           // the factors it opened with
    const char* message;  // the start of what it said, or "" for nothing
  };
  const Case cases[] = {
      {40, 40, 59, 54, 14, 12, ""},
      {0, 100, 499, 100, -1, -1, "Not enough Memory for Zoom Dialog"},  // 500 x 1 fits at 1 x 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 - c.x0 + 1 << " x " << c.y1 - c.y0 + 1);
    last_zoom = {-1, -1, -1, -1, -1, -1};
    messages().clear();
    store_fail_allocation(1);  // the window's record, after the buffer
    ZoomEditor(c.x0, c.y0, c.x1, c.y1);
    store_fail_allocation(-1);
    EXPECT_EQ(last_zoom.zx, c.zx);
    EXPECT_EQ(last_zoom.zy, c.zy);
    if (*c.message) {
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0].text.rfind(c.message, 0), 0u) << messages()[0].text;
    } else {
      EXPECT_TRUE(messages().empty());
    }
  }
}

}  // namespace
}  // namespace tools_test

namespace tools_test {
namespace {

// The screen at every wait of the backend: the zoom animation waits after each step.
std::vector<std::vector<uint8_t>>& frames() {
  static std::vector<std::vector<uint8_t>> seen;
  return seen;
}
const platform::Backend* g_inner_backend;
void wait_and_keep_frame(int ms) {
  frames().emplace_back(gfx::page_pixels(0), gfx::page_pixels(0) + 640 * 350);
  g_inner_backend->wait_ms(ms);
}

// The pixels where a and b differ all lie on the edge of (x0, y0)-(x1, y1), and some of them
// differ by more than the XOR outline in colour 13 there: the zoom box is drawn on that edge.
::testing::AssertionResult zoom_box_on_edge(const std::vector<uint8_t>& a,
                                            const std::vector<uint8_t>& b, int x0, int y0, int x1,
                                            int y1) {
  int zoomed = 0;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint8_t pa = a[size_t(y) * 640 + size_t(x)], pb = b[size_t(y) * 640 + size_t(x)];
      if (pa == pb) continue;
      const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
      if (!inside || (x != x0 && x != x1 && y != y0 && y != y1))
        return ::testing::AssertionFailure() << "a change at " << x << ", " << y;
      zoomed += pa != (pb ^ 13);
    }
  if (zoomed == 0) return ::testing::AssertionFailure() << "no zoom box on the edge";
  return ::testing::AssertionSuccess();
}

// The editor's and the magnify window's zoom starts from the rectangle and ends in it, not at
// the pointer (here in the middle of the screen, far from it).
TEST_F(ToolStrokes, TheWindowsZoomFromTheRectangle) {
  struct Case {
    const char* name;
    void (*open)(int, int, int, int);
  } const cases[] = {{"zoom editor", ZoomEditor}, {"magnify", MagnifyWindow}};
  platform::Backend capturing = platform::current_backend();
  static platform::Backend inner;
  inner = capturing;
  g_inner_backend = &inner;
  capturing.wait_ms = wait_and_keep_frame;
  platform::set_backend(&capturing);
  const int zooming = ui::g_toolkit_drawing.zoom_windows;
  ui::g_toolkit_drawing.zoom_windows = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frames().clear();
    const std::vector<uint8_t> before = screen();
    queue_late_key(1, 27);
    c.open(40, 40, 59, 54);
    ASSERT_GE(frames().size(), 80u);
    EXPECT_TRUE(zoom_box_on_edge(frames().front(), before, 40, 40, 59, 54));
    const std::vector<uint8_t> after = screen();
    size_t last = frames().size() - 1;
    while (last > 0 && frames()[last] == after) --last;
    EXPECT_TRUE(zoom_box_on_edge(frames()[last], after, 40, 40, 59, 54));
  }
  platform::set_backend(&inner);
  ui::g_toolkit_drawing.zoom_windows = zooming;
}

// Without memory for the buffer the editor says so and leaves the screen as it was.
TEST_F(ToolStrokes, WithoutMemoryForTheBufferNothingOpens) {
  for (void (*open)(int, int, int, int) : {ZoomEditor, MagnifyWindow}) {
    messages().clear();
    const std::vector<uint8_t> before = screen();
    store_fail_allocation(0);
    open(40, 40, 59, 54);
    store_fail_allocation(-1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text.rfind("Not enough Memory for Zoom Buffer.  Wanted 300", 0), 0u)
        << messages()[0].text;
    EXPECT_TRUE(before == screen());
  }
}

}  // namespace
}  // namespace tools_test
