// Undo: the last object goes (a text block as a whole), the screen is rebuilt, and the
// attributes a tool emitted before its shape stay. Redo puts back what the Undos took back
// until the scene changes otherwise.

#include "tools/undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "render/renderer.h"
#include "tool_fixture.h"
#include "tools/drawing_tools.h"

namespace tools_test {
namespace {

using Strings = std::vector<std::string>;

class Undo : public ToolStrokes {
 protected:
  static void add(int kind, std::initializer_list<int16_t> values, const char* text = nullptr) {
    ASSERT_EQ(scene_add_command(kind, int(values.size()), values.begin(), text), 1);
  }
  // One stroke of tool, with the steps its loop takes after the first press or drag.
  static void queue_tool_stroke(int tool) {
    switch (tool) {
      case tool_polygon:
        queue_click(30, 40, platform::k_button_left);
        queue_click(90, 40, platform::k_button_left);
        queue_click(60, 100, platform::k_button_right);
        break;
      case tool_bezier:
        queue_drag(30, 40, 90, 100);
        queue_click(10, 10, platform::k_button_right);
        break;
      case tool_arc:
      case tool_pie_slice:
      case tool_elliptical_arc:
      case tool_elliptical_pie:
        queue_drag(60, 70, 90, 100);
        queue_drag(90, 70, 60, 40);
        break;
      default:
        queue_drag(30, 40, 90, 100);
    }
  }
  // An edit sequence, one letter a step, through the keys of the main loop: U F9, R Shift-F9;
  // and the changes a tool or an editor makes: A a new object at the tail, E an edit in place of
  // the first object. Returns 0 when the last step was a Redo with nothing to put back.
  static int run_steps(const char* steps) {
    for (const char* step = steps; *step; ++step) {
      messages().clear();
      switch (*step) {
        case 'U':
          queue_key(67, 0);
          run();
          break;
        case 'R':
          queue_key(92, 0);
          run();
          break;
        case 'A':
          scene_add(kind_rectangle, 4, std::initializer_list<int16_t>{5, 6, 7, 8}.begin());
          break;
        case 'E':
          static_cast<SceneObject*>(Scene.head->payload)->values[0] = 9;
          scene_modified = 1;
          break;
      }
    }
    return messages().empty() || messages().back().topic != 861;
  }
};

struct UndoCase {
  const char* name;
  void (*build)();
  int result;
  Strings left;  // the scene after one Undo
  int topic;     // the message shown, 0 none
};

void text_block() {
  scene_add_command(kind_color, 1, std::initializer_list<int16_t>{4}.begin(), nullptr);
  scene_add_command(kind_text_block, 4, std::initializer_list<int16_t>{0, 0, 100, 50}.begin(),
                    nullptr);
  for (const char* line : {"one", "two", "three"})
    scene_add_command(kind_text_block_line, 1, std::initializer_list<int16_t>{0}.begin(), line);
  scene_add_bare(kind_text_block_end);
}

TEST_F(Undo, EdgeCases) {
  // clang-format off
  const UndoCase cases[] = {
      {"empty scene", [] {}, 0, {}, 315},
      {"one object", [] { add(kind_line, {1, 2, 3, 4}); }, 1, {}, 314},
      {"two objects", [] { add(kind_color, {4}); add(kind_line, {1, 2, 3, 4}); }, 1, {"c 4"}, 0},
      {"text block of three lines", text_block, 1, {"c 4"}, 0},
      {"end of block alone",
       [] { add(kind_line, {1, 2, 3, 4}); scene_add_bare(kind_text_block_end); },
       1, {"L 1 2 3 4"}, 0},
  };
  // clang-format on
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    scene_clear();
    c.build();
    scene_modified = 1;
    messages().clear();
    EXPECT_EQ(undo_last(), c.result);
    EXPECT_EQ(commands(), c.left);
    if (c.topic) {
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0].topic, c.topic);
    } else {
      EXPECT_TRUE(messages().empty());
    }
    // The scene stays modified unless its last object went.
    EXPECT_EQ(scene_modified, c.topic == 314 ? 0 : 1);
  }
}

