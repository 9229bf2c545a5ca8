// vgx play from the outside: its grammar, its ordering rule, its log and its exit statuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/command_table.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;

// The script is a file of the folder here, as users keep theirs.
struct PlayFolder : test_support::WorkFolder {
  ProcessResult play(const std::string& script, const std::string& args = "-- -n",
                     const std::string& options = "--log -") const {
    std::string path = scratch.put("play.txt", script);
    return test_support::run_program(
        "vgx", "play " + path + " --dir " + scratch.root + " " + options + " " + args);
  }
};

TEST(VgxPlay, BadLinesAreRefusedWithFileAndLineBeforeAnythingRuns) {
  struct Case {
    const char* script;
    int line;
    const char* why;
  };
  const Case cases[] = {
      {"jump 1 2\n", 1, "unknown event 'jump'"},
      {"# a comment\n\nkey\n", 3, "key takes one key"},
      {"key ctrl+\n", 1, "unknown key 'ctrl+'"},
      {"key F13\n", 1, "unknown key 'F13'"},
      {"key alt+x y\n", 1, "key takes one key"},
      {"move 640 0\n", 1, "coordinates on the screen"},
      {"move 10\n", 1, "move takes X Y"},
      {"click 1 2 middle\n", 1, "the button is left or right, not 'middle'"},
      {"press left right\n", 1, "too many arguments"},
      {"drag 0 0 10\n", 1, "coordinates on the screen"},
      {"wait -5\n", 1, "wait takes milliseconds"},
      {"wait soon\n", 1, "wait takes milliseconds"},
      {"regions 3\n", 1, "regions takes nothing"},
      {"shot picture.bmp\n", 1, "ending in .png"},
      {"shot ../out.png\n", 1, "without a folder"},
      {"scene held.png\n", 1, "scene takes one file name ending in .txt"},
      {"type\n", 1, "type needs text"},
      {"hold meta\n", 1, "hold takes shift, ctrl, alt"},
      {"type caf\xc3\xa9\n", 1, "cannot type the character"},
      {"key a\nwait 10\nkey Enter\nclick 5 5 right\nbogus\n", 5, "unknown event 'bogus'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    PlayFolder folder;
    ProcessResult r = folder.play(c.script);
    EXPECT_EQ(r.exit_code, 2) << r.out;
    std::string where = "play.txt:" + std::to_string(c.line) + ": ";
    EXPECT_NE(r.out.find(where), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.why), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("CANVORA.EXE"), std::string::npos) << "the editor ran";
    EXPECT_FALSE(folder.has("CANVORA.CNF"));
  }
}

TEST(VgxPlay, AnUnreadableScriptOrBadOptionsExitTwo) {
  PlayFolder folder;
  const std::string cases[] = {"play " + folder.scratch.root + "/none.txt",
                               "play " + folder.scratch.root, "play a.txt b.txt",
                               "play a.txt --timeout 0", "play a.txt --speed 3"};
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    ProcessResult r = test_support::run_program("vgx", args);
    EXPECT_EQ(r.exit_code, 2) << r.out;
    EXPECT_NE(r.out.find("vgx: "), std::string::npos) << r.out;
  }
}

