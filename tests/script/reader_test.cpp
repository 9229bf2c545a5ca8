/*
 * Feeds small scripts, as raw bytes, to the script reader and checks what is left behind: objects
 * in the global Scene, output options in setup, followed drawing state in reader, and reported
 * drops. A test usually builds a string, passes it through read_bytes, which writes it to a
 * scratch file and loads it, and then compares scene_lines with expected text. Reads append to
 * Scene, so tests that loop over cases and compare objects clear it first. Drops reach the tests
 * through a callback that must be installed before the read. The later tests use files large
 * enough to span several read blocks, or streams that fail.
 */
#include "script/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "scene/command_table.h"
#include "script/output_options.h"
#include "script_files.h"

namespace {

namespace fs = std::filesystem;
using script_test::scene_lines;
using Lines = std::vector<std::string>;

// Filled by record_drop during a read. The fixture does not clear these two vectors, so a test
// that looks at them calls record_drops first.
std::vector<ReadDrop> g_drops;
// Holds the drop texts as strings of their own, index for index with g_drops, so a comparison
// after the read does not depend on what drop.text still refers to.
std::vector<std::string> g_drop_texts;
void record_drop(const ReadDrop& drop) {
  g_drops.push_back(drop);
  g_drop_texts.emplace_back(drop.text);
}

// Keeps the drops of the next read, and only those.
void record_drops() {
  // The fixture's SetUp replaces reader with a fresh ScriptReader, which discards a hook set
  // earlier, so this has to run inside the test body.
  reader.on_drop = record_drop;
  g_drops.clear();
  g_drop_texts.clear();
}

using Drops = std::vector<std::pair<ReadDropKind, uint32_t>>;

// A file, the objects reading it makes and the drops it reports, with their lines.
struct ReadCase {
  const char* name;
  std::string file;
  Lines objects;
  Drops drops;
};

// Each test starts from the state ScriptFiles::SetUp makes: empty Scene, default setup and reader,
// no recorded messages.
class Reader : public script_test::ScriptFiles {
 protected:
  // Reads each case's file into an empty Scene and expects its objects and drops.
  void expect_reads(const std::vector<ReadCase>& cases) {
    for (const ReadCase& c : cases) {
      SCOPED_TRACE(c.name);
      scene_clear();
      record_drops();
      // A failed ASSERT leaves this helper at once, so the remaining cases of the table are not
      // run.
      ASSERT_EQ(read_bytes(c.file), 1);
      EXPECT_EQ(scene_lines(), c.objects);
      Drops drops;
      // Only kind and line are compared here; tests that care about the dropped text look at
      // g_drop_texts themselves.
      for (const ReadDrop& drop : g_drops) drops.emplace_back(drop.kind, drop.line);
      EXPECT_EQ(drops, c.drops);
    }
  }
};

TEST_F(Reader, CommandLinesBecomeObjects) {
  // Expected objects use the form of scene_lines: kind, value count, values, then the text in
  // brackets. "|c0F" gives "4 1 15", because 0F in base 36 is 15. In "|1", ESC, "10A0" the fields
  // are one and three digits wide: 1, then 0A0 = 10 * 36 = 360, and the empty text reads as one
  // space.
  struct Case {
    const char* name;
    // The NUL case passes its length, 15, because a plain literal would stop at the NUL. There the
    // NUL hides the backslash after it, so nothing is continued and "|c02", lacking an introducer,
    // is read as plain text. The ESC literal is split in two because "\x1b10A0" would be taken as
    // one long hex escape.
    std::string file;
    Lines objects;
  } cases[] = {
      {"one field", "!|c0F\r\n", {"4 1 15"}},
      {"lower-case digits", "!|c0f\n", {"4 1 15"}},
      {"field cut short by a bar", "!|cF|c01\n", {"4 1 15", "4 1 1"}},
      {"too few characters", "!|L0A0B|c01\n", {}},
      {"empty text", "!|T\n", {"8 -1 [ ]"}},
      {"escaped bar", "!|@0000Hello\\|world\n", {"30 2 0 0 [Hello|world]"}},
      {"junk after a command", "!|c0F junk|c01\n", {"4 1 15"}},
      {"continuation", "!|c0F\\\r\n|c01\r\n", {"4 1 15", "4 1 1"}},
      {"case-sensitive letters", "!|1k|c01\n", {}},
      {"control-character introducer", "\x01|c02\n\x02|c03\n", {"4 1 2", "4 1 3"}},
      {"marker creates nothing", "!|#|c04\n", {"4 1 4"}},
      {"ctrl-z ends the file", "!|c05\r\n\x1a!|c06\r\n", {"4 1 5"}},
      {"a NUL byte ends its line early",
       std::string("!|c01\0\\\r\n|c02\r\n", 15),
       {"4 1 1", "9 5 0 0 1 0 0", "4 1 15", "30 2 0 0 [|c02]"}},
      {"leading form feed", "\f!|c07\n", {"4 1 7"}},
      {"escape as second letter",
       "!|1\x1b"
       "10A0\n",
       {"54 2 1 360 [ ]"}},
      {"repeat group", "!|P030A0B0C0D0E0F\n", {"18 7 3 10 11 12 13 14 15"}},
      {"last line without end", "!|c08", {"4 1 8"}},
      {"file ends inside a continuation", "!|c09\\", {"4 1 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_clear();
    // Some of these files change output options, such as the one with a leading form feed, so the
    // record is reset together with the Scene.
    setup = SetupRecord{};
    ASSERT_EQ(read_bytes(c.file), 1);
    EXPECT_EQ(scene_lines(), c.objects);
  }
}

// "1K" and "*" act as output options when they are the first or second command of the file and
// then create no object. In third place they become ordinary objects, "40 0" and "44 0". The "#"
// marker creates nothing but still takes up a place, which is why "*" after two markers counts as
// third.
TEST_F(Reader, HeadCommandsAndFormFeedSetOutputOptions) {
  struct Case {
    const char* name;
    std::string file;
    // Expected values of the setup fields checked below. leading is 1 only where the form feed is
    // directly followed by a line end; with commands on the same line it stays 0.
    int form_feed, leading, kill, reset;
    Lines objects;
  } cases[] = {
      {"form feed alone", "\f\r\n!|c01\r\n", 1, 1, 0, 0, {"4 1 1"}},
      {"form feed then commands", "\f!|c01\r\n", 1, 0, 0, 0, {"4 1 1"}},
      {"form feed later", "!|c01\r\n\f\r\n", 0, 0, 0, 0, {"4 1 1"}},
      {"1K first", "!|1K|c01\n", 0, 0, 1, 0, {"4 1 1"}},
      {"1K second, * first", "!|*|1K\n", 0, 0, 1, 1, {}},
      {"1K third", "!|c01|c02|1K\n", 0, 0, 0, 0, {"4 1 1", "4 1 2", "40 0"}},
      {"* third after two markers", "!|#|#|*\n", 0, 0, 0, 0, {"44 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_clear();
    setup = SetupRecord{};
    // Turned off explicitly, so that a kill value of 1 can only come from the file and not from
    // the default record.
    set_kill_fields(setup, false);
    ASSERT_EQ(read_bytes(c.file), 1);
    EXPECT_EQ(setup.form_feed, c.form_feed);
    EXPECT_EQ(setup.leading_line_end, c.leading);
    EXPECT_EQ(kill_fields_on(setup), c.kill == 1);
    EXPECT_EQ(setup.reset_windows, c.reset);
    EXPECT_EQ(scene_lines(), c.objects);
  }
}

// The first plain text line is preceded by two objects, "9 5 0 0 1 0 0" and "4 1 15", unless the
// file opens with an empty line. A first line of blanks still brings them.
TEST_F(Reader, PlainTextLinesBecomePositionedText) {
  struct Case {
    const char* name;
    std::string file;
    // Text objects read "30 2 x y [text]", with 8 units per column and per line. A leading blank
    // and a leading tab count one column each, so " \tY" on the second line lands at x = 16, y =
    // 8. After "a" and two lines without text, "b" lands at y = 3 * 8 = 24.
    Lines objects;
  } cases[] = {
      {"header first", "Hi\n", {"9 5 0 0 1 0 0", "4 1 15", "30 2 0 0 [Hi]"}},
      {"indent by blanks and tabs",
       "x\n \tY\n",
       {"9 5 0 0 1 0 0", "4 1 15", "30 2 0 0 [x]", "30 2 16 8 [Y]"}},
      {"empty lines advance",
       "a\n\n   \nb\n",
       {"9 5 0 0 1 0 0", "4 1 15", "30 2 0 0 [a]", "30 2 0 24 [b]"}},
      {"ansi removed",
       "\x1b[1;33mHi\x1b[0m there\x1b[K\n",
       {"9 5 0 0 1 0 0", "4 1 15", "30 2 0 0 [Hi there]"}},
      {"second [ abandons the sequence",
       "\x1b[1[2mX\n",
       {"9 5 0 0 1 0 0", "4 1 15", "30 2 0 0 [\x1b[1[2mX]"}},
      {"command part after text",
       "Hello\x01|c0F\n",
       {"9 5 0 0 1 0 0", "4 1 15", "30 2 0 0 [Hello]", "4 1 15"}},
      {"second marker kind",
       "Hi\x02|c01|c02\n",
       {"9 5 0 0 1 0 0", "4 1 15", "30 2 0 0 [Hi]", "4 1 1", "4 1 2"}},
      {"no header after an empty first line", "\nHi\n", {"30 2 0 8 [Hi]"}},
      {"header with a blank first line", "  \nHi\n", {"9 5 0 0 1 0 0", "4 1 15", "30 2 0 8 [Hi]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_clear();
    ASSERT_EQ(read_bytes(c.file), 1);
    EXPECT_EQ(scene_lines(), c.objects);
  }
}

TEST_F(Reader, PlainTextStopsAtTheBottomOfTheScreen) {
  std::string file;
  for (int i = 0; i < 50; ++i) file += "line " + std::to_string(i) + "\r\n";
  ASSERT_EQ(read_bytes(file), 1);
  Lines objects = scene_lines();
  // Two header objects and 44 texts; the last six of the 50 lines leave nothing in the Scene. The
  // last kept line, number 43, sits at y = 8 * 43 = 344.
  ASSERT_EQ(objects.size(), 2u + 44u);
  for (int i = 0; i < 44; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(objects[2 + i],
              "30 2 0 " + std::to_string(8 * i) + " [line " + std::to_string(i) + "]");
  }
}

TEST_F(Reader, PlainTextKeepsEightyCharacters) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += char('A' + i % 26);
  // The four blanks become the indent, x = 4 * 8 = 32, and do not count against the 80 characters
  // kept.
  ASSERT_EQ(read_bytes("    " + text + "\n"), 1);
  Lines objects = scene_lines();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[2], "30 2 32 0 [" + text.substr(0, 80) + "]");
}

TEST_F(Reader, APhysicalLineLongerThanTheBufferIsReadInTwo) {
  std::string line = "!";
  for (int i = 0; i < 1249; ++i) line += "|c01";  // 4997 characters
  ASSERT_EQ(read_bytes(line + "\r\n!|c02\r\n"), 1);
  Lines objects = scene_lines();
  // 4095 characters hold 1023 whole commands and a "|c" that lacks its field; the rest of the
  // line starts with "01|c01" and is plain text.
  ASSERT_EQ(objects.size(), 1023u + 3u + 1u);
  // The last whole command of the first piece. The header objects follow directly, since they come
  // with the first plain text even when commands were read before it.
  EXPECT_EQ(objects[1022], "4 1 1");
  EXPECT_EQ(objects[1023], "9 5 0 0 1 0 0");
  // The remainder of the line is 4997 - 4095 = 902 characters long, of which plain text keeps the
  // first 80.
  EXPECT_EQ(objects[1025], "30 2 0 0 [" + line.substr(4095, 80) + "]");
  EXPECT_EQ(objects[1026], "4 1 2");
}

TEST_F(Reader, ALogicalLineThatOutgrowsTheBufferIsDropped) {
  record_drops();
  // Either piece alone would fit: 3005 and 2004 characters. Joined they make 5009, more than the
  // 4095 a logical line holds, so the commands of both pieces are lost, including the "|c01" that
  // came before the limit.
  std::string first = "!" + std::string(3000, ' ') + "|c01\\\r\n";
  std::string second = std::string(2000, ' ') + "|c02\r\n";
  ASSERT_EQ(read_bytes("!|c03\r\n" + first + second + "!|c04\r\n"), 1);
  EXPECT_EQ(scene_lines(), (Lines{"4 1 3", "4 1 4"}));
  ASSERT_EQ(g_drops.size(), 1u);
  EXPECT_EQ(g_drops[0].kind, drop_long_line);
  // The drop names the physical line on which the logical line starts, not the one on which it
  // overflows.
  EXPECT_EQ(g_drops[0].line, 2u);
}

TEST_F(Reader, DropsAreReportedWithTheirLine) {
  // "|W00" takes a one-digit field, so W reads 0 and the second 0 is left over. Reading of that
  // logical line stops there, which also loses the "|c03" behind it.
  record_drops();
  ASSERT_EQ(read_bytes("!|c01\n!|c02\\\n|W00|c03 \n!|c04 \n!|Q\n!|c05|\n"), 1);
  EXPECT_EQ(scene_lines(), (Lines{"4 1 1", "4 1 2", "21 1 0", "4 1 4", "4 1 5"}));
  ASSERT_EQ(g_drops.size(), 2u);  // trailing blanks and a final lone bar are not drops
  EXPECT_EQ(g_drops[0].kind, drop_bad_command);
  EXPECT_EQ(g_drops[0].line, 2u);
  EXPECT_EQ(g_drop_texts[0], "0|c03 ");
  EXPECT_EQ(g_drops[1].line, 5u);
  EXPECT_EQ(g_drop_texts[1], "|Q");
}

// The 4095 characters a logical line holds are the same whether it comes on one physical line
// or is continued over several, and a line end never counts against them; the "|Q" after it
// shows the next physical line's number.
TEST_F(Reader, ALogicalLineHolds4095CharactersHoweverItIsCut) {
  // The backslash that continues a line does not count either: 5 + 95 + 3995 = 4095 fits, while 5
  // + 95 + 3996 = 4096 is dropped whole. When editing a case, keep the sum of "!|c01" (5) and the
  // blanks at the intended total.
  auto blanks = [](size_t n) { return std::string(n, ' '); };
  expect_reads({
      {"one physical line of 4095",
       "!|c01" + blanks(4090) + "\r\n!|Q\r\n",
       {"4 1 1"},
       {{drop_bad_command, 2}}},
      {"continued once to 4095",
       "!|c01" + blanks(95) + "\\\r\n" + blanks(3995) + "\r\n!|Q\r\n",
       {"4 1 1"},
       {{drop_bad_command, 3}}},
      {"continued twice to 4095, LF ends",
       "!|c01" + blanks(1995) + "\\\n" + blanks(2000) + "\\\n" + blanks(95) + "\n!|Q\n",
       {"4 1 1"},
       {{drop_bad_command, 4}}},
      {"continued to 4095 at the end of the file",
       "!|c01" + blanks(5) + "\\\r\n" + blanks(4085),
       {"4 1 1"},
       {}},
      {"continued to 4096",
       "!|c01" + blanks(95) + "\\\r\n" + blanks(3996) + "\r\n!|Q\r\n",
       {},
       {{drop_long_line, 1}, {drop_bad_command, 3}}},
  });
}

// A NUL byte ends its physical line and a Ctrl-Z the file; each is reported with its line when
// it cuts off text, and not when only line ends, blanks or more of the same follow.
TEST_F(Reader, NulBytesAndCtrlZReportTheTextTheyCutOff) {
  using namespace std::string_literals;
  std::string many;
  for (int i = 0; i < 12000; ++i) many += "!|c01\r\n";  // more than one block
  expect_reads({
      {"NUL inside a command line",
       "!|c01\0|c02\r\n!|c03\r\n"s,
       {"4 1 1", "4 1 3"},
       {{drop_nul_byte, 1}}},
      {"NUL before the line end", "!|c01\0\0\r\n!|c03\r\n"s, {"4 1 1", "4 1 3"}, {}},
      {"NUL in a continued line",
       "!|c01\\\r\n|c02\0|c04\r\n!|c03\r\n"s,
       {"4 1 1", "4 1 2", "4 1 3"},
       {{drop_nul_byte, 2}}},
      {"Ctrl-Z starts a line", "!|c01\r\n\x1a!|c02\r\n"s, {"4 1 1"}, {{drop_after_ctrl_z, 2}}},
      {"Ctrl-Z inside a line",
       "!|c01\r\n!|c03\x1a|c02\r\n"s,
       {"4 1 1", "4 1 3"},
       {{drop_after_ctrl_z, 2}}},
      {"Ctrl-Z and blanks end the file", "!|c01\r\n\x1a\r\n \t\x1a\x1a"s, {"4 1 1"}, {}},
      {"Ctrl-Z after many blocks",
       many + "\x1a|c02"s,
       Lines(12000, "4 1 1"),
       {{drop_after_ctrl_z, 12001}}},
  });
}

// Out of memory, reading stops at the first object that cannot be allocated: the store reports
// it once, and the read says it failed.
TEST_F(Reader, AReadOutOfMemoryStopsAtTheFirstFailureAndSaysSo) {
  // With about 100 allocations granted and three or four used per object, roughly 25 to 33 objects
  // fit, far fewer than 2000 lines need. The loose bounds on Scene.count below allow for that
  // spread.
  struct Case {
    const char* name;
    std::string line;  // repeated; every object takes three or four allocations
  } cases[] = {
      {"command lines", "!|L01020304|c05|TWords\r\n"},
      {"plain text", "Some text\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_clear();
    record_drops();
    script_test::messages().clear();
    std::string file;
    for (int i = 0; i < 2000; ++i) file += c.line;
    put("in.vgx", file);
    // Set after the file has been written and just before the load, which is why this test does
    // not use read_bytes.
    store_fail_allocation(100);
    EXPECT_EQ(load_script_file(path("in.vgx").c_str()), read_out_of_memory);
    // Ends the simulated shortage, so that the read at the end of the loop can succeed.
    store_fail_allocation(-1);
    EXPECT_GT(Scene.count, 10u);
    EXPECT_LT(Scene.count, 100u);
    ASSERT_EQ(script_test::messages().size(), 1u);
    // rfind with position 0 tests for a prefix. Either topic is accepted, as the failure may hit
    // different allocations in the two cases.
    EXPECT_EQ(script_test::messages()[0].rfind("321 Not enough Memory for ", 0) == 0 ||
                  script_test::messages()[0].rfind("322 Not enough Memory for ", 0) == 0,
              true)
        << script_test::messages()[0];
    ASSERT_EQ(g_drops.size(), 1u);
    EXPECT_EQ(g_drops[0].kind, drop_no_memory);
    EXPECT_GT(g_drops[0].line, 5u);
    // Even a read cut short leaves the Scene marked as unmodified.
    EXPECT_EQ(scene_modified, 0);
    // The next read starts afresh.
    EXPECT_EQ(read_bytes("!|c01\r\n"), read_done);
  }
}

TEST_F(Reader, AtMost128MouseRegionsAreKept) {
  record_drops();
  std::string file;
  for (int i = 0; i < 130; ++i) file += "!|1M000000HR9P0000001Go\r\n";
  ASSERT_EQ(read_bytes(file), 1);
  EXPECT_EQ(Scene.count, 128u);
  EXPECT_EQ(reader.regions, 128);
  // Regions 129 and 130 are refused, one drop each, so index 1 belongs to the last line of the
  // file.
  ASSERT_EQ(g_drops.size(), 2u);
  EXPECT_EQ(g_drops[1].kind, drop_extra_region);
  EXPECT_EQ(g_drops[1].line, 130u);
  EXPECT_EQ(g_drop_texts[1], "|1M000000HR9P0000001Go");
  EXPECT_EQ(reader.follow.tool, 11);
}

// A two-character number field holding value.
std::string digits(int value) {
  // Two digits and the terminator. Values must stay within 0 to 1295, since base36_write turns
  // anything larger into "ZZ"; callers therefore split an index into i % 1296 and i / 1296.
  char field[3];
  base36_write(int16_t(value), 2, field);
  return std::string(field);
}

// Large files are read in blocks; order, line numbers and reports must not notice.
TEST_F(Reader, AFileOfManyBlocksIsReadInOrder) {
  record_drops();
  constexpr int k_lines = 60000;  // about 2.5 MB
  std::string file;
  for (int i = 0; i < k_lines; ++i) {
    // The first two fields carry the index of the line, so that order can be checked afterwards.
    // For i = 40000 they are 1120 and 30, written "V4" and "0U", and 1120 + 1296 * 30 gives 40000
    // again.
    file += "!|L" + digits(i % 1296) + digits(i / 1296) + "0000|R00000000|c" + digits(i % 16);
    // The last line but one gets a bad command in place of its circle, to show that the count of
    // lines is still exact after many blocks.
    file += i == k_lines - 2 ? "|Q\r\n" : "|C000000\r\n";
  }
  file += "!" + std::string(3000, ' ') + "|c01\\\r\n" + std::string(2000, ' ') + "|c02\r\n";
  file += "A plain line\r\n";
  ASSERT_EQ(read_bytes(file), 1);
  // Four objects per line, less the one that "|Q" replaces, plus two header objects and the text
  // of the plain line. The overlong line adds none.
  ASSERT_EQ(Scene.count, 4u * k_lines - 1 + 3);
  int i = 0;
  for (ListNode* node = Scene.head; i < k_lines; ++i) {
    auto* line = static_cast<SceneObject*>(node->payload);
    ASSERT_EQ(line->kind, kind_line) << i;
    ASSERT_EQ(line->values[0] + 1296 * line->values[1], i) << i;
    // Steps over the line, rectangle and color; the fourth object is missing after the line that
    // holds "|Q".
    node = node->next->next->next;
    if (i != k_lines - 2) node = node->next;
  }
  // The overlong logical line covers two physical lines and the plain text one.
  EXPECT_EQ(reader.physical_lines, uint32_t(k_lines) + 3);
  ASSERT_EQ(g_drops.size(), 2u);
  EXPECT_EQ(g_drops[0].kind, drop_bad_command);
  EXPECT_EQ(g_drops[0].line, uint32_t(k_lines) - 1);
  EXPECT_EQ(g_drop_texts[0], "|Q");
  EXPECT_EQ(g_drops[1].kind, drop_long_line);
  EXPECT_EQ(g_drops[1].line, uint32_t(k_lines) + 1);
  EXPECT_EQ(scene_lines().back(), "30 2 0 0 [A plain line]");
}

// Every logical line of a large file is continued over three physical lines, and every
// thousandth group is followed by one that outgrows the buffer, so some of both fall where
// one block of the file ends and the next begins.
TEST_F(Reader, ContinuedAndDroppedLinesOfALargeFileKeepTheirPlaceAndNumbers) {
  record_drops();
  constexpr int k_groups = 30000;  // about 1.5 MB
  std::string file;
  for (int i = 0; i < k_groups; ++i) {
    // The first cut falls inside the L command, between its second and third fields, so the pieces
    // must be joined before the command can be parsed.
    file += "!|L" + digits(i % 1296) + digits(i / 1296) + "\\\r\n0000\\\r\n|c01\r\n";
    if (i % 1000 == 999) {
      file += "!" + std::string(3000, ' ') + "|c01\\\r\n" + std::string(2000, ' ') + "|c02\r\n";
    }
  }
  ASSERT_EQ(read_bytes(file), 1);
  ASSERT_EQ(Scene.count, 2u * k_groups);
  int i = 0;
  // Each group leaves exactly two objects, a line and a color. The count asserted above is even,
  // which makes the double step valid.
  for (ListNode* node = Scene.head; node; node = node->next->next, ++i) {
    auto* line = static_cast<SceneObject*>(node->payload);
    ASSERT_EQ(line->kind, kind_line) << i;
    ASSERT_EQ(line->values[0] + 1296 * line->values[1], i) << i;
    ASSERT_EQ(static_cast<SceneObject*>(node->next->payload)->kind, kind_color) << i;
  }
  constexpr int k_dropped = k_groups / 1000;
  EXPECT_EQ(reader.physical_lines, uint32_t(3 * k_groups + 2 * k_dropped));
  ASSERT_EQ(g_drops.size(), size_t(k_dropped));
  for (int d = 0; d < k_dropped; ++d) {
    EXPECT_EQ(g_drops[d].kind, drop_long_line) << d;
    // Before dropped line d come 1000 * (d + 1) groups of three physical lines and d earlier
    // dropped lines of two. The first is thus reported at 3001 and the second at 6003.
    EXPECT_EQ(g_drops[d].line, uint32_t(1 + 3 * 1000 * (d + 1) + 2 * d)) << d;
  }
}

TEST_F(Reader, TheFollowedStateIsWhatTheFileLeaves) {
  // Later commands override earlier ones: "s" replaces the fill that "S0304" set, giving style 12
  // and color 10, and "L" replaces the tool set by "o" but leaves its fill toggle at 1. Each "11"
  // in the palette reads as 36 + 1 = 37.
  ASSERT_EQ(read_bytes("!|c0E|Y02000300|W1|S0304|=040FFF03|Q" + std::string(32, '1') +
                       "\r\n!|s01020304050607080A|o00000000|L00000101\r\n"),
            1);
  const FollowedState& f = reader.follow;
  EXPECT_EQ(f.color, 14);
  EXPECT_EQ(f.font, 2);
  EXPECT_EQ(f.char_size, 3);
  EXPECT_EQ(f.write_mode, 1);
  EXPECT_EQ(f.fill_style, 12);
  EXPECT_EQ(f.fill_color, 10);
  EXPECT_EQ(f.line_style, 4);
  EXPECT_EQ(f.line_pattern, int16_t(15 * 1296 + 15 * 36 + 15));
  EXPECT_EQ(f.thickness, 3);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f.user_pattern[i], i + 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(f.palette[i], 37);
  EXPECT_EQ(f.fill_toggle, 1);
  EXPECT_EQ(f.tool, 5);
  // Compared as a whole, so a flag set without a matching command would fail the test as well as a
  // missing one.
  EXPECT_EQ(f.set, uint32_t(follow_color | follow_font | follow_write_mode | follow_fill |
                            follow_user_pattern | follow_line_style | follow_palette |
                            follow_fill_toggle | follow_tool));
}

TEST_F(Reader, ToolsFollowTheShapes) {
  struct Case {
    const char* command;
    int tool;
    // The shapes R, C, O and P set the toggle to 0, while o and p share tools 7 and 3 with O and P
    // and set it to 1.
    int fill_toggle;  // -1: not set
  } cases[] = {
      {"|T", 0, -1},        {"|L00000000", 5, -1},   {"|R00000000", 1, 0},
      {"|C000000", 6, 0},   {"|A0000000000", 2, -1}, {"|O000000000000", 7, 0},
      {"|P01000000", 3, 0}, {"|B00000000", 4, -1},   {"|F000000", 8, -1},
      {"|o00000000", 7, 1}, {"|p01000000", 3, 1},    {"|X0000", 14, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Clears the set bits, so that a toggle left by an earlier case cannot pass for one set by
    // this command.
    reader.follow = FollowedState{};
    ASSERT_EQ(read_bytes(std::string("!") + c.command + "\n"), 1);
    EXPECT_EQ(reader.follow.tool, c.tool);
    EXPECT_EQ((reader.follow.set & follow_fill_toggle) != 0, c.fill_toggle >= 0);
    if (c.fill_toggle >= 0) {
      EXPECT_EQ(reader.follow.fill_toggle, c.fill_toggle);
    }
  }
}

TEST_F(Reader, AppendingKeepsTheOldObjectsFirstAndClearsModified) {
  ASSERT_EQ(read_bytes("!|c01\n"), 1);
  // Set by hand so that the check at the end proves the second read cleared it.
  scene_modified = 1;
  ASSERT_EQ(read_bytes("!|c02\n"), 1);
  EXPECT_EQ(scene_lines(), (Lines{"4 1 1", "4 1 2"}));
  EXPECT_EQ(scene_modified, 0);
}

TEST_F(Reader, AReadErrorIsReportedAndStopsReading) {
  fs::create_directory(path("folder.vgx"));  // opens, but reading fails
  // The folder was created in lower case; opening it in capitals shows that open_script finds a
  // name whatever its case.
  FILE* f = open_script(path("FOLDER.VGX").c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_script(f, "FOLDER.VGX"), read_error);
  ASSERT_EQ(script_test::messages().size(), 1u);
  // The message carries the name given to read_script, not the name found on disk.
  EXPECT_EQ(script_test::messages()[0], "Error reading file \"FOLDER.VGX\"!");
  EXPECT_EQ(load_script_file(path("missing.vgx").c_str()), read_not_opened);
  EXPECT_EQ(load_script_file(path("folder.vgx").c_str()), read_error);
}

// A stream that gives the bytes of a text, then fails.
struct FailingStream {
  std::string bytes;
  size_t pos;
};

// Read callback for fopencookie. Returning -1 signals an error, where 0 would mean a normal end of
// file. The failure comes on a call of its own once the text is used up, so no bytes are lost with
// it.
ssize_t read_then_fail(void* cookie, char* buf, size_t size) {
  auto& stream = *static_cast<FailingStream*>(cookie);
  if (stream.pos == stream.bytes.size()) return -1;
  size_t n = std::min(size, stream.bytes.size() - stream.pos);
  std::memcpy(buf, stream.bytes.data() + stream.pos, n);
  stream.pos += n;
  return ssize_t(n);
}

// A read that fails in the middle of a large file, after many blocks, keeps what came before.
TEST_F(Reader, AReadErrorInALargeFileKeepsTheLinesBeforeIt) {
  constexpr int k_lines = 100000;  // about 1.6 MB
  FailingStream stream{};
  for (int i = 0; i < k_lines; ++i)
    stream.bytes += "!|L" + digits(i % 1296) + digits(i / 1296) + "0000\n";
  // The null entries are write, seek and close. Without a close function, closing the stream
  // leaves the FailingStream alone, which stays owned by this test.
  cookie_io_functions_t io{read_then_fail, nullptr, nullptr, nullptr};
  FILE* f = fopencookie(&stream, "r", io);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_script(f, "BIG.VGX"), read_error);
  ASSERT_EQ(script_test::messages().size(), 1u);
  EXPECT_EQ(script_test::messages()[0], "Error reading file \"BIG.VGX\"!");
  // Every generated line ends with a line feed, so the last one is complete before the error and
  // counts too.
  ASSERT_EQ(Scene.count, uint32_t(k_lines));
  int i = 0;
  for (ListNode* node = Scene.head; node; node = node->next, ++i) {
    auto* line = static_cast<SceneObject*>(node->payload);
    ASSERT_EQ(line->values[0] + 1296 * line->values[1], i) << i;
  }
}

TEST_F(Reader, EveryCorpusScreenReads) {
  const std::string corpus = std::string(CANVORA_TEST_DIR) + "/../../shared/corpus";
  // The corpus is optional: where the folder is absent the test is skipped rather than failed.
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().string());
    // Without this the new objects would be appended, and Scene.head would still belong to the
    // first file read.
    scene_clear();
    ASSERT_EQ(load_script_file(entry.path().c_str()), 1);
    EXPECT_GT(Scene.count, 20u);
    EXPECT_EQ(static_cast<SceneObject*>(Scene.head->payload)->kind, kind_text_window);
  }
}

}  // namespace
