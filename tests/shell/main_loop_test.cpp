// The main loop's passes: waiting on the backend when idle, and never hanging once input ends.

#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "scene/tool_ids.h"
#include "shell/key_dispatch.h"
#include "support/editor_fixture.h"
#include "tools/tool_framework.h"
#include "ui/text_field.h"

namespace shell {
namespace {

class MainLoop : public test_support::EditorScreen {};

// An idle pass waits on the backend instead of polling again at once: a key due in 500 ms is
// reached in at most about 500 / k_idle_wait_ms passes, not in hundreds.
TEST_F(MainLoop, IdlePassesWaitOnTheBackend) {
  show_overlays();
  platform::headless_key(15, '\t', 500);
  int passes = 1;
  while (main_loop_pass() && passes < 1000) ++passes;
  EXPECT_EQ(toolbox.visible, 0);
  EXPECT_GE(platform::headless_time(), 500u);
  EXPECT_LE(passes, 500 / platform::k_idle_wait_ms + 2);
}

TEST_F(MainLoop, LastKeyHoldsThePassKeyAndIsClearedAfter) {
  platform::headless_shift(platform::k_alt_mask);
  platform::headless_key(124, 0, 1);
  platform::headless_move(10, 10, 50);
  main_loop_pass();
  main_loop_pass();
  EXPECT_EQ(last_key.scan, 124);
  EXPECT_EQ(last_key.ch, 0);
  EXPECT_EQ(last_key.shift, platform::k_alt_mask);
  main_loop_pass();
  EXPECT_EQ(last_key.scan, 0);
  EXPECT_EQ(last_key.shift, 0);
}

std::vector<std::string> g_questions;
void note_question(const char* kind, int, const char* text) {
  if (std::string(kind) == "question") g_questions.push_back(text);
}

// A modifier pressed and let go within one poll, before the loop takes its key: the key still
// counts as typed with it.
TEST_F(MainLoop, AQuickModifierStillCountsForItsKey) {
  const platform::MessageWatcher old = platform::set_message_watcher(note_question);
  scene_add_bare(kind_erase_text);  // something to lose, so that Exit asks
  // Escape after the chord answers a question it opens.
  auto quick = [](int mods, int scan, int ch) {
    platform::headless_shift(mods, 1);
    platform::headless_key(scan, ch);
    platform::headless_shift(0);
    platform::headless_key(platform::k_scan_escape, 27, 50);
    while (main_loop_pass()) {
    }
  };
  quick(platform::k_ctrl_mask, 18, 5);  // Ctrl-E: the Edit Region tool
  EXPECT_EQ(current_tool.id, tool_edit_region);
  EXPECT_TRUE(g_questions.empty());
  quick(platform::k_alt_mask, 45, 0);  // Alt-X: the exit question, not X's tool
  EXPECT_EQ(g_questions, std::vector<std::string>{"      Exit to DOS?       "});
  EXPECT_EQ(current_tool.id, tool_edit_region);
  platform::set_message_watcher(old);
}

// A left button pressed on the toolbox's title and never released: the drag ends with the
// input, and the loop returns instead of waiting for a release that cannot come.
TEST_F(MainLoop, EndsWhenInputEndsEvenWithAButtonHeld) {
  show_overlays();
  platform::headless_move(toolbox.left + 60, toolbox.top + 5, 1);
  platform::headless_buttons(platform::k_button_left, 5);
  platform::headless_move(toolbox.left + 90, toolbox.top + 40, 5);
  main_loop();
  EXPECT_EQ(platform::headless_pending(), 0);
}

TEST_F(MainLoop, SetsTheTextFieldHookThatAnswersAltV) {
  ui::g_text_field.alt_text_hook = nullptr;
  main_loop();
  ASSERT_EQ(ui::g_text_field.alt_text_hook, &alt_text_for_key);
  EXPECT_EQ(alt_text_for_key(0, 47, 0), nullptr);  // V without Alt
  EXPECT_EQ(alt_text_for_key(0, 48, platform::k_alt_mask), nullptr);
  EXPECT_TRUE(platform::headless_tones().empty());
  // Alt-V: the host variable dialog, its name typed and accepted; Escape gives nothing.
  ui::text_fields_install();
  platform::headless_key(30, 'a', 1);
  platform::headless_key(48, 'b', 1);
  platform::headless_key(platform::k_scan_enter, '\r', 1);
  platform::headless_key(platform::k_scan_enter, '\r', 1);
  const char* typed = alt_text_for_key(0, 47, platform::k_alt_mask);
  ASSERT_NE(typed, nullptr);
  EXPECT_STREQ(typed, "\x01N/AB\x01");
  platform::headless_key(platform::k_scan_escape, 27, 1);
  EXPECT_EQ(alt_text_for_key(0, 47, platform::k_alt_mask), nullptr);
  EXPECT_EQ(ui::g_text_field.alt_text_hook, &alt_text_for_key);  // given back by the dialog
}

}  // namespace
}  // namespace shell
