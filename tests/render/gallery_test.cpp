// A gallery scene of every drawing command, button style effect and icon paste mode, replayed
// and compared with tests/golden/replay_gallery.png (regenerate with CANVORA_UPDATE_GOLDEN=1).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/directories.h"
#include "support/golden.h"
#include "support/replay_fixture.h"

namespace {

using namespace test_support;
namespace fs = std::filesystem;

// A 24 x 16 icon: four colour bands and a white diagonal, written to ICONS\GALLERY.ICN.
void write_gallery_icon() {
  // The icon is drawn on page 1, and page 0 is made active again once getimage has copied it, so
  // preparing the file leaves no pixels on the page where the scene is drawn.
  gfx::setactivepage(1);
  for (int band = 0; band < 4; ++band) {
    gfx::setfillstyle(1, 9 + band);
    // bar includes both corners, so a band is 6 pixels wide: band 3 covers x 18 to 23 in colour
    // 12, which completes the 24 columns.
    gfx::bar(band * 6, 0, band * 6 + 5, 15);
  }
  gfx::setcolor(15);
  gfx::line(0, 0, 23, 15);
  std::vector<uint8_t> image(gfx::imagesize(0, 0, 23, 15));
  gfx::getimage(0, 0, 23, 15, image.data());
  gfx::setactivepage(0);
  fs::create_directories("icons");
  // The path is relative, so the caller must already have changed to its own directory. The
  // unnamed stream is destroyed at the end of the statement, which closes the file before the
  // replay reads it.
  std::ofstream("icons/gallery.icn", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
}

// Appends the full seventeen values of a style. It applies to the buttons added after it until the
// next call, so each group below starts with its own style. With width and height 0 the face comes
// from the button's corners.
void style(int width, int height, int orientation, int flags, int bevel, int flags2,
           int surface = 7) {
  add_object(kind_button_style, {width, height, orientation, flags, bevel, 15, 0, 15, 8, surface, 1,
                                 flags2, 14, 7, 0, 0, 0});
}

// A "1U": corners (0, 0 for a sized or clipboard face), hot key, flags, and the third zero.
void button(int x0, int y0, int x1, int y1, const char* text, int hotkey = 0, int flags = 0) {
  add_object(kind_button, {x0, y0, x1, y1, hotkey, flags, 0}, text);
}

void lines_and_fills() {
  // Each row is style, pattern and thickness. The pattern counts just for style 4, the
  // user-defined line; the last row repeats the solid style at thickness 3.
  const int patterns[][3] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0x8421, 1}, {0, 0, 3}};
  for (int i = 0; i < 6; ++i) {
    add_object(kind_color, {9 + i});
    add_object(kind_line_style, {patterns[i][0], patterns[i][1], patterns[i][2]});
    add_object(kind_line, {5, 5 + 8 * i, 120, 12 + 8 * i});
  }
  add_object(kind_line_style, {0, 0, 1});
  add_object(kind_color, {15});
  for (int s = 0; s < 12; ++s) {
    add_object(kind_fill_style, {s, 2 + s % 13});
    add_object(kind_bar, {130 + 30 * s, 5, 155 + 30 * s, 30});
  }
  add_object(kind_custom_fill, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81, 14});
  add_object(kind_bar, {490, 5, 515, 30});
  add_object(kind_rectangle, {525, 5, 635, 30});
  // Write mode 1 is XOR, so white drawn over white goes dark: the right side of the next rectangle
  // crosses the bottom of the previous one at (600, 30) and leaves a gap. Mode 0 has to come back
  // afterwards because the mode carries over to later objects.
  add_object(kind_write_mode, {1});
  add_object(kind_rectangle, {520, 10, 600, 50});
  add_object(kind_line, {520, 10, 600, 50});
  add_object(kind_write_mode, {0});
}

void curves_and_polygons() {
  add_object(kind_fill_style, {7, 3});
  add_object(kind_circle, {30, 90, 25});
  add_object(kind_arc, {90, 90, 30, 240, 25});
  add_object(kind_oval, {150, 90, 0, 360, 25, 15});
  add_object(kind_elliptic_arc, {210, 90, 90, 300, 25, 15});
  add_object(kind_filled_oval, {270, 90, 25, 15});
  add_object(kind_pie_slice, {330, 95, 20, 160, 28});
  add_object(kind_oval_pie_slice, {390, 95, 200, 340, 28, 20});
  add_object(kind_polygon, {4, 430, 65, 470, 70, 460, 115, 425, 100});
  add_object(kind_fill_style, {9, 5});
  add_object(kind_filled_polygon, {5, 480, 65, 530, 65, 520, 115, 505, 80, 485, 115});
  add_object(kind_pencil, {3, 540, 70, 580, 70, 560, 110});
  add_object(kind_fill_style, {1, 6});
  // The seed (560, 80) lies inside the pencil triangle, which at y = 80 spans about x 545 to 575.
  // The outline was drawn in colour 15, the border colour given here, so the fill stops there.
  add_object(kind_flood_fill, {560, 80, 15});
  add_object(kind_color, {11});
  add_object(kind_bezier, {590, 115, 600, 60, 630, 60, 635, 115, 40});
  add_object(kind_color, {15});
  for (int i = 0; i < 10; ++i) add_object(kind_pixel, {590 + 4 * i, 120});
}

