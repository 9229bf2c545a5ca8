// The recovery file as a user meets it, through vgx play: written every 30 s of editing while
// the scene is modified and once more on SIGTERM, offered at the next start, removed by a save,
// New Scene and an Exit that discards, and never touched when it cannot be read. The editor
// is killed as a child process while it waits in a message box, so that the kill comes at a
// known scene.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::WorkFolder;

constexpr const char* k_rec = "CANVORA.REC";

// The rectangles a script draws with the Rectangle tool, as the lister names them.
const std::vector<std::string> k_drags = {"10 20 100 80", "20 30 110 90", "30 40 120 100"};
const std::vector<std::string> k_listed = {"Draw Rect. : (010,020) - (100,080)",
                                           "Draw Rect. : (020,030) - (110,090)",
                                           "Draw Rect. : (030,040) - (120,100)"};

// Draws the rectangles, each followed by wait_ms of virtual time.
std::string draw_script(int wait_ms) {
  std::string script = "key r\n";
  for (const std::string& d : k_drags)
    script += "drag " + d + "\n" + (wait_ms ? "wait " + std::to_string(wait_ms) + "\n" : "");
  return script;
}

// System Info's message box, then virtual hours in it: the editor sits in a modal loop, where
// no periodic write happens, until it is killed.
const std::string k_sit_in_a_box = [] {
  std::string s = "key alt+F10\n";
  for (int i = 0; i < 40; ++i) s += "wait 3600000\n";
  return s;
}();

// The "Draw Rect." lines of the lister's view of a script in the folder.
std::vector<std::string> rectangles_in(const WorkFolder& folder, const std::string& name) {
  std::istringstream listed(test_support::run_program("vgx", "list " + folder.path(name)).out);
  std::vector<std::string> out;
  for (std::string line; std::getline(listed, line);)
    if (line.rfind("Draw Rect.", 0) == 0) out.push_back(line);
  return out;
}

// vgx play as a child process with its log in a file, to be killed from outside.
struct PlayChild {
  pid_t pid = -1;
  std::string log_path;

