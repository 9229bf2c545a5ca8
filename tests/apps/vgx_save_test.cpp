// Runs vgx write, optimize -o, render and res show as a user meets them: saves at the same
// time, under a file-size limit, killed in the middle, as an ordinary user, and onto targets
// that are not files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;
using test_support::run_command;
using test_support::run_program;

// Several tests change to the scratch folder before they start the program, so this path has to
// hold from any current directory.
const std::string k_vgx = std::string(CANVORA_BINARY_DIR) + "/vgx";

// A script of lines of seven commands of one letter, each with four values from its position.
std::string big_script(char letter, int lines) {
  // Each value is written as two base-36 digits, high digit first: 38 is 1 * 36 + 2 and becomes
  // "12". Two digits reach 1295, well above the largest value used here.
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s;
  s.reserve(size_t(lines) * 66);
  for (int i = 0; i < lines; ++i) {
    s += '!';
    for (int k = 0; k < 7; ++k) {
      s += '|';
      s += letter;
      for (int f = 0; f < 4; ++f) {
        int v = (i * 7 + k * 13 + f * 31) % 350;
        s += digits[v / 36];
        s += digits[v % 36];
      }
    }
    s += "\r\n";
  }
  return s;
}

// A red line across a blue circle: at --scale 8 its PNG is some 75 kilobytes.
const char* const k_picture = "!|c04|L00001J1J|c01|C5A5A2K\r\n";
// Shares no command with k_picture, so a test that renders both can tell from the bytes which of
// the two ended up in a file.
const char* const k_other_picture = "!|c0E|B0A0A5A5A|c02|L001J1J00\r\n";

// Up to and including the first line end: a message, without the usage line that may follow.
std::string first_line(const std::string& out) { return out.substr(0, out.find('\n') + 1); }

// A vgx run started in the background, its stdout and stderr going to a pipe.
struct Child {
  // Both fields stay -1 when no pipe could be made, so a caller must check pid before it sends a
  // signal. Otherwise out is the read end of the pipe, which finish closes.
  pid_t pid = -1;
  int out = -1;
};

