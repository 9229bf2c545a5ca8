// The Mouse Field tool and the Mouse menu's field commands driven through the main loop.

#include <cstring>
#include <string>
#include <vector>

#include "elements/mouse_regions.h"
#include "platform/keyboard.h"
#include "tools/mouse_fields.h"
#include "tools/tool_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Every test in this group starts with the Mouse Field tool selected and field outlines shown. The
// helpers that type and answer just put input in the queue; nothing happens until run() plays it
// through the main loop. The input must therefore be queued in the order the tool asks for it:
// drag, command text, invert, reset.
class MouseFields : public tools_test::ToolStrokes {
 protected:
  void SetUp() override {
    ToolStrokes::SetUp();
    show_fields = 1;
    select(tool_mouse_field);
  }
  // The closing Enter is part of the helper, so an empty text queues Enter alone and gives a
  // region with an empty command.
  static void type(const char* text) {
    for (const char* p = text; *p; ++p) queue_key(0, static_cast<unsigned char>(*p));
    queue_key(platform::k_scan_enter, '\r');
  }
  static void answer(bool yes) {
    if (yes)
      queue_key(0x15, 'y');
    else
      queue_key(0x31, 'n');
  }
  // A region dragged from (x0, y0) to (x1, y1) with the three answers.
  static void make_region(int x0, int y0, int x1, int y1, const char* command, bool invert = true,
                          bool reset = false) {
    queue_drag(x0, y0, x1, y1);
    type(command);
    answer(invert);
    answer(reset);
    run();
  }
  // Keeps the region and kill commands and drops whatever else the scene holds, so that tests can
  // compare whole lists.
  static Strings regions() {
    Strings out;
    for (const std::string& c : commands())
      if (c.rfind("1M", 0) == 0 || c.rfind("1K", 0) == 0) out.push_back(c);
    return out;
  }
  // Reads the live table, not the scene, as "x0 y0 x1 y1 flags command". The two flags stand
  // together: "10" is invert on, reset off. The index is not checked, so i must be below
  // mouse_regions.count.
  static std::string entry(int i) {
    const MouseRegion& r = mouse_regions.entries[i];
    return std::to_string(r.x0) + " " + std::to_string(r.y0) + " " + std::to_string(r.x1) + " " +
           std::to_string(r.y1) + " " + std::to_string(r.invert) + std::to_string(r.reset) + " " +
           (r.command ? r.command : "(null)");
  }
  // Follows Scene.tail without a check, so the scene must hold at least one object.
  static std::string text_of_last() {
    const SceneObject* o = static_cast<const SceneObject*>(Scene.tail->payload);
    return o->text ? o->text : "";
  }
};

TEST_F(MouseFields, ADragFromLowerRightStoresNormalisedCornersAndTheAnswers) {
  // Pressed at the lower right and released at the upper left, the region is stored as 40 60 120
  // 100. The two spaces after "MENU 1" are dropped.
  make_region(120, 100, 40, 60, "MENU 1  ", true, true);
  EXPECT_EQ(regions(), (Strings{"1M 0 40 60 120 100 1 1 0 0"}));
  EXPECT_EQ(text_of_last(), "MENU 1");
  ASSERT_EQ(mouse_regions.count, 1);
  EXPECT_EQ(entry(0), "40 60 120 100 11 MENU 1");
  make_region(200, 60, 260, 100, "", false, false);
  // The number after "1M" is the region's index in the table: 0 for the first, 1 for this one.
  EXPECT_EQ(regions()[1], "1M 1 200 60 260 100 0 0 0 0");
  // What the commits drew (outlines included) is what the replay draws, table and all.
  const std::string first = entry(0), second = entry(1);
  expect_commit_equals_replay();
  // A replay that added its regions without emptying the table first would leave four entries
  // here.
  ASSERT_EQ(mouse_regions.count, 2);
  EXPECT_EQ(entry(0), first);
  EXPECT_EQ(entry(1), second);
}

