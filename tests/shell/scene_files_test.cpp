// Load Scene and Save Scene with their questions, driven by keys on the headless editor screen
// in a folder of scripts: what is asked, what the scene holds afterwards and what is on disk.

#include "shell/scene_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "elements/mouse_regions.h"
#include "script/output_options.h"
#include "script/reader.h"
#include "script/writer.h"
#include "shell/directories.h"
#include "shell/leave.h"
#include "shell/project_commands.h"
#include "support/editor_fixture.h"
#include "support/scratch_dir.h"
#include "ui/message_box.h"
#include "ui/text_field.h"

namespace {

const std::string k_a = "!|c0F|L0A0A5050\n";  // two objects
const std::string k_b = "!|c04|R0A0A1414|c02\n";  // three objects

std::vector<std::string> g_shown;
void watch(const char* kind, int topic, const char* text) {
  g_shown.push_back(std::string(kind) + " " + std::to_string(topic) + " " + text);
}

constexpr const char* k_choice =
    "question 343 Append to Scene, or Erase existing Scene before Loading?";
constexpr const char* k_save_first = "question 344 Save file before Loading?";
constexpr const char* k_overwrite_c = "question 386 Overwrite file C.VGX  ?";

// Keys: printable characters typed, '\r' Enter, 27 Escape.
void keys(const std::string& text) {
  static const int letter_scans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (char c : text) {
    if (c == '\r')
      platform::headless_key(28, 13);
    else if (c == 27)
      platform::headless_key(1, 27);
    else if (c >= 'a' && c <= 'z')
      platform::headless_key(letter_scans[c - 'a'], c);
    else
      platform::headless_key(2, c);
  }
}

class SceneFilesFlow : public test_support::EditorScreen {
 protected:
  test_support::ScratchDir dir;
  char old_cwd[4096] = {};
  platform::MessageWatcher old_watcher = nullptr;

