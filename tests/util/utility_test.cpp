/*
 * Checks the string, label, file-name, text-file, date and geometry helpers against literal
 * expected results. Routines that edit in place get writable local arrays or the copy that edited
 * makes, because string literals must not be written to. Larger groups run from tables of cases,
 * with a trace naming the case that failed. Tests that touch the disk share a fixture that
 * supplies a scratch folder. Some helpers keep state between calls, so the order of calls matters
 * in the tests of rotating buffers and temporary names.
 */
#include "util/utility.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "platform/graphics.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs an in-place routine on a copy of text and returns the result.
std::string edited(char* (*routine)(char*), const char* text) {
  // The extra 1 copies the terminating null as well.
  std::vector<char> buf(text, text + std::strlen(text) + 1);
  // The result becomes a std::string before buf is destroyed, so the routine may return a pointer
  // anywhere inside the buffer.
  return routine(buf.data());
}

TEST(Strings, TrimsAndLineEnds) {
  // trim_right removes spaces but stops at a tab. strip_line_end takes at most two characters, in
  // either order, so three newlines leave one.
  struct Case {
    const char* name;
    char* (*routine)(char*);
    const char* in;
    const char* out;
  } cases[] = {
      {"both", trim_both, "  ab  ", "ab"},
      {"both", trim_both, "    ", ""},
      {"both", trim_both, "a b", "a b"},
      {"left", trim_left, "  a ", "a "},
      {"right", trim_right, "  a ", "  a"},
      {"right", trim_right, "a\t ", "a\t"},
      {"line end", strip_line_end, "x\r\n", "x"},
      {"line end", strip_line_end, "x\n\r", "x"},
      {"line end", strip_line_end, "x\n\n\n", "x\n"},
      {"line end", strip_line_end, "\r", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + testing::PrintToString(std::string(c.in)));
    EXPECT_EQ(edited(c.routine, c.in), c.out);
  }
}

// With null input, routines that return a pointer give null back and those that count or measure
// give 0.
TEST(Strings, NullIsAcceptedEverywhere) {
  EXPECT_EQ(trim_both(nullptr), nullptr);
  EXPECT_EQ(strip_line_end(nullptr), nullptr);
  EXPECT_EQ(replace_char(nullptr, 'a', 'b'), nullptr);
  EXPECT_EQ(skip_blanks(nullptr), nullptr);
  EXPECT_EQ(skip_word(nullptr), nullptr);
  EXPECT_EQ(count_char(nullptr, 'a'), 0);
  EXPECT_EQ(count_words(nullptr), 0);
  EXPECT_EQ(leading_spaces(nullptr), 0);
  EXPECT_EQ(common_indent(3, nullptr), 0);
  EXPECT_EQ(widest_label(2, nullptr), 0);
}

TEST(Strings, WordsAndCharacters) {
  char text[] = "  one two   three ";
  EXPECT_EQ(count_words(text), 3);
  EXPECT_EQ(count_words("   "), 0);
  // With nothing but blanks the result is null, not a pointer to the terminator.
  EXPECT_EQ(skip_blanks("   "), nullptr);
  EXPECT_STREQ(skip_blanks(text), "one two   three ");
  EXPECT_STREQ(skip_word(skip_blanks(text)), " two   three ");
  EXPECT_EQ(leading_spaces(text), 2);
  // 2 leading, 1 between the first words, 3 before the last and 1 trailing make 7.
  EXPECT_EQ(count_char(text, ' '), 7);
  // Comes last because it overwrites text, which the checks above read.
  EXPECT_STREQ(replace_char(text, ' ', '_'), "__one_two___three_");
}

TEST(Strings, CommonIndentIgnoresEmptyLinesAndStopsAtNull) {
  char a[] = "   a", b[] = "  b", e[] = "";
  char* lines[] = {a, b, e};
  // The indents are 3 and 2; the empty line would bring the minimum to 0 if it counted.
  EXPECT_EQ(common_indent(3, lines), 2);
  remove_indent(3, lines);
  EXPECT_STREQ(a, " a");
  EXPECT_STREQ(b, "b");
  EXPECT_STREQ(e, "");

  char c[] = "  c", d[] = "d";
  char* stop[] = {c, nullptr, d};
  EXPECT_EQ(common_indent(3, stop), 2);  // "d" lies beyond the first null line
  char* flush[] = {c, d};
  EXPECT_EQ(common_indent(2, flush), 0);
  char f[] = "x", g[] = "y";
  char* none[] = {f, g};
  EXPECT_EQ(common_indent(2, none), 0);
  char* empty[] = {e};
  // With only empty lines there is no indent to measure, and the result is 32767 rather than 0.
  EXPECT_EQ(common_indent(1, empty), 32767);
}

