// Every point-based tool commits on the grid while snapping is on: random strokes, each
// coordinate of the committed shape on a grid line.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "styles/grid_snap.h"
#include "tools/drawing_tools.h"
#include "tools/tool_fixture.h"
#include "tools/tool_framework.h"

namespace {

class SnappedStrokes : public tools_test::ToolStrokes {
 protected:
  std::mt19937 random_{27};
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
};

TEST_F(SnappedStrokes, EveryCommittedPointLiesOnTheGrid) {
  set_grid_snap_hook(styles::snap_to_grid);
  styles::GridSnap& g = styles::grid_snap;
  g = styles::default_grid_snap();
  g.x_grid = g.y_grid = 1;
  g.edge = 1;  // points past the last lines come back onto them
  g.x_start = 20;
  g.x_end = 620;
  g.width = 12;
  g.x_inset = 0;
  g.y_start = 16;
  g.y_end = 304;
  g.height = 8;
  g.y_inset = 0;
  const int tools[] = {tool_line, tool_rectangle, tool_filled_bar, tool_pixel};
  for (int tool : tools) {
    SCOPED_TRACE(tool);
    scene_clear();
    RedrawScene(0);
    select(tool);
    for (int stroke = 0; stroke < 15; ++stroke) {
      int x0, y0;
      do {  // away from the toolbox, which would take the press
        x0 = pick(0, 639);
        y0 = pick(0, 330);
      } while (x0 >= toolbox.left - 3 && x0 <= toolbox.left + 171 && y0 >= toolbox.top - 2 &&
               y0 <= toolbox.top + 126);
      queue_drag(x0, y0, pick(0, 639), pick(0, 330));
      run();
    }
    const std::vector<std::string> drawn = shapes();
    ASSERT_GT(drawn.size(), 0u);
    for (const std::string& shape : drawn) {
      std::istringstream in(shape);
      std::string letter;
      in >> letter;
      int v = 0;
      for (int i = 0; in >> v; ++i) {
        if (i % 2 == 0)
          EXPECT_EQ((v - 20) % 12, 0) << shape;
        else
          EXPECT_EQ((v - 16) % 8, 0) << shape;
      }
    }
  }
  styles::grid_snap_reset();
  set_grid_snap_hook(nullptr);
}

}  // namespace