TEST(VgxPlay, TheExitStatusIsTheEditorsWhenTheScriptIsUsedUp) {
  PlayFolder folder;
  ProcessResult r = folder.play("# leave at once\nkey alt+x\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("line 2: key alt+x @ "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - 7), "exit 0\n") << r.out;

  // The usage text's code comes back the same way.
  r = folder.play("", "-- -q");
  EXPECT_EQ(r.exit_code, 10) << r.out;
  EXPECT_NE(r.out.find("console: Format: CANVORA [-nmz] [input-file]"), std::string::npos);
}

TEST(VgxPlay, AScriptThatEndsTooSoonOrTooLateExitsThreeNamingTheLine) {
  PlayFolder folder;
  ProcessResult r = folder.play("wait 50\nmove 10 10\n");
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_NE(r.out.find("the script ended at line 2 while the editor waits for input"),
            std::string::npos)
      << r.out;

  r = folder.play("key alt+x\nkey a\nkey b\n");
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_NE(r.out.find("the editor ended with code 0 before line 2 was taken"), std::string::npos)
      << r.out;

  // An event the editor keeps passing over: a click while the console waits for a key, a key
  // while the intro screen waits for the button to come up again.
  folder.scratch.put("CANVORA.DIR", "FONTS: X\n");
  r = folder.play("click 10 10\n");
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_NE(r.out.find("play.txt:1: the editor has not taken this event in 30 s of virtual time"),
            std::string::npos)
      << r.out;
  fs::remove(fs::path(folder.scratch.root) / "CANVORA.DIR");
  r = folder.play("press\nkey x\n", "");
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_NE(r.out.find("play.txt:2: the editor has not taken this event"), std::string::npos)
      << r.out;
}

// Each event waits for the editor to take the one before: the intro screen takes its keys one
// poll at a time, and its timing is virtual: it ends after 600 waits of 10 ms that follow a
// panel grown in 20 steps of 7 ms, however fast the machine runs.
TEST(VgxPlay, TheIntroScreenRunsInVirtualTime) {
  PlayFolder folder;
  ProcessResult r =
      folder.play("wait 6130\nshot intro.png\nwait 10\nshot after.png\nkey alt+x\n", "", "--log -");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("line 1: wait 6130 @ 6140 ms"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("line 3: wait 10 @ 6150 ms"), std::string::npos) << r.out;
  ASSERT_TRUE(folder.has("intro.png"));
  ASSERT_TRUE(folder.has("after.png"));
  EXPECT_NE(folder.scratch.get("intro.png"), folder.scratch.get("after.png"));

  // F1 grows the panel again (another 140 ms) instead of ending; any other key ends the screen.
  r = folder.play("wait 500\nkey F1\nkey Space\nshot gone.png\nkey alt+x\n", "", "--log -");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("line 1: wait 500 @ 510 ms"), std::string::npos) << r.out;
  size_t space = r.out.find("line 3: key Space @ ");
  ASSERT_NE(space, std::string::npos) << r.out;
  EXPECT_GE(std::stoi(r.out.substr(space + 20)), 510 + 140) << r.out;
  EXPECT_EQ(folder.scratch.get("gone.png"), folder.scratch.get("after.png"));

  // A click ends it once the button is up again.
  r = folder.play("wait 100\nclick 320 175\nkey alt+x\n", "", "--log -");
  EXPECT_EQ(r.exit_code, 0) << r.out;
}

// The scene line writes the objects the editor holds as vgx list --values prints them: here
// those of the script it started on, and after a drawn rectangle the rectangle last.
TEST(VgxPlay, TheSceneLineWritesTheHeldObjectsAsListPrintsThem) {
  PlayFolder folder;
  const std::string script = folder.scratch.put("VGX/START.VGX", "!|c0F|R0A0A1E1E|L00006464\n");
  ProcessResult r = folder.play(
      "key Esc\nscene first.txt\nkey r\ndrag 100 100 140 130\nkey Esc\nscene second.txt\n"
      "key alt+x\nkey n\nkey y\n",
      "-- -n START");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const ProcessResult listed = test_support::run_program("vgx", "list --values " + script);
  ASSERT_EQ(listed.exit_code, 0) << listed.out;
  ASSERT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 3) << listed.out;
  EXPECT_EQ(folder.scratch.get("first.txt"), listed.out);
  const std::string second = folder.scratch.get("second.txt");
  ASSERT_EQ(second.substr(0, listed.out.size()), listed.out);
  const std::string rectangle = std::to_string(kind_rectangle) + " 4 100 100 140 130\n";
  ASSERT_GE(second.size(), rectangle.size());
  EXPECT_EQ(second.substr(second.size() - rectangle.size()), rectangle) << second;
}

// An editor that asks for no input in time: the process is held still past the timeout.
TEST(VgxPlay, AnEditorThatAsksForNoInputInTimeExitsThree) {
  PlayFolder folder;
  std::string script;
  for (int i = 0; i < 200; ++i) script += "wait 3600000\n";
  std::string path = folder.scratch.put("long.txt", script);
  ProcessResult r = test_support::run_command(
      "timeout 30 sh -c '" + std::string(CANVORA_BINARY_DIR) + "/vgx play " + path + " --dir " +
      folder.scratch.root + " --timeout 1 -- -n & pid=$!; sleep 0.3; kill -STOP $pid; " +
      "sleep 1.5; kill -CONT $pid; wait $pid'");
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_NE(r.out.find("the editor asked for no input within the timeout"), std::string::npos)
      << r.out;
}

}  // namespace
