// The zoom icon editor: the cell size it picks, and edits made through the main loop reaching
// the screen and the icon-modified flag, never the scene.

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "render/renderer.h"
#include "tool_fixture.h"
#include "tools/zoom_editor.h"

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