TEST(Strings, LabelsAndTables) {
  const char* labels[] = {"  ~O~K  ", "~C~ANCEL", nullptr, "Auto-O~p~timize"};
  // Tildes do not count: the last label has 15 characters, 2 of them tildes, which gives 13. The
  // null entry before it is skipped and does not end the search.
  EXPECT_EQ(widest_label(4, labels), 13);
  const char* table[] = {"zero", "one"};
  EXPECT_STREQ(text_at(table, 2, 1), "one");
  EXPECT_STREQ(text_at(table, 2, -1), "<UNKNOWN>");
  EXPECT_STREQ(text_at(table, 2, 2), "<UNKNOWN>");
}

TEST(Strings, RotatingBuffersKeepFourResults) {
  const char* r[5];
  for (int i = 0; i < 5; ++i) r[i] = format_rotating("value %d", i);
  EXPECT_STREQ(r[1], "value 1");
  EXPECT_STREQ(r[4], "value 4");
  EXPECT_EQ(r[0], r[4]);  // the fifth call reuses the first buffer
  std::string long_text(200, 'x');
  // A result is cut to 79 characters, however long the formatted text is.
  EXPECT_EQ(std::strlen(format_rotating("%s", long_text.c_str())), 79u);
}

TEST(FileNames, CompletingAndSplitting) {
  struct Case {
    const char* path;
    const char* completed;  // with C:\WORK\ and .VGX
    const char* name;
    const char* dir;
  } cases[] = {
      {"SCENE", "C:\\WORK\\SCENE.VGX", "SCENE", ""},
      {"A:SCENE", "A:SCENE.VGX", "SCENE", "A:"},
      {"SCENE.TXT", "C:\\WORK\\SCENE.TXT", "SCENE.TXT", ""},
      {"VGX\\MAIN", "VGX\\MAIN.VGX", "MAIN", "VGX\\"},
      {"d:\\x\\y.icn", "d:\\x\\y.icn", "y.icn", "d:\\x\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The folder is added only to a path with no drive or directory, the extension only where
    // there is none: A:SCENE gains .VGX but not C:\WORK\.
    EXPECT_EQ(complete_path(c.path, "C:\\WORK\\", ".VGX"), c.completed);
    EXPECT_EQ(name_only(c.path), c.name);
    // The drive colon or last backslash stays with the directory, so directory plus name gives the
    // path again.
    EXPECT_EQ(dir_only(c.path), c.dir);
  }
  EXPECT_EQ(add_default_ext("ICONS\\BUTTON", ".ICN"), "ICONS\\BUTTON.ICN");
  EXPECT_EQ(add_default_ext("ICONS.D\\BUTTON.X", ".ICN"), "ICONS.D\\BUTTON.X");
  EXPECT_EQ(has_wildcards("*.VGX"), 1);
  EXPECT_EQ(has_wildcards("A?.ICN"), 1);
  EXPECT_EQ(has_wildcards("MAIN.VGX"), 0);
}

TEST(FileNames, TempNamesCount) {
  std::string first = temp_name();
  ASSERT_EQ(first.size(), 12u);
  ASSERT_TRUE(first.starts_with("TMP") && first.ends_with(".$$$"));
  // Parsing starts after TMP and stops at the dot. The next name is checked relative to this
  // number, so the test does not depend on where the count starts.
  int n = std::atoi(first.c_str() + 3);
  char expected[32];
  std::snprintf(expected, sizeof expected, "TMP%05d.$$$", n + 1);
  EXPECT_STREQ(temp_name(), expected);
}

class TextFiles : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a folder.
  void SetUp() override { ASSERT_FALSE(root.empty()) << "no scratch folder"; }
  test_support::ScratchDir scratch;
  // Refers into scratch, so it must stay declared after it.
  const std::string& root = scratch.root;
};

