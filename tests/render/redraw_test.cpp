// The replay loop and the redraw bracket: counts, skipped objects, the user's choices, the
// palette reset, the step prompt and the invisible-point markers.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "images/resource.h"
#include "support/replay_fixture.h"

namespace {

using namespace test_support;

// Returns a copy of page 0, one byte per pixel and 640 x 350 = 224000 bytes. The pointer from
// page_pixels alone would not do for a comparison, because a later replay draws into the same
// memory.
std::vector<uint8_t> page_copy() {
  const uint8_t* p = gfx::page_pixels(0);
  return std::vector<uint8_t>(p, p + 640 * 350);
}

// An object whose number of values does not fit its kind is skipped as a whole. Most kinds here
// have one fixed number; a polygon needs a count and then x, y pairs, so an odd number of values
// with at least one pair.
TEST(Replay, ObjectsWithAnotherValueCountDrawNothing) {
  struct Case {
    const char* name;
    int kind;
    std::vector<int16_t> values;
  };
  const std::vector<Case> cases = {
      {"P with an even count", kind_polygon, {3, 10, 10, 50, 10, 50}},
      {"P with one value", kind_polygon, {3}},
      {"P with no vertex", kind_polygon, {0, 10, 10}},
      {"p with an even count", kind_filled_polygon, {2, 10, 10, 50, 50, 0}},
      {"L with three values", kind_line, {10, 10, 50}},
      {"L with five values", kind_line, {10, 10, 50, 50, 1}},
      {"C with two values", kind_circle, {100, 100}},
      {"B with five values", kind_bar, {10, 10, 50, 50, 0}},
      {"X with one value", kind_pixel, {10}},
      {"Z with eight values", kind_bezier, {0, 0, 10, 10, 20, 20, 30, 30}},
      {"1B with fourteen values", kind_button_style, std::vector<int16_t>(14, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_replay_world();
    ASSERT_TRUE(scene_add_values(c.kind, int(c.values.size()), c.values.data()));
    ReplayScene(0);
    EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
    // This matters for the last case: a style takes its settings from the first fourteen values,
    // yet an object with just those fourteen must not define one.
    EXPECT_FALSE(button_style_defined);
  }
}

TEST(Replay, DisableTextsFiveValueWindowIsIgnored) {
  reset_replay_world();
  const TextWindow before = drawing_state.text_window;
  // A text window has six values, as in the other tests. With five zeros the replay must leave the
  // current window alone, where accepting them would shrink it to one cell.
  add_object(kind_text_window, {0, 0, 0, 0, 0});
  ReplayScene(0);
  EXPECT_EQ(drawing_state.text_window.y0, before.y0);
  EXPECT_EQ(drawing_state.text_window.x1, before.x1);
  // Still -1, so the replay did not record the window as emitted either.
  EXPECT_EQ(emitted_state.text_window[0], -1);
}

TEST(Replay, TextCommandsWithoutTextAreSkipped) {
  reset_replay_world();
  add_object(kind_text_at, {10, 10});
  // A valid style is in force, so that the button below stays undrawn for want of a text and not
  // for want of a style.
  add_object(kind_button_style, {0, 0, 2, 0x0100, 0, 15, 0, 15, 8, 7, 0, 0, 14, 7, 0, 0, 0});
  add_object(kind_button, {10, 10, 110, 40, 0, 0, 0});
  add_object(kind_mouse_area, {0, 10, 20, 30, 40, 0, 0, 0, 0});  // a region may have no text
  ReplayScene(0);
  EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
  EXPECT_EQ(mouse_regions.count, 1);
  EXPECT_TRUE(shown_messages().empty());
}

TEST(Replay, PolygonVertexCountIsBoundedByTheValues) {
  reset_replay_world();
  // #0 claims 9 vertices but only three follow: the three are drawn, nothing is read beyond.
  add_object(kind_polygon, {9, 10, 10, 50, 10, 50, 50});
  ReplayScene(0);
  // Seven values hold the count and three pairs, so three vertices are used although nine are
  // claimed. (30, 30) lies on the closing edge from (50, 50) back to (10, 10), and (30, 10) on the
  // top edge.
  EXPECT_EQ(pixel(30, 30), 15u);
  EXPECT_EQ(pixel(30, 10), 15u);

  // #0 below the number of vertices present: only #0 of them form the polygon.
  reset_replay_world();
  // With two of the three vertices used, just the line along y = 100 appears. The third would add
  // the edge from (50, 100) down to (50, 150), so (50, 120) must stay dark.
  add_object(kind_polygon, {2, 10, 100, 50, 100, 50, 150});
  ReplayScene(0);
  EXPECT_EQ(pixel(30, 100), 15u);
  EXPECT_EQ(pixel(50, 120), 0u);
}

TEST(Replay, PolygonOfMoreThanFiveHundredVerticesDrawsTheFirstFiveHundred) {
  reset_replay_world();
  std::vector<int16_t> v = {600};
  for (int i = 0; i < 600; ++i) {
    v.push_back(int16_t(i));                   // x
    v.push_back(int16_t(i < 500 ? 10 : 200));  // the last hundred run along y = 200
  }
  // The scene accepts all 1201 values, the count and 600 pairs; the limit of 500 applies when the
  // polygon is drawn.
  ASSERT_TRUE(scene_add_values(kind_polygon, int(v.size()), v.data()));
  ReplayScene(0);
  EXPECT_EQ(pixel(250, 10), 15u);
  // The closing edge runs from vertex 499 at (499, 10) back to (0, 10), so with the limit kept
  // nothing reaches y = 200.
  EXPECT_EQ(count_lit(500, 200, 599, 200), 0);
}

TEST(Replay, WriteModeThreeOrMoreIsIgnored) {
  for (int mode : {3, 7, -1}) {
    SCOPED_TRACE(mode);
    reset_replay_world();
    add_object(kind_write_mode, {1});
    // The valid mode 1 comes first, so that ignoring this one differs from falling back to mode 0.
    // Under XOR the two equal lines cancel, 15 ^ 15 = 0; in mode 0 the pixel would stay 15. The -1
    // checks the lower end of the range.
    add_object(kind_write_mode, {mode});
    add_object(kind_line, {0, 0, 20, 0});
    add_object(kind_line, {0, 0, 20, 0});
    ReplayScene(0);
    EXPECT_EQ(drawing_state.write_mode, 1);
    EXPECT_EQ(pixel(10, 0), 0u);  // still XOR: the second line removed the first
  }
}

TEST(Replay, PaletteEntryOutsideTheSixteenIsIgnored) {
  reset_replay_world();
  // 16 is the first index past the table and -1 the last one before it. Both are skipped, so the
  // whole palette must still equal the default.
  add_object(kind_set_one_color, {16, 5});
  add_object(kind_set_one_color, {-1, 5});
  ReplayScene(0);
  gfx::palettetype pal;
  gfx::getpalette(&pal);
  const gfx::palettetype* def = gfx::getdefaultpalette();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pal.colors[i], def->colors[i]) << i;
}

TEST(Redraw, KeepsTheUsersChoicesAndLeavesTheSceneEndInEmittedState) {
  reset_replay_world();
  add_object(kind_color, {4});
  add_object(kind_fill_style, {3, 9});
  add_object(kind_bar, {0, 0, 10, 10});
  add_object(kind_color, {2});
  add_object(kind_text_window, {1, 2, 30, 20, 1, 1});
  add_object(kind_viewport, {0, 0, 400, 300});
  // These stand for what the user has picked, and each differs from what the scene ends with:
  // colour 2, fill style 3, fill colour 9 and a fill toggle set to 1 by the bar. The redraw must
  // put them back after the replay, while emitted_state keeps the scene's last values.
  drawing_state.colour = 12;
  drawing_state.fill_toggle = 0;
  drawing_state.fill_style = 1;
  drawing_state.fill_colour = 6;
  RedrawScene(0);
  EXPECT_EQ(drawing_state.colour, 12);
  EXPECT_EQ(drawing_state.fill_toggle, 0);
  EXPECT_EQ(drawing_state.fill_style, 1);
  EXPECT_EQ(drawing_state.fill_colour, 6);
  EXPECT_EQ(emitted_state.colour, 2);
  EXPECT_EQ(emitted_state.fill_style, 3);
  EXPECT_EQ(emitted_state.fill_colour, 9);
  // Text window and viewport keep what the scene set, current and emitted.
  EXPECT_EQ(drawing_state.text_window.x1, 30);
  EXPECT_EQ(emitted_state.text_window[4], 1);
  EXPECT_EQ(drawing_state.viewport.x1, 400);
  // The surface gets the user's colour back too, so the next thing drawn does not come out in the
  // scene's colour 2.
  EXPECT_EQ(gfx::getcolor(), 12);
}

TEST(Redraw, FillToggleReturnsToTheUsersWhateverTheShapes) {
  // The scene sets the toggle to 1 with the bar, 0 with the rectangle and 1 again with the filled
  // oval. Trying both user values shows that the result is restored and does not come from the
  // last shape.
  for (int user : {0, 1}) {
    SCOPED_TRACE(user);
    reset_replay_world();
    add_object(kind_bar, {0, 0, 10, 10});
    add_object(kind_rectangle, {0, 0, 10, 10});
    add_object(kind_filled_oval, {100, 100, 10, 10});
    drawing_state.fill_toggle = user;
    RedrawScene(0);
    EXPECT_EQ(drawing_state.fill_toggle, user);
  }
}

TEST(Redraw, ClearsTheScreenAndRebuildsClipboardAndRegions) {
  reset_replay_world();
  gfx::setfillstyle(1, 15);
  gfx::bar(0, 0, 639, 349);
  // The white screen, this capture and the stale region are leftovers the scene knows nothing
  // about. After the redraw only what the scene's objects produce may remain: one region, no
  // clipboard and a dark screen.
  ASSERT_TRUE(CaptureToClipboard(0, 0, 9, 9));
  MouseRegion stale{};
  mouse_region_add(stale);
  add_object(kind_mouse_area, {0, 10, 20, 30, 40, 0, 0, 0, 0}, "A");
  RedrawScene(0);
  EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
  EXPECT_EQ(clipboard.buffer, nullptr);
  ASSERT_EQ(mouse_regions.count, 1);
  EXPECT_STREQ(mouse_regions.entries[0].command, "A");
}

TEST(Redraw, ResetsAChangedPaletteBeforeTheReplay) {
  // A palette entry set by "a", or the background entry 0 taken from another entry by "b":
  // once the command is gone, a redraw shows the default palette again.
  struct Case {
    const char* name;
    void (*build)();
    int entry, changed;
  };
  const Case cases[] = {
      {"a",
       [] {
         add_object(kind_set_one_color, {2, 40});
       },
       2, 40},
      {"b", [] { add_object(kind_background, {1}); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_replay_world();
    c.build();
    ReplayScene(0);
    gfx::palettetype pal;
    gfx::getpalette(&pal);
    // Confirms that the command did change the palette; otherwise the comparison with the default
    // below would prove nothing. For "b", entry 0 takes the value of entry 1, which is 1.
    ASSERT_EQ(pal.colors[c.entry], c.changed);
    // Removing the objects does not touch the palette; the redraw has to reset it, together with
    // the copy in drawing_state.
    scene_clear();
    RedrawScene(0);
    gfx::getpalette(&pal);
    const gfx::palettetype* def = gfx::getdefaultpalette();
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(pal.colors[i], def->colors[i]) << i;
      EXPECT_EQ(drawing_state.palette_copy[i], uint8_t(def->colors[i])) << i;
    }
  }
}

TEST(Redraw, BordersOptionDrawsTheTextWindowFrame) {
  reset_replay_world();
  add_object(kind_text_window, {0, 36, 79, 42, 1, 0});
  show_borders = 1;
  RedrawScene(0);
  // Text cells are 8 pixels high, so row 36 begins at y = 36 x 8 = 288. The pattern 0xCCCC starts
  // with the bits 1100: x 0 and 1 are lit, x 2 and 3 are dark.
  EXPECT_EQ(pixel(0, 288), 3u);
  EXPECT_EQ(pixel(2, 288), 0u);  // dotted: 0xCCCC
  show_borders = 0;
}

// The step prompt's wait, scripted by the test.
int prompts_seen = 0;
// Number of the prompt that is answered with escape, counted from 1. As prompts_seen is raised
// before the comparison, 0 means that no prompt is escaped. Both are shared by the tests, so each
// sets them before it installs scripted_wait.
int escape_at_prompt = 0;
int scripted_wait() {
  ++prompts_seen;
  return prompts_seen == escape_at_prompt;
}

TEST(StepPrompt, WaitsBetweenObjectsAndLeavesTheScreenAsWithoutSteps) {
  reset_replay_world();
  add_object(kind_line, {600, 300, 639, 349});
  add_object(kind_color, {4});
  // The line and this bar reach into the lower right corner, where the prompt shows its picture,
  // so anything the prompt left there would make the two pages differ.
  add_object(kind_bar, {620, 330, 639, 349});
  add_object(kind_circle, {100, 100, 50});
  ReplayScene(0);
  const std::vector<uint8_t> plain = page_copy();

  reset_replay_world();
  add_object(kind_line, {600, 300, 639, 349});
  add_object(kind_color, {4});
  add_object(kind_bar, {620, 330, 639, 349});
  add_object(kind_circle, {100, 100, 50});
  prompts_seen = 0;
  escape_at_prompt = 0;
  const StepWait previous = set_step_wait(scripted_wait);
  ReplayScene(1);
  set_step_wait(previous);
  EXPECT_EQ(prompts_seen, 3);  // after every object but the last
  EXPECT_TRUE(page_copy() == plain);
}

TEST(StepPrompt, EscapeAtTheFirstPromptDrawsTheRestAtOnce) {
  reset_replay_world();
  for (int i = 0; i < 5; ++i) add_object(kind_line, {0, 10 * i, 100, 10 * i});
  prompts_seen = 0;
  // A nonzero answer ends the prompting but not the drawing: one prompt is counted and all five
  // lines are on the screen.
  escape_at_prompt = 1;
  const StepWait previous = set_step_wait(scripted_wait);
  RedrawScene(1);
  set_step_wait(previous);
  EXPECT_EQ(prompts_seen, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pixel(50, 10 * i), 15u) << i;
}

// What the corner of the screen shows while the prompt waits.
unsigned corner_during_wait = 0;
// Reads (630, 340), the middle of a 19 x 19 square whose last pixel is (639, 349). It must be read
// during the wait, because the picture is gone once the replay goes on; the 0 returned lets the
// steps continue.
int look_at_corner() {
  corner_during_wait = gfx::getpixel(639 - 9, 349 - 9);
  return 0;
}

TEST(StepPrompt, ShowsTheResourcePictureWhileWaiting) {
  // A mask of zeros clears the square, an image of colour 5 paints it.
  reset_replay_world();
  gfx::setactivepage(1);
  gfx::setfillstyle(1, 0);
  gfx::bar(0, 0, 18, 18);
  std::vector<uint8_t> mask(gfx::imagesize(0, 0, 18, 18));
  gfx::getimage(0, 0, 18, 18, mask.data());
  gfx::setfillstyle(1, 5);
  gfx::bar(0, 0, 18, 18);
  std::vector<uint8_t> page(mask.size());
  gfx::getimage(0, 0, 18, 18, page.data());
  gfx::setactivepage(0);
  // The resource table holds plain pointers into the two local vectors, so both entries are set
  // back to nullptr before the test ends and the vectors are freed.
  ui::resource_images.image[ui::res::PULLMASK] = mask.data();
  ui::resource_images.image[ui::res::PULLPAGE] = page.data();

  add_object(kind_fill_style, {1, 10});
  add_object(kind_bar, {600, 300, 639, 349});
  // There is no prompt after the last object, so this second object is what makes the replay wait
  // while the bar of colour 10 fills the corner.
  add_object(kind_line, {0, 0, 10, 0});
  const StepWait previous = set_step_wait(look_at_corner);
  ReplayScene(1);
  set_step_wait(previous);
  ui::resource_images.image[ui::res::PULLMASK] = nullptr;
  ui::resource_images.image[ui::res::PULLPAGE] = nullptr;
  EXPECT_EQ(corner_during_wait, 5u);
  EXPECT_EQ(pixel(639 - 9, 349 - 9), 10u);  // put back after the prompt
}

TEST(InvisiblePoints, MarkersOnTheFirstPointsWithTheExactCounts) {
  reset_replay_world();
  renderer.show_invisible_points = 1;
  add_object(kind_circle, {100, 100, 30});
  add_object(kind_clip_capture, {200, 200, 210, 210, 0});
  // Of the four points just the two control points, (320, 20) and (360, 20), are expected to carry
  // a marker; the curve itself passes through its end points.
  add_object(kind_bezier, {300, 50, 320, 20, 360, 20, 380, 50, 10});
  add_object(kind_move, {500, 300});
  add_object(kind_circle, {50, 300, 10, 0});  // another count: neither drawn nor marked
  ReplayScene(0);
  struct Point {
    int x, y;
  };
  for (Point p : {Point{100, 100}, {200, 200}, {210, 210}, {320, 20}, {360, 20}, {500, 300}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    // A marker is a 5 x 5 square around its point, so 25 pixels are lit, with colour 1 in the
    // middle.
    EXPECT_EQ(count_lit(p.x - 2, p.y - 2, p.x + 2, p.y + 2), 25);
    EXPECT_EQ(pixel(p.x, p.y), 1u);
  }
  EXPECT_EQ(count_lit(45, 295, 55, 305), 0);
  renderer.show_invisible_points = 0;
}

TEST(InvisiblePoints, ToggleFlipsTheOptionAndRedraws) {
  reset_replay_world();
  add_object(kind_circle, {100, 100, 30});
  ToggleInvisiblePoints();
  EXPECT_EQ(renderer.show_invisible_points, 1);
  EXPECT_EQ(pixel(100, 100), 1u);
  ToggleInvisiblePoints();
  EXPECT_EQ(renderer.show_invisible_points, 0);
  // Switching off has to redraw the scene, since the marker was painted into the page: the centre
  // is dark again while the circle at x = 100 + 30 is still there.
  EXPECT_EQ(pixel(100, 100), 0u);
  EXPECT_EQ(pixel(130, 100), 15u);
}

TEST(InvisiblePoints, NoMarkersWhenOffOrWhenNothingIsInvisible) {
  reset_replay_world();
  add_object(kind_circle, {100, 100, 30});
  ReplayScene(0);
  EXPECT_EQ(pixel(100, 100), 0u);

  reset_replay_world();
  renderer.show_invisible_points = 1;
  add_object(kind_line, {0, 0, 10, 0});
  ReplayScene(0);
  EXPECT_FALSE(renderer.has_invisible_points);
  // The line from x 0 to 10 covers 11 pixels, so any marker would raise the count.
  EXPECT_EQ(count_lit(0, 0, 639, 349), 11);
  renderer.show_invisible_points = 0;
}

}  // namespace
