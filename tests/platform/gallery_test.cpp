// Golden pictures of every primitive and attribute, and the PNG files they are kept in.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include <filesystem>
#include <vector>

#include "platform/graphics.h"
#include "platform/png.h"
#include "support/golden.h"

namespace {

using namespace gfx;

// Sets its own colours and styles but shares the page and drawing state with the scenes after it,
// so the write mode and line style are put back to plain before it returns.
void draw_lines_and_outlines() {
  for (int style = 0; style <= USERBIT_LINE; style++) {
    for (int thick : {NORM_WIDTH, THICK_WIDTH}) {
      int y = 8 + style * 14 + (thick == THICK_WIDTH ? 6 : 0);
      setcolor(9 + style);
      // The pattern word matters for USERBIT_LINE; the other styles bring their own.
      setlinestyle(style, 0x8E38, thick);
      line(4, y, 150, y + 3);
    }
  }
  setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
  setcolor(14);
  rectangle(160, 6, 230, 70);
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  rectangle(238, 6, 300, 70);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  // The sixth point repeats the first because drawpoly does not close the figure itself.
  const int star[] = {340, 8, 355, 66, 310, 30, 370, 30, 325, 66, 340, 8};
  setcolor(11);
  drawpoly(6, star);
  setwritemode(XOR_PUT);
  setcolor(13);
  rectangle(300, 20, 380, 50);  // XOR over the star
  // These calls chain through the current position: the relative line starts at 460,70 and ends at
  // 390,70.
  moveto(390, 8);
  lineto(460, 70);
  linerel(-70, 0);
  // draw_fills needs copy mode: its rectangle and diagonal share corner pixels, and a second XOR
  // with 12 would cancel them and open the flood fill's border.
  setwritemode(COPY_PUT);
}

void draw_fills() {
  for (int style = 0; style <= USER_FILL; style++) {
    const char user[8] = {0x3C, 0x42, char(0x81), char(0x99), char(0x99), char(0x81), 0x42, 0x3C};
    if (style == USER_FILL) {
      setfillpattern(user, 12);
    } else {
      setfillstyle(style, 1 + style);
    }
    // The swatches are 43 pixels wide with 5 between them. draw_curves_and_images later captures
    // part of this row, so moving it changes the pasted tiles as well.
    int x = 4 + style * 48;
    bar(x, 80, x + 42, 112);
  }
  setcolor(15);
  setfillstyle(XHATCH_FILL, 2);
  // The outline crosses itself, which brings the fill rule for overlapping parts into the picture.
  // Unlike the star, the list leaves the closing edge to fillpoly.
  const int poly[] = {20, 125, 110, 120, 70, 190, 40, 150, 100, 150};
  fillpoly(5, poly);
  setfillstyle(SOLID_FILL, 4);
  fillellipse(160, 155, 40, 28);
  setfillstyle(INTERLEAVE_FILL, 5);
  // The slice leaves a quarter open around 3 o'clock, while the sector below runs from 300 through
  // 0 to 120 degrees.
  pieslice(250, 155, 45, 315, 40);
  setfillstyle(LTBKSLASH_FILL, 6);
  sector(330, 155, 300, 120, 36, 24);
  // All borders here must be colour 12, the value at which both flood fills stop. The first seed
  // lies below the diagonal and outside the circle, the second in the upper right half of the
  // disc.
  setcolor(12);
  rectangle(380, 120, 470, 190);
  circle(425, 155, 25);
  line(380, 120, 470, 190);
  setfillstyle(WIDE_DOT_FILL, 14);
  floodfill(390, 170, 12);
  setfillstyle(SLASH_FILL, 10);
  floodfill(430, 148, 12);
}

void draw_curves_and_images() {
  setcolor(15);
  for (int r = 6; r <= 46; r += 10) circle(40, 250, r);
  setcolor(3);
  arc(130, 250, 0, 90, 40);
  arc(130, 250, 180, 225, 30);
  arc(130, 250, 300, 60, 20);
  setcolor(7);
  ellipse(220, 250, 0, 360, 50, 15);
  ellipse(220, 250, 90, 270, 20, 40);
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  setcolor(13);
  ellipse(300, 250, 45, 200, 25, 35);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  for (int i = 0; i < 16; i++) putpixel(340 + i * 2, 210, i);
  // One captured tile pasted with each operation over a striped ground.
  std::vector<uint8_t> tile(imagesize(148, 80, 205, 112));
  // The tile takes in the whole swatch of style 3, columns 148 to 190, and the first ten columns
  // of style 4 from 196 on.
  getimage(148, 80, 205, 112, tile.data());
  setfillstyle(LINE_FILL, 9);
  bar(340, 220, 639, 300);
  // A step of 59 leaves one column of ground between tiles 58 pixels wide; the fifth ends at
  // column 638.
  for (int op = COPY_PUT; op <= NOT_PUT; op++) putimage(345 + op * 59, 240, tile.data(), op);
  setviewport(500, 120, 620, 190, 1);  // a clipped viewport
  setcolor(10);
  circle(60, 35, 70);
  line(-20, -20, 200, 120);
  setviewport(0, 0, 639, 349, 1);
}

// The scenes must run in this order on one page, since the last one copies pixels that draw_fills
// painted.
TEST(Gallery, ShapesMatchTheGoldenImage) {
  initgraph();
  draw_lines_and_outlines();
  draw_fills();
  draw_curves_and_images();
  EXPECT_TRUE(test_support::page_matches_golden("surface_shapes"));
}

TEST(Gallery, TextMatchesTheGoldenImage) {
  initgraph();
  int y = 2;
  for (int font = DEFAULT_FONT; font <= GOTHIC_FONT; font++) {
    int x = 4;
    for (int size = 1; size <= 4; size++) {
      settextstyle(font, HORIZ_DIR, size);
      setcolor(9 + font);
      outtextxy(x, y, "Ag");
      // Advancing by the measured width makes an error in textwidth visible as a shift of the
      // samples after it.
      x += textwidth("Ag") + 6;
    }
    settextstyle(font, HORIZ_DIR, 1);
    outtextxy(x, y, "The quick brown fox, 0123 (jumps)!");
    y += 36;
  }
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  setcolor(15);
  unsigned char all[33];
  for (int row = 0; row < 8; row++) {
    // Code 0 would end the string before its first character, so a space stands in its place; the
    // eight rows cover the other 255 codes.
    for (int i = 0; i < 32; i++)
      all[i] = static_cast<unsigned char>(row * 32 + i == 0 ? ' ' : row * 32 + i);
    all[32] = 0;
    outtextxy(4, 186 + row * 9, reinterpret_cast<char*>(all));
  }
  // Justification around marked reference points, and vertical text.
  const int justify[3][2] = {
      {LEFT_TEXT, TOP_TEXT}, {CENTER_TEXT, CENTER_TEXT}, {RIGHT_TEXT, BOTTOM_TEXT}};
  for (int i = 0; i < 3; i++) {
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
    settextjustify(justify[i][0], justify[i][1]);
    setcolor(14);
    outtextxy(400, 200 + i * 40, "Just");
    // Drawn after the text so that the reference point stays visible where a letter covers it.
    putpixel(400, 200 + i * 40, 12);
  }
  settextjustify(LEFT_TEXT, BOTTOM_TEXT);
  settextstyle(DEFAULT_FONT, VERT_DIR, 2);
  setcolor(11);
  outtextxy(560, 340, "Up");
  settextstyle(SANS_SERIF_FONT, VERT_DIR, 3);
  outtextxy(600, 340, "Upward");
  // Size 0 hands the scaling over to setusercharsize, here 3/1 across and 2/1 down.
  settextstyle(SMALL_FONT, HORIZ_DIR, 0);
  setusercharsize(3, 1, 2, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  outtextxy(280, 270, "User");
  EXPECT_TRUE(test_support::page_matches_golden("surface_text"));
}

TEST(Png, PalettePngKeepsIndicesAndTheCurrentPalette) {
  initgraph();
  for (int i = 0; i < 16; i++) {
    setfillstyle(SOLID_FILL, i);
    bar(i * 40, 0, i * 40 + 39, 349);
  }
  setpalette(5, 63);  // entries 5 and 15 now look alike; their indices must stay apart
  const std::string path =
      (std::filesystem::path(CANVORA_BINARY_DIR) / "png_round_trip.png").string();
  std::string why;
  ASSERT_EQ(platform::png_write_page(path.c_str(), 0, why), 1) << why;
  platform::IndexedImage image;
  ASSERT_EQ(platform::png_read_indexed(path.c_str(), image), 1);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 350);
  // Samples the left column of each 40-pixel bar on row 100.
  for (int i = 0; i < 16; i++) EXPECT_EQ(image.pixels[i * 40 + 640 * 100], i);
  ASSERT_GE(image.palette.size(), 16u);
  EXPECT_EQ(image.palette[5], 0xFFFFFFu);
  EXPECT_EQ(image.palette[6], 0xAA5500u);
  EXPECT_EQ(platform::png_write_page("/nonexistent-dir/x.png", 0, why), 0);
  EXPECT_EQ(why, "No such file or directory");
}

// A write that fails half way (here: the file size limit) leaves the old picture as it was and
// no temporary file behind; so does a target that cannot be replaced.
TEST(Png, AFailedWriteKeepsTheOldFile) {
  initgraph();
  // Noise compresses badly, which keeps the PNG far above the size limit set below.
  for (int y = 0; y < 350; y++)
    for (int x = 0; x < 640; x++) putpixel(x, y, (x * 7 + y * 13 + (x * y) % 5) & 15);
  const std::filesystem::path dir = std::filesystem::path(CANVORA_BINARY_DIR) / "png_fail";
  // Leftovers from an earlier run would upset the entry count at the end.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "a_folder");
  const std::filesystem::path target = dir / "old.png";
  { std::ofstream(target) << "old picture"; }

  rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 256;  // far below any picture of noise
  // By default SIGXFSZ ends the process. Ignoring it before the limit drops turns the oversized
  // write into an ordinary error that png_write_page can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string why;
  int written = platform::png_write_page(target.c_str(), 0, why);
  // The limit and handler go back before anything is checked, so a failing expectation cannot
  // leave the rest of the run under a 256-byte limit.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(written, 0);
  EXPECT_EQ(why, "File too large");
  std::ifstream in(target);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Compared outside EXPECT_EQ so that a failure prints a size and not a whole binary PNG.
  EXPECT_TRUE(content == "old picture")
      << "the old file was changed, now " << content.size() << " bytes";
  EXPECT_EQ(platform::png_write_page((dir / "a_folder").c_str(), 0, why), 0);
  EXPECT_EQ(why, "not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a_folder"));
  int entries = 0;
  // The two entries expected are old.png and a_folder.
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.exists();
  EXPECT_EQ(entries, 2) << "a temporary file was left behind";
}