TEST_F(TextFiles, ReadLinesStripsEndsAndTrailingSpaces) {
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read. The lookups below use other letter case and a backslash, and must still find the file.
  std::ofstream(root + "/Doc.TXT", std::ios::binary)
      << "first  \r\nsecond\n\nthis line is long\r\n";
  char* lines[8];
  clear_pointers(8, lines);
  char buf[12];
  ASSERT_EQ(read_lines(root + "\\doc.txt", 8, lines, buf, sizeof buf), 5);
  EXPECT_STREQ(lines[0], "first");
  EXPECT_STREQ(lines[1], "second");
  EXPECT_STREQ(lines[2], "");
  EXPECT_STREQ(lines[3], "this line i");  // 11 characters per line at most
  EXPECT_STREQ(lines[4], "s long");
  EXPECT_EQ(lines[5], nullptr);
  // Frees the lines and nulls their slots, so the array can be filled again below.
  free_pointers(8, lines);
  EXPECT_EQ(lines[0], nullptr);

  // The limit of 2 ends reading early although the file holds more lines.
  ASSERT_EQ(read_lines(root + "\\doc.txt", 2, lines, buf, sizeof buf), 2);
  free_pointers(2, lines);
  EXPECT_EQ(read_lines(root + "/missing.txt", 8, lines, buf, sizeof buf), 0);
  EXPECT_EQ(file_exists(root + "/DOC.txt"), 1);
  EXPECT_EQ(file_exists(root + "/missing.txt"), 0);
}

// A FIFO or a directory under the name is no text file: neither waits or counts as there.
TEST_F(TextFiles, OnlyRegularFilesExistOrGiveLines) {
  ASSERT_EQ(mkfifo((root + "/pipe.txt").c_str(), 0644), 0);
  std::filesystem::create_directory(root + "/folder.txt");
  char* lines[2];
  char buf[12];
  alarm(20);  // a blocking open ends the test instead of hanging it
  for (const char* name : {"/PIPE.TXT", "/folder.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(file_exists(root + name), 0);
    EXPECT_EQ(read_lines(root + name, 2, lines, buf, sizeof buf), 0);
  }
  // Cancels the pending alarm, which would otherwise end a later test in the same process.
  alarm(0);
}

TEST(DatesAndTimes, PackedValuesAsText) {
  // The year counts from 1980 above bit 9, the month sits above bit 5 and the day is in the low
  // five bits.
  uint16_t date = ((2024 - 1980) << 9) | (3 << 5) | 15;
  // Seconds are stored in units of two, so 15 reads back as 30.
  uint16_t time = (13 << 11) | (45 << 5) | 15;
  EXPECT_STREQ(date_text(date), "03/15/24");
  EXPECT_STREQ(time_text(time), "13:45:30");
  EXPECT_STREQ(date_text((19 << 9) | (12 << 5) | 31), "12/31/99");
  EXPECT_STREQ(date_text((20 << 9) | (1 << 5) | 1), "01/01/00");
}

TEST(Geometry, AnglesAndDistances) {
  // Screen y grows downwards, so a target above the start has a smaller y and lies at 90 degrees.
  // Fractions are dropped: (3,4) lies at about 306.87 degrees and gives 306, and 14.14 gives 14.
  // Coinciding points give 0 for both.
  struct Case {
    int x1, y1, x2, y2, angle, dist;
  } cases[] = {
      {0, 0, 10, -10, 45, 14}, {0, 0, -10, 0, 180, 10}, {0, 0, 0, 5, 270, 5},
      {0, 0, 0, -5, 90, 5},    {3, 3, 3, 3, 0, 0},      {0, 0, -10, -10, 135, 14},
      {0, 0, 10, 10, 315, 14}, {0, 0, 10, 0, 0, 10},    {0, 0, 100, 1, 359, 100},
      {0, 0, 3, 4, 306, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
    EXPECT_EQ(angle_of(c.x1, c.y1, c.x2, c.y2), c.angle);
    EXPECT_EQ(distance(c.x1, c.y1, c.x2, c.y2), c.dist);
  }
  int x = 0, y = 0;
  gfx::getaspectratio(&x, &y);
  EXPECT_DOUBLE_EQ(aspect_ratio(x, y), 0.775);  // the EGA's 7750 / 10000
  // A zero divisor yields 1.0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(aspect_ratio(4, 0), 1.0);
}

}  // namespace
