// The help compiler: the source format, and the faults that must stop the build.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/help_compile.h"
#include "help/help_file.h"
#include "support/run_process.h"
#include "support/scratch_dir.h"

using test_support::ProcessResult;
using test_support::run_program;

namespace {

// Topic 1 must exist for a build to succeed, so it is put in front of every test source. It takes
// two lines, which is why the expected errors place the first added line at t.hlp:3.
const char* k_contents = "== 1: Contents\nStart here.\n";

// Compiles the contents screen plus extra; returns all errors joined, "" when it compiled.
std::string compile_errors(const std::string& extra, std::vector<std::string>* messages = nullptr) {
  std::vector<HelpSource> screens;
  std::string error;
  // A fault in reading ends the work here, since there are no complete screens to build from. It
  // is returned without the newline that each build error gets.
  if (!help_read_source(std::string(k_contents) + extra, "t.hlp", screens, error)) return error;
  std::vector<std::string> built;
  std::vector<std::string> errors;
  help_build_messages(screens, built, errors);
  if (messages) *messages = built;
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  return all;
}

std::string lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\n";
  return out;
}

std::string links(int count) {
  std::string out;
  // Ten links go on a line, so 51 of them need six short lines and break neither the width nor the
  // line limit; the link count is then the one fault.
  for (int i = 0; i < count; ++i) out += "~L~1" + std::string(i % 10 == 9 ? "\n" : " ");
  return out;
}

TEST(HelpCompile, BuildsMessagesFromTheSourceForm) {
  std::vector<std::string> messages;
  std::string source =
      "// a remark\n"
      "== 5, 3: Shared screen\n"
      "First line   \n"
      "See ~Contents~1.\n"
      "\n"
      "\n"
      "== 4: Ruled\n"
      "Above\n"
      "---\n";
  ASSERT_EQ(compile_errors(source, &messages), "");
  // A message is found by its topic number, so the highest topic, 5, gives six slots. Numbers
  // without a screen, here 0 and 2, hold an empty string, and a screen headed "5, 3" fills both of
  // its slots.
  ASSERT_EQ(messages.size(), 6u);
  EXPECT_EQ(messages[0], "");
  EXPECT_EQ(messages[1], "Contents\nStart here.");
  EXPECT_EQ(messages[2], "");
  EXPECT_EQ(messages[3], "Shared screen\nFirst line\nSee ~Contents~1.");
  EXPECT_EQ(messages[5], messages[3]);
  // The rule sits on the second text line, whose baseline is 57.
  EXPECT_EQ(messages[4], "Ruled\nAbove\n~5 0 17 53 620 53~");
}

TEST(HelpCompile, RefusesWhatTheViewerCannotShow) {
  std::string wide(help_max_line_chars + 1, 'w');
  std::string fits(help_max_line_chars, 'w');
  struct Case {
    const char* name;
    std::string source;
    const char* error;  // "" for a screen that must compile
  } cases[] = {
      {"line that fits", "== 9: T\n" + fits + "\n", ""},
      {"line too wide", "== 9: T\n" + wide + "\n", "topic 9 (t.hlp:3): line 1: 76 characters wide"},
      {"link targets take no room", "== 9: T\n" + fits.substr(4) + "~link~1\n", ""},
      {"link text does", "== 9: T\n" + fits.substr(3) + "~link~1\n", "line 1: 76 characters"},
      {"decorations take no room", "== 9: T\n" + fits + "~5 0 17 45 620 45~\n", ""},
      {"a literal tilde takes one", "== 9: T\n" + fits.substr(1) + "~~\n", ""},
      {"lines that fit", "== 9: T\n" + lines(help_max_lines, "x"), ""},
      {"too many lines", "== 9: T\n" + lines(help_max_lines + 1, "x"),
       "topic 9 (t.hlp:3): 34 lines (at most 33 fit"},
      {"trailing empty lines dropped", "== 9: T\n" + lines(help_max_lines, "x") + "\n\n", ""},
      {"links that fit", "== 9: T\n" + links(help_max_links), ""},
      {"too many links", "== 9: T\n" + links(help_max_links + 1), "topic 9 (t.hlp:3): 51 links"},
      {"message that fits", "== 9: T\n" + lines(26, std::string(74, 'x')), ""},
      {"message too long", "== 9: T\n" + lines(27, std::string(74, 'x')),
       "topic 9 (t.hlp:3): 2026 bytes (at most 2000)"},
      {"link to nothing", "== 9: T\nsee ~this~12\n",
       "topic 9 (t.hlp:3): links to topic 12, which has"},
      {"link to close", "== 9: T\n~Close~0\n", ""},
      {"two screens", "== 9: T\n== 9: U\n", "topic 9: two screens (t.hlp:3 and t.hlp:4)"},
      {"title too long", "== 9: " + std::string(71, 't') + "\n", "title longer than 70"},
      {"tab", "== 9: T\na\tb\n", "line 1: a control character"},
      {"non-ascii", "== 9: T\n90\xc2\xb0\n", "line 1: a character outside plain ASCII"},
      {"stray tilde", "== 9: T\nhalf ~ open\n", "line 1: a tilde that opens a link and is never"},
      {"no colon", "== 9 T\n", "t.hlp:3: a screen starts with"},
      {"no title", "== 9:\n", "t.hlp:3: a screen starts with"},
      {"topic too big", "== 1000: T\n", "t.hlp:3: a screen starts with"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string errors = compile_errors(c.source);
    // An empty string demands a build without errors; otherwise a part of the message is enough,
    // so a row gives just the words that tell its fault.
    if (*c.error == '\0')
      EXPECT_EQ(errors, "");
    else
      EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
  }
}

TEST(HelpCompile, NeedsAContentsScreenAndAHeaderFirst) {
  std::vector<HelpSource> screens;
  std::string error;
  EXPECT_EQ(help_read_source("stray text\n== 2: T\n", "a.hlp", screens, error), 0);
  EXPECT_EQ(error, "a.hlp:1: text before the first \"== topic: title\" line");
  // The list is emptied so that the second reading is judged by its own screens alone.
  screens.clear();
  // The source is well formed and reads without error; that topic 1 is missing shows only when the
  // messages are built.
  ASSERT_EQ(help_read_source("== 2: T\nx\n", "a.hlp", screens, error), 1);
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  EXPECT_EQ(help_build_messages(screens, messages, errors), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "topic 1: the contents screen is missing");
}

}  // namespace

