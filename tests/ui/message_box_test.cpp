#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "support/golden.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/text_field.h"
#include "ui/toolkit_fixture.h"
#include "ui/waiting_screen.h"

namespace ui {
namespace {

struct Key {
  int scan, ch;
};

constexpr Key k_enter{28, 13};
constexpr Key k_escape{1, 27};
constexpr Key k_f1{59, 0};

std::vector<int> g_help_topics;
void record_help(int topic) { g_help_topics.push_back(topic); }

int count_tones(int hz, int ms) {
  int n = 0;
  for (const platform::ToneRecord& t : platform::headless_tones())
    if (t.hz == hz && t.ms == ms) ++n;
  return n;
}
int error_beeps() { return count_tones(1000, 75); }

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit_test::fresh_toolkit();
    platform::mouse_reset();
    text_field_state_reset();
    message_boxes_install();
    graphics_active = true;
    g_help_topics.clear();
    set_help_hook(record_help);
  }
  void TearDown() override {
    graphics_active = false;
    set_help_hook(nullptr);
    platform::set_message_output({});
  }

  static void queue(const std::vector<Key>& keys) {
    for (const Key& k : keys) platform::headless_key(k.scan, k.ch);
  }
  // After the zoom of the opening window, so that the box sees the press and the release.
  static void click(int x, int y) {
    platform::headless_move(x, y, 300);
    platform::headless_buttons(platform::k_button_left, 10);
    platform::headless_buttons(0, 10);
  }
};

Key letter(char c) {
  static const int scans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  return {scans[c - 'a'], c};
}

TEST_F(MessageBoxTest, QuestionsAnswerByKeyAndRestoreTheScreen) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int (*ask)();
    int reply;
    int keys_left;  // waiting keys the box did not take
  } cases[] = {
      {"yes/no default yes, Enter", {k_enter}, [] { return ask_yes_no(50, 40, "Sure?", 0, 5); },
       1, 0},
      {"yes/no default no, Enter", {k_enter}, [] { return ask_yes_no(50, 40, "Sure?", 1, 5); },
       0, 0},
      {"yes/no Escape", {k_escape}, [] { return ask_yes_no(50, 40, "Sure?", 0, 5); }, -1, 0},
      {"yes/no hot N", {letter('n')}, [] { return ask_yes_no(50, 40, "Sure?", 0, 5); }, 0, 0},
      {"yes/no hot Y", {letter('y')}, [] { return ask_yes_no(50, 40, "Sure?", 1, 5); }, 1, 0},
      {"yes/no no default: Enter swallowed",
       {k_enter, letter('y')},
       [] { return ask_yes_no(50, 40, "Sure?", 2, 5); },
       1,
       0},
      {"choice hot second",
       {letter('e')},
       [] { return ask_choice(50, 40, "Append or erase?", "~A~PPEND", "~E~RASE", 30, 18, 0, 5); },
       1,
       0},
      {"choice default second",
       {k_enter},
       [] {
         return ask_choice(50, 40, "How should long lines be handled?", "~C~hop text",
                           "~W~rap text", 46, 17, 1, 5);
       },
       1,
       0},
      {"choice Escape",
       {k_escape},
       [] { return ask_choice(50, 40, "Append or erase?", "~A~PPEND", "~E~RASE", 30, 18, 0, 5); },
       -1,
       0},
      {"message Enter", {letter('x'), k_enter}, [] { return platform::msg_box(-1, "Done."); }, 0,
       0},
      {"message O", {letter('o')}, [] { return platform::msg_box(12, "Done."); }, 0, 0},
      {"message Escape", {k_escape}, [] { return platform::msg_box(12, "Done."); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    toolkit_test::random_picture(11);
    const toolkit_test::Snapshot before = toolkit_test::snapshot();
    queue(c.keys);
    EXPECT_EQ(c.ask(), c.reply);
    EXPECT_TRUE(toolkit_test::screen_equals(before));
    EXPECT_TRUE(g_help_topics.empty());
    EXPECT_EQ(platform::headless_pending(), 0);
  }
}

TEST_F(MessageBoxTest, ClickingAButtonAnswers) {
  // ask_choice at (50, 40) with a short question: w = 8 x 28 = 224 is wider than both buttons
  // need; the buttons sit 45 pixels above the bottom row (34 + 108 - 1).
  const int w1 = label_extent(" ~Y~ES  ", 1, 1).width, w2 = label_extent("  ~N~O  ", 1, 1).width;
  const int w = 224, g = (w - w1 - w2) / 3, left = 43, bottom = 34 + 12 * 8 + 12 - 1;
  click(left + w - w2 - g + 4 + 5, bottom - 45 + 5);
  EXPECT_EQ(ask_yes_no(50, 40, "Sure?", 0, 5), 0);
  click(left + g + 7 + 5, bottom - 45 + 5);
  EXPECT_EQ(ask_yes_no(50, 40, "Sure?", 1, 5), 1);
  click(5, 5);  // outside: nothing, then the input ends as Escape would
  EXPECT_EQ(ask_yes_no(50, 40, "Sure?", 1, 5), -1);
}

TEST_F(MessageBoxTest, HelpReachesTheHookWithTheTopic) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    void (*show)();
    std::vector<int> topics;
    int error_beeps;
  } cases[] = {
      {"F1 in a message", {k_f1, k_enter}, [] { platform::msg_box(307, "No file."); }, {307}, 0},
      {"HELP button", {letter('h'), k_enter}, [] { platform::msg_box(307, "No file."); },
       {307}, 0},
      {"topic 0 only beeps", {k_f1, letter('h'), k_enter},
       [] { platform::msg_box(0, "No file."); }, {}, 2},
      {"no HELP without a topic", {letter('h'), k_f1, k_enter},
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
         errno = ENOENT;
         platform::report_sys_error("Unable to open file X");
       },
       {301}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    queue(c.keys);
    c.show();
    EXPECT_EQ(g_help_topics, c.topics);
    EXPECT_EQ(error_beeps(), c.error_beeps);
    EXPECT_EQ(platform::headless_pending(), 0);
  }
}

