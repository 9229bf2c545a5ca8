#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/directories.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

int parse(std::vector<std::string> args) {
  args.insert(args.begin(), "canvora");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parse_command_line(int(argv.size()), argv.data());
}

TEST(CommandLine, SwitchesFilesAndRefusals) {
  struct Case {
    std::vector<std::string> args;
    int code, intro, zoom_off, mouse;
    const char* file;
  };
  const Case cases[] = {
      {{}, 0, 1, 0, 0, ""},
      {{"-nz"}, 0, 0, 1, 0, ""},
      {{"/N", "/Z"}, 0, 0, 1, 0, ""},
      {{"-NMZ"}, 0, 0, 1, 1, ""},
      {{"-m"}, 0, 1, 0, 1, ""},
      {{"picture"}, 0, 1, 0, 0, "PICTURE"},
      {{"first.vgx", "-n", "second"}, 0, 0, 0, 0, "SECOND"},
      {{std::string(100, 'a')}, 0, 1, 0, 0, ""},
      {{"-q"}, exit_usage, 1, 0, 0, ""},
      {{"-nq"}, exit_usage, 0, 0, 0, ""},
      {{"HELP"}, exit_usage, 1, 0, 0, ""},
      {{"help"}, exit_usage, 1, 0, 0, ""},
      {{"/Help"}, exit_usage, 1, 0, 0, ""},
      {{"-help"}, exit_usage, 1, 0, 0, ""},
      {{"?"}, exit_usage, 1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse(c.args), c.code);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Format: CANVORA [-nmz] [input-file]") != std::string::npos,
              c.code == exit_usage);
    if (c.code != 0) continue;
    EXPECT_EQ(command_line.intro, c.intro);
    EXPECT_EQ(command_line.zoom_off, c.zoom_off);
    EXPECT_EQ(command_line.zoom_override, c.zoom_off ? 0 : 1);
    EXPECT_EQ(command_line.mouse_switch, c.mouse);
    if (c.args.size() == 1 && c.args[0].size() == 100)
      EXPECT_EQ(command_line.file_argument, std::string(80, 'A'));
    else
      EXPECT_EQ(command_line.file_argument, c.file);
  }
}

TEST(CommandLine, UsageTextIsExact) {
  testing::internal::CaptureStderr();
  print_usage();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nFormat: CANVORA [-nmz] [input-file]\n\n"
            "This is a general Paint Program for reading/writing VGX Script Files.  You\n"
            "may load an already existing script file by typing CANVORA <file>.\n\n"
            "The -N parameter suppresses the Intro Screen\n"
            "    -M instruct Canvora NOT to check for mouse presence\n"
            "    -Z disables Zooming Windows\n\n");
}

TEST(CommandLine, StartFileIsCompletedThenSearchedAlongTheScriptsList) {
  test_support::ScratchDir scratch;
  fs::path old_cwd = fs::current_path();
  fs::current_path(scratch.root);
  scratch.put("vgx/picture.vgx", "x\n");
  scratch.put("art/only.vgx", "x\n");
  scratch.put("more/twice.vgx", "x\n");
  scratch.put("art/twice.vgx", "x\n");
  scratch.put("plain.txt", "x\n");
  scratch.put("vgx/plain.txt", "x\n");
  scratch.put("CANVORA.DIR", "VGX: ART\nVGX: MORE\n");
  ASSERT_EQ(mkfifo("vgx/pipe.vgx", 0600), 0);
  scratch.put("more/pipe.vgx", "x\n");
  clear_directory_config();
  ASSERT_EQ(read_directory_config(), 0);
  struct Case {
    const char* arg;
    const char* found;
  };
  const Case cases[] = {
      {"picture", "VGX\\PICTURE.VGX"},   // the default directory, as given
      {"only", "ART\\ONLY.VGX"},         // along the list
      {"twice", "ART\\TWICE.VGX"},       // the first directory that has it
      {"plain.txt", "VGX\\PLAIN.TXT"},   // an extension keeps its name, gets the directory
      {".\\plain.txt", ".\\PLAIN.TXT"},  // a directory of its own is kept
      {"missing", ""},                   // no message, empty scene
      {"pipe", "MORE\\PIPE.VGX"},        // a FIFO is passed over, never waited on
      {"nul", ""},                       // a device is forgotten
      {"con.vgx", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    parse({c.arg});
    EXPECT_EQ(resolve_start_file(), c.found);
  }
  parse({});
  EXPECT_EQ(resolve_start_file(), "");
  clear_directory_config();
  fs::current_path(old_cwd);
}

}  // namespace
