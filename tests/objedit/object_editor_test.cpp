// The object editor and the lister driven by queued keys and clicks on the editor's screen.

#include "objedit/object_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "objedit/describe.h"
#include "objedit/lister.h"
#include "objedit/queued_input.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "render/renderer.h"
#include "scene/command_table.h"
#include "support/editor_fixture.h"
#include "ui/help_hook.h"
#include "ui/text_field.h"

namespace {

using namespace objedit_test;

// Types value into entry field i of a dialog of n fields: a click, the old text rubbed out.
void enter_value(int i, int n, const std::string& value) {
  // The whole field count is needed to find one field, because the count decides where the left
  // column ends and the right one begins.
  const EditorFieldPlace at = editor_field_place(i, n);
  click(k_editor_x + at.x + 20, k_editor_y + at.y + 10);
  // Six backspaces clear even the five digits of 65535. Leftover digits would otherwise run
  // together with the typed value.
  for (int k = 0; k < 6; ++k) key(platform::k_scan_backspace, 8);
  keys(value);
  // Enter ends the entry, so a letter queued next reaches the dialog as a command and not as more
  // text.
  enter();
}

// The lister's row r (0 is the top visible one).
void click_row(int r) { click(200, 57 + 12 * r + 5); }

// Counts the 1000 Hz, 25 ms tones among the recorded ones. Other sounds the dialogs make do not
// disturb the count.
int short_beeps() {
  int n = 0;
  for (const platform::ToneRecord& t : platform::headless_tones()) n += t.hz == 1000 && t.ms == 25;
  return n;
}

// Fixture for tests that queue all their input first and then call EditObject or OpenLister, which
// consume the queue before they return. Input queued after such a call would be too late for it,
// so each sequence must also hold the key that closes the dialog.
class ObjectEditor : public test_support::EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    ui::text_fields_install();
    // This state is global and outlives a test. A pending move or a changed flag left by one test
    // would alter the next.
    object_editing = {};
  }
  // Appends an object of kind with values and text (null: none).
  SceneObject* add(int kind, std::vector<int16_t> values, const char* text = nullptr) {
    // The number of values given becomes the object's own count, so a test chooses how many values
    // an object holds. The new object is then found at the tail of the scene.
    EXPECT_EQ(scene_add_command(kind, int(values.size()), values.data(), text), 1);
    return static_cast<SceneObject*>(Scene.tail->payload);
  }
  // Gives the scene in list order as text, so one comparison checks the number of objects, their
  // order and their values.
  static std::vector<std::string> descriptions() {
    std::vector<std::string> out;
    for (ListNode* n = Scene.head; n; n = n->next)
      out.push_back(Describe(static_cast<SceneObject*>(n->payload)));
    return out;
  }
  // Joins topic and text as in "466 X0 must be...", so one comparison covers both along with the
  // order and number of messages.
  static std::vector<std::string> messages_text() {
    std::vector<std::string> out;
    for (const Message& m : messages()) out.push_back(std::to_string(m.topic) + " " + m.text);
    return out;
  }
};