// A "1M" undone after a "1K" emptied the table: the object goes, the table stays empty. One
// undone with its region in the table takes the region with it.
TEST_F(Undo, MouseRegionsLeaveTheTableWithTheirObject) {
  const std::initializer_list<int16_t> region = {0, 10, 10, 50, 50, 1, 0, 0, 0};
  add(kind_color, {4});
  add(kind_mouse_area, region, "HELLO");
  add(kind_kill_fields, {});
  add(kind_mouse_area, region, "AGAIN");
  RedrawScene(0);
  ASSERT_EQ(mouse_regions.count, 1);
  EXPECT_EQ(undo_last(), 1);
  EXPECT_EQ(mouse_regions.count, 0);
  EXPECT_EQ(undo_last(), 1);  // the "1K"
  RedrawScene(0);
  ASSERT_EQ(mouse_regions.count, 1);
  EXPECT_EQ(undo_last(), 1);
  EXPECT_EQ(mouse_regions.count, 0);
  EXPECT_EQ(commands(), (Strings{"c 4"}));
}

// F9 after a stroke takes back the shape and not its attributes, and the screen is the one
// before the stroke; repeated Undo ends at "Nothing to UNDO!".
TEST_F(Undo, F9AfterEachToolRemovesItsShapeOnly) {
  paste_lock = 0;
  for (int tool : k_shape_tools) {
    SCOPED_TRACE(k_tool_names[tool]);
    set_drawing_colour(tool % 14 + 1);
    start_with(tool);
    const std::vector<uint8_t> before = screen();
    queue_tool_stroke(tool);
    run();
    Strings expected = commands();
    ASSERT_GE(expected.size(), 2u);
    expected.pop_back();
    queue_key(67, 0);  // F9
    run();
    EXPECT_EQ(commands(), expected);
    EXPECT_TRUE(before == screen());
  }
  paste_lock = -1;
  messages().clear();
  for (int guard = 0; guard < 100 && messages().empty(); ++guard) undo_last();
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back().topic, 314);
  EXPECT_EQ(undo_last(), 0);
  EXPECT_EQ(messages().back().topic, 315);
}

// The toolbox's Undo button takes back the last shape as F9 does.
TEST_F(Undo, TheToolboxButtonUndoes) {
  select(tool_rectangle);
  drag(20, 20, 60, 60);
  Strings expected = commands();
  expected.pop_back();
  const ButtonRect undo_button = toolbox_button_rect(40);
  queue_click((undo_button.x0 + undo_button.x1) / 2, (undo_button.y0 + undo_button.y1) / 2);
  run();
  EXPECT_EQ(commands(), expected);
}

struct RedoCase {
  const char* name;
  void (*build)();
  const char* steps;
  Strings scene;  // after the steps
  int result;     // 0: the last step was a Redo with nothing to put back
  int modified;   // scene_modified after the steps (0 after the build)
};

void colour_line_rectangle() {
  scene_add_command(kind_color, 1, std::initializer_list<int16_t>{4}.begin(), nullptr);
  scene_add_command(kind_line, 4, std::initializer_list<int16_t>{1, 2, 3, 4}.begin(), nullptr);
  scene_add_command(kind_rectangle, 4, std::initializer_list<int16_t>{10, 20, 30, 40}.begin(),
                    nullptr);
}

TEST_F(Undo, RedoPutsBackWhatTheUndosTookUntilTheNextChange) {
  const Strings all = {"c 4", "L 1 2 3 4", "R 10 20 30 40"};
  const Strings block = {"c 4", "1T 0 0 100 50", "1t 0", "1t 0", "1t 0", "1E"};
  // clang-format off
  const RedoCase cases[] = {
      {"undo, redo",                 colour_line_rectangle, "UR",   all, 1, 1},
      {"two undos, two redos",       colour_line_rectangle, "UURR", all, 1, 1},
      {"two undos, one redo",        colour_line_rectangle, "UUR",  {"c 4", "L 1 2 3 4"}, 1, 1},
      {"more redos than undos",      colour_line_rectangle, "URR",  all, 0, 1},
      {"undo again after a redo",    colour_line_rectangle, "URU",  {"c 4", "L 1 2 3 4"}, 1, 1},
      {"a new object clears it",     colour_line_rectangle, "UAR",
       {"c 4", "L 1 2 3 4", "R 5 6 7 8"}, 0, 1},
      {"an edit in place clears it", colour_line_rectangle, "UER",  {"c 9", "L 1 2 3 4"}, 0, 1},
      {"an undo after a change forgets the older ones", colour_line_rectangle, "UAUR",
       {"c 4", "L 1 2 3 4", "R 5 6 7 8"}, 1, 1},
      {"a text block comes back whole", text_block, "UR", block, 1, 1},
      {"the only object comes back modified",
       [] { scene_add_command(kind_line, 4, std::initializer_list<int16_t>{1, 2, 3, 4}.begin(), nullptr); },
       "UR", {"L 1 2 3 4"}, 1, 1},
      {"nothing undone",             colour_line_rectangle, "R",    all, 0, 0},
  };
  // clang-format on
  for (const RedoCase& c : cases) {
    SCOPED_TRACE(c.name);
    scene_clear();
    redo_forget();
    c.build();
    scene_modified = 0;
    const uint64_t built = scene_fingerprint(&Scene);
    EXPECT_EQ(run_steps(c.steps), c.result);
    EXPECT_EQ(commands(), c.scene);
    EXPECT_EQ(scene_modified, c.modified);
    if (c.result == 0) {
      EXPECT_EQ(messages().back().text, "Nothing to REDO!");
    }
    // Where the steps end on the scene built, its objects are the very ones taken back, texts
    // and values as they were.
    const std::string steps = c.steps;
    if (c.result == 1 && std::count(steps.begin(), steps.end(), 'U') ==
                             std::count(steps.begin(), steps.end(), 'R')) {
      EXPECT_EQ(scene_fingerprint(&Scene), built);
    }
  }
  redo_forget();
}

