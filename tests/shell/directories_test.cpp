#include "shell/directories.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/data_dir.h"
#include "platform/headless.h"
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

// The console of the layout check: keys come from a list (-1 once it is used up), output and
// clears are recorded.
std::string g_console;
std::string g_keys;
size_t g_next_key = 0;
void console_write(FILE*, const std::string& text) { g_console += text; }
void console_clear() { g_console += "<clear>"; }
int console_key() { return g_next_key < g_keys.size() ? g_keys[g_next_key++] : -1; }

class LayoutCheck : public DirectoryConfig {
 protected:
  void SetUp() override {
    DirectoryConfig::SetUp();
    platform::headless_install();
    old_hooks = platform::set_console_hooks({console_write, console_clear, console_key});
    g_console.clear();
  }
  void TearDown() override {
    platform::set_console_hooks(old_hooks);
    platform::set_backend(nullptr);
    DirectoryConfig::TearDown();
  }
  // Every default directory but those in missing exists.
  void make_defaults_except(const std::vector<std::string>& missing) {
    for (int kind = 0; kind < dir_config; ++kind) {
      std::string dir = DirectoryKinds[kind].default_dir;
      dir.pop_back();
      if (std::find(missing.begin(), missing.end(), dir) == missing.end())
        fs::create_directory(dir);
    }
  }
  int check(const std::string& keys) {
    g_keys = keys;
    g_next_key = 0;
    return check_directories();
  }
  platform::ConsoleHooks old_hooks{};
};

const std::string k_question_end = "(S)kip configuration? ";

TEST_F(LayoutCheck, AnswersToAMissingDirectory) {
  struct Case {
    const char* what;
    std::vector<std::string> missing;
    std::string keys;
    int result;
    std::vector<std::string> made;  // directories that exist afterwards
    std::vector<std::string> absent;
    int questions;
    int short_beeps;
  };
  const Case cases[] = {
      {"nothing missing", {}, "", 1, {}, {}, 0, 0},
      {"create", {"ICONS"}, "c", 1, {"ICONS"}, {}, 1, 0},
      {"wrong keys beep first", {"ICONS"}, "x?C", 1, {"ICONS"}, {}, 1, 2},
      {"create each in turn", {"ICONS", "GRIDS"}, "Cc", 1, {"ICONS", "GRIDS"}, {}, 2, 0},
      {"skip leaves the rest", {"ICONS", "GRIDS"}, "s", 1, {}, {"ICONS", "GRIDS"}, 1, 0},
      {"make all asks once",
       {"VGX", "ICONS", "GRIDS"},
       "mk",
       1,
       {"VGX", "ICONS", "GRIDS"},
       {},
       1,
       0},
      {"no keys at all count as skip", {"ICONS"}, "", 1, {}, {"ICONS"}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ScratchDir fresh;
    fs::current_path(fresh.root);
    clear_directory_config();
    ASSERT_EQ(read_directory_config(), 0);
    make_defaults_except(c.missing);
    g_console.clear();
    size_t tones = platform::headless_tones().size();
    EXPECT_EQ(check(c.keys), c.result);
    for (const std::string& d : c.made) EXPECT_TRUE(fs::is_directory(d)) << d;
    for (const std::string& d : c.absent) EXPECT_FALSE(fs::exists(d)) << d;
    int questions = 0;
    for (size_t at = 0; (at = g_console.find(k_question_end, at)) != std::string::npos; ++at)
      ++questions;
    EXPECT_EQ(questions, c.questions) << g_console;
    EXPECT_EQ(int(platform::headless_tones().size() - tones), c.short_beeps);
  }
  fs::current_path(root);
}

TEST_F(LayoutCheck, TheQuestionNamesEachMissingPrefixInTurn) {
  write_config("ICONS: ART\\SET\\ICONS\n");
  ASSERT_EQ(read_directory_config(), 0);
  make_defaults_except({});
  EXPECT_EQ(check("CCC"), 1);
  EXPECT_TRUE(fs::is_directory("ART/SET/ICONS"));
  EXPECT_EQ(g_console.find("<clear><clear>Your directory configuration is incomplete.  In order "
                           "for Canvora to\noperate properly, the following directory must "
                           "exist:\n\n\n         ART\n\n\n\n\n\nDo you wish to:  (C)reate it, \n"
                           "                 (M)ake all necessary directories, or\n"
                           "                 (S)kip configuration? <clear>"),
            0u)
      << g_console;
  EXPECT_NE(g_console.find("         ART\\SET\n"), std::string::npos);
  EXPECT_NE(g_console.find("         ART\\SET\\ICONS\n"), std::string::npos);
}

TEST_F(LayoutCheck, MakeAllReportsEachDirectoryAndWaitsAtTheEnd) {
  ASSERT_EQ(read_directory_config(), 0);
  make_defaults_except({"VGX", "PATTERNS", "GRIDS"});
  EXPECT_EQ(check("Mx"), 1);
  std::string tail = g_console.substr(g_console.rfind(k_question_end) + k_question_end.size());
  EXPECT_EQ(tail,
            "<clear><clear>Directory was made: PATTERNS\nDirectory was made: GRIDS\n"
            "\nHit any key to continue: <clear>");
  EXPECT_TRUE(fs::is_directory("VGX"));
}

// A file where a directory must go: the creation fails and start-up must stop.
TEST_F(LayoutCheck, ACreationThatFailsStopsTheCheck) {
  ASSERT_EQ(read_directory_config(), 0);
  make_defaults_except({"ICONS", "GRIDS"});
  std::ofstream("ICONS") << "not a directory";
  EXPECT_EQ(check("Cx"), 0);
  EXPECT_NE(g_console.find("\n\nCould not create directory ICONS\n\nHit any key to continue: "),
            std::string::npos)
      << g_console;
  EXPECT_FALSE(fs::exists("GRIDS"));

  fs::remove("ICONS");
  make_defaults_except({"PATTERNS", "GRIDS"});
  fs::remove("PATTERNS");
  fs::remove("GRIDS");
  std::ofstream("GRIDS") << "not a directory";
  g_console.clear();
  EXPECT_EQ(check("M"), 0);
  EXPECT_NE(g_console.find("Directory NOT made: GRIDS\n"), std::string::npos) << g_console;
  EXPECT_TRUE(fs::is_directory("PATTERNS"));
}

}  // namespace
