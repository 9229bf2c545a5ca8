// For every tool, random strokes with random attributes between them: the screen after the
// commits equals the screen after a full redraw, and the scene saved as a script and read back
// gives the same objects and the same picture.

#include <gtest/gtest.h>

#include <random>

#include "images/clipboard.h"
#include "script/output_options.h"
#include "script/reader.h"
#include "script/writer.h"
#include "support/scratch_dir.h"
#include "tool_fixture.h"
#include "tools/drawing_tools.h"

namespace tools_test {
namespace {

// Plays random mouse strokes tool by tool through the editor's main loop, then compares screens
// and scenes. The helpers only choose attributes and queue input; the test calls run() after each
// stroke so that it is drawn with the attributes just set. After twelve strokes the screen must
// survive a full redraw, and a save and load must give back the same commands and picture.
class StrokeProperty : public ToolStrokes {
 protected:
  // The fixed seed repeats the same draws on each run of one build, so a failing stroke can be
  // played again. An added or removed pick() changes each stroke after it.
  std::mt19937 random_{19};

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // A press point away from the toolbox, which would take the press.
  void press_point(int& x, int& y) {
    // Draws again only while both coordinates fall in the toolbox area with its margin. Drag ends
    // and later clicks are not filtered, since only the press matters here.
    do {
      x = pick(0, 639);
      y = pick(0, 349);
    } while (x >= toolbox.left - 3 && x <= toolbox.left + 171 && y >= toolbox.top - 2 &&
             y <= toolbox.top + 126);
  }

  void random_attributes() {
    set_drawing_colour(pick(1, 15));
    set_fill_colour(pick(0, 15));
    set_fill_style(pick(0, 12));
    set_line_style(pick(0, 4), unsigned(pick(0, 0xFFFF)), pick(0, 1) ? 1 : 3);
    set_write_mode(pick(0, 3) == 0);
    drawing_state.border_colour = int16_t(pick(0, 15));
    drawing_state.fill_toggle = int16_t(pick(0, 1));
  }

  // One stroke of tool with the steps its loop takes after the drag.
  void queue_stroke(int tool) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    press_point(x0, y0);
    if (tool == tool_polygon) {
      queue_click(x0, y0);
      for (int n = pick(1, 5); n > 0; --n) queue_click(pick(0, 639), pick(0, 349));
      queue_click(pick(0, 639), pick(0, 349), platform::k_button_right);
      return;
    }
    const int reach = tool == tool_copy || tool == tool_paste ? 60 : 400;
    // Ends are held on the 640 by 350 page: from x0 600 a step of 100 gives 700, which becomes
    // 639.
    x1 = std::clamp(x0 + pick(-reach, reach), 0, 639);
    y1 = std::clamp(y0 + pick(-reach, reach), 0, 349);
    queue_drag(x0, y0, x1, y1);
    if (tool == tool_arc || tool == tool_pie_slice || tool == tool_elliptical_arc ||
        tool == tool_elliptical_pie) {
      const int sx = pick(0, 639), sy = pick(0, 349);
      platform::headless_move(sx, sy, 5);
      queue_drag(sx, sy, pick(0, 639), pick(0, 349));
    } else if (tool == tool_bezier) {
      queue_drag(pick(0, 639), pick(0, 349), pick(0, 639), pick(0, 349));
      queue_click(pick(0, 639), pick(0, 349), platform::k_button_right);
    }
  }
};

TEST_F(StrokeProperty, CommitsReplayAndReadBackDrawTheSamePicture) {
  const int tools[] = {tool_line,           tool_pixel,   tool_rectangle, tool_filled_bar,
                       tool_flood_fill,     tool_copy,    tool_paste,     tool_circle,
                       tool_ellipse,        tool_arc,     tool_pie_slice, tool_elliptical_arc,
                       tool_elliptical_pie, tool_polygon, tool_bezier};
  test_support::ScratchDir folder;
  const std::string path = folder.root + "/STROKES.VGX";
  wrap_width = 0;
  set_auto_optimize(setup, false);
  paste_lock = 2;
  for (int tool : tools) {
    SCOPED_TRACE(k_tool_names[tool]);
    scene_clear();
    RedrawScene(0);
    if (tool == tool_paste) {
      // Paste needs something to place, so a small region is copied first.
      select(tool_copy);
      drag(10, 10, 40, 30);
    }
    select(tool);
    for (int stroke = 0; stroke < 12; ++stroke) {
      random_attributes();
      queue_stroke(tool);
      run();
    }
    // Without a shape the comparisons below would pass on an empty picture; shapes() leaves the
    // attribute commands out of the count.
    ASSERT_GT(shapes().size(), 0u);
    expect_commit_equals_replay();
    // expect_commit_equals_replay() ends with a redraw, so this is the replayed picture, not the
    // committed one.
    const std::vector<uint8_t> replayed = screen();
    const std::vector<std::string> saved = commands();
    save_state = SaveState{};
    ASSERT_EQ(save_scene_to(path.c_str()), 1);
    scene_clear();
    // The load may change setup, so it is put back before the next tool's strokes.
    const SetupRecord options = setup;
    ASSERT_EQ(load_script_file(path.c_str()), 1);
    setup = options;
    std::vector<std::string> read = commands();
    // A "1K" at the front of the scene read back is not one of the strokes' commands. It is
    // dropped from the list only; the redraw below still replays it.
    if (!read.empty() && read[0] == "1K") read.erase(read.begin());
    EXPECT_EQ(read, saved);
    RedrawScene(0);
    EXPECT_TRUE(replayed == screen()) << "the script read back draws another picture";
  }
  paste_lock = -1;
}

}  // namespace
}  // namespace tools_test
