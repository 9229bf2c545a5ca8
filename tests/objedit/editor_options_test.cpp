// The editor menu on scenes read from script text, driven by queued keys and clicks; each case
// compares the scene written back as commands.

#include "objedit/editor_options.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "objedit/object_editor.h"
#include "objedit/queued_input.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "scene/command_table.h"
#include "script/reader.h"
#include "script/writer.h"
#include "support/editor_fixture.h"
#include "tools/designer_points.h"
#include "ui/choosers.h"
#include "ui/help_hook.h"
#include "ui/text_field.h"

namespace {

using namespace objedit_test;

void down() { key(platform::k_scan_down); }

// A click on colour k of the colour grid, wherever its panel stands.
void pick_colour(int k) {
  int x, y;
  ui::grid_cell_origin(ui::g_color_grid, k, x, y);
  click(x + ui::g_color_grid.cell_w / 2, y + ui::g_color_grid.cell_h / 2);
}

class EditorOptionsTest : public test_support::EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    ui::text_fields_install();
    object_editing = {};
    ObjectDeleted = ObjectChanged = 0;
    platform::mouse_move_to(300, 150);
  }
  // Starts the Scene afresh from one command line of script text.
  static void load(const std::string& commands) {
    scene_clear();
    std::string line = "!" + commands;
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    read_line(buffer.data());
    scene_modified = 0;
    ObjectDeleted = ObjectChanged = 0;
    messages().clear();
  }
  static std::string written() {
    std::string out;
    for (ListNode* n = Scene.head; n; n = n->next)
      out += object_command(static_cast<SceneObject*>(n->payload));
    return out;
  }
  static ListNode* node(int index) { return list_nth(Scene.head, uint32_t(index)); }
  static std::vector<std::string> messages_text() {
    std::vector<std::string> out;
    for (const Message& m : messages()) out.push_back(std::to_string(m.topic) + " " + m.text);
    return out;
  }
  // Runs the menu on object index with the input queued before; every piece of it is used.
  static int run(int index) {
    const int result = EditorOptions(&Scene, node(index));
    EXPECT_EQ(platform::headless_pending(), 0) << "input left over";
    return result;
  }
  // One change through the menu: the scene read, the object the menu opens on, the input for
  // the menu and what it opens, and the scene written after.
  struct Change {
    const char* what;
    std::string scene;
    int object;
    std::function<void()> input;
    std::string after;
  };
  static void expect_change(const Change& c) {
    SCOPED_TRACE(c.what);
    load(c.scene);
    ASSERT_EQ(written(), c.scene);
    c.input();
    EXPECT_EQ(run(c.object), 1);
    EXPECT_EQ(written(), c.after);
    EXPECT_EQ(ObjectChanged, c.scene != c.after);
    EXPECT_EQ(scene_modified, c.scene != c.after);
    EXPECT_EQ(ObjectDeleted, 0);
    EXPECT_TRUE(messages().empty());
  }
};

TEST_F(EditorOptionsTest, TheMenuOffersWhatTheKindDependsOn) {
  const std::vector<std::string> fixed = {"  ~E~xit             ", "  Du~p~licate        ",
                                          "  ~K~ill object      ", "  ~C~ommand Values   "};
  struct Case {
    int kind;
    std::vector<std::string> more;
  } cases[] = {
      {kind_button, {"  Button St~y~le     ", "  Text Font ~S~ize   ", "  ~T~ext Font Style  "}},
      {kind_flood_fill,
       {"  ~B~order Color     ", "  ~F~ill Color       ", "  Fill ~P~attern     "}},
      {kind_filled_polygon,
       {"  ~D~rawing Color    ", "  ~L~ine Pattern     ", "  ~F~ill Color       ",
        "  Fill ~P~attern     ", "  ~W~rite Mode       "}},
      {kind_text,
       {"  ~D~rawing Color    ", "  ~W~rite Mode       ", "  Text Font ~S~ize   ",
        "  ~T~ext Font Style  "}},
      {kind_color, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CommandDefTable[c.kind].templ);
    SceneObject object{int16_t(c.kind), 0, nullptr, nullptr};
    EditorMenuItem items[k_editor_menu_items] = {};
    const int n = editor_menu(object, items);
    std::vector<std::string> labels;
    for (int i = 0; i < n; ++i) labels.push_back(items[i].label);
    std::vector<std::string> expected = fixed;
    expected.insert(expected.end(), c.more.begin(), c.more.end());
    EXPECT_EQ(labels, expected);
  }
}