// Every row of the command table in the dialog: one entry per descriptor, in its place, each
// refusing one past its maximum with the range message and taking the maximum.
TEST_F(ObjectEditor, EveryKindShowsItsDescriptorsAndKeepsTheirLimits) {
  for (int kind = 0; kind < command_kind_count; ++kind) {
    SCOPED_TRACE(CommandDefTable[kind].templ);
    scene_clear();
    messages().clear();
    const CommandDef& row = CommandDefTable[kind];
    // Sixteen values are stored whatever the kind uses. Those past the last entry stay 0, and the
    // end of the loop checks that the dialog did not touch them.
    std::vector<int16_t> values(16);
    for (size_t i = 0; i < row.fields.size(); ++i) values[i] = int16_t(row.fields[i].minimum);
    SceneObject* object = add(kind, values, row.has_text ? "t" : nullptr);
    const int n = editor_field_count(*object);
    // A row whose editable is not positive shows no entries, even when it has descriptors.
    ASSERT_EQ(n, row.editable > 0 ? int(row.fields.size()) : 0);
    std::vector<std::string> expected_messages;
    for (int i = 0; i < n; ++i) {
      const FieldDesc& f = row.fields[size_t(i)];
      // A maximum of 65535 has no testable value above it: 65536 would be read as 0 after the cut
      // to sixteen bits.
      if (f.maximum < 65535) {
        enter_value(i, n, std::to_string(f.maximum + 1));
        // The message starts with the field's own help topic. For a maximum of 639 the test types
        // 640 and expects "0-639" at the end; a field without a label leaves that part empty.
        expected_messages.push_back(std::to_string(f.help) + " " + (f.label ? f.label : "") +
                                    " must be in the range " + std::to_string(f.minimum) + "-" +
                                    std::to_string(f.maximum));
      }
      enter_value(i, n, std::to_string(f.maximum));
    }
    letter('o');
    bool any_change = false;
    for (int i = 0; i < n; ++i)
      any_change |= row.fields[size_t(i)].maximum != row.fields[size_t(i)].minimum;
    // The result is 2 when a value changed and 0 when none did. A kind with no entries, or whose
    // limits leave one possible value in each, therefore gives 0 although it was closed with "o".
    EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), any_change ? 2 : 0);
    EXPECT_EQ(messages_text(), expected_messages);
    // Values are stored signed, so 65535 is held as -1. The cast to unsigned makes it comparable
    // with the maximum.
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(uint16_t(object->values[i]), row.fields[size_t(i)].maximum) << "field " << i;
    for (int i = n; i < 16; ++i) EXPECT_EQ(object->values[i], 0) << "field " << i;
  }
}

// Entries fill the left column first and then the right, 26 pixels apart. Three fields make (3 +
// 1) / 2 = 2 rows, so field 1 ends the left column at y 66 and field 2 starts the right one at y
// 40. The height is 93 plus 26 for each row: 93 + 2 * 26 = 145, and for sixteen fields 93 + 8 * 26
// = 301.
TEST_F(ObjectEditor, LayoutFollowsTheFieldCount) {
  struct Case {
    int kind, count, height;
    EditorFieldPlace first_right;
  } cases[] = {
      {kind_rectangle, 4, 145, {360, 40}}, {kind_palette, 16, 301, {360, 40}},
      {kind_circle, 3, 145, {360, 40}},    {kind_polygon, 0, 93, {0, 0}},
      {kind_goto, 0, 93, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<int16_t> values(16);
    SceneObject object{int16_t(c.kind), 16, values.data(), nullptr};
    EXPECT_EQ(editor_field_count(object), c.count);
    EXPECT_EQ(editor_height(c.count), c.height);
    // With no fields there is no place to check, and rows - 1 would be a negative index.
    if (c.count == 0) continue;
    const int rows = (c.count + 1) / 2;
    EXPECT_EQ(editor_field_place(rows - 1, c.count).x, 151);
    EXPECT_EQ(editor_field_place(rows - 1, c.count).y, 40 + 26 * (rows - 1));
    EXPECT_EQ(editor_field_place(rows, c.count).x, c.first_right.x);
    EXPECT_EQ(editor_field_place(rows, c.count).y, c.first_right.y);
  }
  // A malformed object with fewer values than its row shows only those it holds.
  int16_t two[2] = {1, 2};
  SceneObject short_line{kind_line, 2, two, nullptr};
  EXPECT_EQ(editor_field_count(short_line), 2);
  // A value count of -1 must come out as no fields, not as a negative count.
  SceneObject text{kind_text, -1, nullptr, nullptr};
  EXPECT_EQ(editor_field_count(text), 0);
}

// Larger numbers wrap modulo 65536: 70000 - 65536 = 4464, and -1 becomes 65535. Reading skips
// leading blanks and stops at the first character that is no digit, so "12x" is 12 and an empty
// entry is 0.
TEST_F(ObjectEditor, EntriesReadAsSixteenBitNumbers) {
  struct Case {
    const char* text;
    uint16_t value;
  } cases[] = {{"700", 700}, {"65535", 65535}, {"65536", 0},  {"70000", 4464},
               {"", 0},      {"12x", 12},      {"-1", 65535}, {" 9", 9}};
  for (const Case& c : cases) EXPECT_EQ(editor_parse_value(c.text), c.value) << c.text;
}

// 700 lies above the X limit of 639, so the entry is refused with a message and 10 is restored.
// The "o" that follows then finds nothing changed, and the result is 0 as after a cancel.
TEST_F(ObjectEditor, OutOfRangeIsRefusedAndTheOldValueComesBack) {
  SceneObject* line = add(kind_line, {10, 20, 30, 40});
  enter_value(0, 4, "700");
  letter('o');
  EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 0);
  EXPECT_EQ(messages_text(), std::vector<std::string>{"466 X0 must be in the range 0-639"});
  EXPECT_EQ(line->values[0], 10);
  EXPECT_EQ(object_editing.scene_changed, 0);
}

