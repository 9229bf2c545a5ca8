/*
 * Checks the layer that lets DOS paths and DOS text files work on a case-sensitive host. A path is
 * split, matched against what is on disk and turned into a host path, which the open, find, rename
 * and remove calls then use. Text streams translate line ends on the way through, while binary
 * ones pass bytes unchanged. Later tests follow a save: a target is resolved, a temporary file is
 * written beside it and then put in its place. Several tests change the working directory, a limit
 * or a signal for the whole process and must put it back.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <variant>
#include "support/not_a_file.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::dos_fopen;

// A fresh directory per test, removed afterwards.
class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(root.empty()) << "no scratch folder"; }

  void put(const std::string& rel, const std::string& bytes) { scratch.put(rel, bytes); }
  std::string get(const std::string& rel) { return scratch.get(rel); }
  // Everything a text-mode read of the file delivers.
  std::string read_text(const std::string& rel) {
    FILE* f = dos_fopen(root + "/" + rel, "r");
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    std::string got;
    char buf[777];  // odd size, so reads straddle the stream's internal buffers
    while (size_t n = fread(buf, 1, sizeof buf, f)) got.append(buf, n);
    fclose(f);
    return got;
  }

  test_support::ScratchDir scratch;
  // Refers to the folder held by scratch, which must stay declared first because members are built
  // in that order.
  const std::string& root = scratch.root;
};

// The drive keeps its colon, the directory its last separator and the extension its dot, so
// joining the four parts gives back the exact path. Only the last dot of the name starts an
// extension: "archive.tar.gz" splits before ".gz", the dot in "dir.x\" belongs to the directory,
// and ".." is a name.
TEST(DosPath, SplitsDriveDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\WORK\\SCENE.VGX", "C:", "\\WORK\\", "SCENE", ".VGX"},
      {"a:scene", "a:", "", "scene", ""},
      {"ICONS/BUTTON1.ICN", "", "ICONS/", "BUTTON1", ".ICN"},
      {"dir.x\\name", "", "dir.x\\", "name", ""},
      {"archive.tar.gz", "", "", "archive.tar", ".gz"},
      {"..", "", "", "..", ""},
      {"VGX\\", "", "VGX\\", "", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    platform::DosPathParts p = platform::dos_split(c.path);
    EXPECT_EQ(p.drive, c.drive);
    EXPECT_EQ(p.dir, c.dir);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.ext, c.ext);
    EXPECT_EQ(platform::dos_merge(p), c.path);
  }
}

// The name without directory and extension decides, in either case, so "nul.txt" in some folder is
// still a device. It must match as a whole: "PRNT" and "LPT4" are ordinary names, and "aux/" has
// no name after its separator.
TEST(DosPath, DeviceNamesAreRecognisedByBaseName) {
  struct Case {
    const char* path;
    int device;
  } cases[] = {
      {"NUL", 1},       {"c:\\any\\dir\\nul.txt", 1},
      {"prn", 1},       {"PRNT", 0},
      {"CLOCK$", 1},    {"LPT4", 0},
      {"con.vgx", 1},   {"COM1", 1},
      {"NULNULNUL", 0}, {"aux/", 0},
      {"SCENE.VGX", 0}, {"lpt3.", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform::dos_is_device(c.path), c.device);
  }
}

TEST(DosPath, WildcardsMatchNameAndExtensionSeparately) {
  struct Case {
    const char* pattern;
    const char* name;
    int match;
  } cases[] = {
      {"*.VGX", "main.vgx", 1},
      {"*.VGX", "main.vgx.bak", 0},
      {"*.*", "README", 1},
      {"*.*", "a.b", 1},
      {"*", "README", 1},
      {"*", "a.b", 0},
      {"TMP?????.$$$", "TMP00001.$$$", 1},
      {"TMP?????.$$$", "TMP1.$$$", 1},
      {"TMP?????.$$$", "TMP000001.$$$", 0},
      {"?.ICN", "ab.icn", 0},
      {"B*.ICN", "button1.ICN", 1},
      {"B*.ICN", "abutton.icn", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(platform::dos_wildcard_match(c.pattern, c.name), c.match);
  }
}

// An exact match wins in each component. Failing that, the first name in sorted order that differs
// only in case is taken. Components that do not exist stay as typed, so a new file can be made
// under them; the drive is dropped and doubled separators become one.
TEST_F(DosFiles, ComponentsResolveWithoutRegardToCaseExactMatchFirst) {
  put("vgx/picture.vgx", "p");
  // These two names must be separate files, so the test needs a file system that tells cases
  // apart.
  put("Mixed/A.txt", "upper");
  put("Mixed/a.txt", "lower");
  put("Mixed/b.TXT", "b");
  struct Case {
    std::string dos;
    std::string host;
  } cases[] = {
      {root + "\\VGX\\PICTURE.VGX", root + "/vgx/picture.vgx"},
      {root + "/Vgx/Picture.Vgx", root + "/vgx/picture.vgx"},
      {root + "\\MIXED\\a.txt", root + "/Mixed/a.txt"},
      {root + "\\MIXED\\A.txt", root + "/Mixed/A.txt"},
      {root + "\\MIXED\\A.TXT", root + "/Mixed/A.txt"},  // sorted first of A.txt, a.txt
      {root + "\\MIXED\\B.txt", root + "/Mixed/b.TXT"},
      {root + "\\VGX\\NEW\\X.VGX", root + "/vgx/NEW/X.VGX"},
      {root + "\\\\vgx\\\\", root + "/vgx/"},
      {"C:" + root + "\\VGX", root + "/vgx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(platform::dos_host_path(c.dos), c.host);
  }
}

TEST_F(DosFiles, DriveRelativeNamesStartAtTheCurrentDirectory) {
  put("Scripts/Main.VGX", "m");
  char old[4096];
  // The working directory belongs to the whole process, so it is saved here and restored at the
  // end.
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(root.c_str()), 0);
  EXPECT_EQ(platform::dos_host_path("c:SCRIPTS\\MAIN.VGX"), "Scripts/Main.VGX");
  EXPECT_EQ(platform::dos_host_path("SCRIPTS\\MAIN.VGX"), "Scripts/Main.VGX");
  // A bare drive means its current directory, which needs a name of its own because an empty path
  // would open nothing.
  EXPECT_EQ(platform::dos_host_path("C:"), ".");
  EXPECT_EQ(platform::dos_file_exists("scripts/main.vgx"), 1);
  ASSERT_EQ(chdir(old), 0);
}

TEST_F(DosFiles, CreatingUnderAnotherCaseReplacesTheFile) {
  put("Scene.vgx", "old contents");
  FILE* f = dos_fopen(root + "\\SCENE.VGX", "wb");
  ASSERT_NE(f, nullptr);
  fputs("new", f);
  ASSERT_EQ(fclose(f), 0);
  // One entry in the folder shows that the old file was reused and no second one was made beside
  // it under the other case.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator{}), 1);
  EXPECT_EQ(get("Scene.vgx"), "new");
}

TEST_F(DosFiles, DeviceNamesAreNeverOpened) {
  ASSERT_EQ(chdir(root.c_str()), 0);
  for (const char* name : {"NUL", "con.vgx", "prn.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dos_fopen(name, "w"), nullptr);
  }
  // A host would gladly create a file called "NUL", so the empty folder proves that the refusal
  // came before any open.
  EXPECT_TRUE(fs::is_empty(root));
  // Leaves the scratch folder before the fixture removes it, so the process does not stay in a
  // deleted directory.
  ASSERT_EQ(chdir("/"), 0);
}

// What can stand under a name where a data file is expected, beside the things that are no file.
enum class Thing { regular, link_to_regular, link_to_fifo, missing };
using Standing = std::variant<Thing, test_support::NotAFile>;

// Makes what at root/name; 0 when this machine cannot make it (a device node needs root).
int make_standing(const std::string& root, const std::string& name, Standing what) {
  const std::string path = root + "/" + name;
  const std::string target = root + "/target_of_" + name;
  if (auto* kind = std::get_if<test_support::NotAFile>(&what))
    return test_support::make_not_a_file_or_pass(path, *kind);
  switch (std::get<Thing>(what)) {
    case Thing::regular:
      // The stream converts to false when the open or the write failed, and closes the file at the
      // end of the statement.
      return std::ofstream(path, std::ios::binary) << "AB\r\nC" ? 1 : 0;
    case Thing::link_to_regular:
      std::ofstream(target, std::ios::binary) << "AB\r\nC";
      return symlink(target.c_str(), path.c_str()) == 0;
    case Thing::link_to_fifo:
      return mkfifo(target.c_str(), 0644) == 0 && symlink(target.c_str(), path.c_str()) == 0;
    case Thing::missing:
      // Nothing is created, and that counts as success because the absence is what the case needs.
      return 1;
  }
  return 0;
}

// Only a regular file, or a link to one, opens as a data file; anything else is refused at
// once, however it is named and in either reading mode.
TEST_F(DosFiles, DataFilesOpenOnlyAsRegularFilesAndNeverWait) {
  using test_support::NotAFile;
  struct Case {
    Standing what;
    int error;  // 0: opens
  } cases[] = {
      {Thing::regular, 0},
      {Thing::link_to_regular, 0},
      {NotAFile::fifo, platform::dos_error_not_regular},
      {Thing::link_to_fifo, platform::dos_error_not_regular},
      {NotAFile::directory, EISDIR},
      {NotAFile::link_to_device, platform::dos_error_not_regular},
      {NotAFile::device_node, platform::dos_error_not_regular},
      {Thing::missing, ENOENT},
  };
  alarm(20);  // a FIFO that blocks the open ends the test instead of hanging it
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "thing" + std::to_string(n++) + ".icn";
    SCOPED_TRACE(name);
    if (!make_standing(root, name, c.what)) continue;  // not root: the link to a device stands in
    for (const char* mode : {"rb", "r"}) {
      SCOPED_TRACE(mode);
      // errno is cleared before each open and copied right after it, since the second open could
      // overwrite what the first one reported.
      errno = 0;
      FILE* dos = platform::dos_fopen_regular(root + "\\" + name, mode);
      const int dos_error = errno;
      errno = 0;
      FILE* host = platform::host_fopen_regular(root + "/" + name, mode);
      const int host_error = errno;
      if (c.error == 0) {
        ASSERT_NE(dos, nullptr);
        ASSERT_NE(host, nullptr);
        char buf[8] = {};
        // The file holds five bytes. Text mode joins the CR LF pair into one line end and so
        // delivers four.
        EXPECT_EQ(fread(buf, 1, sizeof buf, dos), std::string(mode) == "r" ? 4u : 5u);
        fclose(dos);
        fclose(host);
      } else {
        EXPECT_EQ(dos, nullptr);
        EXPECT_EQ(host, nullptr);
        EXPECT_EQ(dos_error, c.error) << platform::dos_error_text(dos_error);
        EXPECT_EQ(host_error, c.error) << platform::dos_error_text(host_error);
      }
    }
  }
  // Cancels the alarm, which would otherwise end the program during a later test.
  alarm(0);
}

TEST_F(DosFiles, DataFilesAreOnlyReadNeverWrittenNorNamedAsDevices) {
  put("keep.icn", "kept");
  // Modes that could write are refused before the file is touched: "w" would already have emptied
  // it on opening. An empty mode is refused in the same way.
  for (const char* mode : {"w", "wb", "a", "r+", "rb+", ""}) {
    SCOPED_TRACE(mode);
    errno = 0;
    EXPECT_EQ(platform::dos_fopen_regular(root + "/keep.icn", mode), nullptr);
    EXPECT_EQ(errno, EINVAL);
  }
  EXPECT_EQ(get("keep.icn"), "kept");
  ASSERT_EQ(chdir(root.c_str()), 0);
  // The file really exists in the current directory, so the refusal below can only be due to its
  // name.
  put("nul.icn", "a host file of a device's name");
  errno = 0;
  EXPECT_EQ(platform::dos_fopen_regular("NUL.ICN", "rb"), nullptr);
  EXPECT_EQ(errno, platform::dos_error_device_name);
  EXPECT_EQ(dos_fopen("CON", "r"), nullptr);
  EXPECT_EQ(errno, platform::dos_error_device_name);
  ASSERT_EQ(chdir("/"), 0);
}

// A failed read leaves the failure's own errno, never an older one nor none at all.
TEST_F(DosFiles, ExactReadsSayWhyTheyFailed) {
  put("four.bin", "1234");
  char buf[8];
  FILE* f = dos_fopen(root + "/four.bin", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(platform::dos_read_exact(f, buf, 3), 1);
  errno = ENOENT;  // left over from something earlier
  // Three of the four bytes are gone, so one is left and a read of three falls short. The stale
  // ENOENT must be replaced by the code for an early end.
  EXPECT_EQ(platform::dos_read_exact(f, buf, 3), 0);
  EXPECT_EQ(errno, platform::dos_error_ends_early);
  fclose(f);
  FILE* w = dos_fopen(root + "/out.bin", "wb");
  ASSERT_NE(w, nullptr);
  // The stream was opened for writing only, so this read fails in the host, and the host's own
  // error must come through instead of the early end.
  EXPECT_EQ(platform::dos_read_exact(w, buf, 1), 0);
  EXPECT_EQ(errno, EBADF);
  fclose(w);
}

TEST(DosErrors, OurCodesHaveTextsOfTheirOwnAndTheHostsPassThrough) {
  struct Case {
    int error;
    const char* text;
  } cases[] = {
      {platform::dos_error_not_regular, "Not a regular file (a FIFO, socket or device)"},
      {platform::dos_error_ends_early, "The file ends early"},
      {platform::dos_error_device_name, "That is a DOS device name, not a file"},
      {ENOENT, "No such file or directory"},
      {EISDIR, "Is a directory"},
  };
  for (const Case& c : cases) EXPECT_STREQ(platform::dos_error_text(c.error), c.text);
}

// Only a CR directly before an LF is dropped, so "a\r\r\nb" keeps its first CR and a CR at the
// very end stays. Ctrl-Z, byte 26, ends the text and hides whatever follows it.
TEST_F(DosFiles, TextReadJoinsCrLfAndStopsAtCtrlZ) {
  struct Case {
    std::string raw;
    std::string text;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"}, {"a\rb", "a\rb"},  // a lone CR stays
      {"a\r\r\nb", "a\r\nb"},   {"a\n\rb", "a\n\rb"}, {"ab\x1a\r\nmetadata", "ab"},
      {"x\r", "x\r"},           {"\x1a", ""},         {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.raw));
    put("t.txt", c.raw);
    EXPECT_EQ(read_text("t.txt"), c.text);
  }
}

// Differential check against the obvious translation, over data long enough that CR LF pairs
// fall across every internal buffer boundary.
TEST_F(DosFiles, TextReadMatchesAByteByByteTranslation) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(4);
  // CR is listed twice to make runs of CR and CR LF pairs frequent.
  const char alphabet[] = {'\r', '\n', 'a', '|', '\r', '\\'};
  std::string raw;
  for (int i = 0; i < 300000; ++i) raw += alphabet[rng() % sizeof alphabet];
  // The CR stands directly before the Ctrl-Z and not before an LF, so it must be delivered. The
  // line end and the trailer after the mark must not.
  raw += "\r\x1a\r\ntrailer";
  std::string expected;
  // The plain rule, with the whole text in memory: stop at byte 26, and skip a CR whose next byte
  // is an LF.
  for (size_t i = 0; i < raw.size() && raw[i] != 26; ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) expected += raw[i];
  put("big.txt", raw);
  EXPECT_EQ(read_text("big.txt"), expected);

  FILE* f = dos_fopen(root + "/big.txt", "r");
  ASSERT_NE(f, nullptr);
  std::string by_lines;
  // A second way of reading, in pieces of at most 99 characters, has to give the same text as the
  // large blocks did.
  char line[100];
  while (fgets(line, sizeof line, f)) by_lines += line;
  EXPECT_FALSE(ferror(f));
  // The stream has already reached its end at the Ctrl-Z. Going back must also reset the
  // translation, or the first byte could not be read again.
  rewind(f);
  EXPECT_EQ(fgetc(f), expected[0] & 0xFF);
  fclose(f);
  EXPECT_EQ(by_lines, expected);
}

// Each LF becomes two bytes, so the 20000 empty lines grow to 40000 and the output no longer
// matches the input buffer for buffer. Reading the file back must give the original text.
TEST_F(DosFiles, TextWriteEndsLinesWithCrLf) {
  std::string text = "!|c0F\n\n" + std::string(20000, '\n') + "end";
  std::string expected = "!|c0F\r\n\r\n";
  for (int i = 0; i < 20000; ++i) expected += "\r\n";
  expected += "end";
  FILE* f = dos_fopen(root + "/out.vgx", "w");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(fwrite(text.data(), 1, text.size(), f), text.size());
  ASSERT_EQ(fclose(f), 0);
  EXPECT_EQ(get("out.vgx"), expected);
  EXPECT_EQ(read_text("out.vgx"), text);

  // Appending translates only the new text. What the file already holds must not be converted a
  // second time.
  f = dos_fopen(root + "/out.vgx", "a");
  ASSERT_NE(f, nullptr);
  fputs("\nmore\n", f);
  ASSERT_EQ(fclose(f), 0);
  EXPECT_EQ(get("out.vgx"), expected + "\r\nmore\r\n");
}

TEST_F(DosFiles, TextWriteFailureIsReportedByClose) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Exceeding the limit raises this signal, which would end the program by default. Ignored, it
  // lets the write fail with an error instead.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered. The hard one stays as it was, so the old value can be set
  // again without special rights.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  FILE* f = dos_fopen(root + "/big.vgx", "w");
  ASSERT_NE(f, nullptr);
  std::string line(99, 'x');
  bool write_failed = false;
  // A hundred lines of at least 100 bytes go far beyond the limit of 1000. Because of buffering,
  // the failure may show in a write or only when the close flushes the rest, so either one counts.
  for (int i = 0; i < 100; ++i)
    if (fprintf(f, "%s\n", line.c_str()) < 0) write_failed = true;
  bool close_failed = fclose(f) != 0;
  // Limit and handler are restored before the checks, so a failed check cannot leave them in
  // force.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(write_failed || close_failed);
  EXPECT_LE(fs::file_size(root + "/big.vgx"), 1000u);
}

TEST_F(DosFiles, ListingGivesSizePackedDateAndTime) {
  put("Main.VGX", "12345");
  put("chat.vgx", "");
  put("notes.txt", "n");
  put("sub.vgx/x", "");  // a directory whose name matches
  tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;  // March
  when.tm_mday = 15;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  // Lets the C library work out whether summer time applied, so the local hour stays 13 in any
  // time zone.
  when.tm_isdst = -1;
  time_t t = mktime(&when);
  utimbuf times{t, t};
  ASSERT_EQ(utime((root + "/Main.VGX").c_str(), &times), 0);

  std::vector<platform::DosDirEntry> files;
  // The folder "sub.vgx" matches the pattern as well but is left out unless directories are asked
  // for.
  ASSERT_EQ(platform::dos_find(root + "\\*.VGX", false, files), 2);
  // Names come in byte order, where capitals precede small letters, so "Main.VGX" stands before
  // "chat.vgx".
  EXPECT_EQ(files[0].name, "Main.VGX");
  EXPECT_EQ(files[1].name, "chat.vgx");
  EXPECT_EQ(files[0].size, 5u);
  // The year counts from 1980 in the upper bits, then four bits of month and five of day: 44 * 512
  // + 3 * 32 + 15 = 22639.
  EXPECT_EQ(files[0].date, ((2024 - 1980) << 9) | (3 << 5) | 15);
  // Seconds are stored in steps of two, so 31 becomes 15 and the odd second is lost.
  EXPECT_EQ(files[0].time, (13 << 11) | (45 << 5) | 15);
  EXPECT_EQ(files[0].attributes, 0);

  std::vector<platform::DosDirEntry> with_dirs;
  ASSERT_EQ(platform::dos_find(root + "/*.vgx", true, with_dirs), 3);
  EXPECT_EQ(with_dirs[2].name, "sub.vgx");
  EXPECT_EQ(with_dirs[2].attributes, platform::dos_attr_directory);

  std::vector<platform::DosDirEntry> none;
  // A folder that does not exist gives -1, which the caller can tell from a number of files.
  EXPECT_EQ(platform::dos_find(root + "/missing/*.*", true, none), -1);
}

TEST(DosPack, TimesBefore1980ClampToTheFirstDay) {
  // Time 0 lies before 1980, which the packed year cannot express. The result is year 0, month 1
  // and day 1, that is 33, with the clock at 0.
  EXPECT_EQ(platform::dos_pack_date(0), (1 << 5) | 1);
  EXPECT_EQ(platform::dos_pack_time(0), 0);
}

TEST_F(DosFiles, RenameRemoveAndDirectoriesUseDosNames) {
  put("vgx/temp.!!!", "t");
  put("vgx/Target.vgx", "old");
  // The rename replaces the existing file and keeps that file's spelling, not the one in the call.
  EXPECT_EQ(platform::dos_rename(root + "\\VGX\\TEMP.!!!", root + "\\VGX\\TARGET.VGX"), 1);
  EXPECT_EQ(get("vgx/Target.vgx"), "t");
  EXPECT_FALSE(fs::exists(root + "/vgx/temp.!!!"));
  EXPECT_EQ(platform::dos_remove(root + "\\VGX\\TARGET.VGX"), 1);
  // The file has just been removed, so the second attempt reports 0.
  EXPECT_EQ(platform::dos_remove(root + "\\VGX\\TARGET.VGX"), 0);
  EXPECT_EQ(platform::dos_mkdir(root + "\\ICONS"), 1);
  EXPECT_EQ(platform::dos_mkdir(root + "\\icons"), 0);  // already there in another case
  EXPECT_EQ(platform::dos_dir_exists(root + "\\Icons\\"), 1);
  EXPECT_EQ(platform::dos_file_exists(root + "\\Icons"), 0);
  EXPECT_GT(platform::dos_free_space(root), 0);
  EXPECT_EQ(platform::dos_free_space(root + "/no/such/dir"), -1);
  EXPECT_GT(platform::dos_free_memory(), 0);
}

}  // namespace

TEST_F(DosFiles, TemporaryFilesAreNewFilesWithTheTargetsPermissions) {
  put("Scene.vgx", "old");
  // An unusual mode, unlikely to arise from defaults, so finding it on the temporary file shows
  // that it was copied from the target.
  ASSERT_EQ(chmod((root + "/Scene.vgx").c_str(), 0620), 0);
  // A user's file that bears the bare stem must survive, since temporary names only begin with it.
  put("TEMPVGX$.!!!", "user file");
  platform::DosSaveTarget target;
  std::string why;
  ASSERT_EQ(platform::dos_save_target(root + "\\SCENE.VGX", target, why), 1) << why;
  EXPECT_EQ(target.host, root + "/Scene.vgx");
  EXPECT_EQ(target.dir, root + "/");
  struct Case {
    const char* mode;
    const char* bytes;
  } cases[] = {{"w", "a\r\nb\r\n"}, {"wb", "a\nb\n"}};
  std::vector<std::string> made;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::string temp;
    FILE* f = platform::dos_create_temp(target, "TEMPVGX$.!!!", c.mode, temp);
    ASSERT_NE(f, nullptr);
    // The first temporary file still exists at the second call, so the two names have to differ.
    EXPECT_EQ(std::count(made.begin(), made.end(), temp), 0);
    made.push_back(temp);
    std::string name = fs::path(temp).filename();
    // The stem has 12 characters, the dot makes 13, and six letters or digits bring the name to
    // 19.
    EXPECT_EQ(name.substr(0, 13), "TEMPVGX$.!!!.");
    EXPECT_EQ(name.size(), 19u);
    EXPECT_TRUE(std::all_of(name.begin() + 13, name.end(), ::isalnum)) << name;
    EXPECT_EQ(fs::path(temp).parent_path(), root);
    fputs("a\nb\n", f);
    ASSERT_EQ(fclose(f), 0);
    EXPECT_EQ(get(name), c.bytes);
    EXPECT_EQ(fs::status(temp).permissions(), fs::perms(0620));
  }
  EXPECT_EQ(get("TEMPVGX$.!!!"), "user file");
  EXPECT_EQ(get("Scene.vgx"), "old");
  // The target held its old text until now. The first temporary file was written in text mode, so
  // the scene ends up with CR LF line ends.
  ASSERT_EQ(platform::dos_replace(made[0], target), 1);
  EXPECT_EQ(get("Scene.vgx"), "a\r\nb\r\n");
}

// Only an old regular file of this user, named exactly as a save names its files, is stale.
TEST_F(DosFiles, OnlyOldTemporaryFilesOfOurNamesAreRemovedAsStale) {
  // The names that stay each miss the pattern in one way: no suffix, five or seven characters, an
  // underscore, another separator, another case or another stem. One name fits but is too recent.
  struct Case {
    const char* name;
    bool old;
    bool removed;
  } cases[] = {
      {"TEMPVGX$.!!!.a1B2c3", true, true},   {"TEMPVGX$.!!!.Zz09yY", true, true},
      {"TEMPVGX$.!!!.a1B2c4", false, false},  // a save may still be writing it
      {"TEMPVGX$.!!!", true, false},         {"TEMPVGX$.!!!.a1B2c", true, false},
      {"TEMPVGX$.!!!.a1B2c3d", true, false}, {"TEMPVGX$.!!!.a1B2_3", true, false},
      {"TEMPVGX$.!!!-a1B2c3", true, false},  {"tempvgx$.!!!.a1B2c3", true, false},
      {"TEMPVGX$.$$$.a1B2c3", true, false},  {"scene.vgx", true, false},
  };
  // Both the access and the modification time are set two hours back, which the removal counts as
  // old.
  timeval two_hours_ago[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
  for (const Case& c : cases) {
    put(c.name, "x");
    if (c.old) {
      ASSERT_EQ(utimes((root + "/" + c.name).c_str(), two_hours_ago), 0);
    }
  }
  // A link and a folder of a stale name, and a file of another user, are not ours to remove.
  put("target.vgx", "kept");
  fs::create_symlink("target.vgx", root + "/TEMPVGX$.!!!.link01");
  fs::create_directory(root + "/TEMPVGX$.!!!.dir001");
  put("TEMPVGX$.!!!.other1", "x");
  // Giving a file away needs root. Without it the file stays this user's own and is stale like the
  // others, so the expected results depend on this flag.
  bool other_user =
      geteuid() == 0 && chown((root + "/TEMPVGX$.!!!.other1").c_str(), 65534, 65534) == 0;
  // Sets the times of the link itself. A call that follows links would age target.vgx and leave
  // the link looking new.
  for (const char* aged : {"TEMPVGX$.!!!.link01", "TEMPVGX$.!!!.dir001", "TEMPVGX$.!!!.other1"})
    ASSERT_EQ(lutimes((root + "/" + aged).c_str(), two_hours_ago), 0);
  platform::DosSaveTarget target;
  std::string why;
  ASSERT_EQ(platform::dos_save_target(root + "/target.vgx", target, why), 1) << why;
  // Two names in the table are to go, and the file named "other1" is the third when its owner
  // could not be changed.
  EXPECT_EQ(platform::dos_remove_stale_temps(target, "TEMPVGX$.!!!"), other_user ? 2 : 3);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(root + "/" + c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_symlink(root + "/TEMPVGX$.!!!.link01"));
  EXPECT_TRUE(fs::is_directory(root + "/TEMPVGX$.!!!.dir001"));
  EXPECT_EQ(get("target.vgx"), "kept");
  EXPECT_EQ(fs::exists(root + "/TEMPVGX$.!!!.other1"), other_user);
}
