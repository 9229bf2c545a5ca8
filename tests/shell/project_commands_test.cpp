/*
 * Runs the exit, new scene, redraw, system information and zooming windows commands against a
 * headless editor and checks what they asked and what they changed. Each test rebuilds the editor,
 * queues its key answers, empties g_shown and only then calls the command, because the answers
 * must already be waiting when a question opens. The message watcher appends what is shown to
 * g_shown, which is compared afterwards with the expected texts in order. Watcher, backend and
 * scene are global, so the tests put them back when they finish.
 */
#include "shell/project_commands.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "render/renderer.h"
#include "render/toolbox.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "shell/key_dispatch.h"
#include "shell/leave.h"
#include "shell/setup_file.h"
#include "shell/startup.h"
#include "ui/background.h"
#include "ui/draw.h"
#include "ui/menubar.h"
#include "ui/message_box.h"

namespace {

std::vector<std::string> g_shown;
// Joins kind, topic and text into one string, so a single comparison checks all three. It only
// appends, so a test must clear g_shown before the command it examines.
void watch(const char* kind, int topic, const char* text) {
  g_shown.push_back(std::string(kind) + " " + std::to_string(topic) + " " + text);
}

// Compared character for character, so the padding spaces in k_leave count too.
const std::string k_save = "question 347 Save file before exiting?";
const std::string k_leave = "question 348       Exit to DOS?       ";

// Exit with the scene as given and the answers as keys: whether the editor ended, and what
// was asked.
struct ExitRun {
  // True only when a ProgramExit with code 0 was thrown; a normal return and a nonzero code both
  // give false.
  bool left;
  size_t beeps;
};

// The editor's state as start-up leaves it, on the headless screen.
void fresh_editor() {
  reset_global_state();
  gfx::initgraph();
  platform::headless_install();
  platform::toolkit_state_reset();
  ui::toolkit_drawing_reset();
  ui::clipbuf_create();
  ui::graphics_active = true;
}

// Answers for the questions: y and n, Enter, Escape.
void queue_answers(const std::string& keys) {
  for (char k : keys) {
    // Any character other than Enter, Escape and y is sent with the scan code meant for n, so key
    // strings should hold only these four answers.
    if (k == '\r')
      platform::headless_key(platform::k_scan_enter, '\r');
    else if (k == 27)
      platform::headless_key(platform::k_scan_escape, 27);
    else
      platform::headless_key(k == 'y' ? 0x15 : 0x31, k);
  }
}

ExitRun run_exit(int objects, int modified, const std::string& keys) {
  fresh_editor();
  for (int i = 0; i < objects; ++i) scene_add_bare(kind_erase_text);
  // Set after the objects are added, so the value from the table stands whatever adding does to
  // the flag. It also allows a modified scene with no objects.
  scene_modified = modified;
  queue_answers(keys);
  g_shown.clear();
  ExitRun run{false, 0};
  // Google Test allows one stdout capture at a time, so it must be ended below on both paths,
  // whether exit_program returns or throws.
  testing::internal::CaptureStdout();
  try {
    exit_program();
  } catch (const ProgramExit& exit) {
    run.left = exit.code == 0;
  }
  testing::internal::GetCapturedStdout();
  run.beeps = platform::headless_tones().size();
  ui::graphics_active = false;
  scene_clear();
  return run;
}

TEST(ExitProgram, AsksWhatTheSceneNeedsAndLeavesOnlyOnYes) {
  platform::MessageWatcher old = platform::set_message_watcher(watch);
  struct Case {
    const char* what;
    int objects, modified;
    std::string keys;
    bool left;
    std::vector<std::string> asked;
    size_t beeps;
  };
  // The default of the exit question depends on the path to it. With three objects and no changes,
  // Enter means YES and the editor ends. With changes and keys "n\r", n declines the save, the
  // exit question then proposes NO, and the same Enter stays.
  const Case cases[] = {
      {"empty scene: no question", 0, 0, "", true, {}, 0},
      {"unmodified: Exit to DOS, default YES", 3, 0, "\r", true, {k_leave}, 0},
      {"unmodified, NO stays", 3, 0, "n", false, {k_leave}, 0},
      {"unmodified, Escape stays", 3, 0, "\x1b", false, {k_leave}, 0},
      {"declined save proposes NO", 3, 1, "n\r", false, {k_save, k_leave}, 0},
      {"declined save, then YES", 3, 1, "ny", true, {k_save, k_leave}, 0},
      {"save question defaults to YES; a cancelled save stays", 3, 1, "\r\x1b", false, {k_save}, 0},
      {"Escape at the save question ends the command", 3, 1, "\x1b", false, {k_save}, 0},
      {"modified but empty: no second question", 0, 1, "n", true, {k_save}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExitRun run = run_exit(c.objects, c.modified, c.keys);
    EXPECT_EQ(run.left, c.left);
    EXPECT_EQ(g_shown, c.asked);
    EXPECT_EQ(run.beeps, c.beeps);
  }
  // EXPECT failures do not leave the function, so a failing row still reaches this restore.
  platform::set_message_watcher(old);
  platform::set_backend(nullptr);
}

// The project command tests: every question watched, the headless editor given back after.
class ProjectCommand : public testing::Test {
 protected:
  void SetUp() override { old_watcher_ = platform::set_message_watcher(watch); }
  // Also runs when a failed ASSERT ends a test early, so the cleanup belongs here and not at the
  // end of each test.
  void TearDown() override {
    ui::graphics_active = false;
    platform::set_message_output({});
    platform::set_message_watcher(old_watcher_);
    platform::set_backend(nullptr);
  }

 private:
  platform::MessageWatcher old_watcher_ = nullptr;
};

// New Scene asks "Start over?" and, while the zoom editor's edits are on the screen, both
// discard questions; only YES to all of them empties the scene.
TEST_F(ProjectCommand, NewSceneAsksOnATableOfIconEditsAndAnswers) {
  const std::string start = "question 349 All objects will be lost.  Start over?";
  const std::string discard = "question 111 Discard Icon modifications?";
  const std::string sure = "question 661 Are you sure?";
  struct Case {
    int icon_edits;
    std::string keys;
    std::vector<std::string> asked;
    bool emptied;
  };
  // Keys are used up in question order. With icon edits, "yn" accepts starting over and refuses
  // the discard, so the third question is not asked and all three objects stay.
  const Case cases[] = {
      {0, "y", {start}, true},
      {0, "\r", {start}, false},  // the default is NO
      {0, "\x1b", {start}, false},
      {1, "yyy", {start, discard, sure}, true},
      {1, "yn", {start, discard}, false},
      {1, "yy\x1b", {start, discard, sure}, false},
      {1, "yy\r", {start, discard, sure}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    fresh_editor();
    for (int i = 0; i < 3; ++i) scene_add_bare(kind_erase_text);
    scene_modified = 1;
    renderer.icon_modified = c.icon_edits;
    queue_answers(c.keys);
    g_shown.clear();
    new_scene();
    EXPECT_EQ(g_shown, c.asked);
    EXPECT_EQ(Scene.count, c.emptied ? 0u : 3u);
    EXPECT_EQ(scene_modified, c.emptied ? 0 : 1);
    // A refused run still holds its three objects; they are removed here so that the next row
    // counts from zero.
    scene_clear();
  }
}

// Every command that rebuilds the screen asks before the zoom editor's edits are lost; NO
// leaves the tool, the scene and the edits as they were.
TEST_F(ProjectCommand, DiscardIconGuardsTheCommandsThatRebuildTheScreen) {
  const std::vector<std::string> asked = {"question 111 Discard Icon modifications?"};
  const shell::CommandRef guarded[] = {{shell::Cmd::redraw, 0},
                                       {shell::Cmd::redraw, 1},
                                       {shell::Cmd::edit_region_tool, tool_edit_region},
                                       {shell::Cmd::optimize_scene, 0},
                                       {shell::Cmd::load_scene, 0}};
  for (const shell::CommandRef& command : guarded) {
    SCOPED_TRACE(shell::command_name(command.cmd));
    fresh_editor();
    scene_add_bare(kind_color);
    renderer.icon_modified = 1;
    // One answer is enough, since NO at the first question must end the command without a second
    // one.
    queue_answers("n");
    g_shown.clear();
    shell::run_command(command);
    EXPECT_EQ(g_shown, asked);
    EXPECT_EQ(renderer.icon_modified, 1);
    // No tool is chosen after fresh_editor, so this is the starting tool. It matters most for the
    // edit_region_tool entry, which would otherwise change it.
    EXPECT_EQ(current_tool.id, tool_line);
    EXPECT_EQ(Scene.count, 1u);
    scene_clear();
  }
}

TEST_F(ProjectCommand, SystemInfoShowsFreeMemoryAndDisk) {
  fresh_editor();
  ui::message_boxes_install();
  queue_answers("\r");
  g_shown.clear();
  system_info();
  // An ASSERT, because g_shown[0] is read next and must exist.
  ASSERT_EQ(g_shown.size(), 1u);
  // The amounts vary by machine, so only their form is checked: 1,234,567 matches, 1234 does not.
  EXPECT_TRUE(std::regex_match(
      g_shown[0], std::regex("message 331 Memory: [0-9]{1,3}(,[0-9]{3})* bytes \\.\\.\\. Disk: "
                             "[0-9]{1,3}(,[0-9]{3})*")))
      << g_shown[0];
}

// Alt-Z flips the switch, its check mark and what windows do: with it off a window opens and
// closes without the zoom's waits (about a quarter of a second).
TEST_F(ProjectCommand, ZoomingWindowsSwitchReachesTheWindows) {
  fresh_editor();
  ui::message_boxes_install();
  // Opens and closes one window and returns the time that passed on the headless clock.
  auto window_ms = [] {
    const uint32_t start = platform::headless_time();
    ui::window_close(ui::window_open(100, 100, 200, 100, 7, 7, ui::window_style_box));
    return platform::headless_time() - start;
  };
  EXPECT_GT(window_ms(), 100u);
  const std::string shown[] = {"message 180 Zooming Windows are now DISABLED",
                               "message 180 Zooming Windows are now ENABLED"};
  // The switch starts on, so pass 0 turns it off and pass 1 turns it on again. The short time is
  // checked in pass 0 only; the long one is measured again after the loop.
  for (int i = 0; i < 2; ++i) {
    g_shown.clear();
    platform::headless_key(platform::k_scan_enter, '\r');
    toggle_zooming_windows();
    EXPECT_EQ(ui::g_toolkit_drawing.zoom_windows, i == 0 ? 0 : 1);
    EXPECT_EQ(ui::menu_checked(ui::menu_options, ui::options_menu::zooming_windows),
              ui::g_toolkit_drawing.zoom_windows);
    EXPECT_EQ(g_shown, std::vector<std::string>{shown[i]});
    if (i == 0) {
      EXPECT_LT(window_ms(), 10u);
    }
  }
  EXPECT_GT(window_ms(), 100u);
}

}  // namespace