// Object A's drawing colour becomes 2 through the menu and the colour grid: the base changes
// in place, or copies of it keep the old colour for the objects that shared it.
TEST_F(EditorOptionsTest, ADrawingColourChangeReachesOnlyTheObject) {
  const auto colour_2 = [] { letter('d'), pick_colour(2); };
  const Change changes[] = {
      {"a later object shares the base", "|c04|L01010202|L03030404", 1, colour_2,
       "|c02|L01010202|c04|L03030404"},
      {"an earlier object shares the base", "|c04|R01010202|L03030404", 2, colour_2,
       "|c04|R01010202|c02|L03030404"},
      {"objects on both sides share it", "|c04|R01010202|L03030404|C050505", 2, colour_2,
       "|c04|R01010202|c02|L03030404|c04|C050505"},
      {"the next colour command ends the sharing", "|c04|L01010202|c07|L03030404", 1, colour_2,
       "|c02|L01010202|c07|L03030404"},
      {"objects drawn without the colour do not share it", "|c04|S0102|B01010202|L03030404|F050501",
       3, colour_2, "|c02|S0102|B01010202|L03030404|F050501"},
  };
  for (const Change& c : changes) expect_change(c);
}

TEST_F(EditorOptionsTest, NothingChangesWithoutABaseOrANewValue) {
  struct Case {
    const char* what;
    const char* scene;
    int object;
    std::string input;
    int colour;  // the cell clicked in the colour grid; -1 none opens
    int result;
    std::vector<std::string> messages;
  } cases[] = {
      {"no colour before the line",
       "|L01010202|c04",
       0,
       "d",
       -1,
       1,
       {"582 No Base Color to work with"}},
      {"the current colour again", "|c04|L01010202|L03030404", 1, "d", 4, 1, {}},
      {"no fill style",
       "|B01010202|S0102",
       0,
       "f",
       -1,
       1,
       {"586 No Base Fill Pattern to work with"}},
      {"no write mode", "|c04|L01010202", 1, "w", -1, 1, {"583 No Base Write Mode to work with"}},
      {"no font", "|@0101x", 0, "s", -1, 1, {"584 No Base Font to work with"}},
      {"no line style", "|C010101", 0, "l", -1, 1, {"585 No Base Line Style to work with"}},
      {"the write mode list left by Exit", "|W0|L01010202", 1, "we", -1, 1, {}},
      {"the current font", "|Y00000100|@0101x", 1, "td", -1, 1, {}},
      {"the menu left by Exit", "|c04|L01010202", 1, "e", -1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.scene);
    ASSERT_EQ(written(), c.scene);
    keys(c.input);
    if (c.colour >= 0) pick_colour(c.colour);
    EXPECT_EQ(run(c.object), c.result);
    EXPECT_EQ(written(), c.scene);
    EXPECT_EQ(messages_text(), c.messages);
    EXPECT_EQ(ObjectChanged, 0);
    EXPECT_EQ(scene_modified, 0);
  }
  load("|c04|L01010202");
  escape();
  EXPECT_EQ(run(1), 0);

  // Objects short of the values their row has (made in memory; the reader fills every field):
  // a colour command without its colour is no base, a flood fill without its border colour
  // keeps what it has.
  load("");
  const int16_t line[] = {1, 1, 2, 2}, fill[] = {5, 5};
  ASSERT_EQ(scene_add_command(kind_color, 0, nullptr, nullptr), 1);
  ASSERT_EQ(scene_add_command(kind_line, 4, line, nullptr), 1);
  ASSERT_EQ(scene_add_command(kind_flood_fill, 2, fill, nullptr), 1);
  scene_modified = 0;
  letter('d');
  EXPECT_EQ(run(1), 1);
  letter('b');
  EXPECT_EQ(run(2), 1);
  EXPECT_EQ(messages_text(), std::vector<std::string>{"582 No Base Color to work with"});
  EXPECT_EQ(ObjectChanged, 0);
  EXPECT_EQ(scene_modified, 0);
}

// The list choosers of write mode, font and font size; a size of 0 opens on the 10x row.
TEST_F(EditorOptionsTest, ListChoosersSetModeFontAndSize) {
  const Change changes[] = {
      {"XOR mode", "|W0|L01010202", 1, [] { keys("wx"); }, "|W1|L01010202"},
      {"gothic font", "|Y00000100|@0101x", 1, [] { keys("tg"); }, "|Y04000100|@0101x"},
      {"size 0 opens on 10x", "|Y01000000|@0101x", 1, [] { letter('s'), enter(); },
       "|Y01000A00|@0101x"},
      {"size 3 to 4, a later text keeping 3", "|Y01000300|@0101x|@0202y", 1,
       [] { letter('s'), down(), enter(); }, "|Y01000400|@0101x|Y01000300|@0202y"},
      {"size 3 kept", "|Y01000300|@0101x|@0202y", 1, [] { letter('s'), enter(); },
       "|Y01000300|@0101x|@0202y"},
  };
  for (const Change& c : changes) expect_change(c);
}