TEST_F(ObjectEditor, EscapeAndCancelLeaveTheValues) {
  // The unary plus turns each lambda into a plain function pointer. Two lambdas have two different
  // types, and the list could not hold them both without it.
  for (auto finish : {+[] { escape(); }, +[] { letter('c'); }}) {
    scene_clear();
    scene_modified = 0;
    SceneObject* line = add(kind_line, {10, 20, 30, 40});
    // Cleared again after the add, so that a 1 found at the end can only come from the dialog.
    scene_modified = 0;
    enter_value(2, 4, "99");
    finish();
    EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 0);
    EXPECT_EQ(line->values[2], 30);
    EXPECT_EQ(scene_modified, 0);
  }
}

// The copy goes in before the edited object and takes the old values, while the object itself
// keeps the typed 44. That is why 040 is listed before 044. No "o" is needed: "p" applies the
// entry and ends the dialog.
TEST_F(ObjectEditor, DupeKeepsTheOldValuesInTheCopyBefore) {
  add(kind_line, {10, 20, 30, 40});
  enter_value(3, 4, "44");
  letter('p');
  EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 2);
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"Draw Line  : (010,020) - (030,040)",
                                                      "Draw Line  : (010,020) - (030,044)"}));
  EXPECT_EQ(scene_modified, 1);
}

TEST_F(ObjectEditor, DeleteAsksFirst) {
  add(kind_color, {1});
  add(kind_color, {2});
  // The refused question returns to the same dialog, so both attempts are served by the single
  // EditObject call below.
  letter('d');
  letter('n');  // not deleted: the dialog goes on
  letter('d');
  letter('y');
  EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::menu), 2);
  EXPECT_EQ(descriptions(), std::vector<std::string>{"Set COLOR  : Green"});
  EXPECT_EQ(object_editing.object_deleted, 1);
  EXPECT_EQ(scene_modified, 1);
}

TEST_F(ObjectEditor, DeleteWithUnsavedIconEditsAsksAgain) {
  add(kind_color, {1});
  add(kind_color, {2});
  // With this flag set, a "y" to the first question brings a second one about the icon edits. Only
  // a "y" to both deletes the object.
  renderer.icon_modified = 1;
  letter('d');
  letter('y');
  letter('n');  // the icon edits are kept: nothing is deleted
  escape();
  EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 0);
  EXPECT_EQ(Scene.count, 2u);
  letter('d');
  letter('y');
  letter('y');
  EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 2);
  // The renderer is global too, so the flag is put back before another test can meet the extra
  // question.
  renderer.icon_modified = 0;
  EXPECT_EQ(descriptions(), std::vector<std::string>{"Set COLOR  : Green"});
}

