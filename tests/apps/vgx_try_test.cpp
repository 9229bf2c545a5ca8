// vgx try driven through vgx play --try: what a terminal would send for clicks and hot keys,
// and what its text variable queries ask and store.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;

const std::string k_fixture = std::string(CANVORA_TEST_DIR) + "/fixtures/try/screen.vgx";
const std::string k_corpus = std::string(CANVORA_TEST_DIR) + "/../../shared/corpus/";

// Runs script on screen and returns the log without the times of its lines, the shots written
// and the beeps; the exit status in code, stdout and stderr in out.
std::string try_log(const std::string& screen, const std::string& script, int& code,
                    std::string* out_text = nullptr) {
  test_support::ScratchDir scratch;
  const std::string path = scratch.put("script.txt", script);
  ProcessResult r =
      test_support::run_program("vgx", "play --try " + screen + " " + path + " --dir " +
                                           scratch.root + " --log " + scratch.root + "/log.txt");
  code = r.exit_code;
  if (out_text) *out_text = r.out;
  std::istringstream in(scratch.get("log.txt"));
  std::string out, line;
  while (std::getline(in, line)) {
    if (line.starts_with("file written: ") || line.starts_with("beep ")) continue;
    if (line.starts_with("line ")) line.resize(line.rfind(" @ "));
    out += line + "\n";
  }
  return out;
}

TEST(VgxTry, ClicksHotKeysAndQueriesLogWhatTheTerminalSends) {
  const std::string script =
      "key Enter\n"                 // the name keeps its initial value
      "type Paris\nkey Enter\n"     // the city is typed
      "click 60 35\n"               // Yes
      "key n\nkey N\n"              // No, whose hot key is a small n, in either case
      "key ctrl+t\n"                // Top: a backslash in its command
      "click 360 35\n"              // Bye, under a style that resets the windows
      "click 100 125\n"             // a region
      "click 300 125\n"             // a region whose command is a blank
      "click 500 200\nkey Enter\n"  // a click in the graphics screen: its query shows a value
      "click 500 200\n"             // that query is done
      "click 500 300\n"             // a click in the text window
      "drag 60 35 60 80\n"          // away from the button it went down on
      "drag 60 80 60 35\n"          // onto a button from outside
      "click 60 345\n"              // outside every region, both queries done
      "key x\n"                     // no button's hot key
      "key Esc\n";
  int code = -1;
  const std::string log = try_log(k_fixture, script, code);
  EXPECT_EQ(code, 0) << log;
  EXPECT_EQ(log,
            "prompt -1: Your name?\n"
            "line 1: key Enter\n"
            "prompt -1: Where do you live?\n"
            "line 2: type Paris\n"
            "line 3: key Enter\n"
            "variable NAME: Bob   (kept in the terminal's database)\n"
            "variable CITY: Paris\n"
            "query: LOGIN\n"
            "line 4: click 60 35\n"
            "sent: YES\n"
            "line 5: key n\n"
            "sent: NO\\x07\n"
            "line 6: key N\n"
            "sent: NO\\x07\n"
            "line 7: key ctrl+t\n"
            "sent: /menu\\\\top\n"
            "line 8: click 360 35\n"
            "sent: LOGOFF\n"
            "line 9: click 100 125\n"
            "sent: GO NORTH\n"
            "line 10: click 300 125\n"
            "sent:  \n"
            "line 11: click 500 200\n"
            "message -1: Your code? 42\n"
            "line 12: key Enter\n"
            "variable CODE: 42\n"
            "query: CLICKED\n"
            "line 13: click 500 200\n"
            "line 14: click 500 300\n"
            "query: TYPED\n"
            "line 15: drag 60 35 60 80\n"
            "line 16: drag 60 80 60 35\n"
            "line 17: click 60 345\n"
            "line 18: key x\n"
            "line 19: key Esc\n"
            "exit 0\n");
}

// Escape at a question drops its query; a required answer left empty is asked again.
TEST(VgxTry, EscapeDropsTheQueryAndARequiredAnswerIsAskedAgain) {
  int code = -1;
  std::string log = try_log(k_fixture, "key Esc\nkey Esc\n", code);
  EXPECT_EQ(code, 0) << log;
  EXPECT_EQ(log.find("query: LOGIN"), std::string::npos) << log;
  EXPECT_EQ(log.find("variable"), std::string::npos) << log;

  // Emptied with Backspace, the required name is refused and asked once more.
  log = try_log(k_fixture,
                "key Backspace\nkey Backspace\nkey Backspace\nkey Enter\nkey Enter\n"
                "type Al\nkey Enter\nkey Enter\nkey Esc\n",
                code);
  EXPECT_EQ(code, 0) << log;
  EXPECT_NE(log.find("message -1: An answer is required\n"), std::string::npos) << log;
  EXPECT_NE(log.find("variable NAME: Al   "), std::string::npos) << log;
  EXPECT_NE(log.find("variable CITY: \nquery: LOGIN\n"), std::string::npos) << log;
}