// Fill colour and pattern on a fill style and on a custom fill, the line style dialog, and a
// flood fill's own border colour.
TEST_F(EditorOptionsTest, FillLineAndBorderItems) {
  const Change changes[] = {
      {"fill colour of a fill style", "|S0102|B01010202", 1, [] { letter('f'), pick_colour(9); },
       "|S0109|B01010202"},
      // Either fill command ends the sharing: the bar after the custom fill keeps it.
      {"a custom fill ends a fill style's sharing", "|S0102|B01010202|s01020304050607080C|B03030404",
       1, [] { letter('f'), pick_colour(9); },
       "|S0109|B01010202|s01020304050607080C|B03030404"},
      {"a fill style ends a custom fill's sharing",
       "|s01020304050607080C|B00000101|B01010202|S0102|B03030404", 2,
       [] { letter('f'), pick_colour(9); },
       "|s01020304050607080C|B00000101|s010203040506070809|B01010202|S0102|B03030404"},
      {"fill colour of a custom fill", "|s01020304050607080C|B01010202", 1,
       [] { letter('f'), pick_colour(9); }, "|s010203040506070809|B01010202"},
      // Fill Pattern shares its letter with Duplicate, so it is reached as the last row.
      {"a pattern from the grid", "|S0102|B01010202|B03030404", 2,
       [] {
         key(platform::k_scan_end), enter();
         int x, y;
         ui::grid_cell_origin(ui::g_pattern_grid, 5, x, y);
         click(x + 5, y + 5);
       },
       "|S0102|B01010202|S0502|B03030404"},
      {"a custom fill's rows inverted", "|s01020304050607080C|B01010202|B03030404", 2,
       [] { key(platform::k_scan_end), enter(), keys("io"); },
       "|s01020304050607080C|B01010202|s7271706Z6Y6X6W6V0C|B03030404"},
      {"the pattern editor cancelled", "|s01020304050607080C|B01010202", 1,
       [] { key(platform::k_scan_end), enter(), keys("ic"); }, "|s01020304050607080C|B01010202"},
      {"the thin dotted line", "|=00000003|L01010202", 1, [] { letter('l'), click(400, 100); },
       "|=01000001|L01010202"},
      {"a flood fill's border", "|S0102|F05050C|F06060C", 2, [] { letter('b'), pick_colour(3); },
       "|S0102|F05050C|F060603"},
  };
  for (const Change& c : changes) expect_change(c);
}

// The current folder for one test.
struct InFolder {
  std::filesystem::path old = std::filesystem::current_path();
  explicit InFolder(const char* folder) { std::filesystem::current_path(folder); }
  ~InFolder() { std::filesystem::current_path(old); }
};

// The designer's window stands at (15, 12); its push buttons 36 rows above its last row.
constexpr int k_designer_x = 15, k_designer_y = 12, k_designer_buttons = 12 + 299 - 36;
void designer_ok() { click(k_designer_x + 60, k_designer_buttons + 10); }
void designer_cancel() { click(k_designer_x + 175, k_designer_buttons + 10); }
void designer_width(const char* digits) {
  click(k_designer_x + 410, k_designer_y + 235);
  key(platform::k_scan_end);
  for (int i = 0; i < 3; ++i) key(platform::k_scan_backspace, 8);
  keys(digits);
  enter();
}
void designer_top_label() { click(k_designer_x + 339 + 30, k_designer_y + 42 + 10); }