TEST_F(ObjectEditor, TextIsAskedForOnlyWhereTheKindHasOne) {
  add(kind_line, {1, 2, 3, 4});
  // A line has no text, so "t" gives one short beep and the dialog stays open until the Escape.
  letter('t');
  escape();
  EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 0);
  EXPECT_EQ(short_beeps(), 1);

  struct Case {
    size_t length;
    // Seventy characters is the longest text the dialog will edit. At 71 it shows the message and
    // leaves the text as it was.
    bool editable;
  } cases[] = {{70, true}, {71, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    scene_clear();
    messages().clear();
    object_editing = {};
    const std::string old(c.length, 'a');
    SceneObject* text = add(kind_text_at, {5, 6}, old.c_str());
    letter('t');
    if (c.editable) {
      // As many backspaces as the longest editable text has characters, so that "x" is all that
      // remains.
      for (int k = 0; k < 70; ++k) key(platform::k_scan_backspace, 8);
      letter('x');
      enter();
    }
    escape();  // the dialog is cancelled: a replaced text stays replaced
    EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 0);
    EXPECT_EQ(std::string(text->text), c.editable ? "x" : old);
    // The text is replaced as soon as its entry ends. The scene therefore counts as changed even
    // though the cancelled dialog returns 0.
    EXPECT_EQ(object_editing.scene_changed, c.editable ? 1 : 0);
    if (!c.editable) {
      EXPECT_EQ(messages_text(),
                std::vector<std::string>{
                    "641 Text String is too long.  Use a Text Editor to modify it."});
    }
  }
}

TEST_F(ObjectEditor, ListerMovesDupesDeletesAndEditsInPlace) {
  // Object c gets colour c, so the descriptions show directly where each object ended up.
  for (int c = 0; c < 8; ++c) add(kind_color, {int16_t(c)});
  // MOVE on object 5, then a pick of object 2 puts 5 before 2.
  click_row(5);
  // "m" closes the dialog and leaves object 5 pending. The next row clicked is then the place for
  // it and opens no dialog.
  letter('m');
  click_row(2);
  // Object 0 duplicated, then the copy deleted.
  click_row(0);
  // The copy goes in at row 0 and pushes the rest down one row. Deleting it brings them back, so
  // that row 7 is the last object again.
  letter('p');
  click_row(0);
  letter('d');
  letter('y');
  // Object 7 (the last) gets colour 14.
  click_row(7);
  enter_value(0, 1, "14");
  letter('o');
  // The dialogs are closed by their own keys. This Escape ends the lister itself, and without it
  // OpenLister would have no key to finish on.
  escape();
  OpenLister();
  EXPECT_EQ(descriptions(), (std::vector<std::string>{
                                "Set COLOR  : Black", "Set COLOR  : Blue", "Set COLOR  : Magenta",
                                "Set COLOR  : Green", "Set COLOR  : Cyan", "Set COLOR  : Red",
                                "Set COLOR  : Brown", "Set COLOR  : Yellow"}));
  EXPECT_EQ(scene_modified, 1);
  EXPECT_EQ(object_editing.pending_move, nullptr);
}

// A pending MOVE of the object itself, or of one that has left the scene since, opens the
// dialog as usual and is forgotten.
TEST_F(ObjectEditor, APendingMoveOnlyMovesAnotherObjectStillInTheScene) {
  add(kind_color, {1});
  add(kind_color, {2});
  SceneObject* gone = add(kind_color, {3});
  ListNode* gone_node = Scene.tail;
  // The pending move names the very object being edited, and nothing can be put before itself.
  object_editing.pending_move = Scene.head;
  object_editing.pending_object = static_cast<SceneObject*>(Scene.head->payload);
  escape();
  EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 0);
  EXPECT_EQ(object_editing.pending_move, nullptr);

  object_editing.pending_move = gone_node;
  object_editing.pending_object = gone;
  list_remove(&Scene, gone_node, 0);
  // pending_object now points to a freed object. The editor may compare the pointer with what the
  // scene holds but must not read through it.
  object_free(gone);
  escape();
  EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 0);
  EXPECT_EQ(object_editing.pending_move, nullptr);
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"Set COLOR  : Blue", "Set COLOR  : Green"}));
  EXPECT_EQ(platform::headless_pending(), 0);  // each Escape closed a dialog
}

