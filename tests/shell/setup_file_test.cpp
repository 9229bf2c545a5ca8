/*
 * Checks how the setup record travels between the program's global state and CANVORA.CNF: loading,
 * saving, the first-run file, and what happens when the file is damaged or is not a regular file.
 * The tests run inside a scratch directory that is made current, because the setup file is opened
 * by a relative name. A test writes the directory list first, then places a file or sets globals,
 * then calls load_setup or save_setup and compares globals, file bytes and the message boxes
 * collected in g_boxes. The state under test is global, so it is reset before a test and again
 * wherever a load must prove where a value came from.
 */
#include "shell/setup_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "elements/mouse_regions.h"
#include "platform/message_hook.h"
#include "render/renderer.h"
#include "render/status_bar.h"
#include "render/text_window.h"
#include "render/toolbox.h"
#include "scene/search_lists.h"
#include "script/writer.h"
#include "shell/directories.h"
#include "shell/startup.h"
#include "support/scratch_dir.h"
#include "ui/draw.h"
#include "ui/menubar.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> g_boxes;
void record_box(int topic, const char* text) {
  g_boxes.push_back(std::to_string(topic) + " " + text);
}

// The record's raw memory, which is also the file's format, so the result can serve both as file
// content and for a byte-for-byte comparison that covers the reserved bytes.
std::string record_bytes(const SetupRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

class SetupFile : public ::testing::Test {
 protected:
  // The old working directory is kept before the move and the old message output as the new one
  // goes in, since TearDown has to put both back for later tests.
  void SetUp() override {
    ASSERT_FALSE(scratch.root.empty());
    old_cwd = fs::current_path();
    fs::current_path(scratch.root);
    reset_global_state();
    clear_directory_config();
    g_boxes.clear();
    old_output = platform::set_message_output({record_box, nullptr, nullptr});
  }
  void TearDown() override {
    platform::set_message_output(old_output);
    clear_directory_config();
    fs::current_path(old_cwd);
  }
  // The configuration list holds only dirs (none: the current directory alone).
  void config_list(const std::vector<std::string>& dirs) {
    // An empty list counts as the current directory: config_list({}) writes the single line
    // "CONFIG: .\", while {".\", "CONF\"} writes two lines, searched in that order.
    scratch.put("CANVORA.DIR", "");
    std::string text;
    for (const std::string& d : dirs) text += "CONFIG: " + d + "\n";
    if (text.empty()) text = "CONFIG: .\\\n";
    scratch.put("CANVORA.DIR", text);
    ASSERT_EQ(read_directory_config(), 0);
  }

  test_support::ScratchDir scratch;
  fs::path old_cwd;
  platform::MessageOutput old_output{};
};

TEST_F(SetupFile, FirstRunWritesTheCurrentStateWithFiftySegments) {
  config_list({});
  EXPECT_EQ(load_setup(), 1);
  std::string bytes = scratch.get("CANVORA.CNF");
  // Must stop the test on a wrong size, because the memcpy below reads a full record from the
  // string.
  ASSERT_EQ(bytes.size(), 128u);
  SetupRecord written;
  std::memcpy(&written, bytes.data(), sizeof written);
  EXPECT_EQ(written.bezier_segments, 50);
  EXPECT_EQ(written.toolbox, 1);
  EXPECT_EQ(written.status_bar, 1);
  EXPECT_EQ(written.show_borders, 1);
  EXPECT_EQ(written.no_wrap, 0);  // word wrap, kill fields and auto-optimize on
  EXPECT_EQ(written.no_kill_fields, 0);
  EXPECT_EQ(written.no_auto_optimize, 0);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(SetupFile, RoundTripThroughTheFileRestoresEveryField) {
  config_list({});
  wrap_width = 77;
  ui::g_toolkit_drawing.zoom_windows = 1;
  status_bar.visible = 0;
  toolbox.visible = 0;
  show_fields = 1;
  show_borders = 0;
  // 640 is neither the first-run value 50 nor the fallback 100, so finding it after the load
  // proves that it came from the file.
  setup.bezier_segments = 640;
  setup.one_per_line = 1;
  setup.max_size = 123456;
  setup.show_invisible_points = 1;
  setup.form_feed = 1;
  setup.no_text_window = 1;
  setup.reserved[89] = 0xA5;
  ASSERT_EQ(save_setup(), 1);
  // Copied after save_setup, which has by then gathered wrap_width, the toolbox and the other
  // globals into setup; a copy taken earlier would lack them.
  SetupRecord saved = setup;

  reset_global_state();
  // Set to differ from the saved 1 and 77, so that only the load can bring those values back.
  ui::g_toolkit_drawing.zoom_windows = 0;
  wrap_width = 0;
  ASSERT_EQ(load_setup(), 1);
  EXPECT_EQ(record_bytes(setup), record_bytes(saved));
  EXPECT_EQ(wrap_width, 77);
  EXPECT_EQ(ui::g_toolkit_drawing.zoom_windows, 1);
  EXPECT_EQ(status_bar.visible, 0);
  EXPECT_EQ(toolbox.visible, 0);
  EXPECT_EQ(ui::menu_checked(ui::menu_options, ui::options_menu::toolbox), 0);
  EXPECT_EQ(ui::menu_checked(ui::menu_options, ui::options_menu::zooming_windows), 1);
  EXPECT_EQ(ui::menu_checked(ui::menu_windows, ui::windows_menu::show_borders), 0);
  EXPECT_EQ(show_fields, 1);
  EXPECT_EQ(show_borders, 0);
  EXPECT_EQ(renderer.show_invisible_points, 1);
}

// Files as they may be found: the result, the segments afterwards, the message, and whether
// the file is left as it was.
TEST_F(SetupFile, DamagedFilesNeverStopTheLoadAndAreNotReplaced) {
  SetupRecord good{};
  good.bezier_segments = 300;
  good.toolbox = 1;
  SetupRecord few = good;
  // 5 and 60000 lie outside the accepted range: the load still succeeds without a message, but the
  // segments become 100.
  few.bezier_segments = 5;
  SetupRecord many = good;
  many.bezier_segments = 60000;
  struct Case {
    const char* what;
    std::string bytes;
    int result;
    int segments;
    bool message;
  };
  // A short file fails with a message, yet the bytes it does have are used: 20 bytes reach past
  // the segment count and give 300, while 13 bytes end before it is complete and give 100. Bytes
  // beyond the record are ignored.
  const Case cases[] = {
      {"good", record_bytes(good), 1, 300, false},
      {"5 segments", record_bytes(few), 1, 100, false},
      {"60000 segments", record_bytes(many), 1, 100, false},
      {"longer than the record", record_bytes(good) + "trailing bytes", 1, 300, false},
      {"short, segments included", record_bytes(good).substr(0, 20), 0, 300, true},
      {"short, segments cut", record_bytes(good).substr(0, 13), 0, 100, true},
      {"empty", "", 0, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_global_state();
    g_boxes.clear();
    config_list({});
    scratch.put("CANVORA.CNF", c.bytes);
    EXPECT_EQ(load_setup(), c.result);
    EXPECT_EQ(setup.bezier_segments, c.segments);
    EXPECT_EQ(scratch.get("CANVORA.CNF"), c.bytes);
    if (c.message) {
      ASSERT_EQ(g_boxes.size(), 1u);
      EXPECT_NE(g_boxes[0].find("185 Error reading from file \""), std::string::npos) << g_boxes[0];
    } else {
      EXPECT_TRUE(g_boxes.empty());
    }
  }
}

TEST_F(SetupFile, AFileThatCannotBeReadIsReportedAndNotOverwritten) {
  config_list({});
  // A directory under the name exists but cannot be read as a file, even by root, so the failure
  // does not depend on permissions.
  fs::create_directory(fs::path(scratch.root) / "CANVORA.CNF");
  EXPECT_EQ(load_setup(), 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "185 Error reading from file \"CANVORA.CNF\"");
  EXPECT_TRUE(fs::is_directory(fs::path(scratch.root) / "CANVORA.CNF"));

  // Saving over it fails with its own message.
  g_boxes.clear();
  EXPECT_EQ(save_setup(), 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "183 Unable to open file \"CANVORA.CNF\" for output");
}

// A FIFO under the name is never opened: not read (it would wait for a writer) and not written.
TEST_F(SetupFile, APipeUnderTheNameIsNeitherReadNorWritten) {
  config_list({});
  ASSERT_EQ(mkfifo("CANVORA.CNF", 0600), 0);
  EXPECT_EQ(load_setup(), 0);
  EXPECT_EQ(save_setup(), 0);
  EXPECT_EQ(g_boxes,
            (std::vector<std::string>{"185 Error reading from file \"CANVORA.CNF\"",
                                      "183 Unable to open file \"CANVORA.CNF\" for output"}));
  EXPECT_TRUE(fs::is_fifo(fs::path(scratch.root) / "CANVORA.CNF"));
}

// The current directory comes first in the list but has no setup file, so the search goes on to
// CONF\, which finds the lower-case folder conf. 999 is within range and is kept as it stands.
TEST_F(SetupFile, ReadFromAConfigurationDirectoryButSavedToTheCurrentOne) {
  SetupRecord elsewhere{};
  elsewhere.bezier_segments = 999;
  scratch.put("conf/CANVORA.CNF", record_bytes(elsewhere));
  config_list({".\\", "CONF\\"});
  ASSERT_EQ(load_setup(), 1);
  EXPECT_EQ(setup.bezier_segments, 999);
  // A load that found its file elsewhere must not leave a copy here; only the save command below
  // creates one.
  EXPECT_FALSE(fs::exists(fs::path(scratch.root) / "CANVORA.CNF"));
  save_setup_command();
  EXPECT_EQ(scratch.get("CANVORA.CNF").size(), 128u);
  EXPECT_EQ(scratch.get("conf/CANVORA.CNF"), record_bytes(elsewhere));
  EXPECT_EQ(g_boxes, std::vector<std::string>{"182 Setup Information Saved"});
}

}  // namespace