TEST(Png, ScaledPngStretchesThePageWithItsColours) {
  initgraph();
  setfillstyle(SOLID_FILL, 4);
  bar(0, 0, 319, 349);
  const std::string path = (std::filesystem::path(CANVORA_BINARY_DIR) / "png_scaled.png").string();
  std::string why;
  ASSERT_EQ(platform::png_write_page_scaled(path.c_str(), 0, 1280, 960, why), 1) << why;
  // A zero width is refused, and the file from the call above must survive, because the checks
  // below read it.
  EXPECT_EQ(platform::png_write_page_scaled(path.c_str(), 0, 0, 10, why), 0);
  platform::IndexedImage not_indexed;
  EXPECT_EQ(platform::png_read_indexed(path.c_str(), not_indexed), 0);  // RGB, not a palette image
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  EXPECT_EQ(img.width, 1280u);
  EXPECT_EQ(img.height, 960u);
  // The format has to be chosen between the two read calls, as PNG_IMAGE_SIZE and the decoded
  // layout both depend on it.
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr));
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &rgb[(size_t(y) * 1280 + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  };
  EXPECT_EQ(pixel(0, 0), 0xAA0000u);
  // Doubling the width moves the edge of the red half from 319/320 to 639/640, so these two
  // columns must not blend.
  EXPECT_EQ(pixel(639, 959), 0xAA0000u);
  EXPECT_EQ(pixel(640, 0), 0u);
}

}  // namespace
