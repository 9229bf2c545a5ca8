// The file selector's listing: row texts, DOS and host-only names, order, failures.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/cursors.h"
#include "platform/dos_files.h"
#include "platform/headless.h"
#include "platform/toolkit_state.h"
#include "platform/message_hook.h"
#include "scene/scene.h"
#include "support/scratch_dir.h"
#include "ui/file_listing.h"

namespace {

std::vector<std::string> g_boxes;
// Joins topic and text into one string, so a single comparison covers both; the hook is a plain
// function pointer, hence the vector at file scope.
void record_box(int topic, const char* text) {
  g_boxes.push_back(std::to_string(topic) + " " + text);
}

// Owns the rows of one reading and frees them when it goes out of scope, also when an ASSERT
// leaves the test early.
struct Listing {
  LinkedList rows{};
  ~Listing() { ui::file_listing_free(rows); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (ListNode* n = rows.head; n; n = n->next) out.push_back(static_cast<char*>(n->payload));
    return out;
  }
  // Hands the payload pointer itself to file_row_host_name and returns that same pointer, so the
  // result is valid only as long as this Listing. Null means that no row leads to the host name.
  const char* row_named(std::string_view host) const {
    for (ListNode* n = rows.head; n; n = n->next) {
      auto* text = static_cast<const char*>(n->payload);
      if (host == ui::file_row_host_name(text)) return text;
    }
    return nullptr;
  }
};

std::string read_all(const std::string& dos_path) {
  FILE* f = platform::dos_fopen(dos_path, "rb");
  if (!f) return "<none>";
  std::string s;
  // The character is held in an int so that a byte of 0xFF is not taken for EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
  std::fclose(f);
  return s;
}

TEST(FileRowText, PackedDateAndTimeInTheColumns) {
  // 2024-03-09 is (44 << 9) | (3 << 5) | 9; 13:05:42 is (13 << 11) | (5 << 5) | 21.
  const uint16_t date = (44 << 9) | (3 << 5) | 9, time = (13 << 11) | (5 << 5) | 21;
  // The year counts from 1980, so 44 gives 2024, and seconds are stored halved, so 21 is shown as
  // 42.
  EXPECT_EQ(ui::file_row_text("PICTURE.VGX", 1234, date, time),
            " PICTURE.VGX      1234   03/09/24  13:05:42");
  EXPECT_EQ(ui::file_row_text("A", 0, (1 << 5) | 1, 0), " A                   0   01/01/80  00:00:00");
  // The sixteen-letter name is cut to twelve, but the ten-digit size is written whole. Year 119 is
  // 2099, of which the last two digits are shown.
  EXPECT_EQ(ui::file_row_text("ABCDEFGHIJKLMNOP", 4294967295u, (119 << 9) | (12 << 5) | 31, 0),
            " ABCDEFGHIJKL 4294967295   12/31/99  00:00:00");
}

TEST(FileNames, DosNamesAndHowHostOnlyNamesLook) {
  struct Case {
    const char* name;
    int plain;
    const char* shown_host_only;
  };
  // A plain name has one to eight characters and at most three after a single dot, in either case,
  // and is not a device name, even with an extension. A host-only name of more than twelve
  // characters shows its first eleven and \xAF: "my picture.vgx" has fourteen and becomes "my
  // picture." plus the mark. Control characters and bytes outside ASCII each show as '?', so the
  // two-byte letter in the "caf" name gives two.
  const Case cases[] = {
      {"PICTURE.VGX", 1, "PICTURE.VGX"},
      {"picture.vgx", 1, "picture.vgx"},
      {"A", 1, "A"},
      {"12345678.123", 1, "12345678.123"},
      {"$MENU~1.B_K", 1, "$MENU~1.B_K"},
      {"123456789.VGX", 0, "123456789.V\xAF"},
      {"NAME.VGXX", 0, "NAME.VGXX"},
      {"my picture.vgx", 0, "my picture.\xAF"},
      {"a+b.vgx", 0, "a+b.vgx"},
      {"A.B.C", 0, "A.B.C"},
      {".profile", 0, ".profile"},
      {"NAME.", 0, "NAME."},
      {"CON", 0, "CON"},
      {"nul.vgx", 0, "nul.vgx"},
      {"caf\xC3\xA9.vgx", 0, "caf??.vgx"},
      {"tab\there", 0, "tab?here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::dos_plain_name(c.name), c.plain);
    EXPECT_EQ(ui::host_only_shown_name(c.name), c.shown_host_only);
  }
}

TEST(FileNames, SearchSpecCompletionAndTrimming) {
  // A separator is added only where the directory lacks one, a directory inside the pattern is
  // dropped, and an empty pattern becomes *.*.
  EXPECT_EQ(ui::file_search_spec("C:\\ART", "*.VGX"), "C:\\ART\\*.VGX");
  EXPECT_EQ(ui::file_search_spec("C:\\ART\\", "X\\*.ICN"), "C:\\ART\\*.ICN");
  EXPECT_EQ(ui::file_search_spec("VGX/", ""), "VGX/*.*");
  EXPECT_EQ(ui::file_search_spec("", "*.PAT"), "*.PAT");

  struct Case {
    const char* name;
    const char* path;
    const char* pattern;
    const char* completed;
  };
  // The pattern's extension is added only if the name has none and that extension has no
  // wildcards, so *.V?X adds nothing. The path is put in front only if the name brings neither a
  // directory nor a drive.
  const Case cases[] = {
      {"PIC", "C:\\ART", "*.VGX", "C:\\ART\\PIC.VGX"},
      {"PIC.TXT", "C:\\ART\\", "*.VGX", "C:\\ART\\PIC.TXT"},
      {"PIC", "C:\\ART", "*.*", "C:\\ART\\PIC"},
      {"PIC", "C:\\ART", "*.V?X", "C:\\ART\\PIC"},
      {"SUB\\PIC", "C:\\ART", "*.VGX", "SUB\\PIC.VGX"},
      {"D:PIC", "C:\\ART", "*.VGX", "D:PIC.VGX"},
      {"PIC", "", "*.ICN", "PIC.ICN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::complete_file_name(c.name, c.path, c.pattern), c.completed);
  }
  EXPECT_EQ(ui::trim_blanks(" \t A B \t"), "A B");
  EXPECT_EQ(ui::trim_blanks(" \t "), "");
  EXPECT_EQ(ui::has_wildcards("A*.VGX"), 1);
  EXPECT_EQ(ui::has_wildcards("A?.VGX"), 1);
  EXPECT_EQ(ui::has_wildcards("A.VGX"), 0);
}

TEST(FileListing, MixedCaseLongAndTwinNamesInOrder) {
  test_support::ScratchDir dir;
  ASSERT_FALSE(dir.root.empty());
  dir.put("zeta.vgx", "z");
  dir.put("Alpha.VGX", "alpha");
  dir.put("abc.vgx", "small");
  dir.put("ABC.VGX", "capitals");
  dir.put("A very long name of a picture.vgx", "long");
  dir.put("notes.txt", "not matched");
  dir.put("sub/inner.vgx", "in a subfolder");
  Listing l;
  ASSERT_EQ(ui::file_listing_read(ui::file_search_spec(dir.root, "*.VGX"), l.rows), 1);
  std::vector<std::string> names;
  // Skips the leading blank and takes the twelve name columns, padding included.
  for (const std::string& t : l.texts()) names.push_back(t.substr(1, 12));
  // This is byte order, with capitals before small letters and the blank in "A very" before the B
  // of ABC. Alpha.VGX is shown in capitals, but abc.vgx would then look the same as ABC.VGX, so it
  // keeps its spelling and counts as host-only.
  const std::vector<std::string> want = {"A very long\xAF", "ABC.VGX     ", "ALPHA.VGX   ",
                                         "ZETA.VGX    ", "abc.vgx     "};
  EXPECT_EQ(names, want);
  // Each row leads back to its own file: the capitals to ABC.VGX, the twin to abc.vgx.
  for (const auto& [host, bytes, host_only] :
       {std::tuple{"ABC.VGX", "capitals", 0}, std::tuple{"abc.vgx", "small", 1},
        std::tuple{"Alpha.VGX", "alpha", 0}, std::tuple{"zeta.vgx", "z", 0},
        std::tuple{"A very long name of a picture.vgx", "long", 1}}) {
    SCOPED_TRACE(host);
    const char* row = l.row_named(host);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ui::file_row_is_host_only(row), host_only);
    // A host-only row has to be opened by its host name, because its shown text may be cut. For
    // the others the twelve columns without padding are enough.
    const std::string chosen = host_only ? host : std::string(row).substr(1, 12);
    EXPECT_EQ(read_all(ui::dir_prefix(dir.root) + ui::trim_blanks(chosen)), bytes);
  }
}

TEST(FileListing, TheWatchTurnsWhileTheRowsAreMadeAndTheArrowComesBack) {
  platform::headless_install();
  platform::toolkit_state_reset();
  test_support::ScratchDir dir;
  // Thirty files are enough to pass the 26th entry, where the second frame is due, but bring no
  // further frame.
  for (int i = 0; i < 30; i++) dir.put("F" + std::to_string(i) + ".VGX", "");
  // The count is taken after the reset, so the difference holds only the calls made by the
  // reading.
  const long before = platform::g_device.driver_calls[9];
  Listing l;
  ASSERT_EQ(ui::file_listing_read(ui::file_search_spec(dir.root, "*.VGX"), l.rows), 1);
  EXPECT_EQ(l.rows.count, 30u);
  // Frame 0, frame 1 from the 26th entry on, then the arrow.
  EXPECT_EQ(platform::g_device.driver_calls[9] - before, 3);
  EXPECT_EQ(platform::g_device.cursor.hot_x, platform::ArrowCursor.hot_x);
  EXPECT_EQ(platform::g_device.cursor.pointer[5], platform::ArrowCursor.pointer[5]);
}

TEST(FileListing, EmptyMissingAndUnreadableFolders) {
  test_support::ScratchDir dir;
  dir.put("file.vgx", "x");
  // The .keep file makes the folder exist without matching *.VGX.
  dir.put("empty/.keep", "");
  Listing empty;
  EXPECT_EQ(ui::file_listing_read(ui::file_search_spec(dir.root + "/empty", "*.VGX"), empty.rows),
            1);
  EXPECT_EQ(empty.rows.count, 0u);
  // An existing folder without matches is a success with no rows, while a missing folder, or a
  // file in place of one, gives -1. Callers can thus tell nothing found from nothing readable.
  for (const std::string& where : {dir.root + "/missing", dir.root + "/file.vgx"}) {
    SCOPED_TRACE(where);
    Listing l;
    EXPECT_EQ(ui::file_listing_read(ui::file_search_spec(where, "*.*"), l.rows), -1);
    EXPECT_EQ(l.rows.count, 0u);
  }
}

TEST(FileListing, OutOfMemoryNamesWhatAndLeavesNothing) {
  test_support::ScratchDir dir;
  for (const char* name : {"A.VGX", "B.VGX", "C.VGX"}) dir.put(name, "x");
  platform::MessageOutput old = platform::set_message_output({record_box, nullptr, nullptr});
  struct Case {
    int fail_at;
    const char* what;
  };
  // Three row texts are allocated first, then three nodes.
  for (const Case& c : {Case{1, "Filename"}, Case{4, "Filename Node"}}) {
    SCOPED_TRACE(c.what);
    g_boxes.clear();
    Listing l;
    store_fail_allocation(c.fail_at);
    EXPECT_EQ(ui::file_listing_read(ui::file_search_spec(dir.root, "*.VGX"), l.rows), 0);
    // Failing is switched off again before the checks, which allocate nothing through the store
    // but are followed by other tests that do.
    store_fail_allocation(-1);
    EXPECT_EQ(l.rows.count, 0u);
    // Count and head are both checked, since a list half taken down could have one right and the
    // other wrong.
    EXPECT_EQ(l.rows.head, nullptr);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find(std::string("Memory for ") + c.what + "."), std::string::npos)
        << g_boxes[0];
  }
  platform::set_message_output(old);
}

}  // namespace