// A button's style through the designer: a style of fixed size drops the button's second
// corner; one sizing by dragging gives a button without a second corner a 100 x 25 area.
TEST_F(EditorOptionsTest, AButtonStyleChangeFitsTheButton) {
  const InFolder data(CANVORA_DATA_DIR);  // the designer reads its images from canvora.res here
  const std::string style = "|1B0000020000010F000F080700000000000000";
  const Change changes[] = {
      {"a width for a button with both corners", style + "|1U0A0A1E1E00000ok", 1,
       [] { letter('y'), designer_width("80"), designer_ok(); },
       "|1B2800020000010F000F080700000000000000|1U0A0A000000000ok"},
      {"no size for a button without a second corner", style + "|1U0A0A001E00000ok", 1,
       [] { letter('y'), designer_top_label(), designer_ok(); },
       "|1B0000000000010F000F080700000000000000|1U0A0A320Z00000ok"},
      {"an earlier button keeps the style", style + "|1U0101020200000a|1U0A0A1E1E00000ok", 2,
       [] { letter('y'), designer_width("80"), designer_ok(); },
       style + "|1U0101020200000a|1B2800020000010F000F080700000000000000|1U0A0A000000000ok"},
      // A clipboard or icon face brings its own size, so the second corner goes there too.
      {"a Clipboard style for a button with both corners", style + "|1U0A0A1E1E00000ok", 1,
       [] { letter('y'), click(designer_points::clipboard.x, designer_points::clipboard.y),
            designer_ok(); },
       "|1B0000020001010F000F080700000000000000|1U0A0A000000000ok"},
      {"a User Icon style for a button without a second corner", style + "|1U0A0A001E00000ok", 1,
       [] { letter('y'), click(designer_points::user_icon.x, designer_points::user_icon.y),
            designer_ok(); },
       "|1B000002003K010F000F080700000000000000|1U0A0A000000000ok"},
      {"the designer cancelled", style + "|1U0A0A001E00000ok", 1,
       [] { letter('y'), designer_width("80"), designer_cancel(); }, style + "|1U0A0A001E00000ok"},
  };
  for (const Change& c : changes) expect_change(c);
  load("|1U0A0A1E1E00000ok");
  letter('y');
  EXPECT_EQ(run(0), 1);
  EXPECT_EQ(messages_text(), std::vector<std::string>{"587 No Base Button Style to work with"});
}

TEST_F(EditorOptionsTest, KillAsksAndDuplicateCopiesBefore) {
  struct Case {
    const char* what;
    std::function<void()> input;
    const char* after;
    int deleted, changed;
  } cases[] = {
      {"kill, YES", [] { keys("ky"); }, "|c04|L03030404", 1, 0},
      {"kill, NO", [] { keys("kn"); }, "|c04|L01010202|L03030404", 0, 0},
      {"kill, Escape", [] { letter('k'), escape(); }, "|c04|L01010202|L03030404", 0, 0},
      {"duplicate", [] { letter('p'); }, "|c04|L01010202|L01010202|L03030404", 0, 1},
      {"command values, deleted there", [] { keys("cdy"); }, "|c04|L03030404", 1, 1},
      {"command values, cancelled", [] { keys("cc"); }, "|c04|L01010202|L03030404", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load("|c04|L01010202|L03030404");
    c.input();
    EXPECT_EQ(run(1), 1);
    EXPECT_EQ(written(), c.after);
    EXPECT_EQ(ObjectDeleted, c.deleted);
    EXPECT_EQ(ObjectChanged, c.changed);
    EXPECT_EQ(scene_modified, c.deleted || c.changed);
  }
}

// The pointer is confined while a chooser runs; every action gives the whole screen back.
TEST_F(EditorOptionsTest, ThePointerIsFreeAfterTheMenu) {
  load("|c04|L01010202");
  platform::mouse_set_limits(10, 10, 20, 20);
  keys("kn");
  EXPECT_EQ(run(1), 1);
  std::array<int, 4> limits{};
  platform::mouse_get_limits(limits[0], limits[1], limits[2], limits[3]);
  EXPECT_EQ(limits, (std::array<int, 4>{0, 0, 639, 349}));
}

// A copy that cannot be made leaves the scene as it was: the first of two copies is given
// back. A failed duplicate is silent.
TEST_F(EditorOptionsTest, OutOfMemoryChangesNothing) {
  const char* scene = "|c04|R01010202|L03030404|C050505";
  const int16_t old_colour[] = {4}, new_colour[] = {2};
  const AttributeChange change{kind_color, kind_color, attr_draw_color, 0,
                               1,          old_colour, new_colour};
  // An object copy takes three blocks: the record, its values and its node.
  for (int fail_at : {0, 2, 3, 5}) {
    SCOPED_TRACE(fail_at);
    load(scene);
    store_fail_allocation(fail_at);
    EXPECT_EQ(AdjustAttribute(&Scene, node(2), node(0), change), 0);
    store_fail_allocation(-1);
    EXPECT_EQ(written(), scene);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].topic, 321);
    EXPECT_EQ(messages()[0].text.rfind("Not enough Memory for Scene Adjustments.", 0), 0u)
        << messages()[0].text;
    EXPECT_EQ(ObjectChanged, 0);
  }
  // F1 in the menu (its topic is 602) arms the failure for the duplicate that follows.
  ui::set_help_hook([](int topic) {
    EXPECT_EQ(topic, 602);
    store_fail_allocation(0);
  });
  load("|c04|L01010202");
  key(platform::k_scan_f1);
  letter('p');
  EXPECT_EQ(run(1), 1);
  store_fail_allocation(-1);
  ui::set_help_hook(nullptr);
  EXPECT_EQ(written(), "|c04|L01010202");
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(ObjectChanged, 1);
}

}  // namespace
