// Grid snap: where points land, the lines it draws, its files, the toggle and the dialog.

#include "styles/grid_snap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "platform/graphics.h"
#include "render/renderer.h"
#include "styles/style_fixture.h"
#include "support/scratch_dir.h"
#include "ui/dialog.h"
#include "ui/menubar.h"
#include "ui/text_field.h"

namespace {

using styles::GridSnap;

// Starts from the default record, so the y axis stays off and a point's y must come back
// unchanged. The casts are there because the record keeps 16-bit fields.
GridSnap x_only(int start, int end, int width, int inset, int edge = 0) {
  GridSnap g = styles::default_grid_snap();
  g.x_grid = 1;
  g.x_start = int16_t(start);
  g.x_end = int16_t(end);
  g.width = int16_t(width);
  g.x_inset = int16_t(inset);
  g.edge = int16_t(edge);
  return g;
}

// With an inset the lines come in pairs that repeat every width + inset pixels. Width 10 and inset
// 4 give a period of 14, so the lines are at 0, 10 | 14, 24 | 28, 38. Halfway points go to the
// upper line: 5 lands on 10, 12 (two pixels from both 10 and 14) on 14, and 33 on 38.
TEST(GridSnapPoints, EachPointLandsOnTheNearestLineOfItsAxis) {
  struct Case {
    const char* name;
    GridSnap grid;
    int x, y, snapped_x, snapped_y;
  };
  GridSnap both = x_only(100, 300, 10, 0);
  both.y_grid = 1;
  both.y_start = 50;
  both.y_end = 200;
  both.height = 8;
  // The two grids differ in edge alone. At (123, 20) the y is above the range: with edge off that
  // also stops x from snapping, while with edge on y is pulled to 50 and x still goes to 120.
  GridSnap both_edge = both;
  both_edge.edge = 1;
  const Case cases[] = {
      {"lattice: nearer lower line", x_only(0, 639, 10, 0), 14, 5, 10, 5},
      {"lattice: a tie goes up", x_only(0, 639, 10, 0), 15, 5, 20, 5},
      {"lattice: nearer upper line", x_only(0, 639, 10, 0), 16, 5, 20, 5},
      {"lattice: on the start", x_only(30, 639, 10, 0), 30, 5, 30, 5},
      {"lattice: the start counts", x_only(30, 639, 10, 0), 33, 5, 30, 5},
      {"pairs: start of a period", x_only(0, 639, 10, 4), 4, 5, 0, 5},
      {"pairs: second line of the cell", x_only(0, 639, 10, 4), 5, 5, 10, 5},
      {"pairs: in the gap, near the cell", x_only(0, 639, 10, 4), 11, 5, 10, 5},
      {"pairs: in the gap, near the next", x_only(0, 639, 10, 4), 12, 5, 14, 5},
      {"pairs: a later period, cell line", x_only(0, 639, 10, 4), 30, 5, 28, 5},
      {"pairs: a later period, second line", x_only(0, 639, 10, 4), 33, 5, 38, 5},
      {"left of the range, edge off", x_only(100, 300, 10, 0), 40, 5, 40, 5},
      {"left of the range, edge on", x_only(100, 300, 10, 0, 1), 40, 5, 100, 5},
      {"right of the range, edge off", x_only(100, 300, 10, 0), 320, 5, 320, 5},
      {"right of the range, edge on", x_only(100, 300, 10, 0, 1), 320, 5, 300, 5},
      {"the range end itself", x_only(100, 300, 10, 0), 300, 5, 300, 5},
      {"both axes, above the y range, edge off: neither", both, 123, 20, 123, 20},
      {"both axes, inside both", both, 123, 61, 120, 58},
      {"both axes, edge on: above goes to y start", both_edge, 123, 20, 120, 50},
      {"x off: nothing", styles::default_grid_snap(), 123, 61, 123, 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both functions take the coordinate to be snapped first and the other one second, because a
    // point outside the other axis's range may not snap at all. Hence x, y here and y, x on the
    // next line.
    EXPECT_EQ(styles::SnapX(c.grid, c.x, c.y), c.snapped_x);
    EXPECT_EQ(styles::SnapY(c.grid, c.y, c.x), c.snapped_y);
  }
}

TEST(GridSnapPoints, EverySnappedPointInTheRangeIsOnAGridLine) {
  // The fixed seed gives the same 2000 trials on each run, so a failure can be repeated. The
  // points are drawn from inside both ranges, ends included, so the edge setting plays no part.
  std::mt19937 random(27);
  for (int trial = 0; trial < 2000; ++trial) {
    const int start = int(random() % 100), width = 2 + int(random() % 30);
    const int inset = int(random() % 3 == 0 ? 0 : random() % 20);
    GridSnap g = x_only(start, 600, width, inset);
    g.y_grid = 1;
    g.y_start = 10;
    g.y_end = 340;
    g.height = int16_t(3 + random() % 20);
    const int x = start + int(random() % (600 - start + 1)), y = 10 + int(random() % 331);
    int sx = x, sy = y;
    SCOPED_TRACE(testing::Message()
                 << "start " << start << " width " << width << " inset " << inset << " x " << x);
    // One period holds a line at remainder 0 and, when there is an inset, a second at remainder
    // width. With width 12 and inset 3 the offsets 0, 12, 15 and 27 pass, while 13 leaves 13 and
    // fails.
    const int d = width + inset;
    const int ox = styles::SnapX(g, sx, sy) - start;
    EXPECT_TRUE(ox % d == 0 || (inset > 0 && ox % d == width)) << ox;
    EXPECT_LE(std::abs(ox + start - x), std::max(width, inset));
    EXPECT_EQ((styles::SnapY(g, sy, sx) - 10) % g.height, 0);
  }
}

struct GridSnapScreen : test_support::EditorScreen {};

TEST_F(GridSnapScreen, RecordsRoundTripAndBadFilesChangeNothing) {
  test_support::ScratchDir dir;
  GridSnap g = x_only(5, 600, 12, 3, 1);
  // Set away from zero so that the whole-record comparison after loading would also notice this
  // field being dropped.
  g.before = 1;
  uint8_t bytes[styles::k_grid_file_size];
  styles::encode_grid(g, bytes);
  // Little-endian words in record order: "Edge" at offset 4, " Start" at 8, "   End" at 10.
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes[8], 5);
  // 600 is 0x258, so the low byte at offset 10 is 0x58 and the high byte at offset 11 is 2. A
  // value above 255 is needed to show the byte order.
  EXPECT_EQ(bytes[10], 600 & 0xFF);
  EXPECT_EQ(bytes[11], 600 >> 8);
  const std::string path = dir.put("A.GRD", std::string(reinterpret_cast<char*>(bytes), 26));
  GridSnap back = styles::default_grid_snap();
  ASSERT_EQ(styles::load_grid_file(path.c_str(), back), 1);
  EXPECT_EQ(std::memcmp(&back, &g, sizeof g), 0);

  std::string garbage(reinterpret_cast<char*>(bytes), 26);
  // The width is 12, whose high byte is already 0, so clearing the low byte makes the whole word
  // 0.
  garbage[12] = 0;  // width 0
  std::string flag = std::string(reinterpret_cast<char*>(bytes), 26);
  flag[0] = 7;
  // One byte short, one byte long, a zero width, and a first word of 7 where a flag is expected.
  // Each must give exactly one message and leave the caller's record equal to the defaults, hence
  // the fresh start of both in the loop.
  const std::string bad[] = {std::string(25, '\0'), std::string(27, '\0'), garbage, flag};
  for (const std::string& b : bad) {
    messages().clear();
    GridSnap kept = styles::default_grid_snap();
    EXPECT_EQ(styles::load_grid_file(dir.put("B.GRD", b).c_str(), kept), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text.rfind("Error reading Grid from file", 0), 0u);
    GridSnap fresh = styles::default_grid_snap();
    EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0);
  }
}

