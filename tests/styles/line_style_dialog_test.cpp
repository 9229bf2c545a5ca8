// The line style dialog: where its clicks land, and what it leaves in the drawing state.

#include "styles/line_style_dialog.h"

#include <gtest/gtest.h>

#include "render/drawing_state.h"
#include "scene/command_table.h"
#include "styles/pattern_editor.h"
#include "styles/style_fixture.h"

namespace {

using styles_test::click;
using styles_test::letter;

// The left column gives thickness 3 and the right one thickness 1, with the style counted by row
// from 0. The misses sit just outside the outer edges, between two rows (y 86) and between the two
// columns (x 300), and must leave both results at 0.
TEST(LineStyleHits, SamplesAndPatternButtonsAreFoundByTheirColumnsAndRows) {
  struct Case {
    int x, y;
    int found, style, thickness;
  };
  const Case cases[] = {
      {139, 62, 1, 0, 3},  {271, 84, 1, 0, 3},  {400, 100, 1, 1, 1}, {344, 116, 1, 2, 1},
      {454, 165, 1, 3, 1}, {200, 192, 1, 4, 3}, {200, 86, 0, 0, 0},  {200, 61, 0, 0, 0},
      {300, 73, 0, 0, 0},  {138, 73, 0, 0, 0},  {455, 73, 0, 0, 0},  {200, 193, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    int style = 0, thickness = 0;
    EXPECT_EQ(styles::line_sample_at(c.x, c.y, style, thickness), c.found);
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(thickness, c.thickness);
  }
  // A button is 18 pixels wide and the next starts 21 further on: button 0 covers 135 to 152, and
  // 153 already belongs to the divider.
  EXPECT_EQ(styles::line_pattern_button_at(135, 213), 0);
  EXPECT_EQ(styles::line_pattern_button_at(152, 226), 0);
  EXPECT_EQ(styles::line_pattern_button_at(153, 220), -1) << "a divider";
  EXPECT_EQ(styles::line_pattern_button_at(135 + 21 * 15, 220), 15);
  EXPECT_EQ(styles::line_pattern_button_at(140, 227), -1);
}

struct LineStyleDialogTest : test_support::EditorScreen {};

// A point inside the button of pattern bit i, five pixels from its left edge.
int bit_x(int i) { return 140 + 21 * i; }
constexpr int k_bit_y = 219;

TEST_F(LineStyleDialogTest, ASampleClickTakesStyleThicknessAndTheEditedPattern) {
  // Toggles bit 0, turning 0xFFFF into 0xFFFE. The click on the sample closes the dialog by
  // itself, so no OK is queued, and the pattern edit is still kept.
  click(bit_x(0), k_bit_y);
  click(400, 100);  // the thin dotted sample
  int style = 0, thickness = 3;
  unsigned pattern = 0xFFFF;
  ASSERT_EQ(styles::LineStyleDialog(style, thickness, pattern), 1);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(thickness, 1);
  EXPECT_EQ(pattern, 0xFFFEu);
}

TEST_F(LineStyleDialogTest, CancelKeepsAllOkKeepsStyleAndThicknessAndBetweenRowsNothing) {
  int style = 0, thickness = 3;
  unsigned pattern = 0x00FF;
  click(bit_x(15), k_bit_y);
  letter('c');
  styles::LineStyleDialog(style, thickness, pattern);
  EXPECT_EQ(pattern, 0x00FFu);

  // A miss must not close the dialog, or the edits after it would be lost. Bits 15 and 1 then
  // flip: 0x00FF becomes 0x80FF and then 0x80FD.
  click(200, 87);  // between rows 0 and 1
  click(bit_x(15), k_bit_y);
  click(bit_x(1), k_bit_y);
  letter('o');
  styles::LineStyleDialog(style, thickness, pattern);
  EXPECT_EQ(style, 0);
  EXPECT_EQ(thickness, 3);
  EXPECT_EQ(pattern, 0x80FDu);
}

// With style 0 current only the pattern changes, and the next shape's line attributes bring
// no "=" since style, pattern in use and thickness did not change.
TEST_F(LineStyleDialogTest, APatternEditUnderTheSolidStyleEmitsNoLineStyle) {
  // Brings the emitted attributes up to date first, and the clear then drops whatever that added.
  // Otherwise the second emit could add a line style object that has nothing to do with the edit.
  emit_line_attributes();
  scene_clear();
  const unsigned before = drawing_state.line_pattern;
  click(bit_x(3), k_bit_y);
  letter('o');
  styles::edit_line_style();
  EXPECT_EQ(drawing_state.line_style, 0);
  EXPECT_EQ(drawing_state.line_pattern, before ^ 8u);
  emit_line_attributes();
  // Objects are listed as their kind number and a colon, so a match at position 0 means a line
  // style object.
  for (const std::string& o : styles_test::scene_objects())
    EXPECT_NE(o.rfind(std::to_string(kind_line_style) + ":", 0), 0u) << o;
}

}  // namespace

namespace {

// Without memory for their windows the dialogs say so (or beep) and change nothing.
TEST_F(LineStyleDialogTest, DialogsWithoutMemoryForTheirWindowChangeNothing) {
  int style = 2, thickness = 3;
  unsigned pattern = 0x1234;
  store_fail_allocation(0);
  EXPECT_EQ(styles::LineStyleDialog(style, thickness, pattern), 0);
  // Allocation failure is switched off again before the checks, so that it cannot reach anything
  // but the dialog call.
  store_fail_allocation(-1);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].text.find("Line Style Dialog"), std::string::npos) << messages()[0].text;
  EXPECT_EQ(style, 2);
  EXPECT_EQ(pattern, 0x1234u);

  uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  store_fail_allocation(0);
  // This editor reports the failure with -1, where the line style dialog returns 0.
  EXPECT_EQ(styles::PatternEditor(196, 40, rows, 1), -1);
  store_fail_allocation(-1);
  EXPECT_EQ(rows[0], 1);
}

}  // namespace
