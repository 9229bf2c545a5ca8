/*
 * Drives the one-line text editor with queued keys and checks the text, cursor, beeps, result code
 * and pixels it leaves. Input is queued before text_field_edit is called, because the call returns
 * only when a key, a filter answer or the end of the queue finishes the edit. Where the state
 * during editing matters, a probe key comes last: the key filter copies that state into g_seen and
 * its answer ends the edit. Table tests reset the toolkit for each case, since beeps and editor
 * state would otherwise carry over. Filters, text hooks and message outputs are plain functions,
 * so what they record lives in globals.
 */
#include "ui/text_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "support/golden.h"
#include "ui/dialog.h"
#include "ui/help_hook.h"
#include "ui/window.h"
#include "ui/toolkit_fixture.h"
#include "ui/typing.h"
#include "ui/waiting_screen.h"

namespace ui {
namespace {

using namespace toolkit_test;

constexpr Key k_probe{63, 0};  // F5: no built-in meaning, so it reaches the key filter

// What the filter saw when the probe key arrived.
struct Seen {
  std::string text;
  // Stays -1 when the probe never reaches the filter, which no expected cursor matches.
  int cursor = -1;
  int beeps_before = -1;
};
Seen g_seen;
// The answer to the probe key; accepting makes one trailing k_probe both record the state and end
// the edit.
int g_filter_answer = k_filter_accept;

// Lets other keys through to the editor's normal handling. On the probe it copies the text, so
// g_seen keeps what stood there at that moment whatever happens to the buffer later.
int probe_filter(char* buffer, int cursor, int /*max*/, int scan, int /*ch*/) {
  if (scan != k_probe.scan) return k_filter_normal;
  g_seen = {buffer, cursor, short_beeps()};
  return g_filter_answer;
}

class TextFieldTest : public ::testing::Test {
 protected:
  // Also called by hand from the table loops, because gtest runs it only once per test.
  void SetUp() override {
    toolkit_test::fresh_toolkit();
    platform::mouse_reset();
    text_field_state_reset();
    g_seen = {};
    g_filter_answer = k_filter_accept;
  }

  // A key with Alt held, the Alt press and release far enough apart from the keys around it.
  static void alt_key(int scan) {
    platform::headless_shift(platform::k_alt_mask, 50);
    platform::headless_key(scan, 0);
    platform::headless_shift(0, 50);
  }