int lit_pixels_in_row(int y, int colour) {
  int n = 0;
  for (int x = 0; x < 640; ++x) n += int(gfx::getpixel(x, y)) == colour;
  return n;
}

TEST_F(GridSnapScreen, LinesAreXorSoDrawingTwiceRemovesThem) {
  gfx::cleardevice();
  GridSnap g = x_only(100, 300, 50, 10);
  g.y_grid = 1;
  g.y_start = 20;
  g.y_end = 100;
  g.height = 40;
  styles::DrawGridLines(g);
  // Pairs of vertical lines at 100, 150 | 160, 210 | 220, 270 | 280, (330 clipped).
  int columns = 0;
  // Row 30 lies between the horizontal lines at 20 and 60, so the lit pixels there belong to the
  // vertical lines alone.
  for (int x = 0; x < 640; ++x) columns += gfx::getpixel(x, 30) == 9u;
  EXPECT_EQ(columns, 7);
  // The range 100 to 300 is 201 pixels wide with both ends. At the seven crossings colour 9 is
  // XORed with 9 and gives 0, which leaves 194.
  EXPECT_EQ(lit_pixels_in_row(20, 9), 201 - 7)
      << "y start across the x range, XOR at the crossings";
  EXPECT_EQ(gfx::getpixel(100, 10), 0u) << "above the y range";
  styles::DrawGridLines(g);
  for (int y = 0; y < 120; ++y) ASSERT_EQ(lit_pixels_in_row(y, 9), 0) << y;
}

