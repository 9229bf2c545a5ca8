// Polygon, Bezier Curve and Move Region: their own loops after the first press or drag.

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "render/renderer.h"
#include "script/output_options.h"
#include "tool_fixture.h"
#include "tools/drawing_tools.h"

namespace tools_test {
namespace {

using Strings = std::vector<std::string>;

// The right click adds its own position as the last vertex and closes the polygon, so three left
// clicks and one right click give four vertices. Filling changes the command from P to p and
// leaves the points alone.
TEST_F(ToolStrokes, ThreeLeftClicksAndARightClickMakeAFourVertexPolygon) {
  for (int fill : {0, 1}) {
    SCOPED_TRACE(fill);
    scene_clear();
    RedrawScene(0);
    drawing_state.fill_toggle = int16_t(fill);
    select(tool_polygon);
    queue_click(20, 20);
    queue_click(120, 30);
    queue_click(100, 140);
    queue_click(30, 100, platform::k_button_right);
    run();
    EXPECT_EQ(shapes(), Strings{std::string(fill ? "p" : "P") + " 4 20 20 120 30 100 140 30 100"});
    expect_commit_equals_replay();
  }
}

// The vertex that reaches 500, the most the replay draws, finishes the polygon.
TEST_F(ToolStrokes, APolygonEndsAtTheVertexLimit) {
  select(tool_polygon);
  // Neighbouring clicks always differ: x grows by one per click, and click 300 starts a second row
  // at (10, 116) after (309, 15). No right click is queued, so the limit alone can finish the
  // polygon.
  for (int i = 0; i < 500; ++i) queue_click(10 + i % 300, 10 + i / 300 * 100 + i % 7);
  queue_click(5, 300);  // the first vertex of the next polygon, which the input ends
  run();
  const Strings all = shapes();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].substr(0, 6), "P 500 ");
  expect_commit_equals_replay();
}

// Without a right click the polygon is never finished; when the input ends its preview is erased
// and nothing is stored.
TEST_F(ToolStrokes, APolygonCutShortByTheEndOfInputLeavesNoTrace) {
  select(tool_polygon);
  const std::vector<uint8_t> before = screen();
  queue_click(20, 20);
  queue_click(120, 30);
  queue_click(100, 140);
  run();
  EXPECT_EQ(Scene.count, 0u);
  EXPECT_TRUE(before == screen());
}

TEST_F(ToolStrokes, ABezierDragSetsTheAdjustersAtThirdsAndTheRightButtonAccepts) {
  select(tool_bezier);
  queue_drag(0, 0, 10, 5);
  queue_click(100, 100, platform::k_button_right);
  run();
  // The third is truncated before it is doubled: 10 / 3 gives 3 and then 6, 5 / 3 gives 1 and then
  // 2, where 2 * 5 / 3 would have given 3.
  EXPECT_EQ(shapes(), (Strings{"Z 0 0 3 1 6 2 10 5 50"}));
  expect_commit_equals_replay();
}

// A left drag moves the control point nearest to the press; the curve is stored with the
// setup record's smoothness.
TEST_F(ToolStrokes, ABezierControlPointFollowsALeftDrag) {
  // The setup record is shared by all tests, so the value is put back to 0 after the run. It has
  // to stay set until the right click has stored the curve.
  setup.bezier_segments = 120;
  select(tool_bezier);
  queue_drag(100, 100, 400, 100);
  queue_drag(205, 95, 200, 30);  // P2 (300, 100) is nearer; P1 (200, 100) is the one pressed
  queue_click(10, 10, platform::k_button_right);
  run();
  setup.bezier_segments = 0;
  // The moved point lands exactly on the release point (200, 30); the gap between press and point
  // is not carried over. The accepting click at (10, 10) adds no point.
  EXPECT_EQ(shapes(), (Strings{"Z 100 100 200 30 300 100 400 100 120"}));
  expect_commit_equals_replay();
}

// The region dragged in most of these tests, (90, 10) to (160, 110), holds the circle's centre and
// the polygon's vertex (150, 20). The vertices (20, 20) and (150, 150) lie outside, so one move
// shows both what follows and what stays.
class MoveRegion : public ToolStrokes {
 protected:
  void SetUp() override {
    ToolStrokes::SetUp();
    select(tool_circle);
    drag(100, 100, 120, 100);
    select(tool_polygon);
    queue_click(20, 20);
    queue_click(150, 20);
    queue_click(150, 150, platform::k_button_right);
    run();
    ASSERT_EQ(shapes(), (Strings{"C 100 100 20", "P 3 20 20 150 20 150 150"}));
    select(tool_move_region);
  }
  // Restores the circle alone. The polygon vertex stays where the last move left it, so a caller
  // may compare only the circle.
  static void put_circle_back() {
    for (ListNode* n = Scene.head; n; n = n->next) {
      SceneObject* o = static_cast<SceneObject*>(n->payload);
      if (o->kind == kind_circle) o->values[0] = o->values[1] = 100;
    }
    RedrawScene(0);
  }
};