void texts() {
  const char* names[] = {"Default", "Triplex", "Small", "Sans", "Gothic"};
  const int sizes[] = {1, 1, 5, 1, 1};
  for (int f = 0; f < 5; ++f) {
    add_object(kind_font_style, {f, 0, sizes[f], 0, 0});
    add_object(kind_text_at, {5 + 70 * f, 130}, names[f]);
  }
  add_object(kind_font_style, {0, 0, 1, 0, 0});
  // A text object has no point of its own and starts at the current position, so this move has to
  // come directly before it.
  add_object(kind_move, {360, 130});
  add_text_object("T at the CP");
  add_object(kind_font_style, {0, 1, 1, 0, 0});
  add_object(kind_text_at, {460, 190}, "Up");
  add_object(kind_font_style, {0, 0, 1, 0, 0});
  add_object(kind_text_block, {480, 125, 636, 190, 0, 0});
  add_object(kind_text_block_line, {1}, "Justified block text");
  add_object(kind_text_block_line, {1}, "spread over its width");
  add_object(kind_text_block_line, {0}, "Plain last line");
  add_bare_object(kind_text_block_end);
}

void buttons() {
  add_object(kind_font_style, {0, 0, 1, 0, 0});
  style(0, 0, 2, k_bs_plain, 0, 0);
  button(5, 205, 65, 225, "<>Plain<>P");
  style(0, 0, 2, k_bs_plain | k_bs_chisel, 0, 0);
  button(75, 205, 145, 235, "<>Chisel<>C");
  style(0, 0, 2, k_bs_plain | k_bs_sunken, 0, 0, 3);
  button(155, 205, 215, 225, "<>Sunken<>S");
  style(0, 0, 2, k_bs_plain | k_bs_bevel, 3, 0);
  button(228, 208, 288, 228, "<>Bevel<>B");
  style(0, 0, 2, k_bs_plain | k_bs_bevel | k_bs_recess, 2, 0);
  button(305, 208, 365, 228, "<>Recess<>R");
  style(0, 0, 2, k_bs_plain | k_bs_dropshadow | k_bs_mouse_area | k_bs_underline, 0,
        k_bs2_highlight, 1);
  button(380, 205, 450, 225, "<>Quit<>BYE", 'Q');
  button(460, 205, 530, 225, "<>Exit<>X", 'E', 1);  // pre-selected
  // The style gives a 90 x 18 face, so the button supplies just its upper left corner and leaves
  // the second at 0, 0.
  style(90, 18, 2, k_bs_plain | k_bs_adj_text, 0, k_bs2_left_justify);
  button(540, 205, 0, 0, "<>Left jp");
  style(90, 18, 2, k_bs_plain | k_bs_chisel, 0, k_bs2_right_justify);
  button(540, 228, 0, 0, "<>Right");
  const int orientations[] = {0, 1, 3, 4};
  for (int i = 0; i < 4; ++i) {
    style(40, 14, orientations[i], k_bs_plain, 0, 0, 2);
    button(60 + 150 * i, 262, 0, 0, "<>Lbl");
  }
  // Order matters here: the first button has corners and its face goes to the clipboard, and the
  // next two have neither size nor second corner, so they take their face from there.
  style(0, 0, 2, k_bs_plain | k_bs_bevel | k_bs_autoclip, 2, 0, 5);
  button(5, 290, 45, 305, "<>Auto");
  button(55, 290, 0, 0, "<>Copy");
  button(105, 290, 0, 0, "<>Sel", 0, 1);
}

void icons_and_clipboard() {
  add_object(kind_fill_style, {1, 6});
  // This bar lies under the five icons, so that the paste modes which combine with the screen have
  // a background other than black.
  add_object(kind_bar, {160, 288, 349, 310});
  for (int mode = 0; mode < 5; ++mode)
    add_object(kind_icon, {165 + 36 * mode, 291, mode, 0, 1, 0}, "GALLERY");
  // Replaces the button face that is still on the clipboard, so the five pastes below show the
  // icon.
  add_object(kind_icon, {360, 291, 0, 1, 1, 0}, "GALLERY");  // onto the clipboard too
  for (int mode = 0; mode < 5; ++mode) {
    add_object(kind_fill_style, {8, 12});
    add_object(kind_bar, {160 + 36 * mode, 315, 190 + 36 * mode, 345});
    add_object(kind_clip_paste, {165 + 36 * mode, 320, mode, 0});
  }
  // Takes the Plain button from the screen. It must follow the loop, since it overwrites the icon
  // on the clipboard.
  add_object(kind_clip_capture, {5, 205, 65, 225, 0});
  add_object(kind_clip_paste, {400, 320, 0, 0});
  add_object(kind_icon, {480, 300, 0, 0, 1, 0}, "NOSUCH");
  add_object(kind_set_one_color, {6, 36});
}

TEST(ReplayGallery, EveryCommandStyleAndPasteModeMatchesTheGoldenImage) {
  reset_replay_world();
  const fs::path old_cwd = fs::current_path();
  // The process id keeps two runs at the same time from sharing, and deleting, one directory.
  const fs::path dir = fs::temp_directory_path() / ("canvora_gallery_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::current_path(dir);
  clear_directory_config();
  ASSERT_EQ(read_directory_config(), 0);
  write_gallery_icon();

  lines_and_fills();
  curves_and_polygons();
  texts();
  buttons();
  icons_and_clipboard();
  RedrawScene(0);
  EXPECT_TRUE(page_matches_golden("replay_gallery"));
  EXPECT_TRUE(shown_messages().empty());

  clear_directory_config();
  fs::current_path(old_cwd);
  fs::remove_all(dir);
}

}  // namespace