TEST_F(GridSnapScreen, ToggleKeepsTheLastGridAndTheRedrawShowsItUnderOrOverTheScene) {
  // The toggle redraws the scene, and the grid appears in that redraw through this hook. It is
  // taken out again at the end because it would outlive the test.
  set_redraw_grid(styles::grid_lines_for_redraw);
  styles::grid_snap = x_only(0, 639, 20, 0);
  const auto checked = [] {
    return ui::menu_checked(ui::menu_options, ui::options_menu::toggle_grid_snap);
  };
  // Switching off first copies the live record to the backup, and switching on brings the backup
  // back. That is why the width of 20 is looked for in the backup here and in the live record
  // after the second toggle.
  styles::ToggleGridSnap();
  EXPECT_EQ(styles::grid_snap.x_grid, 0);
  EXPECT_EQ(styles::grid_snap_backup.width, 20);
  EXPECT_EQ(lit_pixels_in_row(200, 9), 0);
  EXPECT_FALSE(checked());
  styles::ToggleGridSnap();
  EXPECT_EQ(styles::grid_snap.x_grid, 1);
  EXPECT_EQ(styles::grid_snap.width, 20);
  EXPECT_GT(lit_pixels_in_row(200, 9), 20);
  EXPECT_TRUE(checked());
  // With no backup axis on, the toggle turns both axes on with the current values.
  styles::grid_snap_reset();
  styles::ToggleGridSnap();
  EXPECT_EQ(styles::grid_snap.x_grid, 1);
  EXPECT_EQ(styles::grid_snap.y_grid, 1);
  EXPECT_EQ(lit_pixels_in_row(8, 9), 640 - 64) << "row 8 across, XOR away where 64 columns cross";
  // Invis: snapping on, no lines drawn.
  styles::ToggleGridSnap();
  // Set in the backup while the grid is off, since the next toggle replaces the live record with
  // the backup. The same value written to the live record would be lost.
  styles::grid_snap_backup.invis = 1;
  styles::ToggleGridSnap();
  RedrawScene(0);
  EXPECT_EQ(lit_pixels_in_row(8, 9), 0);
  EXPECT_EQ(styles::grid_snap.x_grid, 1);
  set_redraw_grid(nullptr);
}

}  // namespace

