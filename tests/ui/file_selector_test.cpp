// The file selector driven by queued input in a folder of its own.

#include "ui/file_selector.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "picker_fixture.h"
#include "platform/message_hook.h"
#include "scene/search_lists.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "ui/text_field.h"

namespace {

using namespace picker_test;
using toolkit_test::random_picture;
using toolkit_test::screen_equals;
using toolkit_test::snapshot;

std::vector<std::string> g_boxes;
void record_box(int topic, const char* text) {
  g_boxes.push_back(std::to_string(topic) + " " + text);
}

// Screen points of the selector (window at 89, 15, 458 x 295).
constexpr int k_row_x = 200;
// Rows are 12 pixels apart, with row 0 hit at y 47 and row 2 at 71. Rows count from the top of the
// visible page, not from the start of the listing.
int row_y(int row) { return 47 + 12 * row; }
// Each point is the window's corner, plus the control's offset, plus a few pixels to land inside
// it: here 216, 189.
constexpr int k_path_x = 89 + 107 + 20, k_path_y = 15 + 164 + 10;
constexpr int k_ok_x = 89 + 35 + 12, k_button_y = 15 + 294 - 45 + 8;
constexpr int k_cancel_x = 89 + 130 + 12;

// The same scan code goes with every character, so only the character value tells the keys apart.
// The cast keeps bytes above 127 from turning negative.
void type(const std::string& text) {
  for (char c : text) key(0x1E, static_cast<unsigned char>(c));
}
void backspaces(int n) {
  for (int i = 0; i < n; i++) key(platform::k_scan_backspace, 8);
}

// Serves as a recognisable pointer; the test compares its address and not its text.
const char* alt_hook(int, int, int) { return "hooked"; }

// A folder ART with scripts of fixed dates in the current directory, SUB beside them, an
// empty folder and an icon.
struct Folder {
  test_support::ScratchDir dir;
  char old_cwd[4096];
  Folder() {
    // The time zone is fixed before anything is listed, so the file times shown do not depend on
    // the machine: 1700000000 is 2023-11-14 22:13:20 in UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    put("ART/PICTURE.VGX", "picture", 1700000000);
    put("ART/menu.vgx", "menu screen", 1710000000);
    put("ART/Zebra.Vgx", "z", 1000000000);
    put("ART/A very long name.vgx", "long", 1720000000);
    put("ART/ICON.ICN", "icon", 1700000000);
    put("ART/notes.txt", "", 1700000000);
    put("ART/SUB/INNER.VGX", "inner", 1700000000);
    put("EMPTY/.keep", "", 1700000000);
    EXPECT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    EXPECT_EQ(chdir(dir.root.c_str()), 0);
  }
  // This body runs before the dir member is destroyed, so the process has already left the scratch
  // folder by then.
  ~Folder() { EXPECT_EQ(chdir(old_cwd), 0); }
  void put(const std::string& rel, const std::string& bytes, time_t when) {
    const std::string path = dir.put(rel, bytes);
    // Sets access and modification time alike.
    utimbuf times{when, when};
    utime(path.c_str(), &times);
  }
};

// Holds the dialog and the three buffers that file_select reads and writes in place. A second run
// therefore starts from the directory and pattern the first one left, unless the test overwrites
// them.
struct Selector {
  ui::FileDialog dialog;
  int count;
  char dir[ui::k_file_buffer_size] = "ART\\";
  char pattern[40] = "*.VGX";
  char name[ui::k_file_buffer_size] = "";
  explicit Selector(bool with_option = true) {
    count = ui::file_dialog_init(dialog, ui::k_file_titles[0], with_option);
  }
  std::string run(int save = 0, int keep_name = 0) {
    const char* got =
        ui::file_select(save, count, dialog.controls, keep_name, 40, dir, pattern, name);
    return got ? got : "<none>";
  }
};

// Gives a test clean pickers and text fields, then empties the recorded boxes and sends new
// messages to them.
void fresh_selector() {
  fresh_pickers();
  ui::text_fields_install();
  ui::text_field_state_reset();
  g_boxes.clear();
  platform::set_message_output({record_box, nullptr, nullptr});
}

TEST(FileSelector, ChoicesOnATableOfInputs) {
  struct Case {
    const char* what;
    std::function<void()> input;
    std::string result;
    std::string dir_after;
    std::string pattern_after;
    std::vector<std::string> boxes;
  };
  // With *.VGX the rows of ART are 0 "A very long name.vgx", 1 MENU.VGX, 2 PICTURE.VGX and 3
  // ZEBRA.VGX; the clicks below rely on this order. Typed names come back in capitals, while a
  // host-only row keeps its spelling, without which its file could not be found.
  const Case cases[] = {
      {"a row", [] { click(k_row_x, row_y(2)); }, "ART\\PICTURE.VGX", "ART\\", "*.VGX", {}},
      {"a mixed-case name", [] { click(k_row_x, row_y(1)); }, "ART\\MENU.VGX", "ART\\", "*.VGX",
       {}},
      {"a host-only name keeps its spelling", [] { click(k_row_x, row_y(0)); },
       "ART\\A very long name.vgx", "ART\\", "*.VGX", {}},
      {"Escape", [] { escape(); }, "<none>", "ART\\", "*.VGX", {}},
      {"CANCEL", [] { click(k_cancel_x, k_button_y); }, "<none>", "ART\\", "*.VGX", {}},
      {"OK without a name", [] { click(k_ok_x, k_button_y); }, "<none>", "ART\\", "*.VGX", {}},
      {"a typed name is completed", [] { type("new"), enter(); }, "ART\\NEW.VGX", "ART\\",
       "*.VGX", {}},
      {"a typed name with its own directory and extension",
       [] { type("c:\\work\\x.txt"), enter(); }, "C:\\WORK\\X.TXT", "ART\\", "*.VGX", {}},
      {"spaces are refused and the name emptied",
       [] { type("my pic"), enter(), type("pic"), enter(); }, "ART\\PIC.VGX", "ART\\", "*.VGX",
       {"-1 Filenames cannot contain TABS or SPACES!  Please try again"}},
      {"a device name is refused", [] { type("con"), enter(), escape(); }, "<none>", "ART\\",
       "*.VGX", {"-1 CON is a device, not a file.  Please try again"}},
      {"a wildcard name becomes the pattern",
       [] { type("*.icn"), enter(), click(k_row_x, row_y(0)); }, "ART\\ICON.ICN", "ART\\",
       "*.ICN", {}},
      {"a wildcard name with a directory changes both",
       [] { type("art\\sub\\*.*"), enter(), click(k_row_x, row_y(0)); }, "ART\\SUB\\INNER.VGX",
       "ART\\SUB\\", "*.*", {}},
      {"the path field changes directory",
       [] {
         // Four backspaces remove "ART\" from the path field before the new path is typed. The
         // typed slash is kept and the name is joined with a backslash, which gives
         // ART/SUB\INNER.VGX.
         click(k_path_x, k_path_y), backspaces(4), type("art/sub"), enter();
         click(k_row_x, row_y(0));
       },
       "ART/SUB\\INNER.VGX", "ART/SUB", "*.VGX", {}},
      {"a folder that cannot be read puts the path back",
       [] { click(k_path_x, k_path_y), type("X"), enter(), click(k_row_x, row_y(2)); },
       "ART\\PICTURE.VGX", "ART\\", "*.VGX", {"-1 Cannot read the directory of ART\\X\\*.VGX"}},
      {"an empty folder lists nothing",
       [] {
         click(k_path_x, k_path_y), backspaces(4), type("EMPTY"), enter();
         // The click meets no row and leaves the selector open, so Escape is needed to end the
         // run.
         click(k_row_x, row_y(0)), escape();
       },
       "<none>", "EMPTY", "*.VGX", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    fresh_selector();
    random_picture(31);
    // Taken over a random picture, so the later comparison shows that the selector put back what
    // it covered.
    const toolkit_test::Snapshot before = snapshot();
    Selector s;
    c.input();
    EXPECT_EQ(s.run(), c.result);
    EXPECT_EQ(std::string(s.dir), c.dir_after);
    EXPECT_EQ(std::string(s.pattern), c.pattern_after);
    EXPECT_EQ(g_boxes, c.boxes);
    EXPECT_TRUE(screen_equals(before));
    // The question marks give way to a word such as "Save" only while the selector is open;
    // afterwards the label must be in its first form for the next use.
    EXPECT_EQ(std::string(s.dialog.controls[ui::file_title].label), "???? VGX file");
  }
}

// A kind's folder opens on the first directory of the kind's search list with the pattern
// given, and the next use starts where the user left it, whatever pattern that use gives.
TEST(FileSelector, AKindFolderStartsInTheKindsFirstDirectoryAndKeepsTheUsersMoves) {
  Folder folder;
  fresh_selector();
  // The list belongs to the whole program, so it is set aside here and put back at the end.
  const LinkedList others = search_lists[dir_icons];
  search_lists[dir_icons] = LinkedList{};
  ASSERT_NE(list_append(&search_lists[dir_icons], strdup("ART\\")), nullptr);
  ASSERT_NE(list_append(&search_lists[dir_icons], strdup("EMPTY\\")), nullptr);
  // Starts zeroed, so the first use has no directory of its own and takes the first one from the
  // search list.
  ui::KindFolder kept{};
  char name[ui::k_file_buffer_size] = "";
  const auto select = [&](const char* pattern) {
    const char* got =
        ui::select_in_folder(kept, dir_icons, pattern, 0, ui::k_file_titles[1], 0, 40, name);
    return std::string(got ? got : "<none>");
  };
  // Row 2 exists only in ART, so this also shows that ART and not EMPTY was opened.
  click(k_row_x, row_y(2));
  EXPECT_EQ(select("*.VGX"), "ART\\PICTURE.VGX");
  // The typed wildcard replaces the pattern and stays in kept, so the third call finds ICON.ICN in
  // row 0 although it passes *.VGX again.
  type("*.icn"), enter(), click(k_row_x, row_y(0));
  EXPECT_EQ(select("*.VGX"), "ART\\ICON.ICN");
  EXPECT_EQ(std::string(kept.dir), "ART\\");
  EXPECT_EQ(std::string(kept.pattern), "*.ICN");
  click(k_row_x, row_y(0));
  EXPECT_EQ(select("*.VGX"), "ART\\ICON.ICN");
  // The test's own nodes are released first; assigning the old list over them would lose them.
  list_clear(&search_lists[dir_icons], 1);
  search_lists[dir_icons] = others;
}

TEST(FileSelector, KeptNameTitleAndTheTextHook) {
  Folder folder;
  fresh_selector();
  // The selector must take this hook away while it is open and put it back when it closes.
  ui::g_text_field.alt_text_hook = alt_hook;
  Selector s(false);
  EXPECT_EQ(s.count, 10);
  std::strcpy(s.name, "kept");
  std::string title;
  // Starts as alt_hook, so the null check below fails if the help callback never runs.
  ui::AltTextHook hook_inside = alt_hook;
  // Help is the test's way to look inside while the selector is open, as run does not return
  // before it closes.
  g_on_help = [&](int topic) {
    EXPECT_EQ(topic, 40);
    title = s.dialog.controls[ui::file_title].label;
    hook_inside = ui::g_text_field.alt_text_hook;
  };
  // Queued ahead of the OK click, since that click ends the run.
  help();
  click(k_ok_x, k_button_y);
  // With keep_name set, the name already in the buffer is used, completed from "kept" to KEPT.VGX.
  EXPECT_EQ(s.run(1, 1), "ART\\KEPT.VGX");
  EXPECT_EQ(title, "Save VGX file");
  EXPECT_EQ(hook_inside, nullptr);
  EXPECT_EQ(ui::g_text_field.alt_text_hook, alt_hook);
  // Without keep_name the name field starts empty.
  std::strcpy(s.name, "dropped");
  click(k_ok_x, k_button_y);
  EXPECT_EQ(s.run(0, 0), "<none>");
  EXPECT_EQ(std::string(s.name), "");
  ui::g_text_field.alt_text_hook = nullptr;
}

int g_option_calls = 0;
const char* config_directory() { return "art\\sub\\"; }
void output_options() { g_option_calls++; }

TEST(FileSelector, ConfigAndOptionButtons) {
  // Both buttons share the row of OK and CANCEL; the points are x 351 and x 446.
  constexpr int config_x = 89 + 250 + 12, option_x = 89 + 345 + 12;
  Folder folder;
  fresh_selector();
  Selector s;
  // Without the application's routines both buttons only beep.
  click(config_x, k_button_y);
  click(option_x, k_button_y);
  // The beeping buttons leave the selector open, so Escape has to close it.
  escape();
  EXPECT_EQ(s.run(), "<none>");
  int error_beeps = 0;
  // An error beep is told from other tones by its length of 75 ms.
  for (const platform::ToneRecord& t : platform::headless_tones()) error_beeps += t.ms == 75;
  EXPECT_EQ(error_beeps, 2);

  ui::g_file_selector_hooks = {config_directory, output_options};
  g_option_calls = 0;
  // The option button comes first to show that it leaves the selector open: the config click after
  // it still changes the directory, and row 0 is then INNER.VGX.
  click(option_x, k_button_y);
  click(config_x, k_button_y);
  click(k_row_x, row_y(0));
  EXPECT_EQ(s.run(), "ART\\SUB\\INNER.VGX");
  EXPECT_EQ(g_option_calls, 1);
  EXPECT_EQ(std::string(s.dir), "ART\\SUB\\");
  // The hooks are global, so they are cleared for the tests that follow.
  ui::g_file_selector_hooks = {nullptr, nullptr};
}

TEST(FileSelector, UnreadableStartAndNoMemory) {
  Folder folder;
  fresh_selector();
  Selector s;
  // A file stands where a directory is expected. The reading fails with one message, yet the
  // selector stays open and still completes a typed name with that path.
  std::strcpy(s.dir, "ART\\ICON.ICN");
  type("x"), enter();
  EXPECT_EQ(s.run(), "ART\\ICON.ICN\\X.VGX");
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "-1 Cannot read the directory of ART\\ICON.ICN\\*.VGX");

  g_boxes.clear();
  std::strcpy(s.dir, "ART");
  platform::headless_key(0x1E, 'q', 0);
  // Makes sure the key really is waiting, as otherwise the check for an empty keyboard at the end
  // would prove nothing.
  ASSERT_NE(platform::bios_key_waiting(), 0);
  // Makes the first allocation fail, which is a row text. Unlike an unreadable directory, this
  // ends the run without a result.
  store_fail_allocation(0);
  EXPECT_EQ(s.run(), "<none>");
  store_fail_allocation(-1);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("Memory for Filename."), std::string::npos) << g_boxes[0];
  EXPECT_EQ(platform::bios_key_waiting(), 0);  // the keyboard was flushed
}