  // Arguments for an ordinary field at (100, 100); tests that need something else change single
  // members of the result. The buffer needs room for max_length characters and the terminating
  // zero.
  TextFieldArgs field(char* buffer, int max_length) const {
    return {100, 100, k_field_any, 0, 0, 1, buffer, max_length, 1, 7, 0, 7, probe_filter, -1};
  }
};

TEST_F(TextFieldTest, EditingKeysChangeTextAndCursor) {
  struct Case {
    const char* start;
    int cursor;  // where the cursor stands before keys (reached with Left from the end)
    int insert;  // insert mode
    std::vector<Key> keys;
    const char* text;
    int cursor_after;
    int beeps;
  } cases[] = {
      {"ABCD", 2, 1, {k_backspace}, "ACD", 1, 0},
      {"ABCD", 4, 1, {k_backspace}, "ABC", 3, 0},
      {"ABCD", 0, 1, {k_backspace}, "ABCD", 0, 1},
      {"ABCD", 1, 1, {k_delete}, "ACD", 1, 0},
      {"ABCD", 4, 1, {k_delete}, "ABCD", 4, 1},
      {"ABCD", 0, 1, {k_left}, "ABCD", 0, 1},
      {"ABCD", 2, 1, {k_left}, "ABCD", 1, 0},
      {"ABCD", 4, 1, {k_right}, "ABCD", 4, 1},
      {"ABCD", 2, 1, {k_right}, "ABCD", 3, 0},
      {"ABCD", 3, 1, {k_home}, "ABCD", 0, 0},
      {"ABCD", 0, 1, {k_home}, "ABCD", 0, 1},
      {"ABCD", 1, 1, {k_end}, "ABCD", 4, 0},
      {"ABCD", 4, 1, {k_end}, "ABCD", 4, 1},
      {"ABCD", 1, 1, {typed('x')}, "AxBCD", 2, 0},
      {"ABCD", 4, 1, {typed('x')}, "ABCDx", 5, 0},
      {"ABCD", 1, 0, {typed('x')}, "AxCD", 2, 0},
      {"ABCD", 4, 0, {typed('x')}, "ABCDx", 5, 0},
      {"ABCD", 1, 1, {k_insert, typed('x')}, "AxCD", 2, 0},
      {"ABCD", 1, 0, {k_insert, typed('x')}, "AxBCD", 2, 0},
      {"", 0, 1, {k_backspace, k_delete}, "", 0, 2},
      {"", 0, 1, {typed('a'), typed('b'), k_left, typed('c')}, "acb", 2, 0},
      // Keypad digits with Num Lock on are characters, not cursor keys.
      {"AB", 1, 1, {{75, '4'}, {77, '6'}, {71, '7'}, {83, '.'}}, "A467.B", 5, 0},
      // Field of 6 at its limit: insert refuses in the middle and at the end, overwrite
      // replaces in the middle.
      {"ABCDEF", 2, 1, {typed('x')}, "ABCDEF", 2, 1},
      {"ABCDEF", 6, 1, {typed('x')}, "ABCDEF", 6, 1},
      {"ABCDEF", 6, 0, {typed('x')}, "ABCDEF", 6, 1},
      {"ABCDEF", 2, 0, {typed('x')}, "ABxDEF", 3, 0},
      // Keys without a character and without a meaning beep.
      {"AB", 2, 1, {{72, 0}}, "AB", 2, 1},
  };
  // The insert column is the mode before the keys, so in the rows with k_insert the key flips it:
  // from insert mode x replaces B and gives AxCD, from overwrite mode it goes in between and gives
  // AxBCD. In the keypad row two letters and four typed characters just fill the limit of 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " @" + std::to_string(c.cursor) + " -> " + c.text);
    SetUp();
    // Has to follow SetUp, which resets the editor's state.
    g_text_field.insert_mode = c.insert;
    char buffer[16];
    std::strcpy(buffer, c.start);
    // Editing starts with the cursor behind the text. For ABCD and cursor 2 this queues two Lefts
    // (i = 4 and 3); they never run past the start, so they add no beep to the count.
    for (int i = int(std::strlen(c.start)); i > c.cursor; --i) queue({k_left});
    queue(c.keys);
    queue({k_probe});
    EXPECT_EQ(text_field_edit(field(buffer, 6)), k_field_accepted);
    EXPECT_EQ(g_seen.text, c.text);
    EXPECT_EQ(g_seen.cursor, c.cursor_after);
    EXPECT_EQ(g_seen.beeps_before, c.beeps);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(TextFieldTest, HowEditingEnds) {
  struct Case {
    const char* name;
    const char* start;
    std::vector<Key> keys;
    // 1 turns the final Tab into Shift+Tab; 0 leaves the key plain.
    int shift_with_last;  // shift bits held while the last key arrives
    int auto_advance;
    int empty_allowed;
    int result;
    const char* text;
  } cases[] = {
      {"enter", "AB", {typed('c'), k_enter}, 0, 0, 1, k_field_accepted, "ABc"},
      {"tab", "AB", {typed('c'), k_tab}, 0, 0, 1, k_field_next, "ABc"},
      {"shift tab", "AB", {typed('c'), k_tab}, 1, 0, 1, k_field_previous, "ABc"},
      {"escape", "AB", {k_backspace, typed('z'), k_escape}, 0, 0, 1, k_field_cancelled, "AB"},
      {"auto-advance fills", "ABCD", {typed('e'), typed('f')}, 0, 1, 1, k_field_accepted,
       "ABCDef"},
      {"auto-advance back", "", {k_backspace}, 0, 1, 1, k_field_previous, ""},
      {"empty refused", "A", {k_backspace, k_enter, k_tab, typed('b'), k_enter}, 0, 0, 0,
       k_field_accepted, "b"},
  };
  // With auto_advance, ABCD plus e and f reaches the limit of 6 and is accepted without Enter, and
  // Backspace in an empty field goes to the previous one. With empty_allowed 0, Enter and Tab do
  // nothing final until b has been typed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    char buffer[16];
    std::strcpy(buffer, c.start);
    // The shift change is queued between the last two keys, so the earlier ones arrive unshifted.
    for (size_t i = 0; i + 1 < c.keys.size(); ++i) queue({c.keys[i]});
    platform::headless_shift(c.shift_with_last);
    queue({c.keys.back()});
    TextFieldArgs args = field(buffer, 6);
    args.auto_advance = c.auto_advance;
    args.empty_allowed = c.empty_allowed;
    EXPECT_EQ(text_field_edit(args), c.result);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(TextFieldTest, CharacterClassesDecideWhatTypingDoes) {
  struct Case {
    int char_class;
    std::vector<Key> keys;
    const char* text;
    int beeps;
  } cases[] = {
      {k_field_digits, {typed('7'), typed('a'), {0, 200}, typed('0')}, "1270", 2},
      {k_field_no_typing, {typed('7'), typed('a'), k_backspace}, "1", 0},
      {k_field_any, {{0, 200}, {30, 1}}, "12\310\1", 0},
  };
  // Digits take 7 and 0 and beep for a and for character 200, giving 1270. The class without
  // typing swallows 7 and a silently but still obeys Backspace, so 12 becomes 1. The open class
  // takes even 200 (octal 310) and the control character 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.char_class);
    SetUp();
    char buffer[16] = "12";
    queue(c.keys);
    queue({k_probe});
    TextFieldArgs args = field(buffer, 6);
    args.char_class = c.char_class;
    EXPECT_EQ(text_field_edit(args), k_field_accepted);
    EXPECT_EQ(g_seen.text, c.text);
    EXPECT_EQ(g_seen.beeps_before, c.beeps);
  }
}

TEST_F(TextFieldTest, FieldBeyondTheRightEdgeChangesNothing) {
  // Random colours make a stray pixel show, which a plain background could hide.
  toolkit_test::random_picture(3);
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  char buffer[16] = "KEEP";
  queue({typed('x'), k_enter});
  TextFieldArgs args = field(buffer, 10);
  // Ten cells of 8 pixels from 600 would reach 680, beyond the last column 639.
  args.x = 600;
  EXPECT_EQ(text_field_edit(args), k_field_no_room);
  EXPECT_STREQ(buffer, "KEEP");
  EXPECT_TRUE(toolkit_test::screen_equals(before));
  // The refusal comes before any input is read: x and Enter are both still queued.
  EXPECT_EQ(platform::headless_pending(), 2);
  args.x = 100;
  args.max_length = 80;  // wider than the editor's widest field
  EXPECT_EQ(text_field_edit(args), k_field_no_room);
  args.max_length = 10;
  args.buffer = nullptr;
  EXPECT_EQ(text_field_edit(args), k_field_no_room);
}

TEST_F(TextFieldTest, StartTextLongerThanTheLimitIsCutAndEscapeGivesItBack) {
  char buffer[32] = "ABCDEFGHIJKLMNOP";
  queue({typed('x'), k_enter});
  EXPECT_EQ(text_field_edit(field(buffer, 6)), k_field_accepted);
  EXPECT_STREQ(buffer, "ABCDEF");  // the x was refused at the limit
  EXPECT_EQ(short_beeps(), 1);

  // The first edit left the cut text behind, so the long one has to be put back.
  std::strcpy(buffer, "ABCDEFGHIJKLMNOP");
  // Backspace works on the cut text, yet Escape must return all 16 letters, not the six that were
  // on show.
  queue({k_backspace, k_escape});
  EXPECT_EQ(text_field_edit(field(buffer, 6)), k_field_cancelled);
  EXPECT_STREQ(buffer, "ABCDEFGHIJKLMNOP");
}

TEST_F(TextFieldTest, WithoutHookAnAltKeyEndsTheFieldAndStaysWaiting) {
  char buffer[16] = "AB";
  alt_key(45);  // Alt+X
  EXPECT_EQ(text_field_edit(field(buffer, 6)), k_field_accepted);
  // The key waits in BIOS form, scan code in the high byte and character 0 in the low one, for the
  // caller to handle after the field has closed.
  EXPECT_EQ(platform::bios_key_waiting(), 45 << 8);

  // On an empty field that must not be empty the Alt key is dropped with a beep.
  platform::key_flush();
  buffer[0] = '\0';
  alt_key(45);
  queue({typed('q'), k_enter});
  TextFieldArgs args = field(buffer, 6);
  args.empty_allowed = 0;
  EXPECT_EQ(text_field_edit(args), k_field_accepted);
  EXPECT_STREQ(buffer, "q");
  // Counts the whole test, so it also shows that the first Alt key ended its field without a beep.
  EXPECT_EQ(short_beeps(), 1);
  EXPECT_EQ(platform::bios_key_waiting(), 0);
}

// Puts a new text into the caller's buffer and has the editor start again from it; the buffer must
// hold at least four bytes.
int restart_filter(char* buffer, int /*cursor*/, int /*max*/, int scan, int /*ch*/) {
  if (scan != k_probe.scan) return k_filter_normal;
  std::strcpy(buffer, "NEW");
  return k_filter_restart;
}

// Scan code 30 is the A key. The answer 4 makes the key vanish, so no a appears in the text.
int ignore_filter(char*, int, int, int scan, int) { return scan == 30 ? 4 : k_filter_normal; }
int cancel_filter(char*, int, int, int scan, int) { return scan == 30 ? 2 : k_filter_normal; }

TEST_F(TextFieldTest, KeyFilterAnswers) {
  char buffer[16] = "OLD";
  // OLD becomes OLDx, the probe replaces it with NEW, y makes NEWy, and Escape goes back to NEW.
  queue({typed('x'), k_probe, typed('y'), k_escape});
  TextFieldArgs args = field(buffer, 6);
  args.key_filter = restart_filter;
  EXPECT_EQ(text_field_edit(args), k_field_cancelled);
  EXPECT_STREQ(buffer, "NEW");  // the text of the restart, not the first start

  std::strcpy(buffer, "OLD");
  queue({{30, 'a'}, typed('7'), k_enter});
  args.key_filter = ignore_filter;
  EXPECT_EQ(text_field_edit(args), k_field_accepted);
  EXPECT_STREQ(buffer, "OLD7");

  // The buffer still holds OLD7. Typing makes it OLD77, then the filter's answer cancels and
  // brings OLD7 back without an Escape.
  queue({typed('7'), {30, 'a'}});
  args.key_filter = cancel_filter;
  EXPECT_EQ(text_field_edit(args), k_field_cancelled);
  EXPECT_STREQ(buffer, "OLD7");
}

// Supplies text for Alt+V alone and null for other keys. The text is a literal, so the pointer
// stays valid after the return.
const char* host_text_hook(int /*ch*/, int scan, int shift) {
  if (scan == 47 && (shift & platform::k_alt_mask)) return "HOST";
  return nullptr;
}

std::vector<std::string> g_boxes;
void record_box(int topic, const char* text) {
  g_boxes.push_back(std::to_string(topic) + ":" + text);
}

TEST_F(TextFieldTest, AltHookTextIsTypedWhenItFits) {
  g_text_field.alt_text_hook = host_text_hook;
  // The previous output is kept and put back at the end, because the setting outlives this test.
  platform::MessageOutput old = platform::set_message_output({record_box, nullptr, nullptr});
  g_boxes.clear();
  char buffer[16] = "AB";
  alt_key(47);  // Alt+V
  queue({k_left, k_left});
  // ABHOST takes 6 of the 8 places and four more would need 10, so the text is refused whole and a
  // message box reports it.
  alt_key(47);  // no room left for a second HOST
  queue({k_enter});
  EXPECT_EQ(text_field_edit(field(buffer, 8)), k_field_accepted);
  EXPECT_STREQ(buffer, "ABHOST");
  EXPECT_EQ(g_boxes, std::vector<std::string>{"-1:Text too wide to fit"});
  platform::set_message_output(old);
}

TEST_F(TextFieldTest, DialogTextFieldsEditThroughTheRegisteredEditor) {
  Window* w = window_open(100, 100, 300, 120, 7, 7, window_style_box);
  ASSERT_NE(w, nullptr);
  char buffer[16] = "AB";
  Control fields[1] = {};
  fields[0].x = 20;
  fields[0].y = 20;
  fields[0].field_length = 8;
  fields[0].field_buffer = buffer;
  fields[0].frame_colour = k_no_frame;
  fields[0].active = 1;
  fields[0].latching = 1;
  fields[0].takes_every_key = 1;
  fields[0].help_topic = -1;
  dialog_draw(w, 1, fields);
  // Registers the editor that dialogs call for their text fields; the test takes it out again at
  // the end so that later tests start without one.
  text_fields_install();
  queue({typed('c'), k_enter});
  EXPECT_EQ(dialog_poll(w, -1, -1, 1, fields), 0);
  EXPECT_STREQ(buffer, "ABc");
  window_close(w);
  set_text_field_editor(nullptr);
}

TEST_F(TextFieldTest, F1ShowsTheFieldsTopicAndEditingGoesOn) {
  set_help_hook(record_help);
  // The list is a static shared by the tests in this program, so older entries have to go.
  help_topics().clear();
  char buffer[16] = "AB";
  queue({k_f1, typed('c'), k_enter});
  TextFieldArgs args = field(buffer, 6);
  args.help_topic = 44;
  EXPECT_EQ(text_field_edit(args), k_field_accepted);
  EXPECT_STREQ(buffer, "ABc");
  queue({k_f1, k_enter});
  // Without a topic F1 gives the longer error beep and asks for no help, which is why the list
  // below still holds just 44 after two F1 keys.
  args.help_topic = -1;
  EXPECT_EQ(text_field_edit(args), k_field_accepted);
  EXPECT_EQ(help_topics(), std::vector<int>{44});
  EXPECT_EQ(error_beeps(), 1);
  set_help_hook(nullptr);
}

TEST_F(TextFieldTest, EndOfInputCancelsInsteadOfWaitingForever) {
  char buffer[16] = "AB";
  // No key ends this edit. When the queue runs dry the editor must cancel and restore AB, or a
  // headless run would hang here.
  queue({typed('c')});
  EXPECT_EQ(text_field_edit(field(buffer, 6)), k_field_cancelled);
  EXPECT_STREQ(buffer, "AB");
}

TEST_F(TextFieldTest, DrawsOnlyItsBoxInTheFinalColours) {
  // Fields in the middle and against every edge: the surface clips, nothing else changes.
  struct Case {
    int x, y;
  } cases[] = {{100, 100}, {2, 3}, {591, 347}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    SetUp();
    toolkit_test::random_picture(9);
    const toolkit_test::Snapshot before = toolkit_test::snapshot();
    char buffer[16] = "HELLO";
    queue({k_left, k_left, typed('w'), k_enter});
    TextFieldArgs args = field(buffer, 5);
    args.x = c.x;
    args.y = c.y;
    args.final_text = 4;
    args.final_back = 11;
    EXPECT_EQ(text_field_edit(args), k_field_accepted);
    EXPECT_STREQ(buffer, "HELLO");  // full: insert refused
    // Box: 5 pixels left of x to 4 right of the spare cell, y - 10 to y + 4.
    const int x1 = c.x - 5, x2 = c.x + 6 * 8 + 4, y1 = c.y - 10, y2 = c.y + 4;
    EXPECT_TRUE(toolkit_test::screen_equals_outside(before, x1, y1, x2, y2));
    // Once the edit is over each visible pixel of the box must have one of the two final colours,
    // so a leftover cursor or editing colour fails here.
    for (int y = std::max(y1, 0); y <= std::min(y2, 349); ++y)
      for (int x = std::max(x1, 0); x <= std::min(x2, 639); ++x) {
        const unsigned p = gfx::getpixel(x, y);
        ASSERT_TRUE(p == 4 || p == 11) << x << "," << y << " is " << p;
      }
  }
}

TEST_F(TextFieldTest, GoldenFieldInEdit) {
  // Comes before queue because it reinstalls the headless backend.
  toolkit_test::watch_waiting_screen();
  gfx::setfillstyle(gfx::SOLID_FILL, 3);
  gfx::bar(150, 120, 450, 200);
  char buffer[16] = "Canvora";
  // Three Lefts put the cursor behind Canv, so the hyphen gives Canv-ora. With no closing key the
  // editor runs out of input, and the copy taken at its last wait shows the field still open.
  queue({k_left, k_left, k_left, typed('-')});
  TextFieldArgs args = field(buffer, 12);
  args.x = 200;
  args.y = 160;
  EXPECT_EQ(text_field_edit(args), k_field_cancelled);
  ASSERT_FALSE(toolkit_test::waiting_screen().empty());
  toolkit_test::show_waiting_screen();
  EXPECT_TRUE(test_support::page_matches_golden("text_field_edit"));
  // Replaces the wrapped backend, which would otherwise stay current and keep copying the screen
  // for later tests.
  platform::headless_install();
}

}  // namespace
}  // namespace ui
