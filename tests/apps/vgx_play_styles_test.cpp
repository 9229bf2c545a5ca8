// The style editors as a user meets them through vgx play: each editor's screen against its
// golden picture, what OK leaves on the screen, and the grid drawn over and under a scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "platform/png.h"
#include "support/golden.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

// Fetches a picture that a script's shot line wrote into the run's folder. A failed read is
// recorded against the test with the file's name but does not stop it: the image comes back
// whatever it holds, which is why shot_matches looks at the size before it indexes.
platform::IndexedImage read_shot(const test_support::WorkFolder& folder, const std::string& name) {
  platform::IndexedImage shot;
  EXPECT_EQ(platform::png_read_indexed((fs::path(folder.scratch.root) / name).c_str(), shot), 1)
      << name;
  return shot;
}

// The shot put on the surface and compared with the golden picture of that name.
::testing::AssertionResult shot_matches(const test_support::WorkFolder& folder,
                                        const std::string& name) {
  const platform::IndexedImage shot = read_shot(folder, name + ".png");
  // The loop below reads index y * 640 + x, so pixel (5, 2) is entry 1285 and the last one is
  // 223999; a picture of another size would be read at wrong places or past its end.
  if (shot.width != 640 || shot.height != 350)
    return ::testing::AssertionFailure() << name << " is not a full screen";
  // page_matches_golden gets only a name and judges what is on the surface, so the shot has to be
  // drawn there first. Just the colour indices are carried over, not shot.palette; a test that
  // cares about colours compares the palettes itself.
  gfx::initgraph();
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) gfx::putpixel(x, y, shot.pixels[size_t(y) * 640 + x]);
  return test_support::page_matches_golden(name);
}

// The first shot shows the open editor, the second the screen after OK, the third the screen after
// F10. The n and y after alt+x answer the exit questions; a script that ends while the editor
// still waits gives status 3, so the check for 0 covers the whole dialogue.
TEST(StyleEditorsPlayed, PaletteEditorChangesTheSurfaceAndARedrawKeepsIt) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key alt+p\nclick 290 90\nclick 252 180\nshot palette_editor.png\nkey o\nwait 500\n"
      "shot palette_after.png\nkey F10\nwait 500\nshot palette_redraw.png\nkey alt+x\nkey n\nkey "
      "y\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(shot_matches(folder, "palette_editor"));
  const platform::IndexedImage after = read_shot(folder, "palette_after.png");
  const platform::IndexedImage redrawn = read_shot(folder, "palette_redraw.png");
  ASSERT_GE(after.palette.size(), 16u);
  EXPECT_EQ(after.palette[1], 0x00AA00u) << "entry 1 shows EGA value 2";
  // Pixels are indices into the palette, so equal pixels alone would miss a redraw that put the
  // old colours back.
  EXPECT_EQ(after.palette, redrawn.palette);
  EXPECT_TRUE(after.pixels == redrawn.pixels);
}

TEST(StyleEditorsPlayed, FillPatternEditorAfterAStrokeAndATranspose) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key F4\ndrag 225 60 300 60\nkey t\nshot pattern_editor.png\nkey Enter\nkey alt+x\n", "-n");
  // No answers follow alt+x here, so status 0 also shows that accepting a pattern raises no exit
  // question.
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(shot_matches(folder, "pattern_editor"));
}

// The shot comes between the two pattern clicks and the click at 400 100, so the picture holds the
// flipped bits with the dialog still open.
TEST(StyleEditorsPlayed, LineStyleDialogWithTwoPatternBitsFlipped) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key ctrl+F7\nclick 140 219\nclick 182 219\nshot line_style.png\nclick 400 100\nkey alt+x\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(shot_matches(folder, "line_style"));
}

