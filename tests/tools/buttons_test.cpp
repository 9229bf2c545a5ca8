// The Button tool driven through the main loop: its questions, refusals and the "1U" it adds.

#include <string>
#include <vector>

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "images/clipboard.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "shell/key_dispatch.h"
#include "tools/buttons.h"
#include "tools/tool_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// The tool asks its questions from inside run(), so a test queues the drag and then the answers in
// the order they are asked: hot key, its confirmation, label, command, and whether this is the
// default button. A key too many or too few shifts the answers behind it.
class Buttons : public tools_test::ToolStrokes {
 protected:
  static void choose_button_tool() { shell::run_command({shell::Cmd::button_tool, tool_button}); }
  // The default style with Mouse Area, so that every question is asked.
  static void clickable_style(uint16_t extra = 0) {
    // Mouse Area is set after the tool was chosen, so the tool is selected again at the end to
    // pick the handler for the changed style. AppendButtonStyle puts the style into the scene, so
    // a drag then adds only its button.
    choose_button_tool();
    button_style.flags |= k_bs_mouse_area | extra;
    AppendButtonStyle();
    shell::select_tool(tool_button, shell::modes_item_of_tool(tool_button));
  }
  static void type(const char* text) {
    // The cast keeps characters above 127 positive; as a plain char they could reach the queue as
    // negative numbers.
    for (const char* p = text; *p; ++p) queue_key(0, static_cast<unsigned char>(*p));
    queue_key(platform::k_scan_enter, '\r');
  }
  // The questions take a single key, with no Enter after it.
  static void yes() { queue_key(0x15, 'y'); }
  static void no() { queue_key(0x31, 'n'); }
  static void escape() { queue_key(platform::k_scan_escape, 27); }
  // Reads the newest command in the scene, which therefore must not be empty; a command without
  // text gives an empty string.
  static std::string last_text() {
    const SceneObject* o = static_cast<const SceneObject*>(Scene.tail->payload);
    return o->text ? o->text : "";
  }
  // Keeps the style and button commands and drops the rest, so that indices into the result do not
  // depend on other commands in the scene.
  static Strings buttons() {
    Strings out;
    for (const std::string& c : commands())
      if (c.rfind("1U", 0) == 0 || c.rfind("1B", 0) == 0) out.push_back(c);
    return out;
  }
};

TEST_F(Buttons, WithoutMouseAreaOnlyTheLabelIsAskedAndTheStyleIsAppendedFirst) {
  choose_button_tool();
  // Dragged from the lower right to the upper left; the command still holds the smaller corner
  // first, 100 80 200 120.
  queue_drag(200, 120, 100, 80);
  type("OK");
  run();
  const Strings b = buttons();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].rfind("1B ", 0), 0u);
  EXPECT_EQ(b[1], "1U 100 80 200 120 0 0 0");
  // The label stands between the two <> marks and the command after the second, so a button
  // without a command ends in <>.
  EXPECT_EQ(last_text(), "<>OK<>");
  expect_commit_equals_replay();
}

TEST_F(Buttons, AClickableButtonTakesHotKeyLabelCommandAndFlags) {
  clickable_style();
  queue_drag(100, 80, 200, 120);
  queue_key(16, 'q');  // the hot key: stored upper-cased
  yes();
  type("Quit");
  type("BYE|\\x");
  yes();  // the default button
  run();
  // 81 is the code of "Q", and the 2 comes from answering yes to the default button question; the
  // tests that answer no get 0 there.
  EXPECT_EQ(buttons().back(), "1U 100 80 200 120 81 2 0");
  EXPECT_EQ(last_text(), "<>Quit<>BYE|\\x");
  ASSERT_EQ(mouse_regions.count, 1);
  EXPECT_EQ(mouse_regions.entries[0].hotkey, 'Q');
  EXPECT_STREQ(mouse_regions.entries[0].command, "BYE|\\x");
  // The replay rebuilds the same entry.
  const MouseRegion made = mouse_regions.entries[0];
  RedrawScene(0);
  ASSERT_EQ(mouse_regions.count, 1);
  const MouseRegion& again = mouse_regions.entries[0];
  EXPECT_EQ(again.hotkey, 'Q');
  EXPECT_EQ((std::vector<int>{again.x0, again.y0, again.x1, again.y1, again.invert, again.reset}),
            (std::vector<int>{made.x0, made.y0, made.x1, made.y1, made.invert, made.reset}));
}