// The outline and the bottom line are drawn over the picture and leave it as it was: held
// down on an inverting region, hovered, and left again. (The line of what was last done stays
// until the pointer leaves a region, so the first picture is taken after one.)
TEST(VgxTry, WhatTheSessionDrawsLeavesThePictureAsItWas) {
  test_support::ScratchDir scratch;
  const std::string path =
      scratch.put("script.txt",
                  "key Enter\nkey Enter\nmove 60 35\nmove 600 200\nwait 50\nshot before.png\n"
                  "move 100 125\npress\nwait 50\nshot held.png\nrelease\nmove 60 35\nwait 50\n"
                  "shot over.png\nmove 600 200\nwait 50\nshot after.png\nkey Esc\n");
  ProcessResult r = test_support::run_program(
      "vgx", "play --try " + k_fixture + " " + path + " --dir " + scratch.root);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::string before = scratch.get("before.png");
  ASSERT_FALSE(before.empty());
  // Compared as whole files, so that a difference does not print the pictures.
  EXPECT_TRUE(scratch.get("held.png") != before);
  EXPECT_TRUE(scratch.get("over.png") != before);
  EXPECT_TRUE(scratch.get("over.png") != scratch.get("held.png"));
  EXPECT_TRUE(scratch.get("after.png") == before);
}

// The objects of a screen as vgx list --values gives them: kind, values, text.
struct Listed {
  int kind;
  std::vector<int> values;
  std::string text;
};

std::vector<Listed> listed_objects(const std::string& screen) {
  ProcessResult r = test_support::run_program("vgx", "list --values " + screen + " 2>/dev/null");
  std::vector<Listed> out;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    std::istringstream fields(line.substr(0, tab));
    Listed o{};
    int count = 0;
    fields >> o.kind >> count;
    o.values.resize(size_t(count));
    for (int& v : o.values) fields >> v;
    if (tab != std::string::npos) o.text = line.substr(tab + 1);
    out.push_back(o);
  }
  return out;
}

// The play key that types a hot key: the character, or Ctrl and the letter.
std::string key_for(int hotkey) {
  if (hotkey >= 1 && hotkey <= 26) return "ctrl+" + std::string(1, char('a' + hotkey - 1));
  if (hotkey == ' ') return "Space";
  return std::string(1, char(hotkey));
}

// On each screen of the corpus, a click on each button and its hot key send exactly the host
// command of its "1U"; a click outside every region sends nothing. (The buttons without a
// command are titles and frames without a region: a click on one may lie on a button of the
// frame.)
TEST(VgxTry, EveryButtonOfTheCorpusSendsItsOwnCommand) {
  if (!fs::exists(k_corpus)) GTEST_SKIP() << "no corpus";
  int screens = 0, sends = 0;
  for (const auto& entry : fs::directory_iterator(k_corpus)) {
    SCOPED_TRACE(entry.path().string());
    std::string script, expected;
    int line = 0;
    for (const Listed& o : listed_objects(entry.path().string())) {
      if (o.kind != 52 || o.values.size() != 7) continue;
      const size_t second = o.text.find("<>", o.text.find("<>") + 2);
      const std::string command = second == std::string::npos ? "" : o.text.substr(second + 2);
      if (command.empty()) continue;
      const std::string sent = "sent: " + command + "\n";
      const std::string click = "click " + std::to_string((o.values[0] + o.values[2]) / 2) + " " +
                                std::to_string((o.values[1] + o.values[3]) / 2);
      script += click + "\n";
      expected += "line " + std::to_string(++line) + ": " + click + "\n" + sent;
      ++sends;
      if (o.values[4] == 0) continue;
      const std::string key = "key " + key_for(o.values[4]);
      script += key + "\n";
      expected += "line " + std::to_string(++line) + ": " + key + "\n" + sent;
    }
    script += "click 2 348\nkey Esc\n";
    expected += "line " + std::to_string(line + 1) + ": click 2 348\nline " +
                std::to_string(line + 2) + ": key Esc\nexit 0\n";
    int code = -1;
    std::string out;
    EXPECT_EQ(try_log(entry.path().string(), script, code, &out), expected);
    EXPECT_EQ(code, 0) << out;
    ++screens;
  }
  EXPECT_GT(screens, 0);
  EXPECT_GT(sends, 20) << "the corpus screens have that many buttons with commands";
}

TEST(VgxTry, RefusesWhatItCannotUse) {
  test_support::ScratchDir scratch;
  const std::string screen = scratch.put("a.vgx", "!|c0F\r\n");
  const struct {
    std::string args;
    const char* why;
  } cases[] = {
      {"try", "try takes one FILE"},
      {"try " + screen + " --log " + screen, "the log would write over FILE"},
      {"try " + screen + " --log " + scratch.root + "/no/such/log", "cannot write the log"},
      // No reader will open the FIFO: waiting for one would hang.
      {"try " + screen + " --log " + scratch.root + "/fifo", "cannot write the log"},
      {"try " + screen + " --scale 9", "--scale takes a whole number from 1 to 8"},
      {"play --try " + screen + " " + screen + " -- -n", "--try takes no editor arguments"},
  };
  ASSERT_EQ(mkfifo((scratch.root + "/fifo").c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    ProcessResult r = test_support::run_command(
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 " +
        std::string(CANVORA_BINARY_DIR) + "/vgx " + c.args);
    EXPECT_EQ(r.exit_code, 2) << r.out;
    EXPECT_NE(r.out.find(c.why), std::string::npos) << r.out;
  }
  EXPECT_EQ(scratch.get("a.vgx"), "!|c0F\r\n");
}

}  // namespace