// Only the press and release corners are tested, strictly inside.
TEST_F(MouseFields, OverlapIsJudgedByTheTwoDraggedCorners) {
  make_region(100, 100, 200, 160, "A");
  struct Case {
    int x0, y0, x1, y1;
    bool refused;
  } const cases[] = {
      {90, 90, 210, 170, false},   // encloses it
      {100, 120, 60, 200, false},  // press corner on its edge
      {20, 20, 101, 101, true},    // release corner one pixel inside
      {150, 130, 300, 300, true},  // press corner inside
  };
  for (const Case& c : cases) {
    messages().clear();
    const uint32_t before = Scene.count;
    const std::vector<uint8_t> screen_before = screen();
    // A refused drag is never followed by the questions, so no text or answers are queued for it.
    if (c.refused) {
      queue_drag(c.x0, c.y0, c.x1, c.y1);
      run();
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0].topic, 418);
      EXPECT_EQ(Scene.count, before);
      EXPECT_TRUE(screen_before == screen()) << "the outline is left behind";
    } else {
      make_region(c.x0, c.y0, c.x1, c.y1, "B");
      EXPECT_EQ(Scene.count, before + 1) << c.x0 << "," << c.y0;
      // Take it out again so that the next case sees the first region alone.
      scene_clear();
      // The redraw brings the screen and the region table back in line with the emptied scene, so
      // the region made next is number 0 again.
      RedrawScene(0);
      make_region(100, 100, 200, 160, "A");
    }
  }
}

TEST_F(MouseFields, EscapeAtAnyQuestionCreatesNothingAndLeavesNoOutline) {
  // Step 0 escapes at the command text, step 1 at the invert question and step 2 at the reset
  // question.
  for (int step = 0; step < 3; ++step) {
    const std::vector<uint8_t> before = screen();
    queue_drag(50, 50, 90, 80);
    if (step > 0) type("CMD");
    if (step > 1) answer(true);
    queue_key(platform::k_scan_escape, 27);
    run();
    EXPECT_EQ(Scene.count, 0u) << step;
    EXPECT_EQ(mouse_regions.count, 0) << step;
    EXPECT_TRUE(before == screen()) << step;
  }
}

// The whole screen would need more than 32767 bytes: no invert question, invert 0.
TEST_F(MouseFields, ALargeAreaIsNotAskedToInvert) {
  queue_drag(0, 0, 639, 349);
  type("BIG");
  answer(true);  // the reset question
  run();
  // The single queued yes lands in the second flag, which shows that it was taken by the reset
  // question and not by invert.
  EXPECT_EQ(regions(), (Strings{"1M 0 0 0 639 349 0 1 0 0"}));
}

TEST_F(MouseFields, TheLastFreeEntrySwitchesToLineAndSelectionIsThenRefused) {
  // Fills 127 of the 128 entries directly. They are single pixels on row 300, clear of the corners
  // dragged below, so the last region is not refused for overlap.
  for (int i = 0; i < 127; ++i) {
    MouseRegion r{};
    r.x0 = r.x1 = int16_t(i);
    r.y0 = r.y1 = 300;
    mouse_region_add(r);
  }
  make_region(10, 10, 50, 50, "LAST");
  EXPECT_EQ(mouse_regions.count, 128);
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back().topic, 304);
  EXPECT_EQ(current_tool.id, tool_line);
  messages().clear();
  // Asks for the tool by its key while the table is full: Line stays selected and one message
  // explains why.
  queue_key(22, 'U');
  run();
  EXPECT_EQ(current_tool.id, tool_line);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].topic, 320);
}

TEST_F(MouseFields, ShowFieldsTwiceLeavesTheScreenAndFieldInfoCounts) {
  make_region(40, 40, 100, 90, "X");
  const std::vector<uint8_t> before = screen();
  // SetUp turned the outlines on, so the first toggle hides them and the second must restore the
  // very same pixels.
  toggle_show_fields();
  EXPECT_EQ(show_fields, 0);
  EXPECT_FALSE(before == screen()) << "the outline was not removed";
  toggle_show_fields();
  EXPECT_TRUE(before == screen());
  messages().clear();
  field_info();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "Total Fields in use: 1");
}

// Handed to kill_fields as its confirmation; it agrees at once and takes nothing from the input
// queue.
int yes() { return 1; }

