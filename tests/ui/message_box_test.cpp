/*
 * Runs the modal boxes of the toolkit and the info window on a headless platform and checks their
 * replies, help topics, beeps, console text and pixels. A modal call returns only when its box has
 * ended, so keys and clicks are queued before it; when input runs out the box ends as on Escape.
 * Table tests call SetUp again for each case, because the key queue, recorded topics and
 * graphics_active are shared state. A box is gone once its call returns, so its picture comes from
 * watch_waiting_screen, while the info window can be compared directly until window_close.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "images/resource.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "scene/optimizer.h"
#include "scene/scene.h"
#include "support/golden.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/text_field.h"
#include "ui/toolkit_fixture.h"
#include "ui/typing.h"
#include "ui/waiting_screen.h"

namespace ui {
namespace {

using namespace toolkit_test;

// Queued after the keys that should end a box: still waiting afterwards when they did.
constexpr Key k_sentinel{44, 'z'};

class MessageBoxTest : public ::testing::Test {
 protected:
  // The table tests call this again inside their loops with no TearDown between, so it has to set
  // up everything from any earlier state and must stay repeatable.
  void SetUp() override {
    toolkit_test::fresh_toolkit();
    platform::mouse_reset();
    text_field_state_reset();
    message_boxes_install();
    graphics_active = true;
    help_topics().clear();
    set_help_hook(record_help);
  }
  // The flag, the help hook and the message output are global and outlive the fixture, so they are
  // put back here for whatever test runs next.
  void TearDown() override {
    graphics_active = false;
    set_help_hook(nullptr);
    platform::set_message_output({});
  }

  // After the zoom of the opening window, so that the box sees the press and the release.
  static void click(int x, int y) {
    // The pointer has to arrive before the button goes down, and the release is a step of its own,
    // so that the box sees a whole click at one spot.
    platform::headless_move(x, y, 300);
    platform::headless_buttons(platform::k_button_left, 10);
    platform::headless_buttons(0, 10);
  }
};

// The fourth argument of ask_yes_no picks the default button: 0 is yes, 1 is no and 2 is none, in
// which case Enter does nothing and the box waits on. Its reply is 1 for yes, 0 for no and -1 for
// Escape. ask_choice replies 1 for its second label, so the two routines number their buttons in
// opposite order.
TEST_F(MessageBoxTest, QuestionsAnswerByKeyAndRestoreTheScreen) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int (*ask)();
    int reply;
  } cases[] = {
      {"yes/no default yes, Enter", {k_enter}, [] { return ask_yes_no(50, 40, "Sure?", 0, 5); },
       1},
      {"yes/no default no, Enter", {k_enter}, [] { return ask_yes_no(50, 40, "Sure?", 1, 5); },
       0},
      {"yes/no Escape", {k_escape}, [] { return ask_yes_no(50, 40, "Sure?", 0, 5); }, -1},
      {"yes/no hot N", {typed('n')}, [] { return ask_yes_no(50, 40, "Sure?", 0, 5); }, 0},
      {"yes/no hot Y", {typed('y')}, [] { return ask_yes_no(50, 40, "Sure?", 1, 5); }, 1},
      {"yes/no no default: Enter swallowed",
       {k_enter, typed('y')},
       [] { return ask_yes_no(50, 40, "Sure?", 2, 5); },
       1},
      {"choice hot second",
       {typed('e')},
       [] { return ask_choice(50, 40, "Append or erase?", "~A~PPEND", "~E~RASE", 30, 18, 0, 5); },
       1},
      {"choice default second",
       {k_enter},
       [] {
         return ask_choice(50, 40, "How should long lines be handled?", "~C~hop text",
                           "~W~rap text", 46, 17, 1, 5);
       },
       1},
      {"choice Escape",
       {k_escape},
       [] { return ask_choice(50, 40, "Append or erase?", "~A~PPEND", "~E~RASE", 30, 18, 0, 5); },
       -1},
      {"partly off the screen", {k_enter},
       [] { return ask_yes_no(560, 300, "Sure?", 0, 5); }, 1},
      {"null labels", {k_enter},
       [] { return ask_choice(50, 40, nullptr, nullptr, nullptr, 30, 18, 1, 5); }, 1},
      {"message Enter", {typed('x'), k_enter}, [] { return platform::msg_box(-1, "Done."); }, 0},
      {"message O", {typed('o')}, [] { return platform::msg_box(12, "Done."); }, 0},
      {"message Escape", {k_escape}, [] { return platform::msg_box(12, "Done."); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // A random background makes a pixel that was not put back show up; on a plain fill a wrong
    // restore could go unnoticed.
    toolkit_test::random_picture(11);
    const toolkit_test::Snapshot before = toolkit_test::snapshot();
    queue(c.keys);
    queue({k_sentinel});
    EXPECT_EQ(c.ask(), c.reply);
    EXPECT_TRUE(toolkit_test::screen_equals(before));
    EXPECT_TRUE(help_topics().empty());
    // A waiting key reads as the scan code in the high byte and the character in the low one: (44
    // << 8) | 122 = 11386. Finding the sentinel in front proves that the box took its own keys and
    // no more; a box that closed too early would leave one of them there instead.
    EXPECT_EQ(platform::bios_key_waiting(), (k_sentinel.scan << 8) | k_sentinel.ch);
  }
}

// When no window can be had, a routine must give the reply that changes nothing: -1 for the
// questions, 0 for the prompt and the message, a null window for the info box.
TEST_F(MessageBoxTest, WithoutAWindowEachRoutineBeepsAndGivesItsAnswer) {
  struct Case {
    const char* name;
    int (*ask)();
    int reply;
  } cases[] = {
      {"yes/no", [] { return ask_yes_no(50, 40, "Sure?", 0, 5); }, -1},
      {"choice", [] { return ask_choice(50, 40, "Which?", "~A~", "~B~", 30, 48, 0, 5); }, -1},
      {"prompt",
       [] {
         char buffer[8] = "KEEP";
         // Two results are folded into one number: 0 * 10 + 1 = 1 means not accepted and the
         // buffer untouched, while an accepted prompt would give 11.
         return prompt_text(50, 40, buffer, 7, "Name:", 44) * 10 + (buffer[0] == 'K');
       },
       1},
      {"message", [] { return platform::msg_box(5, "Hello"); }, 0},
      {"info", [] { return info_window(7, 7, 0, 0, -1, -1, "Wait", nullptr) ? 1 : 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    toolkit_test::random_picture(4);
    const toolkit_test::Snapshot before = toolkit_test::snapshot();
    queue({typed('x'), k_enter});
    store_fail_allocation(0);  // the window record
    EXPECT_EQ(c.ask(), c.reply);
    // The failure is switched off at once, so that the checks below and the next SetUp can
    // allocate again.
    store_fail_allocation(-1);
    EXPECT_EQ(error_beeps(), 1);
    EXPECT_TRUE(toolkit_test::screen_equals(before));
    // A queued key may still be in the script or already in the device's key buffer, so both
    // counts are added; the two keys queued above must still be there.
    EXPECT_EQ(platform::headless_pending() + platform::g_device.key_count, 2);  // keys unread
  }
}

TEST_F(MessageBoxTest, ClickingAButtonAnswers) {
  // ask_choice at (50, 40) with a short question: w = 8 x 28 = 224 is wider than both buttons
  // need; the buttons sit 45 pixels above the bottom row (34 + 108 - 1).
  const int w1 = label_extent(" ~Y~ES  ", 1, 1).width, w2 = label_extent("  ~N~O  ", 1, 1).width;
  // g is the free width split three ways: before, between and after the buttons. bottom is 34 + 96
  // + 12 - 1 = 141, so the buttons start at y 96, and the extra 5 in the clicks lands inside them
  // at y 101.
  const int w = 224, g = (w - w1 - w2) / 3, left = 43, bottom = 34 + 12 * 8 + 12 - 1;
  click(left + w - w2 - g + 4 + 5, bottom - 45 + 5);
  // Here and in the next question the default is the button that is not clicked, so the expected
  // reply cannot come from the default.
  EXPECT_EQ(ask_yes_no(50, 40, "Sure?", 0, 5), 0);
  click(left + g + 7 + 5, bottom - 45 + 5);
  EXPECT_EQ(ask_yes_no(50, 40, "Sure?", 1, 5), 1);
  click(5, 5);  // outside: nothing, then the input ends as Escape would
  EXPECT_EQ(ask_yes_no(50, 40, "Sure?", 1, 5), -1);
}

// Both F1 and the HELP button pass the box's topic to the hook. Topic 0 still takes both keys but
// answers each with a beep, hence 2, while with topic -1 the two keys give only one beep between
// them. report_error comes with topic 300 and report_sys_error with 301.
TEST_F(MessageBoxTest, HelpReachesTheHookWithTheTopic) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    void (*show)();
    std::vector<int> topics;
    int error_beeps;
  } cases[] = {
      {"F1 in a message", {k_f1, k_enter}, [] { platform::msg_box(307, "No file."); }, {307}, 0},
      {"HELP button", {typed('h'), k_enter}, [] { platform::msg_box(307, "No file."); },
       {307}, 0},
      {"topic 0 only beeps", {k_f1, typed('h'), k_enter},
       [] { platform::msg_box(0, "No file."); }, {}, 2},
      {"no HELP without a topic", {typed('h'), k_f1, k_enter},
       [] { platform::msg_box(-1, "No file."); }, {}, 1},
      {"F1 in a question", {k_f1, k_escape}, [] { ask_yes_no(50, 40, "Sure?", 0, 12); }, {12}, 0},
      {"F1 in a prompt", {k_f1, k_escape},
       [] {
         char buffer[8] = "A";
         prompt_text(50, 40, buffer, 7, "Name:", 44);
       },
       {44}, 0},
      {"report_error", {k_f1, k_enter}, [] { platform::report_error("disk full"); }, {300}, 0},
      {"report_sys_error", {k_f1, k_enter},
       [] {
         // report_sys_error builds part of its text from errno, so the value is set directly
         // before the call, where nothing else can overwrite it.
         errno = ENOENT;
         platform::report_sys_error("Unable to open file X");
       },
       {301}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    queue(c.keys);
    // Help must bring the user back to the same box: the key after F1 or H still has to close it,
    // leaving only the sentinel.
    queue({k_sentinel});
    c.show();
    EXPECT_EQ(help_topics(), c.topics);
    EXPECT_EQ(error_beeps(), c.error_beeps);
    EXPECT_EQ(platform::bios_key_waiting(), (k_sentinel.scan << 8) | k_sentinel.ch);
  }
}

TEST_F(MessageBoxTest, PromptEditsTheBufferAndEscapeRestoresIt) {
  toolkit_test::random_picture(5);
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  // The length given to prompt_text does not count the terminator, so 8 characters need an array
  // of 9.
  char buffer[9] = "OLD";
  // The pair {14, 8} is Backspace. Editing starts behind the text, so OLD becomes OL and the three
  // letters make it OLnew.
  queue({{14, 8}, typed('n'), typed('e'), typed('w'), k_enter});
  EXPECT_EQ(prompt_text(50, 40, buffer, 8, "File name:", 44), 1);
  EXPECT_STREQ(buffer, "OLnew");
  EXPECT_TRUE(toolkit_test::screen_equals(before));

  // The typed x changes the field before Escape, so an unchanged buffer shows that the edit was
  // thrown away.
  queue({typed('x'), k_escape});
  EXPECT_EQ(prompt_text(50, 40, buffer, 8, "", 44), 0);  // no message: sized from n alone
  EXPECT_STREQ(buffer, "OLnew");
  EXPECT_TRUE(toolkit_test::screen_equals(before));

  // A field wider than the editor takes, or one beyond the right edge, cannot be edited: not
  // accepted, nothing changed.
  queue({typed('x'), k_enter});
  EXPECT_EQ(prompt_text(600, 40, buffer, 8, "Name:", 44), 0);
  EXPECT_STREQ(buffer, "OLnew");
  EXPECT_TRUE(toolkit_test::screen_equals(before));
  queue({typed('x'), k_enter});
  // The length 200 is far beyond the 9 bytes of buffer, so this call depends on being refused
  // before anything is stored.
  EXPECT_EQ(prompt_text(10, 40, buffer, 200, nullptr, 44), 0);
  EXPECT_STREQ(buffer, "OLnew");
  EXPECT_TRUE(toolkit_test::screen_equals(before));
}

// The bounding box of the pixels that differ from colour 3, the background of these tests.
struct Box {
  // The corners start inside out, so the first pixel found sets all four sides. With no pixel
  // found x2 stays below x1, and loops over the box do not run.
  int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
};
Box drawn_box(const toolkit_test::Snapshot& s) {
  Box b;
  for (int y = 0; y < gfx::k_screen_height; ++y)
    for (int x = 0; x < gfx::k_screen_width; ++x) {
      // A snapshot holds the pixels row by row, so pixel (x, y) is at y * width + x. Pixels of
      // colour 3 inside a window do no harm, as only the outermost others count.
      if (s[size_t(y) * gfx::k_screen_width + size_t(x)] == 3) continue;
      b.x1 = std::min(b.x1, x);
      b.y1 = std::min(b.y1, y);
      b.x2 = std::max(b.x2, x);
      b.y2 = std::max(b.y2, y);
    }
  return b;
}

// Columns of the text row (baseline 38 below the top) that hold black text pixels, the outline
// columns left out.
Box text_extent(const toolkit_test::Snapshot& s, const Box& window) {
  // Only x1 and x2 are filled in; y1 and y2 keep their starting values and must not be used by
  // callers.
  Box t;
  for (int y = window.y1 + 31; y <= window.y1 + 38; ++y)
    for (int x = window.x1 + 2; x <= window.x2 - 2; ++x) {
      if (s[size_t(y) * gfx::k_screen_width + size_t(x)] != 0) continue;
      t.x1 = std::min(t.x1, x);
      t.x2 = std::max(t.x2, x);
    }
  return t;
}

// The text takes its length plus 8 characters of 8 pixels, and the frame adds 14: 45 characters
// give 53 * 8 + 14 = 438. Below 20 characters the width stays at 28 * 8 + 14 = 238 unless the
// buttons need more, and above 60 it stops at 68 * 8 + 14 = 558.
TEST_F(MessageBoxTest, MessageBoxSizeFollowsTheTextCutAtSixtyCharacters) {
  const int two_buttons = label_extent("  ~O~K  ", 1, 1).width +
                          label_extent(" ~H~ELP ", 1, 1).width + 60 + 14;
  // If the buttons fitted into the minimum of 238, the second case would no longer tell the two
  // rules apart.
  ASSERT_GT(two_buttons, 8 * 28 + 14);
  struct Case {
    int length;
    int topic;
    int width;  // of the window
  } cases[] = {
      {2, -1, 8 * 28 + 14},  // at least 20 characters wide
      {2, 7, two_buttons},   // and wide enough for both buttons
      {45, 7, 8 * 53 + 14},
      {60, 7, 8 * 68 + 14},
      {100, 7, 8 * 68 + 14},  // cut at 60
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    SetUp();
    // Must be set before the box opens, since msg_box takes its window down before it returns.
    toolkit_test::watch_waiting_screen();
    gfx::setfillstyle(gfx::SOLID_FILL, 3);
    // The whole screen gets colour 3, which drawn_box takes for background; any other fill would
    // be counted as part of the window.
    gfx::bar(0, 0, 639, 349);
    const std::string text(size_t(c.length), 'W');
    platform::msg_box(c.topic, "%s", text.c_str());
    const toolkit_test::Snapshot& shown = toolkit_test::waiting_screen();
    // An empty snapshot has no pixels to index, so the test has to stop here before drawn_box
    // reads it.
    ASSERT_FALSE(shown.empty());
    const Box w = drawn_box(shown);
    EXPECT_EQ(w.x2 - w.x1 + 1, c.width);
    EXPECT_EQ(w.y2 - w.y1 + 1, 12 * 8 + 12);
    // x0 is the left edge of the contents, with the frame 7 pixels further left. For the narrowest
    // window it is (639 - 224 - 14) / 2 = 200, so the window starts at 193.
    const int x0 = (639 - (c.width - 14) - 14) / 2;
    EXPECT_EQ(w.x1, x0 - 7);
    const Box t = text_extent(shown, w);
    const int chars = std::min(c.length, 60);
    EXPECT_LE(t.x2 - t.x1 + 1, chars * 8);
    // The last glyph may leave blank columns in its cell of 8, so the extent can fall short by up
    // to 7. For 60 characters it lies between 473 and 480, which also proves that the text itself
    // was cut and not just the window.
    EXPECT_GT(t.x2 - t.x1 + 1, chars * 8 - 8);
  }
}

TEST_F(MessageBoxTest, MessagesOfTheLowerLayersReachTheScreen) {
  // The optimizer's message under its own topic, through the installed output.
  LinkedList empty{};
  queue({k_f1, k_enter});
  optimize_scene(&empty, 0);
  EXPECT_EQ(help_topics(), std::vector<int>{637});

  // A resource loader's error, written for the console with a line break at its end: the box
  // shows the text alone, without a glyph for the break.
  toolkit_test::watch_waiting_screen();
  gfx::setfillstyle(gfx::SOLID_FILL, 3);
  gfx::bar(0, 0, 639, 349);
  uint8_t* image = nullptr;
  // No key is queued, so the box closes when the input ends and the loader still returns null to
  // its caller.
  EXPECT_EQ(resource_load(nullptr, "CANVORA.RES", "NO_SUCH_IMAGE", &image), nullptr);
  const toolkit_test::Snapshot& shown = toolkit_test::waiting_screen();
  ASSERT_FALSE(shown.empty());
  const Box t = text_extent(shown, drawn_box(shown));
  const int chars = int(std::strlen("ERROR: Resource \"NO_SUCH_IMAGE\" not found"));
  EXPECT_LE(t.x2 - t.x1 + 1, chars * 8);
  // The text has 41 characters, so the extent must lie between 321 and 328; a visible glyph for
  // the line break would push it past that.
  EXPECT_GT(t.x2 - t.x1 + 1, chars * 8 - 8);
}

// Stands in for a help system that reports trouble in a box of its own. The new box gets the next
// topic, so F1 in it calls this hook again one level deeper.
void help_that_complains(int topic) {
  help_topics().push_back(topic);
  platform::msg_box(topic + 1, "Help for topic %d is missing", topic);
}

// The boxes with topics 10, 11, 12 and 13 stack up through F1. The fourth F1 calls the hook with
// 13, and the box it asks for would be the fifth, so its text goes to stderr instead.
TEST_F(MessageBoxTest, BoxesNestOnlyFourDeep) {
  set_help_hook(help_that_complains);
  // Four F1 go down through the levels, then one Enter closes each open box; the last check finds
  // nothing left over.
  queue({k_f1, k_f1, k_f1, k_f1, k_enter, k_enter, k_enter, k_enter});
  testing::internal::CaptureStderr();
  platform::msg_box(10, "First");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Help for topic 13 is missing\n");
  EXPECT_EQ(help_topics(), (std::vector<int>{10, 11, 12, 13}));
  EXPECT_EQ(platform::headless_pending() + platform::bios_key_waiting(), 0);
}

TEST_F(MessageBoxTest, InfoWindowStaysOpenUntilClosedAndLongLinesStayOnTheScreen) {
  gfx::setfillstyle(gfx::SOLID_FILL, 3);
  gfx::bar(0, 0, 639, 349);
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  Window* w = info_window(7, 7, 1, 4, -1, -1, "Select the menu option that you would like",
                          "to receive Help on.  Tap <ESC> when done.");
  ASSERT_NE(w, nullptr);
  const Box b = drawn_box(toolkit_test::snapshot());
  // The longer line has 42 characters, which the padding makes 50. With 8 more for the margins and
  // 14 for the frame the window is 58 * 8 + 14 = 478 wide.
  const int width = (50 + 8) * 8 + 14;  // the longer line padded by 4 spaces each side
  EXPECT_EQ(b.x2 - b.x1 + 1, width);
  EXPECT_EQ(b.y2 - b.y1 + 1, 8 * 7 + 12);
  // info_window returns with the window still on the screen, and the picture below comes back only
  // when the caller closes it.
  window_close(w);
  EXPECT_TRUE(toolkit_test::screen_equals(before));

  const std::string long_line(300, 'L');
  // At 8 pixels a character this line would need 2400 pixels, so the window has to be limited to
  // the 640 of the screen.
  w = info_window(7, 7, 1, 4, -1, -1, long_line.c_str(), nullptr);
  ASSERT_NE(w, nullptr);
  const Box l = drawn_box(toolkit_test::snapshot());
  EXPECT_GE(l.x1, 0);
  EXPECT_LE(l.x2, 639);
  // A null second line takes no room: the height falls from 68 to 52, one text line of 16 pixels.
  EXPECT_EQ(l.y2 - l.y1 + 1, 8 * 5 + 12);
  window_close(w);
  EXPECT_TRUE(toolkit_test::screen_equals(before));
}

// Standard input without a terminal, so that waiting for a key returns at once.
void no_terminal_on_stdin() { ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr); }

TEST_F(MessageBoxTest, WithoutTheGraphicsScreenMessagesGoToTheConsole) {
  // This redirects stdin for the rest of the process. An ASSERT that fails in the helper leaves
  // only the helper, not this test.
  no_terminal_on_stdin();
  // Has to follow SetUp, which turns the flag on; with it off the same calls write to stderr and
  // leave the screen alone.
  graphics_active = false;
  toolkit_test::random_picture(2);
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  queue({k_enter});
  testing::internal::CaptureStderr();
  platform::msg_box(307, "File %s does not exist", "A.VGX");
  platform::report_error("disk %s", "full");
  errno = EACCES;
  platform::report_sys_error("Unable to open %s", "X");
  // With errno at 0 there is no system error to tell, and the MESSAGE line is left out of the
  // expected text.
  errno = 0;
  platform::report_sys_error("Bad header in %s", "Y");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "File A.VGX does not exist\n"
            "\a\nERROR: disk full\n\nHit any key to quit: \n\n"
            "\a\nERROR:   Unable to open X\n\nMESSAGE: Permission denied\n\n"
            "Hit any key to quit: \n\n"
            "\a\nERROR:   Bad header in Y\n\nHit any key to quit: \n\n");
  EXPECT_TRUE(toolkit_test::screen_equals(before));
  EXPECT_EQ(platform::bios_key_waiting(), (28 << 8) | 13);  // the console does not read keys
}

TEST_F(MessageBoxTest, GoldenBoxes) {
  struct Case {
    const char* golden;
    void (*show)();
  } cases[] = {
      {"message_box_ok", [] { platform::msg_box(-1, "Scene saved as PICTURE.VGX"); }},
      {"message_box_help", [] { platform::report_error("Unable to read %s", "ICONS\\BUT.ICN"); }},
      {"message_box_yes_no", [] { ask_yes_no(50, 40, "Save file before exiting?", 0, 12); }},
      {"message_box_choice",
       [] {
         ask_choice(50, 40, "How should long lines be handled?", "~C~hop text", "~W~rap text", 46,
                    17, 1, 5);
       }},
      {"message_box_prompt",
       [] {
         char buffer[13] = "PICTURE";
         prompt_text(50, 40, buffer, 12, "Enter the name of the scene:", 44);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    SetUp();
    toolkit_test::watch_waiting_screen();
    gfx::setfillstyle(gfx::SOLID_FILL, 1);
    gfx::bar(0, 0, 639, 349);
    c.show();
    ASSERT_FALSE(toolkit_test::waiting_screen().empty());
    // The comparison reads the page as it is now, and the box has already been removed from it, so
    // the picture kept while it waited is put back first.
    toolkit_test::show_waiting_screen();
    EXPECT_TRUE(test_support::page_matches_golden(c.golden));
  }
  // The info window gets a fresh screen of its own and needs no watcher, since it stays open while
  // the page is compared.
  SetUp();
  gfx::setfillstyle(gfx::SOLID_FILL, 1);
  gfx::bar(0, 0, 639, 349);
  Window* w = info_window(7, 7, 1, 4, -1, -1, "Select the menu option that you would like",
                          "to receive Help on.  Tap <ESC> when done.");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(test_support::page_matches_golden("message_box_info"));
  window_close(w);
}

}  // namespace
}  // namespace ui
