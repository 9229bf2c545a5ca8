// The editor's ends as whole processes: each fatal start-up failure with its code and console
// text, and nothing left behind in the working folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> folder_contents(const std::string& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    out.insert(fs::relative(e.path(), root).string());
  return out;
}

std::string data_file(const char* name) {
  std::ifstream in(std::string(CANVORA_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A work folder whose configuration list is the folder alone, so that the data files are the
// ones put there.
struct WorkFolder : test_support::WorkFolder {
  WorkFolder() { scratch.put("CANVORA.DIR", "CONFIG: .\\\n"); }
};

const std::string k_banner =
    "console: CANVORA.EXE v1.50.00 - A graphical Script Language Paint Program/Editor.\n";

// The failures before the graphics start report on the console and wait for a key there; the
// key comes from the script.
TEST(EditorExit, EachFatalStartUpFailureEndsWithItsCodeAndLeavesNothing) {
  struct Case {
    const char* what;
    std::string res, hlp;  // data files put in the folder ("" none)
    int code;
    std::string text;  // printed after the banner
  };
  std::string res = data_file("CANVORA.RES"), hlp = data_file("CANVORA.HLP");
  ASSERT_FALSE(res.empty());
  ASSERT_FALSE(hlp.empty());
  const Case cases[] = {
      {"missing CANVORA.RES", "", hlp, 75,
       "console: ERROR:   Unable to open file CANVORA.RES to load resource images\n"},
      {"resource image missing", res.substr(0, 20000), hlp, 80,
       "console: ERROR:   Could not read resource \"PULLMASK\"!\n"},
      {"missing help file", res, "", 20, "console: ERROR:   Can't find help file \"CANVORA.HLP\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkFolder work;
    if (!c.res.empty()) work.scratch.put("CANVORA.RES", c.res);
    if (!c.hlp.empty()) work.scratch.put("CANVORA.HLP", c.hlp);
    std::set<std::string> before = folder_contents(work.scratch.root);
    test_support::ProcessResult r = work.play("key x\n", "-n");
    EXPECT_EQ(r.exit_code, c.code) << r.out;
    size_t banner = r.out.find(k_banner);
    ASSERT_NE(banner, std::string::npos) << r.out;
    size_t text = r.out.find(c.text, banner);
    EXPECT_NE(text, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Hit any key to quit: \nline 1: key x", text), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("exit " + std::to_string(c.code)), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Thank you for using"), std::string::npos) << r.out;
    EXPECT_EQ(folder_contents(work.scratch.root), before);
  }
}

// canvora itself, in a window nobody sees: the usage text on standard error, code 10.
TEST(EditorExit, TheUsageTextEndsCanvoraWithTen) {
  for (const char* args : {"-q", "HELP", "-n -x file"}) {
    SCOPED_TRACE(args);
    WorkFolder work;
    std::set<std::string> before = folder_contents(work.scratch.root);
    test_support::ProcessResult r = work.canvora(args);
    EXPECT_EQ(r.exit_code, 10) << r.out;
    size_t banner = r.out.find("CANVORA.EXE v1.50.00 - A graphical Script Language");
    ASSERT_NE(banner, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Format: CANVORA [-nmz] [input-file]\n\n", banner), std::string::npos);
    EXPECT_NE(r.out.find("    -Z disables Zooming Windows\n\n", banner), std::string::npos);
    EXPECT_EQ(r.out.find("Thank you for using"), std::string::npos) << r.out;
    EXPECT_EQ(folder_contents(work.scratch.root), before);
  }
}

TEST(EditorExit, AnUnknownSpecifierShowsTheLineWaitsForAKeyAndEndsWith45) {
  WorkFolder work;
  work.scratch.put("CANVORA.DIR", "VGX: VGX\nfonts: x ; mine\n");
  std::set<std::string> before = folder_contents(work.scratch.root);
  test_support::ProcessResult r = work.play("key x\n", "-n");
  EXPECT_EQ(r.exit_code, 45) << r.out;
  EXPECT_NE(r.out.find("console: Unknown Directory specifier:\nconsole: \nconsole: FONTS: X\n"
                       "console: \nconsole: Hit any key to continue: \nline 1: key x"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("exit 45"), std::string::npos);
  EXPECT_EQ(folder_contents(work.scratch.root), before);
}

TEST(EditorExit, ARefusedDirectoryLayoutEndsWith11) {
  WorkFolder work;
  fs::remove(fs::path(work.scratch.root) / "ICONS");
  work.scratch.put("ICONS", "a file where the directory must go");
  work.scratch.put("CANVORA.DIR", "");
  std::set<std::string> before = folder_contents(work.scratch.root);
  test_support::ProcessResult r = work.play("key c\nkey x\n", "-n");
  EXPECT_EQ(r.exit_code, 11) << r.out;
  EXPECT_NE(r.out.find("console:          ICONS\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("console: Could not create directory ICONS"), std::string::npos);
  EXPECT_NE(r.out.find("console: Canvora cannot be loaded.  Directory \"setup\" layout "
                       "non-existant."),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("beep error"), std::string::npos);
  EXPECT_EQ(folder_contents(work.scratch.root), before);
}

TEST(EditorExit, ANormalEndSaysGoodbyeAndWritesTheSetupOnce) {
  WorkFolder work;
  work.scratch.put("CANVORA.DIR", "");
  test_support::ProcessResult r = work.play("key alt+x\n", "-n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("console: Thank you for using Canvora"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("file written: CANVORA.CNF"), std::string::npos) << r.out;
  EXPECT_EQ(work.scratch.get("CANVORA.CNF").size(), 128u);
}

}  // namespace