// Starts vgx with args, in folder dir unless it is empty; a file_limit above 0 becomes the
// child's file-size limit in bytes.
Child start_vgx(const std::vector<std::string>& args, rlim_t file_limit = 0,
                const std::string& dir = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    // Both streams go into one pipe, so a test sees messages in the order they were written,
    // whichever stream they used. The original descriptors are closed afterwards, as the
    // duplicates are enough.
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    // _exit rather than exit: the child is a copy of the test program and must not run its exit
    // handlers or flush its buffered output a second time. The codes 126 and 127 follow the
    // shell's habit for a command that could not be run.
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    if (file_limit > 0) {
      // Set between fork and exec, the limit binds the child alone, and the test program can still
      // write files of any size. Soft and hard limit are equal, so an unprivileged child cannot
      // raise it again.
      rlimit limit{file_limit, file_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // execv wants writable pointers and a null pointer at the end. The strings are owned by k_vgx
    // and args, which outlive the call.
    std::vector<char*> argv{const_cast<char*>(k_vgx.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent gives up its write end; while it stayed open, the read loop in finish would never
  // see the end of the output and would wait for ever.
  close(fds[1]);
  return {pid, fds[0]};
}

// True once the child has ended; it is left to finish to collect.
bool has_ended(const Child& child) {
  // With WNOHANG the call also succeeds while the child is still running and then reports process
  // id 0, so the id has to be compared as well. WNOWAIT leaves the ended child uncollected, which
  // keeps its id reserved and its status there for finish.
  siginfo_t info{};
  return waitid(P_PID, id_t(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child.pid;
}

// Waits for the child; its output goes to output. The wait status.
int finish(const Child& child, std::string& output) {
  // The output is read to its end before the child is waited for. In the other order, a child that
  // filled the pipe would block on its write while the test waited for it to end.
  char buf[4096];
  ssize_t n;
  while ((n = read(child.out, buf, sizeof buf)) > 0) output.append(buf, size_t(n));
  close(child.out);
  int status = 0;
  waitpid(child.pid, &status, 0);
  return status;
}

class VgxSave : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running. That matters because with an empty
  // root, path("x") would be "/x", at the top of the file system.
  void SetUp() override { ASSERT_FALSE(root.empty()) << "no scratch folder"; }
  std::string put(const std::string& name, const std::string& bytes) {
    return scratch.put(name, bytes);
  }
  std::string get(const std::string& name) { return scratch.get(name); }
  std::string path(const std::string& name) { return root + "/" + name; }
  // The paths in folder (the scratch folder when empty) named as a save names its own files:
  // prefix "TEMPVGX$" for scripts, "TEMPPNG$" for pictures.
  std::vector<std::string> temporary_files(const std::string& folder = {},
                                           const std::string& prefix = "TEMPVGX$") {
    // Looks in the one folder and not below it. The names are sorted because a directory is listed
    // in no fixed order, and the test of the killed save compares two of these lists.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.empty() ? root : folder))
      if (e.path().filename().string().starts_with(prefix)) names.push_back(e.path());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every path in the scratch folder, sorted.
  std::vector<std::string> all_names() {
    // Goes into subfolders but not through links to folders; a link is listed under its own name.
    // Comparing two of these lists shows paths that appeared or vanished, not changed contents.
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root)) names.push_back(e.path());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs "vgx args" in the scratch folder.
  ProcessResult vgx_here(const std::string& args) {
    // The arguments pass through a shell, so '' in them reaches the program as an empty argument.
    // Running inside the folder lets tests use short relative names and expect them unchanged in
    // messages.
    return run_command("cd " + root + " && " + k_vgx + " " + args);
  }
  test_support::ScratchDir scratch;
  // Refers into scratch, so it must be declared after it: members are initialised in the order of
  // their declaration.
  const std::string& root = scratch.root;
};

TEST_F(VgxSave, SavesAtTheSameTimeEachWriteTheirOwnCompleteFile) {
  put("a.vgx", big_script('L', 100000));
  put("b.vgx", big_script('R', 100000));
  const std::string write = k_vgx + " write --no-optimize ";
  ASSERT_EQ(run_command(write + path("a.vgx") + " " + path("ref_a.vgx")).exit_code, 0);
  ASSERT_EQ(run_command(write + path("b.vgx") + " " + path("ref_b.vgx")).exit_code, 0);
  const std::string ref_a = get("ref_a.vgx");
  const std::string ref_b = get("ref_b.vgx");
  // The inputs are large so that the two saves are likely to overlap in time. A small result here
  // would mean that the cases below hardly test that.
  ASSERT_GT(ref_a.size(), 6000000u);
  struct Case {
    const char* out_a;
    const char* out_b;
  } cases[] = {{"x.vgx", "y.vgx"}, {"x.vgx", "y.vgx"}, {"z.vgx", "z.vgx"}, {"z.vgx", "z.vgx"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.out_a) + " " + c.out_b);
    // Each save runs in its own background subshell and prints its exit code, because a plain wait
    // returns 0 whatever became of them. The final wait holds the command open until both are
    // done.
    ProcessResult both =
        run_command("(" + write + path("a.vgx") + " " + path(c.out_a) + "; echo a=$?) & (" + write +
                    path("b.vgx") + " " + path(c.out_b) + "; echo b=$?) & wait");
    EXPECT_NE(both.out.find("a=0"), std::string::npos) << both.out;
    EXPECT_NE(both.out.find("b=0"), std::string::npos) << both.out;
    if (std::string(c.out_a) != c.out_b) {
      EXPECT_TRUE(get(c.out_a) == ref_a);
      EXPECT_TRUE(get(c.out_b) == ref_b);
    } else {
      // With one shared target, either save may finish last, so both results are right. A mixture
      // of the two or a cut file equals neither reference.
      std::string got = get(c.out_a);
      EXPECT_TRUE(got == ref_a || got == ref_b) << got.size() << " bytes";
    }
    EXPECT_TRUE(temporary_files().empty());
  }
}

TEST_F(VgxSave, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheTarget) {
  put("in.vgx", big_script('L', 20000));
  ASSERT_EQ(run_program("vgx", "write --no-optimize " + path("in.vgx") + " " + path("plain.vgx"))
                .exit_code,
            0);
  // The intermediate file is the plain file but its last line end; wrapping at 10 characters
  // makes the finished file much larger.
  rlim_t plain = fs::file_size(path("plain.vgx"));
  put("out.vgx", "old");
  struct Case {
    const char* stage;
    rlim_t limit;
  } cases[] = {{"objects", 4096}, {"finishing copy", plain + 100}};
  // The first limit is passed while the intermediate file is being written. The second leaves room
  // for that file, with 100 bytes to spare, but not for the longer wrapped copy, so the save fails
  // at a later stage.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    std::string output;
    int status = finish(
        start_vgx({"write", path("in.vgx"), path("out.vgx"), "--no-optimize", "--width", "10"},
                  c.limit),
        output);
    // Going past the limit raises SIGXFSZ, which ends a process by default. The program has to
    // survive it and see the failed write instead, or it could neither print the message nor
    // remove its temporary file.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output, "Error writing out.vgx: File too large\n");
    EXPECT_EQ(get("out.vgx"), "old");
    EXPECT_TRUE(temporary_files().empty());
  }
}

TEST_F(VgxSave, AKilledSaveKeepsTheTargetAndALaterSaveRemovesWhatItLeft) {
  put("in.vgx", big_script('L', 200000));
  put("out.vgx", "old");
  std::vector<std::string> left;
  // Whether the kill lands inside the save depends on timing, so a run that finishes first is
  // repeated, up to ten times. A temporary file left behind by a killed run ends the loop.
  for (int attempt = 0; attempt < 10 && left.empty(); ++attempt) {
    Child child = start_vgx({"write", path("in.vgx"), path("out.vgx"), "--no-optimize"});
    // Must come before the kill below: with a process id of -1, kill would signal every process
    // the user is allowed to signal.
    ASSERT_GT(child.pid, 0);
    // Reading the script comes first and may take long on a busy machine: wait for the save
    // to start or the program to end, whichever comes first.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (temporary_files().empty() && !has_ended(child) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    // The child may have ended already, but has_ended did not collect it, so its id cannot have
    // passed to another process and the signal cannot hit a stranger.
    kill(child.pid, SIGKILL);
    std::string output;
    int status = finish(child, output);
    if (WIFSIGNALED(status)) left = temporary_files();
    if (WIFEXITED(status)) put("out.vgx", "old");  // it finished first; try again
  }
  ASSERT_FALSE(left.empty()) << "no save was killed in the middle";
  EXPECT_EQ(get("out.vgx"), "old");

  put("small.vgx", "!|c01\r\n");
  const std::string save_small =
      k_vgx + " write --no-optimize " + path("small.vgx") + " " + path("other.vgx");
  // What a save may still be writing is left alone; once old, it is stale and removed.
  ASSERT_EQ(run_command(save_small).exit_code, 0);
  // The list is the same as before: the second save removed its own temporary file and kept its
  // hands off the recent one. It writes to another target, so clean-up goes by folder and not by
  // target name.
  EXPECT_EQ(temporary_files(), left);
  // Sets both access and modification time two hours back, which makes the leftovers look stale
  // without the test having to wait.
  timeval two_hours_ago[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
  for (const std::string& f : left) ASSERT_EQ(utimes(f.c_str(), two_hours_ago), 0);
  ASSERT_EQ(run_command(save_small).exit_code, 0);
  EXPECT_TRUE(temporary_files().empty());
  EXPECT_EQ(get("out.vgx"), "old");
  EXPECT_EQ(get("other.vgx"), "!|1K|c01\r\n\r\n");
}

TEST_F(VgxSave, OutputNamesThatNameNoFileAreRefused) {
  put("in.vgx", "!|c01\r\n");
  fs::create_directory(path("sub"));
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"write in.vgx ''", "vgx: OUT names no file\n"},
      {"write in.vgx sub/", "vgx: OUT names no file\n"},
      {"optimize in.vgx -o ''", "vgx: -o names no file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProcessResult r = run_command("cd " + root + " && " + k_vgx + " " + c.args);
    EXPECT_EQ(r.exit_code, 2);
    // Compares just the start, because usage text may follow the message when the exit code is 2.
    EXPECT_TRUE(r.out.starts_with(c.message)) << r.out;
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root)) names.push_back(e.path());
    // The two names are in.vgx and sub, which the test made itself; a third would be something the
    // refused command had created.
    EXPECT_EQ(names.size(), 2u);
  }
}

TEST_F(VgxSave, TargetsThatAreNotFilesStayAsTheyWere) {
  put("in.vgx", "!|c01\r\n");
  // The FIFO has no reader, so a program that simply opened it for writing would hang. The
  // target's type has to be looked at before that.
  ASSERT_EQ(mkfifo(path("fifo.vgx").c_str(), 0644), 0);
  // Major 1, minor 3 is the null device on Linux. When the node cannot be made, its case is
  // skipped and the FIFO is still tested.
  bool device = mknod(path("null.vgx").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  for (const char* name : {"fifo.vgx", "null.vgx"}) {
    if (!device && std::string(name) == "null.vgx") continue;  // device nodes need root
    SCOPED_TRACE(name);
    ProcessResult r = run_program("vgx", "write " + path("in.vgx") + " " + path(name));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "Cannot save to " + std::string(name) + ": not a regular file\n");
    struct stat st;
    // lstat looks at the name itself, so the check would notice if the node had been replaced by
    // an ordinary file or by a link.
    ASSERT_EQ(lstat(path(name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
    EXPECT_TRUE(temporary_files().empty());
  }
}

// As root, the saves run as nobody: a file or folder that user may not write is not replaced.
TEST_F(VgxSave, AnOrdinaryUserSavesOnlyWhereAllowed) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "needs root and setpriv to act as another user";
  // Has to be the id that setpriv finds for the name nobody, as the files are given to this number
  // and the saves run under that name.
  const uid_t nobody = 65534;
  // Other users need to pass through the scratch folder to read in.vgx and a.vgx and to reach the
  // subfolders. They still may not create anything directly in it.
  ASSERT_EQ(chmod(root.c_str(), 0755), 0);
  put("in.vgx", "!|c01\r\n");
  put("a.vgx", k_picture);
  ASSERT_EQ(vgx_here("render a.vgx ref.png").exit_code, 0);
  const std::string picture = get("ref.png");
  fs::create_directory(path("mine"));
  ASSERT_EQ(chown(path("mine").c_str(), nobody, nobody), 0);
  fs::create_directory(path("theirs"));
  const char* write = "write --no-optimize in.vgx";
  const char* render = "render a.vgx";
  // The cases separate two permissions. In "mine" the user may create and rename files, yet a
  // read-only target must still be refused. In "theirs", which stays root's, the target itself is
  // writable, but no temporary file can be created beside it.
  struct Case {
    const char* verb;
    const char* target;
    mode_t mode;
    int exit_code;
    const char* message;
  } cases[] = {
      {write, "mine/read_only.vgx", 0444, 1, "Cannot save to read_only.vgx: Permission denied\n"},
      {write, "mine/writable.vgx", 0640, 0, ""},
      {write, "theirs/writable.vgx", 0666, 1,
       "Cannot open temp file TEMPVGX$.$$$: Permission denied\n"},
      {render, "mine/read_only.png", 0444, 1,
       "vgx: cannot write mine/read_only.png: Permission denied\n"},
      {render, "mine/writable.png", 0640, 0, ""},
      {render, "theirs/writable.png", 0666, 1,
       "vgx: cannot write theirs/writable.png: Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    put(c.target, "old");
    ASSERT_EQ(chown(path(c.target).c_str(), nobody, nobody), 0);
    ASSERT_EQ(chmod(path(c.target).c_str(), c.mode), 0);
    ProcessResult r = run_command("cd " + root + " && setpriv --reuid=nobody --regid=nogroup " +
                                  "--clear-groups " + k_vgx + " " + c.verb + " " + c.target);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.message);
    // Compares pointers, not text; this works because the table holds the very pointers write and
    // render.
    const std::string saved = c.verb == write ? "!|1K|c01\r\n\r\n" : picture;
    EXPECT_TRUE(get(c.target) == (c.exit_code == 0 ? saved : "old")) << get(c.target).size();
    struct stat st;
    ASSERT_EQ(stat(path(c.target).c_str(), &st), 0);
    // A successful save must leave the permissions as they were, 0640 here, and not those a newly
    // created file would get. After a refused save, mode and owner are equally unchanged.
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(st.st_uid, nobody);
    // The shorter prefix covers the temporary files of both scripts and pictures, so one check
    // serves both verbs.
    EXPECT_TRUE(temporary_files(fs::path(path(c.target)).parent_path(), "TEMP").empty());
  }
}

TEST_F(VgxSave, PicturesAreSavedOnlyIntoFilesOrThroughLinksToThem) {
  put("a.vgx", k_picture);
  fs::create_directory(path("real"));
  ASSERT_EQ(vgx_here("render a.vgx ref.png").exit_code, 0);
  ASSERT_EQ(vgx_here("res show TOP ref_top.png").exit_code, 0);
  const std::string ref = get("ref.png");
  const std::string ref_top = get("ref_top.png");
  ASSERT_GT(ref.size(), 100u);
  // stat follows links, so for a link this gives the permissions of the file it names. A name that
  // cannot be looked up gives 0.
  auto mode_of = [&](const std::string& name) {
    struct stat st;
    return stat(path(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };
  // The cases run in order in one folder and build on each other: top.png links to the
  // real/pic.png of the case before it, and the second FIFO case reuses fifo.png. Moving or
  // removing one can break those after it.
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char* args;
    int exit_code;
    const char* message;
    std::function<void()> check;
  } cases[] = {
      {"a link at the name of an earlier temporary file is never followed",
       [&] {
         // Were the picture written through the name out.png.partial, it would go through the link
         // and overwrite victim. The check wants victim untouched, the link still in place and
         // out.png a file of its own.
         put("victim", "precious");
         fs::create_symlink("victim", path("out.png.partial"));
       },
       "render a.vgx out.png", 0, "",
       [&] {
         EXPECT_TRUE(get("victim") == "precious") << get("victim").size() << " bytes";
         EXPECT_FALSE(fs::is_symlink(path("out.png")));
         EXPECT_TRUE(get("out.png") == ref);
         EXPECT_EQ(fs::read_symlink(path("out.png.partial")), "victim");
       }},
      {"a link as the target replaces the file it names, keeping its permissions",
       [&] {
         put("real/pic.png", "old");
         ASSERT_EQ(chmod(path("real/pic.png").c_str(), 0640), 0);
         fs::create_symlink("real/pic.png", path("link.png"));
       },
       "render a.vgx link.png", 0, "",
       [&] {
         // The link must survive as a link while the file behind it gets the new picture, so the
         // save has to replace the file the link names and not the link.
         EXPECT_EQ(fs::read_symlink(path("link.png")), "real/pic.png");
         EXPECT_TRUE(get("real/pic.png") == ref);
         EXPECT_EQ(mode_of("real/pic.png"), 0640u);
       }},
      {"res show through a link", [&] { fs::create_symlink("real/pic.png", path("top.png")); },
       "res show TOP top.png", 0, "",
       [&] {
         EXPECT_TRUE(fs::is_symlink(path("top.png")));
         EXPECT_TRUE(get("real/pic.png") == ref_top);
       }},
      {"a FIFO stays a FIFO", [&] { ASSERT_EQ(mkfifo(path("fifo.png").c_str(), 0644), 0); },
       "render a.vgx fifo.png", 1, "vgx: cannot write fifo.png: not a regular file\n",
       [&] { EXPECT_TRUE(fs::is_fifo(path("fifo.png"))); }},
      {"res show onto a FIFO", [] {}, "res show TOP fifo.png", 1,
       "vgx: cannot write fifo.png: not a regular file\n",
       [&] { EXPECT_TRUE(fs::is_fifo(path("fifo.png"))); }},
      {"res sheet onto a folder", [&] { fs::create_directory(path("folder.png")); },
       "res sheet folder.png", 1, "vgx: cannot write folder.png: not a regular file\n",
       [&] { EXPECT_TRUE(fs::is_empty(path("folder.png"))); }},
      {"a folder that is not there", [] {}, "render a.vgx no/such/o.png", 1,
       "vgx: cannot write no/such/o.png: No such file or directory\n", [] {}},
      {"res sheet into a folder that is not there", [] {}, "res sheet /nonexistent-dir/x.png", 1,
       "vgx: cannot write /nonexistent-dir/x.png: No such file or directory\n", [] {}},
      {"render to an empty name", [] {}, "render a.vgx ''", 2, "vgx: OUT.png names no file\n",
       [] {}},
      {"res show to an empty name", [] {}, "res show TOP ''", 2, "vgx: OUT.png names no file\n",
       [] {}},
      {"res sheet to a folder's name", [] {}, "res sheet real/", 2, "vgx: OUT.png names no file\n",
       [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    // Taken after prepare, so that what the case sets up itself does not count as a change made by
    // the save.
    const std::vector<std::string> before = all_names();
    ProcessResult r = vgx_here(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(first_line(r.out), c.message);
    c.check();
    EXPECT_TRUE(temporary_files({}, "TEMPPNG$").empty());
    // A save through a link ends up in the folder "real", so leftovers are looked for there as
    // well as beside the link.
    EXPECT_TRUE(temporary_files(path("real"), "TEMPPNG$").empty());
    if (c.exit_code != 0) {
      EXPECT_EQ(all_names(), before) << "a failed save changed the folder";
    }
  }
}

TEST_F(VgxSave, RendersAtTheSameTimeToOneNameLeaveOneWholePicture) {
  put("a.vgx", k_picture);
  put("b.vgx", k_other_picture);
  const std::string render = k_vgx + " render --scale 8 ";
  ASSERT_EQ(vgx_here("render --scale 8 a.vgx ref_a.png").exit_code, 0);
  ASSERT_EQ(vgx_here("render --scale 8 b.vgx ref_b.png").exit_code, 0);
  const std::string ref_a = get("ref_a.png");
  const std::string ref_b = get("ref_b.png");
  ASSERT_NE(ref_a, ref_b);
  // The first round creates same.png and the later ones replace it, so both situations are
  // covered, and each round is another chance for the two saves to overlap.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    ProcessResult both =
        run_command("cd " + root + " && (" + render + "a.vgx same.png; echo a=$?) & (cd " + root +
                    " && " + render + "b.vgx same.png; echo b=$?) & wait");
    EXPECT_NE(both.out.find("a=0"), std::string::npos) << both.out;
    EXPECT_NE(both.out.find("b=0"), std::string::npos) << both.out;
    std::string got = get("same.png");
    EXPECT_TRUE(got == ref_a || got == ref_b) << got.size() << " bytes";
    EXPECT_TRUE(temporary_files({}, "TEMPPNG$").empty());
    EXPECT_FALSE(fs::exists(path("same.png.partial")));
  }
}

TEST_F(VgxSave, APictureBeyondTheFileSizeLimitFailsAndKeepsTheTarget) {
  put("a.vgx", k_picture);
  put("out.png", "old");
  struct Case {
    std::vector<std::string> args;
  } cases[] = {{{"render", "a.vgx", "out.png", "--scale", "8"}},
               {{"render", "a.vgx", "out.png", "--aspect", "--scale", "8"}},
               {{"res", "sheet", "out.png"}}};
  // Each picture is larger than the 4096 bytes allowed. The three commands cover the indexed
  // picture, the RGB picture that --aspect writes, and the resource sheet.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    std::string output;
    int status = finish(start_vgx(c.args, 4096, root), output);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output, "vgx: cannot write out.png: File too large\n");
    EXPECT_EQ(get("out.png"), "old");
    EXPECT_TRUE(temporary_files({}, "TEMPPNG$").empty());
  }
}

// Under a real address-space limit, a read that runs out of memory is a failed read: write
// keeps the target and check says so, each with one whole message whose figure is what the
// limit leaves.
TEST_F(VgxSave, AReadOutOfMemoryFailsOnceAndKeepsTheTarget) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  constexpr long k_limit_kib = 60000;  // the scene of the script takes about twice as much
  put("in.vgx", big_script('L', 200000));
  put("out.vgx", "old");
  // The limit is set in the shell that runs the command and is inherited by vgx, which takes the
  // shell's place through exec. The test program itself keeps its full address space.
  const std::string limited = "ulimit -v " + std::to_string(k_limit_kib) + "; exec " + k_vgx;
  struct Case {
    const char* verb;
    const char* reported;  // on stdout besides the message
  } cases[] = {{" write ", ""}, {" check ", "out of memory, reading stopped here"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verb);
    std::string args = c.verb + path("in.vgx");
    if (std::string(c.verb) == " write ") args += " " + path("out.vgx");
    ProcessResult r = run_command(limited + args);
    EXPECT_EQ(r.exit_code, 1) << r.out;
    // For write the expected text is empty, which is found in any output, so this line tests check
    // alone.
    EXPECT_NE(r.out.find(c.reported), std::string::npos) << r.out;
    size_t first = r.out.find("Not enough Memory for ");
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Not enough Memory", first + 1), std::string::npos) << "more than once";
    std::string message = r.out.substr(first, r.out.find('\n', first) - first);
    long wanted = 0;
    long figure = -1;
    // Room for the 63 characters that %63 may store and the closing zero.
    char what[64];
    const char* text = message.c_str();
    // The free figure is left out of a "Wanted" text that would not fit the box's line.
    const bool with_free =
        std::sscanf(text, "Not enough Memory for %63[A-Za-z ].  %ld bytes free", what,
                    &figure) == 2 ||
        std::sscanf(text, "Not enough Memory for %63[A-Za-z ].  Wanted %ld (%ld left)", what,
                    &wanted, &figure) == 3;
    const bool without_free =
        !with_free &&
        std::sscanf(text, "Not enough Memory for %63[A-Za-z ].  Wanted %ld", what, &wanted) == 2;
    EXPECT_LE(message.size(), 60u) << message;
    if (with_free) {
      EXPECT_TRUE(message.ends_with("bytes free") || message.ends_with("left)")) << message;
      EXPECT_GE(figure, 0) << message;
      // The free figure is in bytes and must lie below the limit, 60000 * 1024 = 61440000. A
      // figure for the whole machine's memory would normally be far above that.
      EXPECT_LT(figure, k_limit_kib * 1024) << message;
    } else {
      // Without a free figure, the message must end in the wanted number itself, so a text cut off
      // inside the bracketed part does not pass.
      EXPECT_TRUE(without_free && message.ends_with(std::to_string(wanted))) << message;
      EXPECT_GT(wanted, 0) << message;
    }
    EXPECT_EQ(get("out.vgx"), "old");
    EXPECT_TRUE(temporary_files().empty());
  }
}

}  // namespace
