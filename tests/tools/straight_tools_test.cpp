// The rubber-band driver and the straight-edged tools, driven by mouse strokes through the main
// loop: what each stroke appends, and that the screen after the commit is the screen a full
// redraw of the scene gives.

#include <gtest/gtest.h>

#include "images/clipboard.h"
#include "platform/graphics.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "render/status_bar.h"
#include "render/toolbox.h"
#include "tool_fixture.h"
#include "tools/drawing_tools.h"
#include "tools/tool_framework.h"

namespace tools_test {
namespace {

using Strings = std::vector<std::string>;

// Away from the toolbox (320-488, 75-199) and the status bar (y 323 and below).
constexpr int k_x = 40, k_y = 40;

struct StrokeCase {
  const char* name;
  int tool;
  int fill;
  int x0, y0, x1, y1;
  Strings shapes;
};

TEST_F(ToolStrokes, EachStrokeAppendsItsShapeAndDrawsWhatTheReplayDraws) {
  // clang-format off
  const StrokeCase cases[] = {
      {"line",               tool_line,       0, 10, 20, 200, 120, {"L 10 20 200 120"}},
      {"line, one point",    tool_line,       0, 30, 30, 30, 30,   {"L 30 30 30 30"}},
      {"rectangle",          tool_rectangle,  0, 10, 20, 90, 60,   {"R 10 20 90 60"}},
      {"rectangle upwards",  tool_rectangle,  0, 90, 60, 10, 20,   {"R 10 20 90 60"}},
      {"filled rectangle",   tool_rectangle,  1, 90, 60, 10, 20,   {"R 10 20 90 60", "B 11 21 89 59"}},
      {"two pixels wide",    tool_rectangle,  1, 10, 20, 11, 60,   {"R 10 20 11 60", "B 11 21 10 59"}},
      {"at the screen edge", tool_rectangle,  1, 0, 0, 0, 30,      {"R 0 0 0 30", "B 1 1 0 29"}},
      {"filled bar",         tool_filled_bar, 0, 80, 90, 20, 30,   {"B 20 30 80 90"}},
      {"pixel at the press", tool_pixel,      0, 50, 60, 100, 100, {"X 50 60"}},
      {"copy",               tool_copy,       0, 60, 70, 20, 30,   {"1C 20 30 60 70 0"}},
  };
  // clang-format on
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    scene_clear();
    RedrawScene(0);
    drawing_state.fill_toggle = int16_t(c.fill);
    select(c.tool);
    drag(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(shapes(), c.shapes);
    expect_commit_equals_replay();
  }
}

// A flood fill acts at the press point and stops at the border colour.
TEST_F(ToolStrokes, FloodFillFillsFromThePressPointToTheBorderColour) {
  drawing_state.border_colour = 15;
  select(tool_rectangle);
  drag(10, 10, 100, 60);
  drawing_state.fill_colour = 4;
  select(tool_flood_fill);
  drag(50, 30, 200, 200);
  EXPECT_EQ(shapes(), (Strings{"R 10 10 100 60", "F 50 30 15"}));
  EXPECT_EQ(gfx::getpixel(50, 30), 4u);
  EXPECT_EQ(gfx::getpixel(99, 59), 4u);
  EXPECT_EQ(gfx::getpixel(101, 30), 0u);
  expect_commit_equals_replay();
  // A fill started on the border colour itself fills nothing, in the commit as in the replay.
  const std::vector<uint8_t> before = screen();
  drag(10, 30, 10, 30);
  EXPECT_EQ(shapes().back(), "F 10 30 15");
  EXPECT_TRUE(before == screen());
  expect_commit_equals_replay();
}

// The first shape after a reset is preceded by every attribute it depends on; the next one by
// the attributes that changed only.
TEST_F(ToolStrokes, CommitsEmitOnlyTheAttributesTheSceneLacks) {
  select(tool_line);
  drag(10, 10, 50, 50);
  EXPECT_EQ(commands(), (Strings{"w 0 36 79 42 1 0", "c 15", "W 0", "= 0 0 1", "L 10 10 50 50"}));
  set_drawing_colour(3);
  set_drawing_colour(4);
  drag(60, 10, 90, 50);
  set_fill_colour(2);
  select(tool_filled_bar);
  drag(100, 10, 120, 30);
  EXPECT_EQ(commands(5), (Strings{"c 4", "L 60 10 90 50", "S 1 2", "B 100 10 120 30"}));
}

// While the button is held the rubber band is on the screen in XOR colour 13 whatever the
// user's colour and write mode, the overlays are off the screen and the scene is unchanged.
TEST_F(ToolStrokes, MidDragShowsTheRubberBandOnlyOnTheScreen) {
  set_drawing_colour(2);
  drawing_state.write_mode = 1;
  select(tool_rectangle);
  const std::vector<uint8_t> before = screen();
  queue_drag(k_x, k_y, k_x + 60, k_y + 40, false);
  // Without a release the drag is cancelled when the input ends: preview erased, nothing added.
  run();
  EXPECT_EQ(Scene.count, 0u);
  EXPECT_TRUE(before == screen());
  EXPECT_EQ(toolbox.on_screen, 1);
  EXPECT_EQ(status_bar.drawn, 1);
}

// The preview itself, seen from inside the drag through a handler of the test's own.
int g_previews = 0, g_commits = 0;
unsigned g_preview_colour = 0;
void probing_handler(int x0, int y0, int x1, int y1, int commit) {
  if (commit) {
    ++g_commits;
    return;
  }
  ++g_previews;
  gfx::line(x0, y0, x1, y1);
  if (g_previews == 1) g_preview_colour = gfx::getpixel(x1, y1);
}

TEST_F(ToolStrokes, DriverPreviewsInXorColourThirteenAndCommitsOnce) {
  set_drawing_colour(2);
  drawing_state.write_mode = 0;
  current_tool.drag = probing_handler;
  current_tool.drag_mode = k_drag_mode_drag;
  drag(100, 100, 130, 100);
  EXPECT_EQ(g_commits, 1);
  EXPECT_EQ(g_preview_colour, 13u);
  // The first preview, then an erase and a draw for every move of 8 pixels, then the last erase.
  EXPECT_EQ(g_previews, 1 + 2 * 4 + 1);
  EXPECT_EQ(gfx::getpixel(130, 100), 0u);
}

TEST_F(ToolStrokes, ThePasteToolPlacesTheClipboardInTheChosenMode) {
  gfx::setfillstyle(gfx::SOLID_FILL, 5);
  select(tool_filled_bar);
  set_fill_colour(5);
  drag(10, 10, 19, 14);
  select(tool_copy);
  drag(10, 10, 19, 14);
  ASSERT_EQ(clipboard_width(), 10);
  select(tool_paste);
  queue_drag(k_x, k_y + 100, k_x + 30, k_y + 120);
  queue_key(45, 'X');  // XOR in the "Paste Modes" list
  run();
  const Strings all = shapes();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2], "1P 70 160 1 0");
  EXPECT_EQ(gfx::getpixel(70, 160), 5u);
  expect_commit_equals_replay();
}

