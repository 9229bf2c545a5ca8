// The project commands as a user meets them, through vgx play: loading from the file selector,
// the output options dialog, saving with its questions, Optimize Scene, New Scene and Exit with
// a save; the files written are checked byte for byte.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "platform/png.h"
#include "support/golden.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

// A file with a fixed time, so that the selector's rows read the same on every run (the editor
// shows local time: the test runs the editor in UTC).
void put_dated(const test_support::WorkFolder& folder, const std::string& rel,
               const std::string& bytes) {
  using namespace std::chrono;
  folder.scratch.put(rel, bytes);
  const sys_seconds when = sys_days{year{2025} / 11 / 16} + hours{12} + minutes{34};
  fs::last_write_time(folder.path(rel), fs::file_time_type::clock::from_sys(when));
}

using test_support::WorkFolder;

std::string list_values(const std::string& file) {
  return test_support::run_program("vgx", "list --values " + file).out;
}

using test_support::shot_matches;

std::string repeat(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}

// A corpus screen in a folder of mixed-case names with a subfolder and a name DOS cannot hold:
// it is picked by typing its name in any case and saved under a new name with a line width of
// 32, a size limit and Auto-Optimize off set in the options dialog; the saved file holds the
// same objects.
TEST(PlayProject, LoadThroughTheSelectorAndSaveWithTheOptions) {
  setenv("TZ", "UTC0", 1);
  WorkFolder folder;
  const std::string chat = [] {
    std::ifstream in(std::string(CANVORA_TEST_DIR) + "/fixtures/script/CHAT.VGX", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }();
  ASSERT_FALSE(chat.empty());
  put_dated(folder, "VGX/Chat.vgx", chat);
  put_dated(folder, "VGX/other.Vgx", "!|c04\n");
  put_dated(folder, "VGX/A long name.vgx", "text\n");
  fs::create_directory(folder.path("VGX/Sub"));
  const test_support::ProcessResult r = folder.play(
      "key F2\nwait 500\nshot selector.png\ntype chat\nkey Enter\nwait 500\n"
      "key ctrl+c\nwait 500\nkey f\nkey Backspace\ntype 32\nkey Enter\n"
      "key m\nkey Backspace\ntype 5000\nkey Enter\nkey p\nshot options.png\nkey Enter\n"
      "wait 300\nkey F3\nwait 500\n" +
          repeat("key Backspace\n", 8) +
          "type saved\nkey Enter\nwait 500\nkey alt+x\nwait 300\nkey Enter\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("file written: VGX/SAVED.VGX"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("question 386"), std::string::npos) << "a new name asks nothing";

  const std::string saved = folder.scratch.get("VGX/SAVED.VGX");
  ASSERT_GE(saved.size(), 4u);
  EXPECT_EQ(saved.substr(saved.size() - 4), "\r\n\r\n") << saved;
  EXPECT_LT(saved.size(), 5000u);
  std::istringstream lines(saved);
  int continued = 0;
  for (std::string line; std::getline(lines, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    EXPECT_LE(line.size(), 32u) << line;
    if (!line.empty() && line.back() == '\\') ++continued;
  }
  EXPECT_GE(continued, 1) << saved;
  const std::string objects = list_values(folder.path("VGX/SAVED.VGX"));
  EXPECT_GT(std::count(objects.begin(), objects.end(), '\n'), 10) << objects;
  EXPECT_EQ(objects, list_values(folder.path("VGX/Chat.vgx")));
  EXPECT_EQ(folder.scratch.get("VGX/Chat.vgx"), chat);

  EXPECT_TRUE(shot_matches(folder.path("selector.png"), "scene_file_selector"));
  EXPECT_TRUE(shot_matches(folder.path("options.png"), "output_options_dialog"));
}

// Optimize Scene removes the unused colour and says so; Exit asks to save the scene that Disable
// Text (from the Windows menu) modified, overwrites the loaded file after the question, and the
// save optimizes again (Auto-Optimize is on in a new setup).
TEST(PlayProject, OptimizeThenExitWithASave) {
  WorkFolder folder;
  folder.scratch.put("VGX/OPT.VGX", "!|c0F|c04|L0A0A5050\n");
  const test_support::ProcessResult r = folder.play(
      "key ctrl+o\nwait 1500\nkey Enter\n"
      "move 300 100\npress right\nwait 100\nmove 430 8\nwait 100\nmove 460 83\nrelease right\n"
      "key alt+x\nkey Enter\nwait 500\nkey Enter\nwait 300\nkey y\nwait 300\nkey Enter\n",
      "-n VGX/OPT.VGX");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const size_t optimized = r.out.find("message 638: 1 command was removed in 3 passes");
  const size_t save = r.out.find("question 347: Save file before exiting?");
  const size_t overwrite = r.out.find("question 386: Overwrite file OPT.VGX?");
  const size_t leave = r.out.find("question 348:       Exit to DOS?");
  ASSERT_NE(optimized, std::string::npos) << r.out;
  ASSERT_NE(save, std::string::npos) << r.out;
  ASSERT_NE(overwrite, std::string::npos) << r.out;
  ASSERT_NE(leave, std::string::npos) << r.out;
  EXPECT_LT(optimized, save);
  EXPECT_LT(save, overwrite);
  EXPECT_LT(overwrite, leave);
  EXPECT_EQ(folder.scratch.get("VGX/OPT.VGX"), "!|1K|c04|L0A0A5050|w0000000000\r\n\r\n");
}

// New Scene empties the scene after its question (Escape keeps it), so that Exit then leaves
// without a question; the file on disk is never touched.
TEST(PlayProject, NewSceneAfterItsQuestion) {
  WorkFolder folder;
  folder.scratch.put("VGX/OPT.VGX", "!|c0F|L0A0A5050\n");
  const test_support::ProcessResult r = folder.play(
      "key alt+n\nwait 300\nkey Esc\nwait 300\nkey alt+n\nwait 300\nkey y\nwait 300\n"
      "shot empty.png\nkey alt+x\n",
      "-n VGX/OPT.VGX");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::string asked = "question 349: All objects will be lost.  Start over?";
  const size_t first = r.out.find(asked);
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(asked, first + 1), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("question 348"), std::string::npos) << "an empty scene exits at once";
  EXPECT_EQ(folder.scratch.get("VGX/OPT.VGX"), "!|c0F|L0A0A5050\n");
  EXPECT_TRUE(shot_matches(folder.path("empty.png"), "editor_start"));
}

// The font, size and drawing mode choosers as the keys open them.
TEST(PlayProject, ChoosersOfTheKeys) {
  WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key alt+f\nwait 300\nshot fonts.png\nkey Esc\nwait 300\n"
      "key ctrl+f\nwait 300\nshot sizes.png\nkey Esc\nwait 300\n"
      "move 200 100\nkey alt+w\nwait 300\nshot modes.png\nkey Esc\nwait 300\nkey alt+x\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(shot_matches(folder.path("fonts.png"), "font_style_chooser"));
  EXPECT_TRUE(shot_matches(folder.path("sizes.png"), "font_size_chooser"));
  EXPECT_TRUE(shot_matches(folder.path("modes.png"), "drawing_modes_chooser"));
}

// CONFIG offers the scripts directories of CANVORA.DIR; the second one chosen, its file loads
// and saves back under its own path.
TEST(PlayProject, ConfigChoosesAnotherScriptsDirectory) {
  WorkFolder folder;
  fs::create_directory(folder.path("MORE"));
  folder.scratch.put("CANVORA.DIR", "VGX: VGX\nVGX: more\n");
  folder.scratch.put("MORE/X.VGX", "!|c0E|L0A0A5050\n");
  const test_support::ProcessResult r = folder.play(
      "key F2\nwait 500\nclick 380 280\nwait 300\nshot dirs.png\nkey Down\nkey Enter\nwait 300\n"
      "type x\nkey Enter\nwait 500\nkey F3\nwait 500\nkey Enter\nwait 300\nkey y\nwait 300\n"
      "key alt+x\nwait 300\nkey Enter\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("question 386: Overwrite file X.VGX  ?"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("file written: MORE/X.VGX"), std::string::npos) << r.out;
  EXPECT_EQ(folder.scratch.get("MORE/X.VGX"), "!|1K|c0E|L0A0A5050\r\n\r\n");
  EXPECT_TRUE(shot_matches(folder.path("dirs.png"), "available_directories"));
}

}  // namespace
