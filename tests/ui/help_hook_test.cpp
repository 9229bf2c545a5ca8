/*
 * Runs the help entry points on the headless platform. A topic goes to an installed hook if there
 * is one; otherwise its text, supplied by a text source, is shown in a window that a key closes.
 * Hook and text source outlive a single test, so the tests set them back to null when done.
 * Results are read from the recorded tones, the count of pending events and the pixels on screen.
 */
#include "ui/help_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_file.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "toolkit_fixture.h"

namespace {

using toolkit_test::screen_equals;
using toolkit_test::snapshot;

// Pixels of colour inside the rectangle.
int count_colour(int x1, int y1, int x2, int y2, unsigned colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += gfx::getpixel(x, y) == colour;
  return n;
}

std::vector<int> g_topics;

TEST(HelpHook, TopicsReachTheInstalledHookAndNoTopicBeeps) {
  toolkit_test::fresh_toolkit();
  g_topics.clear();
  // A lambda without captures can only record into something global, hence g_topics.
  ui::set_help_hook([](int topic) { g_topics.push_back(topic); });
  EXPECT_EQ(ui::show_help_topic(42), 1);
  EXPECT_EQ(ui::show_help_topic(0), 0);
  EXPECT_EQ(ui::show_help_topic(-1), 0);
  ui::set_help_hook(nullptr);
  EXPECT_EQ(g_topics, std::vector<int>{42});
  const auto& tones = platform::headless_tones();
  // The two refused topics, 0 and -1, give one tone each; the assertion stops the test before
  // tones[0] could be read from an empty list.
  ASSERT_EQ(tones.size(), 2u);  // beep_error twice
  EXPECT_EQ(tones[0].hz, 1000);
  EXPECT_EQ(tones[0].ms, 75);
}

// The default: the topic's text from the help file in a plain window, closed by a key.
TEST(HelpHook, WithoutAViewerTheTopicsTextShowsUntilAKey) {
  toolkit_test::fresh_toolkit();
  const std::string path = std::string(CANVORA_DATA_DIR) + "/CANVORA.HLP";
  ASSERT_NE(help_open(path.c_str()), nullptr);
  ui::set_help_text_source(help_load_message);
  toolkit_test::random_picture(4);
  const auto before = snapshot();
  ui::Window* w = ui::help_text_window(help_topic_contents);
  ASSERT_NE(w, nullptr);
  EXPECT_GT(count_colour(w->x, w->y, w->x + w->width - 1, w->y + 30, 1), 20) << "no title";
  EXPECT_GT(count_colour(w->x, w->y + 30, w->x + w->width - 1, w->y + w->height - 1, 0), 100);
  EXPECT_LE(w->width, 640);
  EXPECT_LE(w->height, 350);
  ui::window_close(w);
  EXPECT_TRUE(screen_equals(before));
  // Through F1's road: shown, a key closes it, the picture comes back.
  platform::headless_key(platform::k_scan_enter, 13, 50);
  // The key is queued beforehand because this call returns only after the window has closed.
  EXPECT_EQ(ui::show_help_topic(help_topic_contents), 1);
  EXPECT_EQ(platform::headless_pending(), 0);
  EXPECT_TRUE(screen_equals(before));
  ui::set_help_text_source(nullptr);
  help_close();
}

TEST(HelpHook, LongTextsAreCutToTheScreenAndMissingTopicsBeep) {
  toolkit_test::fresh_toolkit();
  // Static, so that the captureless lambda can reach it and the returned pointer outlives the
  // call.
  static std::string text;
  text = "Title\r\n";
  for (int i = 0; i < 80; ++i) text += std::string(200, char('a' + i % 26)) + "\n";
  ui::set_help_text_source([](int topic) { return topic == 5 ? text.c_str() : nullptr; });
  ui::Window* w = ui::help_text_window(5);
  ASSERT_NE(w, nullptr);
  EXPECT_GE(w->x, 0);
  EXPECT_GE(w->y, 0);
  EXPECT_LE(w->x + w->width, 640);
  EXPECT_LE(w->y + w->height, 350);
  ui::window_close(w);
  EXPECT_EQ(ui::help_text_window(6), nullptr);
  // The tone belongs to topic 6; cutting the long text makes no sound.
  EXPECT_EQ(platform::headless_tones().size(), 1u);
  ui::set_help_text_source(nullptr);
}

}  // namespace