namespace {

using styles_test::click;
using styles_test::letter;

// Screen points of the dialog's first x field (X start) and its Width field.
constexpr int k_field_x = 250, k_x_start_y = 156, k_width_y = 208;

TEST_F(GridSnapScreen, TheDialogTogglesAxesAndRefusesValuesOutOfRange) {
  ui::text_fields_install();
  styles::grid_snap_reset();
  // The input is queued before the dialog is called, because the call returns only once the dialog
  // has closed. Every queued sequence therefore has to end with a key that closes it, here Enter.
  letter('x');
  letter('e');
  styles_test::key(28, 13);  // Enter: OK
  styles::GridSnapDialog();
  EXPECT_EQ(styles::grid_snap.x_grid, 1);
  EXPECT_EQ(styles::grid_snap.edge, 1);
  EXPECT_EQ(styles::grid_snap.y_grid, 0);

  // Width 0 is refused and the old value returns; X start 20 is taken.
  click(k_field_x, k_width_y);
  // Backspaces empty the field before typing: the old width 10 has two digits, so three are
  // enough. The Enter that follows ends the field and not the dialog, which stays open for the
  // next click.
  styles_test::key(14, 8);
  styles_test::key(14, 8);
  styles_test::key(14, 8);
  styles_test::key(11, '0');
  styles_test::key(28, 13);
  click(k_field_x, k_x_start_y);
  styles_test::key(14, 8);
  styles_test::key(3, '2');
  styles_test::key(11, '0');
  styles_test::key(28, 13);
  letter('k');
  messages().clear();
  styles::GridSnapDialog();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "Value out of range [0-638]!");
  EXPECT_EQ(styles::grid_snap.width, 10);
  EXPECT_EQ(styles::grid_snap.x_start, 20);

  // Save writes the copy the dialog holds, Load reads one back into it.
  test_support::ScratchDir dir;
  // Points the grid folder at the scratch directory, so that the files saved and loaded through
  // the selector stay inside the test.
  const styles_test::OneFolderList list(dir_grids, dir.root);
  letter('y');
  letter('s');
  styles_test::type_file_name("lattice");
  letter('c');
  styles::GridSnapDialog();
  // The dialog was cancelled after the save, so the y axis is on in the file but still off in the
  // live record. When it turns on after the load below, the value can only have come from the
  // file.
  EXPECT_EQ(styles::grid_snap.y_grid, 0);
  const std::string saved = dir.get("LATTICE.GRD");
  ASSERT_EQ(saved.size(), 26u);
  EXPECT_EQ(saved[16], 1) << "Y grid at offset 16";
  EXPECT_EQ(saved[8], 20) << "X start at offset 8";
  letter('l');
  styles_test::type_file_name("lattice");
  letter('k');
  styles::GridSnapDialog();
  EXPECT_EQ(styles::grid_snap.y_grid, 1);

  // Cancel keeps the live record.
  letter('x');
  letter('c');
  styles::GridSnapDialog();
  EXPECT_EQ(styles::grid_snap.x_grid, 1);
  // Takes back the text field editor installed at the start, so later tests do not inherit it.
  ui::set_text_field_editor(nullptr);
}

}  // namespace