// The bar is drawn first because the order of grid and scene shows only where they overlap. The
// dialog's settings carry over from one opening to the next: x and y are pressed once, and the
// later openings change just b and v.
TEST(StyleEditorsPlayed, GridDialogTheGridOverAndUnderABarAndTheVisualMode) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key b\ndrag 40 250 300 120\nkey ctrl+F5\nkey x\nkey y\nshot grid_dialog.png\nkey Enter\n"
      "wait 500\nshot grid_over.png\nkey ctrl+F5\nkey b\nkey Enter\nwait 500\n"
      "shot grid_under.png\nkey ctrl+F5\nkey v\nwait 300\nshot grid_visual.png\nkey Enter\n"
      "key c\nkey alt+x\nkey n\nkey y\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(shot_matches(folder, "grid_dialog"));
  EXPECT_TRUE(shot_matches(folder, "grid_over"));
  EXPECT_TRUE(shot_matches(folder, "grid_under"));
  EXPECT_TRUE(shot_matches(folder, "grid_visual")) << "the second page: the bar under the preview";
  const platform::IndexedImage over = read_shot(folder, "grid_over.png");
  const platform::IndexedImage under = read_shot(folder, "grid_under.png");
  // This holds apart from the golden pictures: if both were remade from the same screen, the two
  // checks above would pass and this one would fail.
  EXPECT_FALSE(over.pixels == under.pixels) << "XOR lines over the bar, the bar over the lines";
}

}  // namespace

namespace {

// Each editor saves its file through the file selector into its folder, and a second run loads
// it back: the palette and the grid show again, the pattern becomes the user pattern.
TEST(StyleEditorsPlayed, FilesSavedInOneRunLoadInTheNext) {
  // Both runs share this folder, so what the second loads can only come from the files the first
  // one saved.
  test_support::WorkFolder folder;
  const test_support::ProcessResult saved = folder.play(
      "key alt+p\nclick 290 90\nclick 252 180\nkey s\nwait 300\ntype mine\nkey Enter\nwait 300\n"
      "key c\nwait 300\n"
      "key F4\nwait 300\nkey i\nkey s\nwait 300\ntype mine\nkey Enter\nwait 300\nkey c\n"
      "key ctrl+F5\nwait 300\nkey x\nkey s\nwait 300\ntype mine\nkey Enter\nwait 300\nkey c\n"
      "key alt+x\n",
      "-n");
  ASSERT_EQ(saved.exit_code, 0) << saved.out;
  const std::string palette = folder.scratch.get("PALETTES/MINE.PAL");
  // One byte for each of the 16 entries. The clicks are those of the palette test above, so entry
  // 1 holds 2 here, and the size is asserted before it is indexed.
  ASSERT_EQ(palette.size(), 16u);
  EXPECT_EQ(palette[1], 2);
  EXPECT_EQ(folder.scratch.get("PATTERNS/MINE.PAT"), std::string(8, '\0')) << "all set, inverted";
  const std::string grid = folder.scratch.get("GRIDS/MINE.GRD");
  ASSERT_EQ(grid.size(), 26u);
  // Only x was pressed before saving, so the two flags must differ; a file that mixed them up
  // would fail here.
  EXPECT_EQ(grid[6], 1) << "X grid";
  EXPECT_EQ(grid[16], 0) << "Y grid";

  const test_support::ProcessResult loaded = folder.play(
      "key alt+p\nkey l\nwait 300\ntype mine\nkey Enter\nwait 300\nkey o\nwait 500\n"
      "shot palette_loaded.png\n"
      "key ctrl+F5\nwait 300\nkey l\nwait 300\ntype mine\nkey Enter\nwait 300\nkey k\nwait 500\n"
      "shot grid_loaded.png\nkey alt+x\nkey n\nkey y\n",
      "-n");
  ASSERT_EQ(loaded.exit_code, 0) << loaded.out;
  const platform::IndexedImage shot = read_shot(folder, "palette_loaded.png");
  ASSERT_GE(shot.palette.size(), 16u);
  // EGA value 2 is the green bit at two thirds intensity, hence AA in the green byte alone.
  EXPECT_EQ(shot.palette[1], 0x00AA00u) << "entry 1 shows EGA value 2 again";
  const platform::IndexedImage lines = read_shot(folder, "grid_loaded.png");
  int lit = 0;
  // Row 20 is entries 12800 to 13439. One pixel of colour 9 in every 10 gives 640 / 10 = 64; the
  // exact count also fails if a horizontal line of that colour runs along the row.
  for (int x = 0; x < 640; ++x) lit += lines.pixels[size_t(20) * 640 + x] == 9;
  EXPECT_EQ(lit, 64) << "x lines every 10 pixels across row 20";
}

}  // namespace