  // Each child of a folder has a script and a log of its own beside the folder.
  PlayChild(const WorkFolder& folder, const std::string& script) {
    static int children = 0;
    const std::string base = folder.scratch.root + "." + std::to_string(++children);
    const std::string script_path = base + ".play";
    log_path = base + ".log";
    folder.scratch.put("../" + fs::path(script_path).filename().string(), script);
    const std::string vgx = std::string(CANVORA_BINARY_DIR) + "/vgx";
    pid = fork();
    if (pid != 0) return;
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(vgx.c_str(), "vgx", "play", script_path.c_str(), "--dir", folder.scratch.root.c_str(),
          "--log", log_path.c_str(), "--timeout", "300", "--", "-n", static_cast<char*>(nullptr));
    _exit(127);
  }
  ~PlayChild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    fs::remove(log_path);
    fs::remove(fs::path(log_path).replace_extension(".play"));
  }

  std::string log() const {
    std::ifstream in(log_path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Waits (real time, at most a minute) until the log holds text.
  bool wait_for(const std::string& text) const {
    for (int i = 0; i < 600; ++i) {
      if (log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Sends sig and waits for the end; the raw wait status.
  int end_with(int sig) {
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
};

// The next start in the folder: the question comes, LOAD takes the recovered drawing, and a
// SIGTERM in System Info's box writes the scene back. The file written then equals the file
// loaded, byte for byte, only when loading gave the same scene.
void load_and_write_back(const WorkFolder& folder) {
  const std::string before = folder.scratch.get(k_rec);
  PlayChild next(folder, "wait 300\nkey Enter\nwait 300\n" + k_sit_in_a_box);
  ASSERT_TRUE(next.wait_for("message 331")) << next.log();
  const int status = next.end_with(SIGTERM);
  const std::string log = next.log();
  const size_t asked = log.find("question 862: Load the drawing recovered from the last session?");
  ASSERT_NE(asked, std::string::npos) << log;
  EXPECT_NE(log.find("file written: CANVORA.REC", asked), std::string::npos) << log;
  EXPECT_NE(log.find("exit 143"), std::string::npos) << log;
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(folder.scratch.get(k_rec), before);
}

// SIGKILL cannot be caught: what remains is the last periodic write, made 30 s after the last
// rectangle, and it is whole.
TEST(PlayRecovery, AfterSigkillTheLastPeriodicWriteIsOfferedAndLoads) {
  WorkFolder folder;
  PlayChild editor(folder, draw_script(31000) + k_sit_in_a_box);
  ASSERT_TRUE(editor.wait_for("message 331")) << editor.log();
  const int status = editor.end_with(SIGKILL);
  EXPECT_TRUE(WIFSIGNALED(status));
  const std::string log = editor.log();
  // One write after each rectangle's 30 s, none while the box waits.
  size_t writes = 0;
  for (size_t at = log.find("file written: CANVORA.REC"); at != std::string::npos;
       at = log.find("file written: CANVORA.REC", at + 1))
    ++writes;
  EXPECT_EQ(writes, k_drags.size()) << log;
  EXPECT_EQ(rectangles_in(folder, k_rec), k_listed);
  load_and_write_back(folder);
}

// SIGTERM, SIGINT and SIGHUP are caught: the scene at the signal is written although no 30 s
// have passed, and the editor ends with 128 + the signal's number.
TEST(PlayRecovery, ACaughtSignalWritesTheSceneAtTheSignal) {
  const struct {
    int sig;
    const char* exit;
  } cases[] = {{SIGTERM, "exit 143"}, {SIGINT, "exit 130"}, {SIGHUP, "exit 129"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exit);
    WorkFolder folder;
    PlayChild editor(folder, draw_script(0) + k_sit_in_a_box);
    ASSERT_TRUE(editor.wait_for("message 331")) << editor.log();
    EXPECT_FALSE(folder.has(k_rec)) << "no 30 s of editing yet";
    const int status = editor.end_with(c.sig);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(editor.log().find(c.exit), std::string::npos) << editor.log();
    EXPECT_EQ(rectangles_in(folder, k_rec), k_listed);
    if (c.sig == SIGTERM) load_and_write_back(folder);
  }
}

// The file goes once the scene it protects is saved or given up, and stays otherwise.
TEST(PlayRecovery, RemovedBySaveNewSceneAndExitThatDiscards) {
  struct Case {
    const char* name;
    const char* action;
    bool kept;
  } cases[] = {
      {"save", "key F3\nwait 300\ntype saved\nkey Enter\nwait 300\n", false},
      {"New Scene", "key alt+n\nwait 300\nkey y\nwait 300\n", false},
      {"Exit without saving", "key alt+x\nwait 300\nkey n\nwait 300\nkey y\n", false},
      {"Exit cancelled", "key alt+x\nwait 300\nkey Esc\nwait 300\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder;
    const test_support::ProcessResult r =
        folder.play("key r\ndrag 10 20 100 80\nwait 31000\n" + std::string(c.action), "-n");
    ASSERT_NE(r.out.find("file written: CANVORA.REC"), std::string::npos) << r.out;
    EXPECT_EQ(folder.has(k_rec), c.kept) << r.out;
  }
}

// At the next start: DISCARD deletes the file, Escape keeps it and the run never writes over
// it, however long it edits.
TEST(PlayRecovery, TheStartQuestionDiscardsOrKeepsTheFile) {
  const std::string old_write = "!|c04|R0A0K2S28\r\n";
  struct Case {
    const char* name;
    const char* answer;
    bool kept;
  } cases[] = {
      {"DISCARD", "key d\n", false},
      {"Escape", "key Esc\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder;
    folder.scratch.put(k_rec, old_write);
    const test_support::ProcessResult r =
        folder.play("wait 300\n" + std::string(c.answer) + "wait 300\n" + draw_script(31000), "-n");
    EXPECT_NE(r.out.find("question 862"), std::string::npos) << r.out;
    if (c.kept) {
      EXPECT_EQ(folder.scratch.get(k_rec), old_write);
    } else {
      // A later write of this run may make a new file; the old drawing is gone.
      EXPECT_NE(folder.scratch.get(k_rec), old_write);
    }
  }
}

// A recovery file that cannot be read is reported at the start and then left exactly as it
// is: no write over it, no removal at Exit.
TEST(PlayRecovery, AnUnreadableFileIsReportedAndKept) {
  struct Case {
    const char* name;
    void (*make)(const WorkFolder& folder);
    fs::file_type type;
  } cases[] = {
      {"a folder", [](const WorkFolder& f) { f.scratch.put(std::string(k_rec) + "/inside", "x"); },
       fs::file_type::directory},
      {"a FIFO", [](const WorkFolder& f) { mkfifo(f.path(k_rec).c_str(), 0600); },
       fs::file_type::fifo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder;
    c.make(folder);
    const test_support::ProcessResult r =
        folder.play("wait 300\nkey Enter\n" + draw_script(31000) +
                        "key alt+x\nwait 300\nkey n\nwait 300\nkey y\n",
                    "-n");
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("message 863: Cannot read the recovery file CANVORA.REC"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("file written: CANVORA.REC"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("question 862"), std::string::npos) << r.out;
    EXPECT_EQ(fs::symlink_status(folder.path(k_rec)).type(), c.type);
  }
}

// A file that reads as no drawing at all (binary bytes, or text after a Ctrl-Z) is reported
// after LOAD and kept as it is: the run neither writes over it nor removes it at Exit.
TEST(PlayRecovery, AFileThatHoldsNoDrawingIsReportedAndKept) {
  const std::string contents[] = {std::string("\0\x01\x02\xff", 4),
                                  std::string("\x1a!|c0F|R0A0K2S28\r\n")};
  for (const std::string& old : contents) {
    SCOPED_TRACE(old);
    WorkFolder folder;
    folder.scratch.put(k_rec, old);
    const test_support::ProcessResult r = folder.play(
        "wait 300\nkey Enter\nwait 300\nkey Enter\n" + draw_script(31000) +
            "key alt+x\nwait 300\nkey n\nwait 300\nkey y\n",
        "-n");
    EXPECT_NE(r.out.find("question 862"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("message 863: Cannot read the recovery file CANVORA.REC"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("file written: CANVORA.REC"), std::string::npos) << r.out;
    EXPECT_EQ(folder.scratch.get(k_rec), old);
  }
}

// A file this run wrote that goes while the run edits on (another editor in the folder
// discarded it at its start) is written again at the next look, though the scene is the same.
TEST(PlayRecovery, AWrittenFileThatGoesIsWrittenAgain) {
  WorkFolder folder;
  std::string script = "key r\ndrag 10 20 100 80\nwait 31000\n";
  for (int i = 0; i < 8; ++i) script += "wait 600000\n";
  PlayChild editor(folder, script);
  ASSERT_TRUE(editor.wait_for("file written: CANVORA.REC")) << editor.log();
  ASSERT_TRUE(fs::remove(folder.path(k_rec)));
  EXPECT_TRUE(editor.wait_for("stopped:")) << editor.log();
  EXPECT_EQ(rectangles_in(folder, k_rec), std::vector<std::string>{k_listed[0]}) << editor.log();
}

// A write that fails (here at the file-size limit) is reported once, however often it is
// tried again, and leaves no file behind.
TEST(PlayRecovery, AFailedWriteIsReportedOnceAndLeavesNothing) {
  WorkFolder folder;
  const std::string script = folder.scratch.root + ".play";
  folder.scratch.put("../" + fs::path(script).filename().string(),
                     // the setup file's own failure first, then two periods of 30 s
                     "wait 300\nkey Enter\nkey r\ndrag 10 20 100 80\nwait 31000\nkey Enter\n"
                     "drag 20 30 110 90\nwait 31000\nwait 31000\n");
  const test_support::ProcessResult r = test_support::run_command(
      "bash -c 'ulimit -f 0; exec " + std::string(CANVORA_BINARY_DIR) + "/vgx play " + script +
      " --dir " + folder.scratch.root + " --log - -- -n'");
  fs::remove(script);
  const std::string report = "message 864: Cannot write the recovery file CANVORA.REC";
  const size_t first = r.out.find(report);
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(report, first + 1), std::string::npos) << r.out;
  for (const auto& entry : fs::directory_iterator(folder.scratch.root))
    EXPECT_EQ(entry.path().filename().string().rfind("CANVORA", 0), std::string::npos)
        << entry.path();
}

}  // namespace