TEST_F(ToolStrokes, EscapeAtThePasteModesAppendsNothingAndLeavesTheScreen) {
  select(tool_copy);
  drag(10, 10, 19, 14);
  const uint32_t objects = Scene.count;
  select(tool_paste);
  const std::vector<uint8_t> before = screen();
  queue_drag(k_x, k_y + 100, k_x + 30, k_y + 120);
  queue_key(1, 27);
  run();
  EXPECT_EQ(Scene.count, objects);
  EXPECT_TRUE(before == screen());
}

// A paste image larger than the screen part left of the pointer keeps the pointer at the
// borders' corner.
TEST_F(ToolStrokes, AnImageTooLargeForTheBordersIsPlacedAtTheirCorner) {
  select(tool_copy);
  drag(0, 0, 300, 200);
  ASSERT_EQ(clipboard_width(), 301);
  drawing_state.mouse_borders = {400, 500, 250, 300};
  paste_lock = 0;
  select(tool_paste);
  queue_drag(450, 260, 480, 290);
  run();
  paste_lock = -1;
  EXPECT_EQ(shapes().back(), "1P 400 250 0 0");
}

TEST_F(ToolStrokes, ThePasteLockSkipsTheQuestion) {
  select(tool_copy);
  drag(10, 10, 19, 14);
  paste_lock = 3;
  select(tool_paste);
  drag(k_x, k_y + 100, k_x + 30, k_y + 120);
  paste_lock = -1;
  EXPECT_EQ(shapes().back(), "1P 70 160 3 0");
}

// Grid snap applies to both points of a drag.
TEST_F(ToolStrokes, TheGridSnapHookMovesBothDragPoints) {
  set_grid_snap_hook([](int& x, int& y) {
    x = (x + 5) / 10 * 10;
    y = (y + 5) / 10 * 10;
  });
  select(tool_line);
  drag(13, 17, 86, 44);
  set_grid_snap_hook(nullptr);
  EXPECT_EQ(shapes(), (Strings{"L 10 20 90 40"}));
}

// A drag that comes back to its press point commits the single point.
TEST_F(ToolStrokes, ADragBackToItsStartCommitsTheSinglePoint) {
  select(tool_line);
  queue_drag(50, 50, 90, 80, false);
  platform::headless_move(50, 50, 5);
  platform::headless_buttons(0, 5);
  run();
  EXPECT_EQ(shapes(), (Strings{"L 50 50 50 50"}));
  expect_commit_equals_replay();
}

// A release read together with a last move commits where the button went up.
TEST_F(ToolStrokes, TheCommitTakesTheReleasePoint) {
  select(tool_line);
  queue_drag(50, 50, 60, 60, false);
  platform::headless_move(100, 90, 5);
  platform::headless_buttons(0, 0);
  run();
  EXPECT_EQ(shapes(), (Strings{"L 50 50 100 90"}));
  expect_commit_equals_replay();
}

// With Show Invisible Points on, each tool marks the points its shape does not draw as the
// replay marks them.
TEST_F(ToolStrokes, InvisiblePointMarkersMatchTheReplay) {
  renderer.show_invisible_points = 1;
  struct Case {
    int tool, fill;
  };
  const Case cases[] = {{tool_circle, 0},  {tool_circle, 1},     {tool_ellipse, 0},
                        {tool_ellipse, 1}, {tool_flood_fill, 0}, {tool_copy, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(k_tool_names[c.tool]);
    scene_clear();
    RedrawScene(0);
    drawing_state.fill_toggle = int16_t(c.fill);
    select(c.tool);
    drag(100, 100, 140, 130);
    const unsigned marked = gfx::getpixel(98, 98);
    expect_commit_equals_replay();
    renderer.show_invisible_points = 0;
    RedrawScene(0);
    EXPECT_EQ(marked, gfx::getpixel(98, 98) ^ 1u) << "no XOR marker at the press point";
    renderer.show_invisible_points = 1;
  }
  renderer.show_invisible_points = 0;
}

}  // namespace
}  // namespace tools_test