// The hot key question refuses, tells why with its topic, and asks again.
TEST_F(Buttons, HotKeyRefusals) {
  // The first button takes Q, with an empty label and command, so that both cases of the letter
  // are in use for the drags that follow.
  clickable_style();
  queue_drag(100, 80, 200, 120);
  queue_key(16, 'q');
  yes();
  type("");
  type("");
  no();
  run();
  // Alt-Q carries no character (0) and is refused with its own topic. "q" and "Q" are compared
  // after upper-casing, so both clash with the stored Q.
  struct Case {
    int scan, ch, topic;
  } const cases[] = {
      {16, 0, 649},    // Alt-Q
      {16, 'q', 650},  // in use, lower case
      {16, 'Q', 650},  // in use, upper case
  };
  for (const Case& c : cases) {
    messages().clear();
    queue_drag(300, 80, 400, 120);
    queue_key(c.scan, c.ch);
    escape();  // the question comes back; Escape ends it
    run();
    ASSERT_EQ(messages().size(), 1u) << c.ch;
    EXPECT_EQ(messages()[0].topic, c.topic);
    EXPECT_EQ(mouse_regions.count, 1);
  }
}

TEST_F(Buttons, ControlAndEnterHotKeysAreConfirmed) {
  clickable_style();
  queue_drag(100, 80, 200, 120);
  // Control characters are stored as they are: Ctrl-Q gives 17. Enter means no hot key and is
  // stored as 0, but is confirmed like the others.
  queue_key(16, 17);  // Ctrl-Q
  yes();
  type("");
  type("");
  no();
  run();
  queue_drag(300, 80, 400, 120);
  queue_key(platform::k_scan_enter, '\r');
  yes();
  type("");
  type("");
  no();
  run();
  const Strings b = buttons();
  // Two style commands stand ahead of the two buttons, which is why the buttons are at 2 and 3.
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[2], "1U 100 80 200 120 17 0 0");
  EXPECT_EQ(b[3], "1U 300 80 400 120 0 0 0");
}

TEST_F(Buttons, EscapeAtAnyQuestionCreatesNothing) {
  // The step is the number of questions answered before Escape: 0 stops at the hot key, 1 at the
  // label, 2 at the command, 3 at the pre-selected question that Radio Grp adds, 4 at the default
  // button.
  for (int step = 0; step < 5; ++step) {
    // Each step starts from an empty scene with no style defined; the redraw of that scene also
    // empties the region table.
    scene_clear();
    button_style_defined = 0;
    RedrawScene(0);
    clickable_style(k_bs_radio_group);
    // Counted after the style was appended, so only a button left behind by the cancelled drag
    // would change it.
    const uint32_t before = Scene.count;
    const std::vector<uint8_t> screen_before = screen();
    queue_drag(100, 80, 200, 120);
    if (step > 0) {
      queue_key(30, 'a');
      yes();
    }
    if (step > 1) type("L");
    if (step > 2) type("C");
    if (step > 3) yes();  // pre-selected; Escape at the default question
    escape();
    run();
    EXPECT_EQ(Scene.count, before) << step;
    EXPECT_EQ(mouse_regions.count, 0) << step;
    EXPECT_TRUE(screen_before == screen()) << step;
  }
}