  void SetUp() override {
    EditorScreen::SetUp();
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    dir.put("VGX/A.VGX", k_a);
    dir.put("VGX/B.VGX", k_b);
    ASSERT_EQ(chdir(dir.root.c_str()), 0);
    ASSERT_EQ(read_directory_config(), 0);
    ui::text_fields_install();
    scene_files_install();
    scene_files = SceneFiles{};
    save_state.target.clear();
    setup = SetupRecord{};
    wrap_width = 0;
    ui::graphics_active = true;
    g_shown.clear();
    old_watcher = platform::set_message_watcher(watch);
  }
  void TearDown() override {
    platform::set_message_watcher(old_watcher);
    ui::graphics_active = false;
    clear_directory_config();
    EXPECT_EQ(chdir(old_cwd), 0);
    EditorScreen::TearDown();
  }
  // The scene as the file A.VGX leaves it, modified or not.
  void scene_of_a(int modified) {
    ASSERT_EQ(load_script_file("VGX/A.VGX"), 1);
    scene_modified = modified;
  }
  std::vector<std::string> shown_messages() const {
    std::vector<std::string> out;
    for (const Message& m : messages()) out.push_back(std::to_string(m.topic) + " " + m.text);
    return out;
  }
};

TEST_F(SceneFilesFlow, LoadQuestionsOnATableOfSceneAndAnswers) {
  struct Case {
    const char* what;
    int objects;   // 0 empty scene, else the scene of A.VGX
    int modified;
    std::string keys;
    std::vector<std::string> asked;
    size_t objects_after;
    int modified_after;
    const char* name_after;  // the scene's file name
    bool c_written;          // the save before loading wrote VGX\C.VGX
  };
  const Case cases[] = {
      {"empty scene loads without a question", 0, 0, "b\r", {}, 3, 0, "VGX\\B.VGX", false},
      {"Escape in the selector", 2, 1, "\x1b", {}, 2, 1, "", false},
      {"Escape at append or erase", 2, 0, "b\r\x1b", {k_choice}, 2, 0, "", false},
      {"append keeps the old objects first", 2, 1, "b\ra", {k_choice}, 5, 0, "VGX\\B.VGX", false},
      {"erase of an unmodified scene asks nothing more", 2, 0, "b\re", {k_choice}, 3, 0,
       "VGX\\B.VGX", false},
      {"Escape at the save question keeps everything", 2, 1, "b\re\x1b", {k_choice, k_save_first},
       2, 1, "", false},
      {"NO: erased and loaded", 2, 1, "b\ren", {k_choice, k_save_first}, 3, 0, "VGX\\B.VGX", false},
      {"YES, then the save cancelled: nothing lost", 2, 1, "b\rey\x1b", {k_choice, k_save_first},
       2, 1, "", false},
      {"YES saves, then erases and loads", 2, 1, "b\reyc\r", {k_choice, k_save_first}, 3, 0,
       "VGX\\B.VGX", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene_clear();
    std::remove("VGX/C.VGX");
    if (c.objects) scene_of_a(c.modified);
    scene_modified = c.modified;
    scene_files = SceneFiles{};
    g_shown.clear();
    keys(c.keys);
    load_scene();
    EXPECT_EQ(g_shown, c.asked);
    EXPECT_EQ(Scene.count, c.objects_after);
    EXPECT_EQ(scene_modified, c.modified_after);
    EXPECT_STREQ(scene_files.name, c.name_after);
    EXPECT_EQ(dir.get("VGX/C.VGX"), c.c_written ? "!|1K|c0F|L0A0A5050\r\n\r\n" : "");
    EXPECT_EQ(dir.get("VGX/A.VGX"), k_a);
  }
}

// Names the loader refuses: each shows its message, the selector comes back (Escape closes it)
// and the scene stays as it was.
TEST_F(SceneFilesFlow, LoadRefusesWhatIsNoScriptFile) {
  ASSERT_EQ(mkfifo((dir.root + "/VGX/F.VGX").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((dir.root + "/VGX/D.VGX").c_str(), 0755), 0);
  struct Case {
    const char* typed;
    std::string message;
  };
  const Case cases[] = {
      {"zz", "307 File does not exist..."},
      {"f", "634 That is not a valid filename"},  // a FIFO is never opened
      {"d", "634 That is not a valid filename"},  // nor a folder
      {"bin", "-1 BIN.VGX is not a script file"},
  };
  dir.put("VGX/BIN.VGX", std::string("\x05\x00\x07\x00\xff\x00", 6));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    scene_of_a(1);
    messages().clear();
    keys(std::string(c.typed) + "\r\x1b");
    load_scene();
    EXPECT_EQ(shown_messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(Scene.count, 2u);
    EXPECT_EQ(scene_modified, 1);
    scene_clear();
  }
}

// A host file whose name DOS cannot hold is listed first here (" A long name»" sorts before
// " A.VGX") and opens under its own spelling when its row is clicked.
TEST_F(SceneFilesFlow, AHostOnlyNameLoadsFromItsRow) {
  dir.put("VGX/A long name.vgx", "!|c01\n");
  platform::headless_move(200, 47, 400);  // once the window has zoomed open
  platform::headless_buttons(1, 5);
  platform::headless_buttons(0, 5);
  load_scene();
  EXPECT_EQ(Scene.count, 1u);
  EXPECT_STREQ(scene_files.name, "VGX\\A long name.vgx");
  EXPECT_EQ(save_state.target, "VGX\\A long name.vgx");
}

TEST_F(SceneFilesFlow, AppendIsRefusedOverMouseRegions) {
  dir.put("VGX/M.VGX", "!|1M000000HR9P0000001Go\n");
  ASSERT_EQ(load_script_file("VGX/M.VGX"), 1);
  RedrawScene(0);
  ASSERT_GT(mouse_regions.count, 0);
  keys("b\ra");
  load_scene();
  EXPECT_EQ(shown_messages(),
            std::vector<std::string>{"308 Base scene contains Mouse Regions.  You cannot Append"});
  EXPECT_EQ(Scene.count, 1u);
}

// Save: the overwrite question, and failures that leave the old file and the scene alone.
TEST_F(SceneFilesFlow, SaveOnATableOfTargetsAndAnswers) {
  struct Case {
    const char* what;
    std::string keys;
    int32_t max_size;
    int result;
    std::vector<std::string> asked;
    std::vector<std::string> messages;
    bool replaced;  // C.VGX holds the scene afterwards
  };
  const std::string written = "!|1K|c0F|L0A0A5050\r\n\r\n";
  const Case cases[] = {
      {"Escape in the selector", "\x1b", 0, 0, {}, {}, false},
      {"NO keeps the file", "c\rn", 0, 0, {k_overwrite_c}, {}, false},
      {"Escape keeps the file", "c\r\x1b", 0, 0, {k_overwrite_c}, {}, false},
      {"YES replaces it", "c\ry", 0, 1, {k_overwrite_c}, {}, true},
      {"over the size limit", "c\ry", 10, 0, {k_overwrite_c}, {"632 File is larger than 9 bytes!"},
       false},
      {"a new name DOS cannot hold", "averyverylongname\r\x1b", 0, 0, {},
       {"634 That is not a valid filename"}, false},
      {"a FIFO under the name", "f\r", 0, 0, {}, {"634 Cannot save to F.VGX: not a regular file"},
       false},
  };
  ASSERT_EQ(mkfifo((dir.root + "/VGX/F.VGX").c_str(), 0644), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.put("VGX/C.VGX", "old\r\n");
    scene_clear();
    scene_of_a(1);
    scene_files = SceneFiles{};
    setup.max_size = c.max_size;
    g_shown.clear();
    messages().clear();
    keys(c.keys);
    EXPECT_EQ(save_scene(), c.result);
    EXPECT_EQ(g_shown, c.asked);
    EXPECT_EQ(shown_messages(), c.messages);
    EXPECT_EQ(dir.get("VGX/C.VGX"), c.replaced ? written : "old\r\n");
    EXPECT_EQ(scene_modified, c.result ? 0 : 1);
    EXPECT_STREQ(scene_files.name, c.result ? "VGX\\C.VGX" : "");
    EXPECT_EQ(Scene.count, 2u);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.root + "/VGX/AVERYVERYLONGNAME.VGX"));
  // A new name is written without a question.
  setup.max_size = 0;
  g_shown.clear();
  keys("new\r");
  EXPECT_EQ(save_scene(), 1);
  EXPECT_TRUE(g_shown.empty());
  EXPECT_EQ(dir.get("VGX/NEW.VGX"), written);
}

// Save & Exit leaves only once the file is written.
TEST_F(SceneFilesFlow, SaveAndExitLeavesAfterTheSave) {
  scene_of_a(1);
  keys("\x1b");
  save_and_exit();  // returns: the save was cancelled
  EXPECT_EQ(scene_modified, 1);
  keys("c\r");
  int code = -1;
  testing::internal::CaptureStdout();
  try {
    save_and_exit();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.get("VGX/C.VGX"), "!|1K|c0F|L0A0A5050\r\n\r\n");
}

TEST_F(SceneFilesFlow, SaveIntoAReadOnlyFolderChangesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  dir.put("VGX/C.VGX", "old\r\n");
  scene_of_a(1);
  ASSERT_EQ(chmod((dir.root + "/VGX").c_str(), 0555), 0);
  keys("c\ry");
  EXPECT_EQ(save_scene(), 0);
  chmod((dir.root + "/VGX").c_str(), 0755);
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(dir.get("VGX/C.VGX"), "old\r\n");
  EXPECT_EQ(scene_modified, 1);
}

// The options dialog on keys: hot letters toggle boxes and open fields, a width outside
// 10-32000 is refused with the last valid one put back, Add CLS brings Leading C/R, and only
// OK stores anything.
TEST_F(SceneFilesFlow, OutputOptionsDialogRules) {
  struct Case {
    const char* what;
    std::string keys;
    int result;
    int width, no_wrap, leading, form_feed, one_per_line;
    int32_t max_size;
    std::vector<std::string> messages;
  };
  const std::string bs = "\b";
  const Case cases[] = {
      {"Escape stores nothing", "f" + bs + "40\r\x1b", 0, 0, 0, 0, 0, 0, 0, {}},
      {"width 40 and OK", "f" + bs + "40\r\r", 1, 40, 0, 0, 0, 0, 0, {}},
      {"width 5 refused", "f" + bs + "5\r\r", 1, 0, 0, 0, 0, 0, 0,
       {"640 Enter a value from 10-32000"}},
      {"empty width turns wrap off", "f" + bs + "\r\r", 1, 0, 1, 0, 0, 0, 0, {}},
      {"Add CLS brings Leading C/R", "a\r", 1, 0, 0, 1, 1, 0, 0, {}},
      {"Leading C/R off takes Add CLS", "al\r", 1, 0, 0, 0, 0, 0, 0, {}},
      {"1 toggles one command per line", "1\r", 1, 0, 0, 0, 0, 1, 0, {}},
      {"max size", "m" + bs + "2500\r\r", 1, 0, 0, 0, 0, 0, 2500, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup = SetupRecord{};
    wrap_width = 0;
    messages().clear();
    for (char k : c.keys) {
      if (k == '\b')
        platform::headless_key(14, 8);
      else
        keys(std::string(1, k));
    }
    EXPECT_EQ(output_options_dialog(), c.result);
    EXPECT_EQ(wrap_width, c.width);
    EXPECT_EQ(setup.file_width, c.width);
    EXPECT_EQ(setup.no_wrap, c.no_wrap);
    EXPECT_EQ(setup.leading_line_end, c.leading);
    EXPECT_EQ(setup.form_feed, c.form_feed);
    EXPECT_EQ(setup.one_per_line, c.one_per_line);
    EXPECT_EQ(int32_t{setup.max_size}, c.max_size);  // a packed field: copied first
    EXPECT_EQ(shown_messages(), c.messages);
  }
}

// The smoothness prompt takes 10 and 1200 and asks again after 9 or 1201.
TEST_F(SceneFilesFlow, BezierSmoothnessRange) {
  struct Case {
    std::string typed;
    int stored;
    size_t refusals;
  };
  const Case cases[] = {{"10\r", 10, 0}, {"1200\r", 1200, 0}, {"9\r\x1b", 77, 1},
                        {"1201\r10\r", 10, 1}, {"\x1b", 77, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    setup.bezier_segments = 77;
    messages().clear();
    // The prompt starts from the current value: clear it first.
    platform::headless_key(14, 8);
    platform::headless_key(14, 8);
    size_t at = 0;
    for (char k : c.typed) {
      keys(std::string(1, k));
      if (k == '\r' && at + 1 < c.typed.size()) {
        for (int i = 0; i < 4; ++i) platform::headless_key(14, 8);
      }
      ++at;
    }
    set_bezier_segments();
    EXPECT_EQ(setup.bezier_segments, c.stored);
    EXPECT_EQ(messages().size(), c.refusals);
  }
}

}  // namespace