namespace {

// Moves at most 4 pixels per axis and step, so the code under test sees a drag and not a jump. The
// clamp makes both axes stop exactly on the target: from (200, 100) to (220, 90) y takes -4, -4,
// -2 and then waits while x finishes its five steps.
void drag_across(int x0, int y0, int x1, int y1) {
  platform::headless_move(x0, y0, styles_test::k_settle_ms);
  platform::headless_buttons(1, styles_test::k_step_ms);
  for (int x = x0, y = y0; x != x1 || y != y1;) {
    x += std::clamp(x1 - x, -4, 4);
    y += std::clamp(y1 - y, -4, 4);
    platform::headless_move(x, y, styles_test::k_step_ms);
  }
  platform::headless_buttons(0, styles_test::k_step_ms);
}

TEST_F(GridSnapScreen, TheVisualModeDragsLinesAndEdgesAndTogglesAxesAndInsets) {
  styles::grid_snap_reset();
  styles::grid_snap.x_grid = 1;
  // A cell line dragged: the third line (x 20) to x 40 makes the width 20.
  letter('v');
  // Pressing at 21 still takes hold of the line at 20. That line is two widths from the start at
  // 0, so dropping it at 40 gives 40 / 2 = 20.
  drag_across(21, 100, 40, 100);
  styles_test::key(28, 13);
  letter('k');
  styles::GridSnapDialog();
  EXPECT_EQ(styles::grid_snap.width, 20);
  EXPECT_EQ(gfx::getvisualpage(), 0);

  // Y toggles the y axis, Alt-X gives x an inset of half the width; Escape leaves.
  letter('v');
  letter('y');
  // Alt combinations arrive as a scan code with character 0; 0x2D is the X key. The width is 20 by
  // now, so the inset becomes 10.
  styles_test::key(0x2D, 0);
  styles_test::key(1, 27);
  letter('k');
  styles::GridSnapDialog();
  EXPECT_EQ(styles::grid_snap.y_grid, 1);
  EXPECT_EQ(styles::grid_snap.x_inset, 10);

  // The start edge dragged right; the right button leaves.
  letter('v');
  // The line at 0 is the start of the range, so dragging it moves x_start and must leave the width
  // at 20, unlike the cell line dragged above.
  drag_across(1, 100, 30, 101);
  platform::headless_buttons(2, styles_test::k_settle_ms);
  platform::headless_buttons(0, styles_test::k_step_ms);
  letter('k');
  styles::GridSnapDialog();
  EXPECT_EQ(styles::grid_snap.x_start, 30);
  EXPECT_EQ(styles::grid_snap.width, 20);
  styles::grid_snap_reset();
}

}  // namespace

namespace {

TEST_F(GridSnapScreen, TheVisualModeDrawsANewRangeAndShiftMovesIt) {
  styles::grid_snap_reset();
  styles::grid_snap.x_grid = styles::grid_snap.y_grid = 1;
  styles::grid_snap.width = 250;
  letter('v');
  styles_test::key(0x13, 0);  // Alt-R, then the new range from (100, 50) to (300, 200)
  drag_across(100, 50, 300, 200);
  platform::headless_shift(1, styles_test::k_settle_ms);
  drag_across(200, 100, 220, 90);  // Shift: the range moves by (20, -10)
  platform::headless_shift(0, styles_test::k_step_ms);
  styles_test::key(28, 13);
  letter('k');
  styles::GridSnapDialog();
  // A reference to the live record, so the checks after the second dialog below read the new
  // values through it.
  const styles::GridSnap& g = styles::grid_snap;
  EXPECT_EQ(g.x_start, 120);
  EXPECT_EQ(g.x_end, 320);
  EXPECT_EQ(g.y_start, 40);
  EXPECT_EQ(g.y_end, 190);
  EXPECT_EQ(g.width, 100) << "250 no longer fits the range of 200: half of it";
  EXPECT_EQ(g.height, 8);

  // Alt and a drag of a pair's second line: width and inset trade within the period.
  styles::grid_snap_reset();
  styles::grid_snap.x_grid = 1;
  styles::grid_snap.x_inset = 4;  // width 10: lines at 0, 10 | 14, 24 | 28, 38
  letter('v');
  platform::headless_shift(8, styles_test::k_settle_ms);
  drag_across(24, 100, 27, 100);
  platform::headless_shift(0, styles_test::k_step_ms);
  styles_test::key(28, 13);
  letter('k');
  styles::GridSnapDialog();
  EXPECT_EQ(g.width, 13);
  EXPECT_EQ(g.x_inset, 1);
  styles::grid_snap_reset();
}

}  // namespace
