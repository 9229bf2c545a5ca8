// vgx help: printing a help screen as text and checking the topics against the help file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/help_compile.h"
#include "support/run_process.h"

using test_support::ProcessResult;
using test_support::run_program;

namespace {

// A message's position in the vector is its topic number, which is why the callers put an empty
// string first for topic 0. The path depends on name alone, so tests that may run at the same time
// need different names.
std::string write_help(const std::string& name, const std::vector<std::string>& messages) {
  std::string path = (std::filesystem::temp_directory_path() / ("canvora_vgx_" + name)).string();
  std::vector<uint8_t> bytes = help_file_image(messages);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // vgx opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

TEST(VgxHelp, PrintsAScreenAsPlainText) {
  std::string path = write_help(
      "print.hlp", {"", "Contents\nSee ~Tools~2 and ~~home~~.\n~5 0 17 61 620 61~\nLast   ",
                    "Tools\r\nCRLF gives an empty line"});
  ProcessResult r = run_program("vgx", "help 1 --file " + path);
  EXPECT_EQ(r.exit_code, 0);
  // "~Tools~2" prints as "[Tools]", "~~" as one tilde, the line of numbers as an empty line, and
  // the spaces after "Last" are dropped.
  EXPECT_EQ(r.out, "Contents\n\nSee [Tools] and ~home~.\n\nLast\n");
  r = run_program("vgx", "help 2 --file " + path);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "Tools\n\n\nCRLF gives an empty line\n");
}

TEST(VgxHelp, TopicsWithoutAScreenAndBadArguments) {
  std::string path = write_help("gaps.hlp", {"", "Contents\nx", ""});
  // Three messages make topics 0 to 2, of which 2 is empty. Exit code 1 means that the topic or
  // the check failed, 2 that the arguments or the file were refused. The thirty-digit number must
  // be reported as out of range, not wrap round to a valid topic.
  struct Case {
    std::string args;
    int exit_code;
    std::string message;
  } cases[] = {
      {"help 2 --file " + path, 1, "vgx: topic 2 has no help screen"},
      {"help 3 --file " + path, 1, "vgx: topic 3 is out of range: " + path + " has topics 0 to 2"},
      {"help 99999 --file " + path, 1, "vgx: topic 99999 is out of range: " + path + " has"},
      {"help 123456789012345678901234567890 --file " + path, 1, "is out of range"},
      {"help --check --file " + path, 1, "topic 7 has no screen (help viewer: About Canvora)"},
      {"help 1 --file /nonexistent/CANVORA.HLP", 2, "Can't find help file"},
      {"help one", 2, "vgx: not a topic number: 'one'"},
      {"help 1 2", 2, "vgx: help takes at most one topic"},
      {"help 1 --check", 2, "vgx: give a topic or --check, not both"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProcessResult r = run_program("vgx", c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

// The help file that ships: every topic the program's tables name has a screen.
TEST(VgxHelp, TheShippedHelpFileCoversEveryTopic) {
  // Without --file the program has to find its help file by itself.
  ProcessResult r = run_program("vgx", "help --check");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("every one has a screen"), std::string::npos) << r.out;
  r = run_program("vgx", "help 1");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[About Canvora]"), std::string::npos) << r.out;
}

}  // namespace
