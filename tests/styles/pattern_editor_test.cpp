// The fill pattern editor: its grid operations, painting and buttons on the editor's screen,
// and the .PAT files it reads.

#include "styles/pattern_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "render/drawing_state.h"
#include "scene/command_table.h"
#include "styles/style_fixture.h"
#include "support/scratch_dir.h"
#include "ui/dialog.h"
#include "ui/text_field.h"

namespace {

using Rows = std::array<uint8_t, 8>;
using styles_test::click;
using styles_test::letter;

// Works on its own copy of rows, so the const inputs in the case table stay unchanged from one
// case to the next.
Rows apply(Rows rows, void (*op)(styles::Pattern)) {
  op(rows.data());
  return rows;
}

TEST(PatternOperations, EachButtonMovesTheCellsAsShown) {
  const Rows top_row = {0xFF, 0, 0, 0, 0, 0, 0, 0};
  const Rows left_column = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  // Bit 7 is column 0, so this sets columns 0 and 1 of row 0, column 0 of row 1 and column 7 of
  // row 7. The shape has no symmetry, so a flip or scroll in the wrong direction gives different
  // rows: reverse x turns 0xC0 into 0x03, reverse y moves it to row 7.
  const Rows corner = {0xC0, 0x80, 0, 0, 0, 0, 0, 0x01};
  struct Case {
    const char* name;
    // A plain function pointer: the scroll lambdas in the table convert to it only because they
    // capture nothing.
    void (*op)(styles::Pattern);
    Rows from, to;
  };
  const Case cases[] = {
      {"transpose", styles::pattern_transpose, top_row, left_column},
      {"transpose back", styles::pattern_transpose, left_column, top_row},
      {"reverse x", styles::pattern_reverse_x, corner, {0x03, 0x01, 0, 0, 0, 0, 0, 0x80}},
      {"reverse y", styles::pattern_reverse_y, corner, {0x01, 0, 0, 0, 0, 0, 0x80, 0xC0}},
      {"invert", styles::pattern_invert, corner, {0x3F, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
      {"new", styles::pattern_clear, corner, {}},
      {"up: row 0 becomes row 7",
       [](styles::Pattern p) { styles::pattern_scroll(p, 0, -1); },
       corner,
       {0x80, 0, 0, 0, 0, 0, 0x01, 0xC0}},
      {"down: row 7 becomes row 0",
       [](styles::Pattern p) { styles::pattern_scroll(p, 0, 1); },
       corner,
       {0x01, 0xC0, 0x80, 0, 0, 0, 0, 0}},
      {"left: column 0 becomes column 7",
       [](styles::Pattern p) { styles::pattern_scroll(p, -1, 0); },
       corner,
       {0x81, 0x01, 0, 0, 0, 0, 0, 0x02}},
      {"right",
       [](styles::Pattern p) { styles::pattern_scroll(p, 1, 0); },
       corner,
       {0x60, 0x40, 0, 0, 0, 0, 0, 0x80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(apply(c.from, c.op), c.to);
  }
  // Scrolling wraps the row that leaves the grid, so eight steps lose nothing and end at the
  // start.
  Rows rows = corner;
  for (int i = 0; i < 8; ++i) styles::pattern_scroll(rows.data(), 0, -1);
  EXPECT_EQ(rows, corner) << "eight presses of Up";
}

struct PatternEditorTest : test_support::EditorScreen {};

// Screen centre of grid cell (c, r) with the editor at (196, 40).
int cell_x(int c) { return 196 + 23 + 14 * c + 7; }
// Cells are 14 pixels wide and 10 high; adding 7 and 5 aims at the middle, so cell (0, 0) is hit
// at (226, 61).
int cell_y(int r) { return 40 + 16 + 10 * r + 5; }

TEST_F(PatternEditorTest, OkStoresTheGridAndSelectsTheUserPattern) {
  // Unchanged grid: still fill style 12.
  letter('o');
  uint8_t pattern[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Input has to be queued before this call, which takes the keys and returns 1 for OK or 0 for
  // Cancel.
  ASSERT_EQ(styles::PatternEditor(196, 40, pattern, 1), 1);
  EXPECT_EQ(drawing_state.fill_style, 12);
  EXPECT_EQ(drawing_state.user_pattern[7], 8);
  // The next filled shape brings the "s" object with the pattern's rows.
  scene_clear();
  emit_fill_attributes();
  std::string custom;
  // rfind at position 0 is a prefix test, and the colon keeps a longer kind number with the same
  // first digits from matching.
  for (const std::string& o : styles_test::scene_objects())
    if (o.rfind(std::to_string(kind_custom_fill) + ":", 0) == 0) custom = o;
  EXPECT_NE(custom.find("1,2,3,4,5,6,7,8"), std::string::npos) << custom;

  // A stroke that starts on a clear cell sets every cell it crosses, set or clear.
  drawing_state.fill_style = 1;
  // 0x55 leaves column 0 clear and sets columns 1, 3, 5 and 7. The stroke starts on column 0, so
  // the row becomes 0xFF rather than being toggled, and the transpose then turns it into 0x80 in
  // each row.
  uint8_t striped[8] = {0x55, 0, 0, 0, 0, 0, 0, 0};
  platform::headless_move(cell_x(0), cell_y(0), styles_test::k_settle_ms);
  // The button stays down until all eight cells are crossed, which makes the moves one stroke.
  platform::headless_buttons(1, styles_test::k_step_ms);
  for (int c = 1; c < 8; ++c) platform::headless_move(cell_x(c), cell_y(0), styles_test::k_step_ms);
  platform::headless_buttons(0, styles_test::k_step_ms);
  letter('t');
  letter('o');
  ASSERT_EQ(styles::PatternEditor(196, 40, striped, 0), 1);
  const uint8_t column[8] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  EXPECT_EQ(std::memcmp(striped, column, 8), 0);
  EXPECT_EQ(drawing_state.fill_style, 1) << "select off keeps the fill style";

  // Cancel after changes keeps the pattern; a stray key beeps.
  letter('i');
  letter('q');
  letter('c');
  // Counted before the editor runs, so the difference afterwards is the single beep for 'q'.
  const size_t tones = platform::headless_tones().size();
  EXPECT_EQ(styles::PatternEditor(196, 40, striped, 1), 0);
  EXPECT_EQ(std::memcmp(striped, column, 8), 0);
  EXPECT_EQ(drawing_state.fill_style, 1);
  EXPECT_EQ(platform::headless_tones().size(), tones + 1);
}

TEST_F(PatternEditorTest, PatternFilesReadEightBytesOrChangeNothing) {
  test_support::ScratchDir dir;
  // None of the bytes is zero, so the string built from the literal keeps all eight.
  const std::string hand = "\x81\x42\x24\x18\x18\x24\x42\x81";
  uint8_t got[8] = {};
  ASSERT_EQ(styles::load_pattern_file(dir.put("X.PAT", hand).c_str(), got), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 8), hand);
  struct Bad {
    std::string name, bytes;
    // The full text, cut to 60 characters when compared. The opening words and quote take 33 and
    // the scratch folder's path 24, so the text for SHORT.PAT ends at "/SH".
    std::string message;
  };
  // Seven and nine bytes sit on either side of the one accepted length. Empty bytes mean that no
  // file is written, yet NUL, a DOS device name, is refused with a message of its own.
  const Bad bad[] = {
      {"SHORT.PAT", "1234567", "Error reading pattern from file \"" + dir.root + "/SHORT.PAT\"!"},
      {"LONG.PAT", "123456789", "Error reading pattern from file \"" + dir.root + "/LONG.PAT\"!"},
      {"NONE.PAT", "", "File not found"},
      {"NUL.PAT", "", "That is not a valid filename"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    messages().clear();
    if (!b.bytes.empty()) dir.put(b.name, b.bytes);
    // A nonzero filler shows a partial read: the first byte of SHORT.PAT would leave 49, the code
    // of '1', in kept[0].
    uint8_t kept[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(styles::load_pattern_file((dir.root + "/" + b.name).c_str(), kept), 0);
    EXPECT_EQ(kept[0], 9);
    ASSERT_EQ(messages().size(), 1u);
    // Boxes show 60 characters at most.
    EXPECT_EQ(messages()[0].text, b.message.substr(0, 60));
  }
}

}  // namespace

namespace {

// Ctrl-F3 and Ctrl-F2: the user pattern through the file selector, in the pattern folder.
TEST_F(PatternEditorTest, TheUserPatternIsSavedAndLoadedThroughTheFileSelector) {
  ui::text_fields_install();
  test_support::ScratchDir dir;
  // Declared after dir, so it is destroyed first and the search list is emptied before the folder
  // is removed.
  const styles_test::OneFolderList list(dir_patterns, dir.root);
  const uint8_t checks[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  set_user_pattern(checks);
  styles_test::type_file_name("checks");
  styles::save_user_pattern();
  EXPECT_EQ(dir.get("CHECKS.PAT"), std::string(reinterpret_cast<const char*>(checks), 8));
  const uint8_t plain[8] = {};
  // Overwrites the pattern with zeros, so the final comparison can pass only if the load brings
  // the saved rows back.
  set_user_pattern(plain);
  styles_test::type_file_name("checks");
  styles::load_user_pattern();
  EXPECT_EQ(std::memcmp(drawing_state.user_pattern, checks, 8), 0);
  // Undoes the installation above, which would otherwise outlast this test.
  ui::set_text_field_editor(nullptr);
}

}  // namespace
