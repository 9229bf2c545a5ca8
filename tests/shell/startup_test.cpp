// The editor run in this process on the headless backend, for the ends a script cannot reach:
// no mouse, and the window being closed.

#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "images/resource.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/toolkit_state.h"
#include "shell/directories.h"
#include "shell/setup_file.h"
#include "support/golden.h"
#include "support/work_folder.h"
#include "ui/draw.h"
#include "ui/menubar.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> g_shown;
void watch(const char* kind, int topic, const char* text) {
  g_shown.push_back(std::string(kind) + " " + std::to_string(topic) + " " + text);
}

class EditorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.root.empty());
    for (const char* d : test_support::k_directory_layout)
      fs::create_directory(fs::path(scratch.root) / d);
    scratch.put("CANVORA.DIR", std::string("CONFIG: .\\\nCONFIG: ") + CANVORA_DATA_DIR + "/\n");
    scratch.put("VGX/ONE.VGX", "!|L00001010\n");
    old_cwd = fs::current_path();
    fs::current_path(scratch.root);
    platform::headless_install();
    g_shown.clear();
    old_watcher = platform::set_message_watcher(watch);
  }
  void TearDown() override {
    platform::set_message_watcher(old_watcher);
    platform::set_backend(nullptr);
    fs::current_path(old_cwd);
  }
  // run_editor with args; out gets what it printed.
  int run(std::vector<std::string> args, std::string& out) {
    args.insert(args.begin(), "canvora");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = run_editor(int(argv.size()), argv.data());
    out = testing::internal::GetCapturedStdout();
    out += testing::internal::GetCapturedStderr();
    return code;
  }

  test_support::ScratchDir scratch;
  fs::path old_cwd;
  platform::MessageWatcher old_watcher = nullptr;
};

TEST_F(EditorRun, WithoutAMouseItStopsWithTenBeforeTheBanner) {
  platform::headless_set_mouse_installed(0);
  std::string out;
  EXPECT_EQ(run({"-m", "-n"}, out), 10);
  EXPECT_NE(out.find("\nNo mouse was found.\n\nHit any key to quit: "), std::string::npos) << out;
  EXPECT_EQ(out.find("CANVORA.EXE"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists("CANVORA.CNF"));
}

TEST_F(EditorRun, ClosingTheWindowRunsExit) {
  // An empty scene leaves without a question, with the farewell.
  platform::headless_close(50);
  std::string out;
  EXPECT_EQ(run({"-n"}, out), 0);
  EXPECT_TRUE(g_shown.empty());
  EXPECT_NE(out.find("Thank you for using Canvora"), std::string::npos) << out;

  // With a scene the question comes; NO keeps the editor, which ends once input is over.
  platform::headless_install();
  platform::headless_close(50);
  platform::headless_key(0x31, 'n', 200);
  EXPECT_EQ(run({"ONE"}, out), 0);
  EXPECT_EQ(g_shown, std::vector<std::string>{"question 348       Exit to DOS?       "});
}

// The intro screen comes only without any argument; it leaves its picture on page 1.
TEST_F(EditorRun, AnyArgumentSuppressesTheIntroScreen) {
  struct Case {
    std::vector<std::string> args;
    bool intro;
  };
  const Case cases[] = {
      {{}, true}, {{"-n"}, false}, {{"-z"}, false}, {{"missing"}, false}, {{"ONE"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no argument" : c.args[0]);
    platform::headless_install();
    platform::headless_key(57, ' ', 300);
    platform::headless_close(100);
    std::string out;
    ASSERT_EQ(run(c.args, out), 0) << out;
    gfx::setactivepage(1);
    bool drawn = false;
    for (int y = 0; y < gfx::k_screen_height && !drawn; y += 7)
      for (int x = 0; x < gfx::k_screen_width && !drawn; x += 7) drawn = gfx::getpixel(x, y) != 0;
    gfx::setactivepage(0);
    EXPECT_EQ(drawn, c.intro);
  }
}

// -Z starts without zooming windows, but a setup file read later gives its own value again.
TEST_F(EditorRun, ZoomingWindowsFollowTheSwitchAndThenTheSetupFile) {
  struct Case {
    const char* what;
    const char* args;
    int stored;  // zooming windows in an existing CANVORA.CNF; -1 for none
    int zoom;
  };
  const Case cases[] = {
      {"no switch, no file", "-n", -1, 1},
      {"-z, no file: the new file keeps it off", "-nz", -1, 0},
      {"-z, the file says on", "-nz", 1, 1},
      {"no switch, the file says off", "-n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("CANVORA.CNF");
    if (c.stored >= 0) {
      SetupRecord r{};
      r.zooming_windows = uint16_t(c.stored);
      r.bezier_segments = 50;
      scratch.put("CANVORA.CNF", std::string(reinterpret_cast<const char*>(&r), sizeof r));
    }
    platform::headless_install();
    platform::headless_close(50);
    std::string out;
    ASSERT_EQ(run({c.args}, out), 0) << out;
    EXPECT_EQ(ui::g_toolkit_drawing.zoom_windows, c.zoom);
    EXPECT_EQ(ui::menu_checked(ui::menu_options, ui::options_menu::zooming_windows), c.zoom);
    SetupRecord saved{};
    std::string bytes = scratch.get("CANVORA.CNF");
    ASSERT_EQ(bytes.size(), sizeof saved);
    std::memcpy(&saved, bytes.data(), sizeof saved);
    EXPECT_EQ(saved.zooming_windows, c.zoom);
  }
}

// The intro screen as it stands when a key ends it: page 1 keeps the picture, page 0 is shown
// cleared.
TEST_F(EditorRun, TheIntroScreenMatchesItsGoldenPicture) {
  clear_directory_config();
  ASSERT_EQ(read_directory_config(), 0);
  ASSERT_EQ(ui::resource_load_all(), 0);
  gfx::initgraph();
  platform::headless_install();
  platform::toolkit_state_reset();
  platform::headless_key(57, ' ', 500);
  show_intro();
  EXPECT_EQ(platform::headless_pending(), 0);
  EXPECT_EQ(gfx::getvisualpage(), 0);
  EXPECT_EQ(gfx::getactivepage(), 0);
  EXPECT_EQ(gfx::getpixel(320, 150), 0);
  EXPECT_TRUE(test_support::page_matches_golden("intro_screen", 1));
  ui::resource_free_all();
  clear_directory_config();
}

}  // namespace

namespace {

// The tool the editor starts with is one that draws: a drag right after start-up makes a line,
// which Save Scene writes.
TEST(EditorStart, TheFirstDragDrawsALine) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "drag 40 60 48 64\nkey F3\nwait 300\ntype first\nkey Enter\nwait 300\nkey alt+x\nkey y\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(folder.scratch.get("VGX/FIRST.VGX").find("|L141O1C1S"), std::string::npos)
      << folder.scratch.get("VGX/FIRST.VGX");
}

}  // namespace
