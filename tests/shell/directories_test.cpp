#include "shell/directories.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data_dir.h"
#include "platform/message_hook.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> g_errors;

void record_error(const char* text) { g_errors.emplace_back(text); }
void record_sys_error(const char* text, const char*) { g_errors.emplace_back(text); }

std::vector<std::string> entries(DirectoryKind kind) {
  std::vector<std::string> out;
  for (ListNode* n = search_lists[kind].head; n; n = n->next)
    out.emplace_back(static_cast<const char*>(n->payload));
  return out;
}

// Runs in a fresh current directory, with the lists emptied before and after.
class DirectoryConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root.empty()) << "no scratch folder";
    old_cwd = fs::current_path();
    fs::current_path(root);
    clear_directory_config();
    g_errors.clear();
    old_output = platform::set_message_output({nullptr, record_error, record_sys_error});
  }
  void TearDown() override {
    platform::set_message_output(old_output);
    clear_directory_config();
    fs::current_path(old_cwd);
  }
  void write_config(const std::string& text) { std::ofstream("canvora.dir") << text; }

  test_support::ScratchDir scratch;
  const std::string& root = scratch.root;
  fs::path old_cwd;
  platform::MessageOutput old_output{};
};

TEST_F(DirectoryConfig, WithoutAFileEveryKindHasItsDefault) {
  ASSERT_EQ(read_directory_config(), 0);
  for (int kind = 0; kind < dir_config; ++kind) {
    SCOPED_TRACE(DirectoryKinds[kind].specifier);
    EXPECT_EQ(entries(DirectoryKind(kind)),
              std::vector<std::string>{DirectoryKinds[kind].default_dir});
  }
  std::vector<std::string> config = entries(dir_config);
  ASSERT_EQ(config.size(), 2u);
  EXPECT_EQ(config[0], ".\\");
  std::string data = platform::program_dir();
  for (char& c : data)
    if (c == '/') c = '\\';
  EXPECT_EQ(config[1], data);
}

TEST_F(DirectoryConfig, LinesAreCleanedUpperCasedAndAddedInOrder) {
  write_config(
      "icons: c:\\art\\icons ; mine\r\n"
      "\n"
      "   ; only a comment\n"
      "VGX: first\n"
      "  vgx:   D:\\SECOND\\  \n"
      "PATTERNS:\n"
      "GRIDS: \n"
      "config: work/\n");
  ASSERT_EQ(read_directory_config(), 0);
  EXPECT_EQ(entries(dir_icons), std::vector<std::string>{"C:\\ART\\ICONS\\"});
  EXPECT_EQ(entries(dir_scripts), (std::vector<std::string>{"FIRST\\", "D:\\SECOND\\"}));
  EXPECT_EQ(entries(dir_patterns), std::vector<std::string>{"PATTERNS\\"});
  EXPECT_EQ(entries(dir_grids), std::vector<std::string>{"GRIDS\\"});
  EXPECT_EQ(entries(dir_config), std::vector<std::string>{"WORK/"});
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(DirectoryConfig, AnUnknownSpecifierStopsWithItsCode) {
  write_config("VGX: A\nFONTS: X\nICONS: B\n");
  testing::internal::CaptureStdout();
  int code = read_directory_config();
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, exit_unknown_specifier);
  EXPECT_NE(shown.find("Unknown Directory specifier:\n\nFONTS: X\n\nHit any key to continue: "),
            std::string::npos);
  EXPECT_TRUE(entries(dir_icons).empty());
}

TEST_F(DirectoryConfig, AReadErrorIsReportedWithTheLineNumber) {
  fs::create_directory("CANVORA.DIR");  // opens, but every read fails
  EXPECT_EQ(read_directory_config(), exit_directory_config);
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0], "Error reading CANVORA.DIR on line #1\n");
}

TEST_F(DirectoryConfig, ScenesAreOpenedAsNamedElseAlongTheScriptsList) {
  write_config("VGX: first\nVGX: second\n");
  ASSERT_EQ(read_directory_config(), 0);
  fs::create_directories("first");
  fs::create_directories("second");
  std::ofstream("second/scene.vgx") << "!|c01\n";
  std::ofstream("second/both.vgx") << "second";
  std::ofstream("first/Both.VGX") << "first";
  std::ofstream("here.vgx") << "here";
  struct Case {
    const char* name;
    const char* opened;   // the name afterwards; null when nothing opens
    const char* content;  // first word of the file
  } cases[] = {
      {"c:\\elsewhere\\SCENE.VGX", "SECOND\\SCENE.VGX", "!|c01"},
      {"BOTH.VGX", "FIRST\\BOTH.VGX", "first"},
      {"here.vgx", "here.vgx", "here"},
      {"missing.vgx", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char name[80];
    std::snprintf(name, sizeof name, "%s", c.name);
    FILE* f = open_scene_file(name, sizeof name);
    if (!c.opened) {
      EXPECT_EQ(f, nullptr);
      EXPECT_STREQ(name, c.name);
      continue;
    }
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(name, c.opened);
    char word[16] = {};
    ASSERT_EQ(std::fscanf(f, "%15s", word), 1);
    EXPECT_STREQ(word, c.content);
    std::fclose(f);
  }
}

}  // namespace