namespace {

std::string write_source(const std::string& name, const std::string& text) {
  std::string path = (std::filesystem::temp_directory_path() / ("canvora_" + name)).string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the compiler is started on it.
  std::ofstream(path) << text;
  return path;
}

// The build step itself: a sound source gives a file that opens; a fault stops it with the
// topic named and leaves no file behind.
TEST(HelpCompilerProgram, BuildsTheFileOrFailsNamingTheTopic) {
  std::string out = (std::filesystem::temp_directory_path() / "canvora_built.hlp").string();
  // The name is fixed, so a file from an earlier run could otherwise pass for the result of this
  // one.
  std::filesystem::remove(out);
  std::string good = write_source("good.hlp", "== 1: Contents\nSee ~two~2\n== 2: Two\nx\n");
  ProcessResult r = run_program("help_compiler", out + " " + good);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  ASSERT_NE(help_open(out.c_str()), nullptr);
  EXPECT_STREQ(help_load_message(2), "Two\nx");
  help_close();

  // The good build left its file here; it has to go, or the last check would find it and take it
  // for output of the failed build.
  std::filesystem::remove(out);
  std::string bad = write_source("bad.hlp", "== 1: Contents\nSee ~three~3\n");
  // Both sources define topic 1, and the second links to a topic without a screen. All faults must
  // appear in one run, so the compiler may not stop at the first.
  r = run_program("help_compiler", out + " " + good + " " + bad);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("two screens"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("topic 1 ("), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("links to topic 3, which has no screen"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The build writes only into a file or through a link to one, and a refused target stays as it
// was: a FIFO is never opened (which would wait for a reader), a folder is left alone.
TEST(HelpCompilerProgram, WritesOnlyIntoAFileOrThroughALinkToOne) {
  test_support::ScratchDir scratch;
  ASSERT_FALSE(scratch.root.empty());
  const std::string dir = scratch.root + "/";
  const std::string source = scratch.put("good.hlp", "== 1: Contents\nx\n");
  scratch.put("real.hlp", "old");
  // The link's target is relative and is resolved from the folder that holds the link, so it
  // points at the real.hlp beside it.
  std::filesystem::create_symlink("real.hlp", dir + "link.hlp");
  ASSERT_EQ(mkfifo((dir + "fifo.hlp").c_str(), 0644), 0);
  std::filesystem::create_directory(dir + "folder.hlp");
  struct Case {
    const char* target;
    int exit_code;
    const char* reason;
  } cases[] = {
      {"link.hlp", 0, ""},
      {"fifo.hlp", 1, "not a regular file"},
      {"folder.hlp", 1, "not a regular file"},
      {"no/such/x.hlp", 1, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    ProcessResult r = run_program("help_compiler", dir + c.target + " " + source);
    EXPECT_EQ(r.exit_code, c.exit_code);
    // The whole output is compared: nothing on success, and on failure a single line with the
    // target and the reason.
    EXPECT_EQ(r.out, c.exit_code == 0 ? std::string()
                                      : "help_compiler: cannot write " + dir + c.target + ": " +
                                            c.reason + "\n");
  }
  // The link must still be a link and real.hlp must hold the new help instead of "old", which
  // shows that the output went through the link and did not replace it.
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "link.hlp"));
  ASSERT_NE(help_open((dir + "real.hlp").c_str()), nullptr);
  EXPECT_STREQ(help_load_message(1), "Contents\nx");
  help_close();
  EXPECT_TRUE(std::filesystem::is_fifo(dir + "fifo.hlp"));
  EXPECT_TRUE(std::filesystem::is_empty(dir + "folder.hlp"));
  // The five are good.hlp, real.hlp, link.hlp, fifo.hlp and folder.hlp. The link counts because
  // exists() follows it to a file that is there.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(scratch.root))
    entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 5) << "a temporary file was left behind";
}

}  // namespace