TEST_F(MouseFields, KillFieldsAppendsTheCommandOrStripsTheRegions) {
  make_region(40, 40, 100, 90, "X");
  make_region(140, 40, 200, 90, "Y");
  // The c choice appends "1K" and leaves both "1M" objects in the scene. The replay then adds the
  // two regions and clears them again on reaching "1K".
  queue_key(46, 'c');
  kill_fields(yes);
  EXPECT_EQ(regions().back(), "1K");
  EXPECT_EQ(mouse_regions.count, 2) << "the table waits for the next replay";
  RedrawScene(0);
  EXPECT_EQ(mouse_regions.count, 0);

  // The s choice asks once more, hence the extra yes, and removes the "1M" objects themselves. The
  // "1K" appended before stays.
  queue_key(31, 's');
  answer(true);
  kill_fields(yes);
  EXPECT_EQ(regions(), (Strings{"1K"}));
  EXPECT_EQ(mouse_regions.count, 0);
}

}  // namespace

namespace {

// FieldEditMode reads the queued input in its own loop, without run(). A whole session, up to the
// Escape that ends it, has to be queued before the call.
class FieldEdit : public MouseFields {
 protected:
  static void click(int x, int y) {
    queue_click(x, y);
  }
};

// The refusals and the edit in one session of the mode, which ends with Escape.
TEST_F(FieldEdit, PicksRefusesAndUpdates) {
  make_region(40, 40, 100, 90, "OLD", true, false);
  MouseRegion button{};
  button.x0 = 200;
  button.y0 = 40;
  button.x1 = 260;
  button.y1 = 90;
  button.is_button = 1;
  // Added to the table alone, so the scene still holds a single "1M".
  mouse_region_add(button);
  messages().clear();
  click(300, 200);  // nothing there
  click(230, 60);   // a button's region
  click(100, 90);   // the region's corner, edges count
  // End puts the cursor behind the old command, so the typed text is appended and OLD becomes
  // OLDNEW.
  queue_key(platform::k_scan_end, 0);
  type("NEW");
  answer(false);
  answer(true);
  queue_key(platform::k_scan_escape, 27);
  const std::vector<uint8_t> before = screen();
  FieldEditMode();
  std::vector<int> topics;
  for (const auto& m : messages()) topics.push_back(m.topic);
  // One message for each click, in the order of the clicks.
  EXPECT_EQ(topics, (std::vector<int>{420, 656, 422}));
  EXPECT_EQ(entry(0), "40 40 100 90 01 OLDNEW");
  EXPECT_EQ(text_of_last(), "OLDNEW");
  // The edit changes the existing object: it keeps number 0 and no second "1M" is appended.
  EXPECT_EQ(regions(), (Strings{"1M 0 40 40 100 90 0 1 0 0"}));
  EXPECT_TRUE(before == screen()) << "a mark is left behind";
}

TEST_F(FieldEdit, ARegionWhoseNumberNoLongerMatchesIsReported) {
  make_region(40, 40, 100, 90, "A");
  make_region(140, 40, 200, 90, "B");
  // After the redraw B is entry 0 of the table, while its object in the scene still carries number
  // 1. The edit looks for region 0 in the scene and finds none.
  SceneObject* first = static_cast<SceneObject*>(Scene.head->payload);
  list_remove(&Scene, Scene.head, 0);  // as the lister deletes the first "1M"
  object_free(first);
  RedrawScene(0);
  messages().clear();
  click(150, 50);
  type("C");
  answer(true);
  answer(true);
  queue_key(platform::k_scan_escape, 27);
  FieldEditMode();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "Could not locate Region #0 in Scene - ERROR!");
  messages().clear();
  ClearMouseRegions();
  // No input is queued for this call, so with an empty table the mode has to return by itself.
  FieldEditMode();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].topic, 419);
}

}  // namespace

namespace {

TEST_F(MouseFields, UndoOfARegionReleasesItsEntry) {
  make_region(40, 40, 100, 90, "A");
  make_region(140, 40, 200, 90, "B");
  queue_key(67, 0);  // F9
  run();
  EXPECT_EQ(regions(), (Strings{"1M 0 40 40 100 90 1 0 0 0"}));
  // Undo takes back the table entry together with the object, and the earlier region keeps its
  // place and command.
  ASSERT_EQ(mouse_regions.count, 1);
  EXPECT_EQ(entry(0), "40 40 100 90 10 A");
}

}  // namespace