TEST_F(MoveRegion, AClickMovesThePointsInsideTheRegionOnly) {
  queue_drag(90, 10, 160, 110);
  queue_click(120, 40);  // the frame's top-left corner: moved by (30, 30)
  run();
  EXPECT_EQ(shapes(), (Strings{"C 130 130 20", "P 3 20 20 180 50 150 150"}));
  EXPECT_EQ(scene_modified, 1);
}

// Home takes the frame's left edge from 90 to 0, a shift of -90: the centre goes from 100 to 10
// and the vertex from 150 to 60. Rows do not change.
TEST_F(MoveRegion, HomeAndEnterShiftEveryPointToTheLeftEdge) {
  queue_drag(90, 10, 160, 110);
  queue_key(platform::k_scan_home, 0);
  queue_key(platform::k_scan_enter, '\r');
  run();
  EXPECT_EQ(shapes(), (Strings{"C 10 100 20", "P 3 20 20 60 20 150 150"}));
}

struct PlacementKeys {
  const char* name;
  std::vector<std::pair<int, int>> keys;  // scan code and shift state
  const char* circle;                     // the circle afterwards
};

// The frame starts at columns 90 to 160 and rows 10 to 110. End shifts it by 639 - 160 = 479, PgDn
// by 349 - 110 = 239 and PgUp by -10; an arrow moves it one pixel, or ten with Shift.
TEST_F(MoveRegion, KeysPlaceTheFrame) {
  const int shift = 1;  // the right Shift key
  // clang-format off
  const PlacementKeys cases[] = {
      {"End",          {{platform::k_scan_end, 0}},                          "C 579 100 20"},
      {"PgDn",         {{platform::k_scan_page_down, 0}},                    "C 100 339 20"},
      {"PgUp",         {{platform::k_scan_page_up, 0}},                      "C 100 90 20"},
      {"Right",        {{platform::k_scan_right, 0}},                        "C 101 100 20"},
      {"Shift+Right",  {{platform::k_scan_right, shift}},                    "C 110 100 20"},
      {"Up, Down x2",  {{platform::k_scan_up, 0}, {platform::k_scan_down, 0},
                        {platform::k_scan_down, 0}},                          "C 100 101 20"},
      {"another key",  {{16, 0}},                                            "C 100 100 20"},
  };
  // clang-format on
  for (const PlacementKeys& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t tones = platform::headless_tones().size();
    scene_modified = 0;
    queue_drag(90, 10, 160, 110);
    for (const auto& [scan, bits] : c.keys) {
      platform::headless_shift(bits, 5);
      platform::headless_key(scan, 0, 1);
      platform::headless_shift(0, 50);
    }
    queue_key(platform::k_scan_enter, '\r');
    run();
    EXPECT_EQ(shapes()[0], c.circle);
    // Enter with the frame still in its first place sounds one tone and leaves the scene
    // unmodified.
    const bool moved = std::string(c.circle) != "C 100 100 20";
    EXPECT_EQ(scene_modified, moved ? 1 : 0);
    EXPECT_EQ(platform::headless_tones().size(), tones + (moved ? 0 : 1));
    // SetUp runs once for the whole table, so the circle must be back inside the region before the
    // next case.
    put_circle_back();
  }
}

TEST_F(MoveRegion, EscapeMovesNothingAndLeavesTheScreen) {
  const std::vector<uint8_t> before = screen();
  scene_modified = 0;
  queue_drag(90, 10, 160, 110);
  // The frame is moved away first, so Escape has a shifted frame to erase.
  platform::headless_move(300, 200, 5);
  platform::headless_key(platform::k_scan_escape, 27, 1);
  run();
  EXPECT_EQ(shapes(), (Strings{"C 100 100 20", "P 3 20 20 150 20 150 150"}));
  EXPECT_EQ(scene_modified, 0);
  EXPECT_TRUE(before == screen());
}

// Points pushed past the screen edge stop at it; radii never change.
TEST_F(MoveRegion, MovedPointsStayOnTheScreen) {
  // Moved by (600, -200), the centre (100, 100) would reach (700, -100) and stops at (639, 0). The
  // vertex (20, 20) gets to column 620 unclipped, and its row stops at 0.
  EXPECT_EQ(move_region_points(0, 0, 639, 349, 600, -200), 1);
  EXPECT_EQ(shapes(), (Strings{"C 639 0 20", "P 3 620 0 639 0 639 0"}));
}

}  // namespace
}  // namespace tools_test
