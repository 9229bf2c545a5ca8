// Circles, ellipses, arcs and pie slices: the size drag, the angle step, what is appended, and
// that the screen after the commit is the screen a full redraw gives.

#include <gtest/gtest.h>

#include "render/renderer.h"
#include "tool_fixture.h"
#include "tools/drawing_tools.h"

namespace tools_test {
namespace {

using Strings = std::vector<std::string>;

struct AngleCase {
  int px, py;
  int num, den;
  int angle;
};

TEST(PointerAngle, DegreesCounterClockwiseFromThreeOClock) {
  // clang-format off
  const AngleCase cases[] = {
      {150, 100, 1, 1, 0},     {100, 50, 1, 1, 90},    {50, 100, 1, 1, 180},
      {100, 150, 1, 1, 270},   {100, 100, 1, 1, 0},    {90, 90, 1, 1, 135},
      {90, 110, 1, 1, 225},    {110, 110, 1, 1, 315},  {110, 99, 1, 1, 5},
      // The circular stretch 10000 / 7750: -10 becomes -12 (truncated), atan(12 / 10).
      {110, 90, 10000, 7750, 50},
      // An ellipse twice as wide as high: the offset doubles.
      {110, 95, 2, 1, 45},
  };
  // clang-format on
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
    EXPECT_EQ(pointer_angle(100, 100, c.px, c.py, c.num, c.den), c.angle);
  }
}

struct CurveCase {
  const char* name;
  int tool;
  int fill;
  int x1, y1;          // the size drag from (200, 100)
  int sx, sy, ex, ey;  // the angle step: press at s, release at e
  Strings shapes;
};

TEST_F(ToolStrokes, EachCurveAppendsItsShapeAndDrawsWhatTheReplayDraws) {
  // clang-format off
  const CurveCase cases[] = {
      {"circle",              tool_circle,  0, 230, 140, 0, 0, 0, 0,         {"C 200 100 50"}},
      {"filled circle",       tool_circle,  1, 230, 140, 0, 0, 0, 0,         {"o 200 100 50 38"}},
      {"ellipse",             tool_ellipse, 0, 260, 130, 0, 0, 0, 0,         {"O 200 100 0 360 60 30"}},
      {"ellipse sideways",    tool_ellipse, 0, 140, 100, 0, 0, 0, 0,         {"O 200 100 0 360 60 0"}},
      {"filled ellipse",      tool_ellipse, 1, 260, 130, 0, 0, 0, 0,         {"o 200 100 60 30"}},
      {"arc, one click at 0", tool_arc,     1, 250, 100, 250, 100, 250, 100, {"A 200 100 0 360 50"}},
      {"arc above to below",  tool_arc,     0, 250, 100, 200, 60, 200, 140,  {"A 200 100 90 270 50"}},
      {"arc 300 to 60",       tool_arc,     0, 250, 100, 207, 110, 210, 86,  {"A 200 100 300 60 50"}},
      {"pie slice",           tool_pie_slice, 0, 250, 100, 250, 100, 150, 100, {"I 200 100 0 180 50"}},
      {"elliptical arc",      tool_elliptical_arc, 0, 260, 130, 260, 100, 200, 70, {"V 200 100 0 90 60 30"}},
      {"elliptical pie",      tool_elliptical_pie, 0, 260, 130, 200, 130, 260, 100, {"i 200 100 270 360 60 30"}},
      {"flat elliptical pie", tool_elliptical_pie, 0, 260, 100, 200, 60, 140, 100, {"i 200 100 90 180 60 0"}},
  };
  // clang-format on
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    scene_clear();
    RedrawScene(0);
    drawing_state.fill_toggle = int16_t(c.fill);
    set_fill_colour(3);
    select(c.tool);
    queue_drag(200, 100, c.x1, c.y1);
    if (c.sx || c.sy) {
      platform::headless_move(c.sx, c.sy, 5);
      queue_drag(c.sx, c.sy, c.ex, c.ey);
    }
    run();
    EXPECT_EQ(shapes(), c.shapes);
    expect_commit_equals_replay();
  }
}

// The angle lines are XOR: the screen under them is unchanged once the shape is committed, and
// an angle step whose input ends appends nothing.
TEST_F(ToolStrokes, AnAngleStepCutShortByTheEndOfInputAppendsNothing) {
  select(tool_arc);
  const std::vector<uint8_t> before = screen();
  queue_drag(200, 100, 250, 100);
  platform::headless_move(220, 60, 5);
  run();
  EXPECT_EQ(Scene.count, 0u);
  EXPECT_TRUE(before == screen());
}

}  // namespace
}  // namespace tools_test