// Redo of a "1M" or "1U" enters its region into the table again, as the replay does.
TEST_F(Undo, RedoOfARegionOrButtonEntersItInTheTableAgain) {
  add(kind_mouse_area, {0, 10, 10, 50, 50, 1, 0, 0, 0}, "HELLO");
  add(kind_button_style,
      {0, 0, 2, k_bs_plain | k_bs_mouse_area, 0, 15, 0, 15, 8, 7, 0, 0, 14, 7, 0, 0, 0});
  add(kind_button, {100, 100, 160, 130, 'O', 0, 0}, "OK<>Fine<>GO");
  RedrawScene(0);
  ASSERT_EQ(mouse_regions.count, 2);
  const MouseRegion button = mouse_regions.entries[1];
  const std::string button_command = button.command;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(undo_last(), 1);
  EXPECT_EQ(mouse_regions.count, 0);
  EXPECT_EQ(redo_last(), 1);
  ASSERT_EQ(mouse_regions.count, 1);
  EXPECT_STREQ(mouse_regions.entries[0].command, "HELLO");
  EXPECT_EQ(redo_last(), 1);
  EXPECT_EQ(redo_last(), 1);
  ASSERT_EQ(mouse_regions.count, 2);
  const MouseRegion& back = mouse_regions.entries[1];
  EXPECT_EQ(back.command, button_command);
  EXPECT_EQ(
      std::make_tuple(back.x0, back.y0, back.x1, back.y1, back.hotkey, back.is_button),
      std::make_tuple(button.x0, button.y0, button.x1, button.y1, button.hotkey, button.is_button));
  redo_forget();
}

// Out of memory: an Undo whose objects cannot all be kept still takes them all back, and
// there is nothing to redo; a Redo that cannot put an object back says so and keeps it for the
// next Redo.
TEST_F(Undo, RedoWithoutMemoryLosesNothingItStillHolds) {
  text_block();
  store_fail_allocation(1);  // the second object of the block finds no node
  EXPECT_EQ(undo_last(), 1);
  store_fail_allocation(-1);
  EXPECT_EQ(commands(), (Strings{"c 4"}));
  messages().clear();
  EXPECT_EQ(redo_last(), 0);
  EXPECT_EQ(messages().back().topic, 861);

  add(kind_line, {1, 2, 3, 4});
  EXPECT_EQ(undo_last(), 1);
  messages().clear();
  store_fail_allocation(0);
  EXPECT_EQ(redo_last(), 0);
  store_fail_allocation(-1);
  EXPECT_EQ(messages().back().topic, 321);
  EXPECT_EQ(commands(), (Strings{"c 4"}));
  EXPECT_EQ(redo_last(), 1);
  EXPECT_EQ(commands(), (Strings{"c 4", "L 1 2 3 4"}));
  redo_forget();
}

// Shift-F9 after F9 puts the shape back and the screen is the one before the Undo.
TEST_F(Undo, ShiftF9AfterF9RedrawsTheShape) {
  select(tool_rectangle);
  drag(20, 20, 60, 60);
  const Strings drawn = commands();
  const std::vector<uint8_t> picture = screen();
  queue_key(67, 0);  // F9
  run();
  ASSERT_NE(commands(), drawn);
  queue_key(92, 0);  // Shift-F9
  run();
  EXPECT_EQ(commands(), drawn);
  EXPECT_TRUE(picture == screen());
  redo_forget();
}

}  // namespace
}  // namespace tools_test
