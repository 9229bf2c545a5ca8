/*
 * Tests the path from the Scene to a script file on disk. object_command turns one object into a
 * command, write_objects packs commands into lines of an intermediate text, and finish_script
 * makes the target from that text; save_scene_to runs the whole save. The first tests compare
 * exact text and read saved files back, the later ones check what a refused or failed save leaves
 * in the folder. The code under test works on globals (Scene, setup, wrap_width, save_state,
 * scene_modified), so a test sets these before it saves. Tests that loop over rows also clear
 * messages() or the Scene where an earlier row would show through.
 */
#include "script/writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "scene/command_table.h"
#include "script_files.h"

namespace {

namespace fs = std::filesystem;
using script_test::messages;
using script_test::scene_lines;
using Lines = std::vector<std::string>;

class Writer : public script_test::ScriptFiles {
 protected:
  // The base set-up runs first so that the values set here stand. With kill fields on, the text
  // would begin with a 1K head command, and with auto optimize on, a save could drop objects from
  // the Scene; tests that want either turn it on themselves.
  void SetUp() override {
    ScriptFiles::SetUp();
    wrap_width = 0;
    save_state = SaveState{};
    set_kill_fields(setup, false);
    set_auto_optimize(setup, false);
  }
  // The intermediate text write_objects produces for the Scene.
  std::string objects_text() {
    // The stream must be closed before get reads the file, or buffered text could be absent from
    // the result.
    FILE* f = std::fopen(path("objects.txt").c_str(), "w");
    EXPECT_EQ(write_objects(&Scene, f), 1);
    std::fclose(f);
    return get("objects.txt");
  }
  int save(const std::string& name) { return save_scene_to(path(name).c_str()); }
  // Saves the Scene, reads the file back into a fresh Scene and returns both listings.
  std::pair<Lines, Lines> round_trip() {
    // The listing is taken before the save, so a save that altered the Scene would also show up as
    // a difference.
    Lines before = scene_lines();
    EXPECT_EQ(save("rt.vgx"), 1);
    scene_clear();
    // Reading a script changes setup. The caller's options are put back afterwards and what the
    // file turned on is kept in loaded, so a test can compare the two.
    SetupRecord options = setup;
    EXPECT_EQ(load_script_file(path("rt.vgx").c_str()), 1);
    loaded = setup;
    setup = options;
    return {before, scene_lines()};
  }
  SetupRecord loaded{};  // the options reading the saved file turned on
};

// A command without text takes the other scene call. The length of values becomes the command's
// value count, so a list that is too short or too long reaches the Scene as given.
void add(int kind, std::vector<int16_t> values, const char* text = nullptr) {
  if (text)
    scene_add_command(kind, int(values.size()), values.data(), text);
  else
    scene_add_values(kind, int(values.size()), values.data());
}

// Numbers are written in base 36 at the width of their field: 15 becomes 0F, 40 becomes 14 (36 +
// 4), and 700 becomes JG (19 * 36 + 16). Missing values are filled with zeros, and values beyond
// the template are dropped.
TEST_F(Writer, EachObjectBecomesOneCommand) {
  struct Case {
    const char* name;
    SceneObject object;
    std::string command;
  };
  int16_t fifteen[] = {15};
  int16_t five_zeros[] = {0, 0, 0, 0, 0};
  int16_t seven[] = {1, 2, 3, 4, 5, 6, 7};
  // The first value is the number of points, so 2 is followed by two x, y pairs.
  int16_t pencil[] = {2, 10, 20, 30, 40};
  int16_t one[] = {1};
  int16_t negative[] = {-5, 700};
  char text[] = "a|b\\c";
  Case cases[] = {
      {"colour", {kind_color, 1, fifteen, nullptr}, "|c0F"},
      {"disable text pads a field", {kind_text_window, 5, five_zeros, nullptr}, "|w0000000000"},
      {"values beyond the template", {kind_text_window, 7, seven, nullptr}, "|w0102030456"},
      {"pencil as polygon", {kind_pencil, 5, pencil, nullptr}, "|P020A0K0U14"},
      {"pencil without points", {kind_pencil, 0, nullptr, nullptr}, "|x"},
      {"short polygon padded", {kind_polygon, 1, one, nullptr}, "|P010000"},
      {"text escaped", {kind_text, -1, nullptr, text}, "|Ta\\|b\\\\c"},
      {"negative in a narrow field", {kind_move, 2, negative, nullptr}, "|m-5JG"},
      {"no fields", {kind_kill_fields, 0, nullptr, nullptr}, "|1K"},
      {"kind outside the table", {99, 0, nullptr, nullptr}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(object_command(&c.object), c.command);
  }
}

// A 1K or * that is an object of the Scene must not stand among the first two commands, where it
// would look like a head command. Fillers (|#) move it back: with no head command two are put in
// front, after a 1K head one is enough, and an object that is already third needs none.
TEST_F(Writer, CommandsShareLinesAndHeadCommandsComeFirst) {
  struct Case {
    const char* name;
    bool kill, reset, one_per_line;
    std::vector<int> kinds;  // colour commands (4) get the value 1
    std::string text;
  } cases[] = {
      {"kill fields on", true, false, false, {4}, "!|1K|c01\n"},
      {"one per line", false, false, true, {4, 4}, "!|c01\n!|c01\n"},
      {"both head commands", true, true, true, {4}, "!|1K\n!|*\n!|c01\n"},
      {"1K object shielded", false, false, false, {40, 4}, "!|#|#|1K|c01\n"},
      {"* object after 1K head", true, false, false, {44}, "!|1K|#|*\n"},
      {"* object second", false, false, false, {4, 44}, "!|#|#|c01|*\n"},
      {"1K object third", false, false, false, {4, 4, 40}, "!|c01|c01|1K\n"},
      {"empty scene", false, false, false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Scene outlives a row, so without this the objects of the previous row would be written
    // again.
    scene_clear();
    for (int kind : c.kinds)
      add(kind, kind == kind_color ? std::vector<int16_t>{1} : std::vector<int16_t>{});
    set_kill_fields(setup, c.kill);
    setup.reset_windows = c.reset;
    setup.one_per_line = c.one_per_line;
    EXPECT_EQ(objects_text(), c.text);
  }
}

// "!" and 19 colour commands of 4 characters make 77; a twentieth would make 81, so it starts a
// new line. The polygon command alone is longer than 79 and gets a line to itself, since a command
// is not split at this stage.
TEST_F(Writer, LinesHoldAtMost79CharactersUnlessOneCommandIsLonger) {
  for (int i = 0; i < 20; ++i) add(kind_color, {1});
  // One count and 60 coordinates: 30 points, written as 0U and then 60 times 03.
  std::vector<int16_t> polygon(61, 3);
  polygon[0] = 30;
  add(kind_polygon, polygon);
  add(kind_color, {2});
  std::string first = "!";
  for (int i = 0; i < 19; ++i) first += "|c01";
  std::string points;
  for (int i = 0; i < 60; ++i) points += "03";
  std::string expected = first + "\n!|c01\n!|P0U" + points + "\n!|c02\n";
  EXPECT_EQ(objects_text(), expected);
}

// The first text is followed by another command on its line, so its doubled backslash is enough.
// The last text ends in a carriage return that would run straight into the line end, and the
// closing bar keeps the two apart.
TEST_F(Writer, ALineEndingInADamageableTextGetsABar) {
  add(kind_text_at, {0, 0}, "ends in \\");
  add(kind_color, {1});
  add(kind_text_at, {0, 0}, "cr\r");
  EXPECT_EQ(objects_text(), "!|@0000ends in \\\\|c01|@0000cr\r|\n");
}

TEST_F(Writer, SavedScenesReadBackIntoTheSameObjects) {
  struct Options {
    const char* name;
    uint16_t width;
    bool one_per_line, form_feed, leading, kill, reset;
  } options[] = {
      {"plain", 0, false, false, false, false, false},
      {"width 10", 10, false, false, false, false, false},
      {"width 32, one per line", 32, true, false, false, false, false},
      {"head options", 80, false, true, true, true, true},
      {"form feed without line end", 0, false, true, false, true, false},
  };
  for (const Options& o : options) {
    SCOPED_TRACE(o.name);
    scene_clear();
    setup = SetupRecord{};
    // The optimizer may remove objects, and the listing made before the save would then differ
    // from the one read back. This has to follow the reset of setup, which would undo it.
    set_auto_optimize(setup, false);
    wrap_width = o.width;
    setup.one_per_line = o.one_per_line;
    setup.form_feed = o.form_feed;
    setup.leading_line_end = o.leading;
    set_kill_fields(setup, o.kill);
    setup.reset_windows = o.reset;
    add(kind_kill_fields, {});
    add(kind_text_window, {0, 36, 79, 42, 1, 0});
    add(kind_color, {-1});
    add(kind_text_at, {8, 16}, "  spaces, a | bar, a \\ backslash and more  ");
    add(kind_text_at, {639, 349}, "tail \\");
    add(kind_reset_windows, {});
    // Values are 16-bit, so large ones appear negative: -31944 has the bits of 33592, which needs
    // three base-36 digits. The 46655 - 65536 in the mouse area below is likewise 46655, or ZZZ,
    // the largest number three digits hold.
    add(kind_button_style, {0, 0, 2, -31944, 5, 14, 0, 15, 8, 7, 0, 0, 0, 0, 0, 0, 0});
    add(kind_mouse_area, {0, 1, 2, 3, 4, 0, 1, 46655 - 65536, 1}, "command\r");
    // A count of 100 and 200 coordinates. The largest is 199 * 6 = 1194, still below the 1295 that
    // two base-36 digits can hold, so nothing is clamped and the lists can match.
    std::vector<int16_t> polygon = {100};
    for (int i = 0; i < 200; ++i) polygon.push_back(int16_t(i * 6));
    add(kind_filled_polygon, polygon);
    scene_add_text(kind_text, "x", -1);
    add(kind_query_variable, {2, 32767}, "VAR");
    auto [before, after] = round_trip();
    EXPECT_EQ(after, before);
    EXPECT_EQ(loaded.form_feed, o.form_feed);
    EXPECT_EQ(loaded.leading_line_end, o.form_feed && o.leading);
    EXPECT_EQ(loaded.reset_windows, o.reset);
  }
}

// A plain text line behind many blanks reads as text far right of the screen; its field
// cannot hold that position, and the saved file must keep it off the screen.
TEST_F(Writer, AValueTooWideForItsFieldIsWrittenAsTheNearestItHolds) {
  // Two digits hold at most 1295 (ZZ), so 1600 becomes 1295. One digit holds at most 35 (Z), so 40
  // becomes 35, and a two-character field with a minus sign reaches down to -35 (-Z), so -100
  // becomes -35.
  scene_clear();
  setup = SetupRecord{};
  set_auto_optimize(setup, false);
  add(kind_text_at, {8 * 200, 16}, "far right");
  add(kind_write_mode, {40});
  add(kind_move, {-100, 5});
  auto [before, after] = round_trip();
  EXPECT_EQ(after, (Lines{"30 2 1295 16 [far right]", "21 1 35", "6 2 -35 5"}));
}

TEST_F(Writer, WrappingSplitsLinesWithBackslashes) {
  wrap_width = 32;
  scene_add_text(kind_text, std::string(67, 'a').c_str(), -1);  // "!|T" + 67 = 70
  ASSERT_EQ(save("w.vgx"), 1);
  std::string line = "!|T" + std::string(67, 'a');
  // A wrapped piece is 31 characters and a backslash, 32 in all, so the 70 characters split into
  // 31, 31 and 8. The empty line at the end belongs to every saved file here.
  EXPECT_EQ(get("w.vgx"), line.substr(0, 31) + "\\\r\n" + line.substr(31, 31) + "\\\r\n" +
                              line.substr(62) + "\r\n\r\n");
  // Wrapping needs both the option and a width: width 0 leaves the line whole although the option
  // is on, and the option turned off does the same at width 32.
  set_word_wrap(setup, true);
  wrap_width = 0;
  ASSERT_EQ(save("w0.vgx"), 1);
  EXPECT_EQ(get("w0.vgx"), line + "\r\n\r\n");
  wrap_width = 32;
  set_word_wrap(setup, false);
  ASSERT_EQ(save("off.vgx"), 1);
  EXPECT_EQ(get("off.vgx"), line + "\r\n\r\n");
}

// The form feed comes first, then the leading line end, then the first command line. The options
// are independent, so all four combinations are written.
TEST_F(Writer, FormFeedAndLeadingLineEndStartTheFile) {
  add(kind_color, {1});
  struct Case {
    bool form_feed, leading;
    std::string file;
  } cases[] = {
      {false, false, "!|c01\r\n\r\n"},
      {true, true, "\f\r\n!|c01\r\n\r\n"},
      {true, false, "\f!|c01\r\n\r\n"},
      {false, true, "\r\n!|c01\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.file));
    setup.form_feed = c.form_feed;
    setup.leading_line_end = c.leading;
    ASSERT_EQ(save("ff.vgx"), 1);
    EXPECT_EQ(get("ff.vgx"), c.file);
  }
}

TEST_F(Writer, TheSizeLimitRefusesAFileThatWouldReachIt) {
  setup.max_size = 1000;
  put("target.vgx", "old contents");
  scene_add_text(kind_text, std::string(994, 'a').c_str(), -1);  // a 997-character line
  // Set by hand so that both outcomes show: a refused save must leave the flag at 1, and a
  // successful one clears it.
  scene_modified = 1;
  EXPECT_EQ(save("target.vgx"), 0);
  EXPECT_EQ(scene_modified, 1);
  EXPECT_EQ(messages(), Lines{"632 File is larger than 999 bytes!"});
  EXPECT_EQ(get("target.vgx"), "old contents");
  EXPECT_EQ(files(), Lines{"target.vgx"});

  scene_clear();
  messages().clear();
  // The line has 996 characters; with each of the two line ends counted once that is 998, which
  // passes, while the 999 of the case above is refused. On disk a line end takes two bytes, hence
  // the 1000 below.
  scene_add_text(kind_text, std::string(993, 'a').c_str(), -1);  // 998 characters in all
  EXPECT_EQ(save("target.vgx"), 1);
  EXPECT_EQ(scene_modified, 0);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(fs::file_size(path("target.vgx")), 1000u);  // two line ends of two bytes
  EXPECT_EQ(files(), Lines{"target.vgx"});
}

// The first colour is replaced before anything is drawn with it, so it goes. The count of 2 shows
// that the Scene itself is shortened and not just the text written from it.
TEST_F(Writer, AutoOptimizeWorksOnTheScene) {
  set_auto_optimize(setup, true);
  add(kind_color, {1});
  add(kind_color, {2});
  add(kind_line, {0, 0, 10, 10});
  ASSERT_EQ(save("o.vgx"), 1);
  EXPECT_EQ(get("o.vgx"), "!|c02|L00000A0A\r\n\r\n");
  EXPECT_EQ(Scene.count, 2u);
}

// Lowers the file size limit while it lives. SIGXFSZ is left alone: the save itself must keep
// it from ending the process.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
  // the soft one again without privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

TEST_F(Writer, AWriteFailureLeavesTheOldFileAndNoTemporaryFile) {
  setup.one_per_line = 1;
  for (int i = 0; i < 10; ++i) scene_add_text(kind_text, std::string(67, 'a' + i).c_str(), -1);
  struct Case {
    const char* name;
    rlim_t limit;
    uint16_t width;
  } cases[] = {
      {"objects stage", 500, 0},
      {"finishing copy", 800, 10},  // 720 bytes before wrapping, 932 after
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages().clear();
    put("target.vgx", "old contents");
    wrap_width = c.width;
    int saved;
    {
      // The limit holds for the whole process, so it lives just for the save. The checks, and the
      // put of the next row, run after it is lifted.
      FileSizeLimit limit(c.limit);
      saved = save("target.vgx");
    }
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(messages(), Lines{"633 Error writing target.vgx: File too large"});
    EXPECT_EQ(get("target.vgx"), "old contents");
    EXPECT_EQ(files(), Lines{"target.vgx"});
  }
}

// The reason in the message is the system's own: a regular file used as a folder and a folder that
// does not exist give different errors. The message names the target without its folder.
TEST_F(Writer, AnUnwritableFolderChangesNothing) {
  add(kind_color, {1});
  put("file.txt", "not a folder");
  struct Case {
    const char* target;
    const char* message;
  } cases[] = {
      {"file.txt/out.vgx", "634 Cannot save to out.vgx: Not a directory"},
      {"missing/out.vgx", "634 Cannot save to out.vgx: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    messages().clear();
    EXPECT_EQ(save(c.target), 0);
    EXPECT_EQ(messages(), Lines{c.message});
    EXPECT_EQ(files(), Lines{"file.txt"});
  }
  EXPECT_EQ(get("file.txt"), "not a folder");
}

TEST_F(Writer, AReadOnlyFolderChangesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  add(kind_color, {1});
  fs::create_directory(path("ro"));
  put("ro/target.vgx", "old contents");
  // Mode 0555 still lets the folder be searched and listed but no entry be created or renamed in
  // it. Write permission comes back right after the save, as entries could not be removed without
  // it.
  chmod(path("ro").c_str(), 0555);
  EXPECT_EQ(save("ro/target.vgx"), 0);
  chmod(path("ro").c_str(), 0755);
  EXPECT_EQ(get("ro/target.vgx"), "old contents");
  EXPECT_EQ(fs::directory_iterator(path("ro"))->path().filename(), "target.vgx");
}

// The type and contents of every entry of the folder, links not followed.
std::map<std::string, std::string> folder_state(const std::string& dir) {
  // Keys are paths relative to dir, and values hold the type with a link's target or a regular
  // file's size, so two snapshots can be compared with ==. The iterator does not descend into
  // linked folders.
  std::map<std::string, std::string> state;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string what = std::to_string(int(e.symlink_status().type()));
    // Links must be tested first, because is_regular_file follows a link and would describe the
    // file behind it.
    if (e.is_symlink())
      what += " -> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      what += " " + std::to_string(e.file_size());
    state[fs::relative(e.path(), dir)] = what;
  }
  return state;
}

TEST_F(Writer, TargetsThatAreNotWritableFilesAreRefused) {
  add(kind_color, {1});
  fs::create_directory(path("dir"));
  put("dir/inside", "kept");
  // Opening a pipe for writing waits until someone reads it, so a save that opened its target
  // before checking the type would hang here instead of failing.
  ASSERT_EQ(mkfifo(path("fifo.vgx").c_str(), 0644), 0);
  fs::create_symlink("nowhere.vgx", path("dangling.vgx"));
  fs::create_symlink("dir", path("dirlink.vgx"));
  bool device = mknod(path("null.vgx").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  struct Case {
    // Holds a full path, since the empty name has to reach save_scene_to as it is; save() would
    // put the folder in front of it.
    std::string target;
    const char* message;
  } cases[] = {
      {path("dir"), "634 Cannot save to dir: not a regular file"},
      {path("fifo.vgx"), "634 Cannot save to fifo.vgx: not a regular file"},
      {path("dangling.vgx"), "634 Cannot save to dangling.vgx: No such file or directory"},
      {path("dirlink.vgx"), "634 Cannot save to dirlink.vgx: not a regular file"},
      {path("null.vgx"), "634 Cannot save to null.vgx: not a regular file"},
      {path("nul.vgx"), "634 That is not a valid filename"},
      {"", "634 That is not a valid filename"},
      {path("dir/"), "634 That is not a valid filename"},
  };
  // Taken once everything has been created. Each refusal is compared with it, so a stray temporary
  // file or a changed entry fails the row that caused it.
  auto before = folder_state(root);
  for (const Case& c : cases) {
    if (c.target == path("null.vgx") && !device) continue;  // no device nodes without root
    SCOPED_TRACE(c.target);
    messages().clear();
    EXPECT_EQ(save_scene_to(c.target.c_str()), 0);
    EXPECT_EQ(messages(), Lines{c.message});
    EXPECT_EQ(folder_state(root), before);
  }
}

TEST_F(Writer, FinishingNeedsATargetAndAnIntermediateFile) {
  struct Case {
    const char* target;
    bool intermediate;
    std::string message;
  } cases[] = {
      {"", true, "634 That is not a valid filename"},
      {"out.vgx", false,
       ("309 Cannot re-open File \"" + path("lines.$$$") + "\"").substr(0, 64) +
           " (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages().clear();
    if (c.intermediate) put("lines.$$$", "!|c01\n");
    // finish_script gets the intermediate file as its argument but takes the target from
    // save_state, which is why the test fills it in directly.
    save_state.target = *c.target ? path(c.target) : "";
    EXPECT_EQ(finish_script(path("lines.$$$").c_str()), 0);
    EXPECT_EQ(messages(), Lines{c.message});
    // The first row did create an intermediate file, so an empty folder means it is removed even
    // when finishing fails.
    EXPECT_TRUE(files().empty());
  }
}

TEST_F(Writer, ASaveThroughLinksReplacesTheFileTheyName) {
  add(kind_color, {1});
  put("real/scene.vgx", "old");
  ASSERT_EQ(chmod(path("real/scene.vgx").c_str(), 0640), 0);
  fs::create_symlink("real/scene.vgx", path("link.vgx"));
  // This makes a chain, link2.vgx to link.vgx to real/scene.vgx, with one absolute and one
  // relative link. A rename onto the name given would replace the link itself, so the save has to
  // follow the chain to its end.
  fs::create_symlink(path("link.vgx"), path("link2.vgx"));
  for (const char* name : {"link.vgx", "link2.vgx"}) {
    SCOPED_TRACE(name);
    // The old contents are put back for each name; otherwise the second pass would find the result
    // of the first and prove nothing.
    put("real/scene.vgx", "old");
    ASSERT_EQ(save(name), 1);
    EXPECT_EQ(get("real/scene.vgx"), "!|c01\r\n\r\n");
    EXPECT_EQ(fs::read_symlink(path("link.vgx")), "real/scene.vgx");
    EXPECT_EQ(fs::read_symlink(path("link2.vgx")), path("link.vgx"));
    EXPECT_EQ(fs::status(path("real/scene.vgx")).permissions(), fs::perms(0640));
    EXPECT_EQ(files(), (Lines{"link.vgx", "link2.vgx", "real"}));
    EXPECT_EQ(fs::directory_iterator(path("real"))->path().filename(), "scene.vgx");
  }
}

// Renaming a complete new file over the target is the one way a failure can never cost the old
// file; it keeps the permissions (and, for root, the owner) but not the other names of a hard
// link, which keep the old contents.
TEST_F(Writer, ASaveKeepsPermissionsAndOwnerButNotHardLinks) {
  add(kind_color, {1});
  put("target.vgx", "old");
  // An unusual mode: a new file under the common umask 022 would get 0644, so 0604 can only have
  // come from the old file.
  ASSERT_EQ(chmod(path("target.vgx").c_str(), 0604), 0);
  fs::create_hard_link(path("target.vgx"), path("other.vgx"));
  bool root_user = geteuid() == 0;
  if (root_user) {
    ASSERT_EQ(chown(path("target.vgx").c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(save("target.vgx"), 1);
  struct stat st;
  ASSERT_EQ(stat(path("target.vgx").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  if (root_user) {
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
  EXPECT_EQ(get("target.vgx"), "!|c01\r\n\r\n");
  EXPECT_EQ(get("other.vgx"), "old");

  // With no old file to copy from, the mode follows the umask: 0666 without the bits of 027 is
  // 0640. The umask belongs to the process, so it is restored at once.
  mode_t old_mask = umask(027);
  EXPECT_EQ(save("new.vgx"), 1);
  umask(old_mask);
  EXPECT_EQ(fs::status(path("new.vgx")).permissions(), fs::perms(0640));
  EXPECT_EQ(files(), (Lines{"new.vgx", "other.vgx", "target.vgx"}));
}

// Files and links named as the temporary files once were are neither followed nor replaced.
TEST_F(Writer, FilesOfTheTemporaryNamesAreLeftAlone) {
  add(kind_color, {1});
  put("victim.txt", "victim");
  // A save that opened one of these names for writing would follow the link and overwrite
  // victim.txt.
  fs::create_symlink("victim.txt", path("TEMPVGX$.!!!"));
  fs::create_symlink("victim.txt", path("TEMPVGX$.$$$"));
  put("TEMPVGX$.!!!.mine", "user file");
  auto before = folder_state(root);
  ASSERT_EQ(save("target.vgx"), 1);
  EXPECT_EQ(get("target.vgx"), "!|c01\r\n\r\n");
  EXPECT_FALSE(fs::is_symlink(path("target.vgx")));
  // The new target is the one difference allowed, so its entry is copied into the old snapshot
  // before the two are compared.
  before["target.vgx"] = folder_state(root)["target.vgx"];
  EXPECT_EQ(folder_state(root), before);
  EXPECT_EQ(get("victim.txt"), "victim");
}

// The target is looked up without regard to case, and the file found keeps its own spelling, so no
// second file appears beside it.
TEST_F(Writer, SavingReplacesTheFileInAnyCase) {
  add(kind_color, {1});
  put("Scene.VGX", "old");
  ASSERT_EQ(save("SCENE.vgx"), 1);
  EXPECT_EQ(files(), Lines{"Scene.VGX"});
  EXPECT_EQ(get("Scene.VGX"), "!|c01\r\n\r\n");
}

int g_asked = 0;
std::string g_question;
int g_answer = 0;
// Stands in for the user. A plain function has no state of its own, so the reply to give and the
// record of calls are in the globals above.
int answer(const char* question) {
  ++g_asked;
  g_question = question;
  return g_answer;
}

TEST_F(Writer, OverwritingAsksOnlyForExistingFiles) {
  // The folder is cut off at the backslash and the name put in capitals. A.VGX, with five
  // characters, gets two blanks before the question mark, while MAIN.VGX with eight gets none.
  EXPECT_EQ(overwrite_question("C:\\DIR\\a.vgx"), "Overwrite file A.VGX  ?");
  EXPECT_EQ(overwrite_question("main.vgx"), "Overwrite file MAIN.VGX?");
  g_asked = 0;
  EXPECT_EQ(confirm_overwrite(path("new.vgx").c_str(), answer), 1);
  EXPECT_EQ(g_asked, 0);
  put("old.vgx", "x");
  // Only a reply of 1 permits overwriting; 0 and -1 both count as no. The file is old.vgx but is
  // asked for as OLD.VGX, so the check for an existing file ignores case too.
  for (int reply : {1, 0, -1}) {
    SCOPED_TRACE(reply);
    g_answer = reply;
    EXPECT_EQ(confirm_overwrite(path("OLD.VGX").c_str(), answer), reply == 1 ? 1 : 0);
  }
  EXPECT_EQ(g_question, "Overwrite file OLD.VGX?");
  EXPECT_EQ(g_asked, 3);
}

}  // namespace