TEST(FileSelector, ManyFilesAndVeryLongNames) {
  Folder folder;
  // Numbering from 10000 keeps five digits throughout, so name order is number order and F11499 is
  // the last.
  for (int i = 0; i < 1500; i++) folder.dir.put("MANY/F" + std::to_string(10000 + i) + ".VGX", "");
  const std::string long_name = std::string(200, 'x') + ".vgx";
  folder.dir.put("MANY/" + long_name, "long");
  fresh_selector();
  Selector s;
  std::strcpy(s.dir, "MANY");
  // End shows the last page: the long name sorts after every capital; the row above it is
  // the last of the numbered files.
  key(platform::k_scan_end);
  // Row 10 is the bottom row of the page. The name returned has all 204 characters, although its
  // row shows only twelve.
  click(k_row_x, row_y(10));
  EXPECT_EQ(s.run(), "MANY\\" + long_name);
  key(platform::k_scan_end);
  click(k_row_x, row_y(9));
  EXPECT_EQ(s.run(), "MANY\\F11499.VGX");
  // A typed name stops at the field's 38 characters, with a beep for each one more.
  const int beeps = short_beeps();
  // Forty characters are typed into a field of 38, hence the two extra beeps.
  type(std::string(40, 'Y'));
  enter();
  EXPECT_EQ(s.run(), "MANY\\" + std::string(38, 'Y') + ".VGX");
  EXPECT_EQ(short_beeps() - beeps, 2);
  // A directory longer than its field is read and given back whole.
  const std::string deep = "MANY\\" + std::string(100, 'D');
  std::strcpy(s.dir, deep.c_str());
  escape();
  EXPECT_EQ(s.run(), "<none>");
  EXPECT_EQ(std::string(s.dir), deep);
  ASSERT_FALSE(g_boxes.empty());
  // The first 33 characters end with the M of MANY, so the check does not depend on how the box
  // shows the rest of the path.
  EXPECT_EQ(g_boxes.back().substr(0, 33), "-1 Cannot read the directory of M");
}

TEST(FileSelector, GoldenPicture) {
  Folder folder;
  fresh_selector();
  gfx::setfillstyle(gfx::SOLID_FILL, 1);
  // Fills the whole 640 x 350 screen with one colour, so the picture has a known background.
  gfx::bar(0, 0, 639, 349);
  Selector s;
  bool seen = false;
  g_on_help = [&](int) {
    // Records that the callback ran; without it a selector that ignored the help key would pass
    // with no picture compared.
    seen = true;
    EXPECT_TRUE(test_support::page_matches_golden("file_selector"));
  };
  std::strcpy(s.name, "NEWPIC");
  help();
  escape();
  // The name is kept so that NEWPIC stands in the name field when the picture is compared.
  EXPECT_EQ(s.run(0, 1), "<none>");
  EXPECT_TRUE(seen);
}

}  // namespace