TEST_F(Buttons, ASizedButtonIsPlacedWithTheStylesSize) {
  choose_button_tool();
  button_style.width = 60;
  button_style.height = 20;
  AppendButtonStyle();
  shell::select_tool(tool_button, shell::modes_item_of_tool(tool_button));
  // The drag's own size is ignored. The button goes where the drag ends, 130 90, and the second
  // corner is stored as 0 0 because width and height come from the style.
  queue_drag(100, 80, 130, 90);
  type("Sized");
  run();
  EXPECT_EQ(buttons().back(), "1U 130 90 0 0 0 0 0");
  expect_commit_equals_replay();
}

TEST_F(Buttons, ClipboardButtonsNeedAClipboardAndTheTableRoom) {
  choose_button_tool();
  button_style.flags |= k_bs_clipboard;
  messages().clear();
  choose_button_tool();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].topic, 644);
  // The Clipboard type has to be off again, or its refusal, 644, could hide the one for the full
  // table.
  button_style.flags &= uint16_t(~k_bs_clipboard);
  for (int i = 0; i < 128; ++i) mouse_region_add(MouseRegion{});
  messages().clear();
  choose_button_tool();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].topic, 320);
}

}  // namespace

namespace {

// A static list, because the watcher is a free function with no object to write to. It outlives a
// single case, so it is cleared before each.
std::vector<std::string>& questions() {
  static std::vector<std::string> asked;
  return asked;
}
// Topic 568 is the hot key confirmation. The filter is needed because the default button question
// comes up in the same run.
void note_question(const char* kind, int topic, const char* text) {
  if (std::string(kind) == "question" && topic == 568) questions().push_back(text);
}

// Any key with a character is a hot key, as the character it gives: digits, the space, control
// characters and characters beyond ASCII alike; Ctrl-M gives the Enter character, so no hot key.
// The stored value is what the replay's table entry holds.
TEST_F(Buttons, EveryKeyWithACharacterIsAHotKey) {
  // Both keys for 7 have different scan codes but store 55, so the character decides. 0x82 has to
  // arrive as 130, not as a negative number, and Ctrl-M gives 13, the same as Enter, and is stored
  // as 0.
  struct Case {
    const char* key;
    int scan, ch;
    int stored;
    const char* confirmation;
  } const cases[] = {
      {"digit", 8, '7', 55, "You chose a Hotkey of \"7\" (55).  Is this correct?"},
      {"keypad digit", 71, '7', 55, "You chose a Hotkey of \"7\" (55).  Is this correct?"},
      {"space", 57, ' ', 32, "You chose a Hotkey of \" \" (32).  Is this correct?"},
      {"beyond ASCII", 0, 0x82, 130, "You chose a Hotkey of \"\x82\" (130).  Is this correct?"},
      {"Ctrl-\\", 43, 28, 28, "You chose a Hotkey of \"\x1c\" (28).  Is this correct?"},
      {"Ctrl-M", 50, 13, 0, "You chose no hotkey.  Is this correct?"},
  };
  // The watcher is global; the earlier one is kept and put back after the loop so that later tests
  // do not add to the list.
  const platform::MessageWatcher saved = platform::set_message_watcher(note_question);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    scene_clear();
    button_style_defined = 0;
    RedrawScene(0);
    clickable_style();
    questions().clear();
    queue_drag(100, 80, 200, 120);
    queue_key(c.scan, c.ch);
    yes();
    type("L");
    type("C");
    no();
    run();
    EXPECT_EQ(questions(), Strings{c.confirmation});
    EXPECT_EQ(buttons().back(), "1U 100 80 200 120 " + std::to_string(c.stored) + " 0 0");
    // The redraw rebuilds the table from the scene, so the check below reads the number that went
    // through the command, not what the tool entered directly.
    RedrawScene(0);
    ASSERT_EQ(mouse_regions.count, 1);
    EXPECT_EQ(mouse_regions.entries[0].hotkey, c.stored);
  }
  platform::set_message_watcher(saved);
}

}  // namespace