TEST_F(ObjectEditor, AnEmptySceneHasNothingToView) {
  OpenLister();
  EXPECT_EQ(messages_text(), std::vector<std::string>{"316 There is nothing to view"});
}

// Rows draw black, or blue when the description holds a "%".
TEST_F(ObjectEditor, RowsWithAPercentSignAreBlue) {
  struct Case {
    const char* text;
    int colour;
  } cases[] = {{"plain", 0}, {"50% off", 1}};
  for (const Case& c : cases) {
    int16_t xy[2] = {1, 2};
    char text[16];
    std::strcpy(text, c.text);
    SceneObject object{kind_text_at, 2, xy, text};
    gfx::cleardevice();
    lister_draw_row(40, &object, 10, 10);
    // inked starts at -1, which is no colour, so a row drawn without any text fails the check.
    // Pixels of 7 are the row's grey ground, and the last other pixel gives the text colour.
    int inked = -1, grey = 0;
    for (int y = 10; y < 18; ++y)
      for (int x = 10; x < 10 + 40 * 8; ++x) {
        const int p = gfx::getpixel(x, y);
        if (p == 7)
          grey++;
        else
          inked = p;
      }
    EXPECT_EQ(inked, c.colour) << c.text;
    EXPECT_GT(grey, 0);
  }
}

// F1 shows the row's topic in the editor and the lister's own in the list; F1 also gives the
// moment to make the store fail for the copy that follows.
std::vector<int> g_help_topics;
// At -1 the hook only records topics. From 0 up the number is handed to the store at each F1.
int g_fail_after_help = -1;
void help_seen(int topic) {
  g_help_topics.push_back(topic);
  if (g_fail_after_help >= 0) store_fail_allocation(g_fail_after_help);
}

TEST_F(ObjectEditor, HelpTopics) {
  ui::set_help_hook(help_seen);
  g_help_topics.clear();
  g_fail_after_help = -1;
  add(kind_line, {1, 2, 3, 4});
  key(platform::k_scan_f1);
  escape();
  EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 0);
  key(platform::k_scan_f1);
  escape();
  OpenLister();
  EXPECT_EQ(g_help_topics, (std::vector<int>{138, 229}));
  // The hook is global and would go on receiving topics from later tests.
  ui::set_help_hook(nullptr);
}

TEST_F(ObjectEditor, OutOfMemoryKeepsTheSceneAsItWas) {
  ui::set_help_hook(help_seen);
  g_fail_after_help = 0;
  // A failed duplicate is silent and changes nothing.
  add(kind_line, {1, 2, 3, 4});
  // F1 comes after the dialog has opened, so the failure hits the copy made by "p" and not an
  // allocation made earlier.
  key(platform::k_scan_f1);
  letter('p');
  EXPECT_EQ(EditObject(&Scene, Scene.head, EditorForm::lister), 0);
  // Disarmed before the checks and before the next add, which needs the store itself.
  store_fail_allocation(-1);
  EXPECT_EQ(Scene.count, 1u);
  EXPECT_TRUE(messages().empty());
  // A failed copy of a new text says so and keeps the old text.
  SceneObject* text = add(kind_text_at, {5, 6}, "old");
  letter('t');
  // This F1 is pressed inside the text entry that "t" opened, so the allocation that fails is the
  // one for the new text.
  key(platform::k_scan_f1);
  letter('x');
  enter();
  escape();
  EXPECT_EQ(EditObject(&Scene, Scene.tail, EditorForm::lister), 0);
  store_fail_allocation(-1);
  EXPECT_STREQ(text->text, "old");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].text.find("new Text String"), std::string::npos) << messages()[0].text;
  g_fail_after_help = -1;
  ui::set_help_hook(nullptr);
}

}  // namespace