TEST_F(MessageBoxTest, PromptEditsTheBufferAndEscapeRestoresIt) {
  toolkit_test::random_picture(5);
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  char buffer[9] = "OLD";
  queue({{14, 8}, letter('n'), letter('e'), letter('w'), k_enter});
  EXPECT_EQ(prompt_text(50, 40, buffer, 8, "File name:", 44), 1);
  EXPECT_STREQ(buffer, "OLnew");
  EXPECT_TRUE(toolkit_test::screen_equals(before));

  queue({letter('x'), k_escape});
  EXPECT_EQ(prompt_text(50, 40, buffer, 8, "", 44), 0);  // no message: sized from n alone
  EXPECT_STREQ(buffer, "OLnew");
  EXPECT_TRUE(toolkit_test::screen_equals(before));

  // A field wider than the editor takes cannot be edited: not accepted, nothing changed.
  queue({letter('x'), k_enter});
  EXPECT_EQ(prompt_text(10, 40, buffer, 200, nullptr, 44), 0);
  EXPECT_STREQ(buffer, "OLnew");
  EXPECT_TRUE(toolkit_test::screen_equals(before));
}

// The bounding box of the pixels that differ from colour 3, the background of these tests.
struct Box {
  int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
};
Box drawn_box(const toolkit_test::Snapshot& s) {
  Box b;
  for (int y = 0; y < gfx::k_screen_height; ++y)
    for (int x = 0; x < gfx::k_screen_width; ++x) {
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
  Box t;
  for (int y = window.y1 + 31; y <= window.y1 + 38; ++y)
    for (int x = window.x1 + 2; x <= window.x2 - 2; ++x) {
      if (s[size_t(y) * gfx::k_screen_width + size_t(x)] != 0) continue;
      t.x1 = std::min(t.x1, x);
      t.x2 = std::max(t.x2, x);
    }
  return t;
}

TEST_F(MessageBoxTest, MessageBoxSizeFollowsTheTextCutAtSixtyCharacters) {
  const int two_buttons = label_extent("  ~O~K  ", 1, 1).width +
                          label_extent(" ~H~ELP ", 1, 1).width + 60 + 14;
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
    toolkit_test::watch_waiting_screen();
    gfx::setfillstyle(gfx::SOLID_FILL, 3);
    gfx::bar(0, 0, 639, 349);
    const std::string text(size_t(c.length), 'W');
    platform::msg_box(c.topic, "%s", text.c_str());
    const toolkit_test::Snapshot& shown = toolkit_test::waiting_screen();
    ASSERT_FALSE(shown.empty());
    const Box w = drawn_box(shown);
    EXPECT_EQ(w.x2 - w.x1 + 1, c.width);
    EXPECT_EQ(w.y2 - w.y1 + 1, 12 * 8 + 12);
    const int x0 = (639 - (c.width - 14) - 14) / 2;
    EXPECT_EQ(w.x1, x0 - 7);
    const Box t = text_extent(shown, w);
    const int chars = std::min(c.length, 60);
    EXPECT_LE(t.x2 - t.x1 + 1, chars * 8);
    EXPECT_GT(t.x2 - t.x1 + 1, chars * 8 - 8);
  }
}

TEST_F(MessageBoxTest, InfoWindowStaysOpenUntilClosedAndLongLinesStayOnTheScreen) {
  gfx::setfillstyle(gfx::SOLID_FILL, 3);
  gfx::bar(0, 0, 639, 349);
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  Window* w = info_window(7, 7, 1, 4, -1, -1, "Select the menu option that you would like",
                          "to receive Help on.  Tap <ESC> when done.");
  ASSERT_NE(w, nullptr);
  const Box b = drawn_box(toolkit_test::snapshot());
  const int width = (50 + 8) * 8 + 14;  // the longer line padded by 4 spaces each side
  EXPECT_EQ(b.x2 - b.x1 + 1, width);
  EXPECT_EQ(b.y2 - b.y1 + 1, 8 * 7 + 12);
  window_close(w);
  EXPECT_TRUE(toolkit_test::screen_equals(before));

  const std::string long_line(300, 'L');
  w = info_window(7, 7, 1, 4, -1, -1, long_line.c_str(), nullptr);
  ASSERT_NE(w, nullptr);
  const Box l = drawn_box(toolkit_test::snapshot());
  EXPECT_GE(l.x1, 0);
  EXPECT_LE(l.x2, 639);
  EXPECT_EQ(l.y2 - l.y1 + 1, 8 * 5 + 12);
  window_close(w);
  EXPECT_TRUE(toolkit_test::screen_equals(before));
}

// Standard input without a terminal, so that waiting for a key returns at once.
void no_terminal_on_stdin() { ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr); }

TEST_F(MessageBoxTest, WithoutTheGraphicsScreenMessagesGoToTheConsole) {
  no_terminal_on_stdin();
  graphics_active = false;
  toolkit_test::random_picture(2);
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  queue({k_enter});
  testing::internal::CaptureStderr();
  platform::msg_box(307, "File %s does not exist", "A.VGX");
  platform::report_error("disk %s", "full");
  errno = EACCES;
  platform::report_sys_error("Unable to open %s", "X");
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
    toolkit_test::show_waiting_screen();
    EXPECT_TRUE(test_support::page_matches_golden(c.golden));
  }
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
