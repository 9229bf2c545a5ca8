// Undo: the last object goes (a text block as a whole), the screen is rebuilt, and the
// attributes a tool emitted before its shape stay.

#include "tools/undo.h"

#include <gtest/gtest.h>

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
  const int tools[] = {tool_line,           tool_pixel,   tool_rectangle, tool_filled_bar,
                       tool_flood_fill,     tool_copy,    tool_paste,     tool_circle,
                       tool_ellipse,        tool_arc,     tool_pie_slice, tool_elliptical_arc,
                       tool_elliptical_pie, tool_polygon, tool_bezier};
  paste_lock = 0;
  for (int tool : tools) {
    SCOPED_TRACE(k_tool_names[tool]);
    scene_clear();
    RedrawScene(0);
    if (tool == tool_paste) {
      select(tool_copy);
      drag(200, 200, 230, 220);
    }
    set_drawing_colour(tool % 14 + 1);
    select(tool);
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

}  // namespace
}  // namespace tools_test
