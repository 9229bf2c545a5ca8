// vgx render from the outside: the PNG it writes, its options, and its exit codes.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/png.h"
#include "support/run_process.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;

// A scratch folder that vgx runs in, so that icons and CANVORA.DIR come from there.
class VgxRender : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("canvora_vgx_render_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // Runs "vgx render args" in the folder, with env (assignments) in its environment.
  ProcessResult render(const std::string& args, const std::string& env = "") {
    const std::string cmd = "cd '" + dir_.string() + "' && " + env + " " + CANVORA_BINARY_DIR +
                            "/vgx render " + args + " 2>&1";
    ProcessResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }
  platform::IndexedImage read_png(const std::string& name) {
    platform::IndexedImage image;
    EXPECT_TRUE(platform::png_read_indexed((dir_ / name).c_str(), image)) << name;
    return image;
  }
  int index_at(const platform::IndexedImage& image, int x, int y) {
    return image.pixels[size_t(y) * image.width + x];
  }
  fs::path dir_;
};

// Colour 4 line from (0, 0) to (55, 55); a region (10, 10)-(50, 50); a circle at (190, 190);
// palette entry 6 set to 36; the text window on the bottom rows.
const char* k_script =
    "!|c04|L00001J1J|1M000A0A1E1E0000000GO\r\n"
    "!|C5A5A0K|a0610\r\n";

TEST_F(VgxRender, WritesTheColourIndicesWithThePaletteTheReplayLeaves) {
  write("a.vgx", k_script);
  const ProcessResult r = render("a.vgx out.png");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, "");
  const platform::IndexedImage image = read_png("out.png");
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 350);
  EXPECT_EQ(index_at(image, 0, 0), 4);
  EXPECT_EQ(index_at(image, 30, 30), 4);
  EXPECT_EQ(index_at(image, 210, 190), 4);  // the circle in the last colour set
  EXPECT_EQ(index_at(image, 10, 20), 0);    // no region outline without --fields
  ASSERT_GE(image.palette.size(), 16u);
  EXPECT_EQ(image.palette[6], gfx::ega_rgb(36));
  EXPECT_EQ(image.palette[1], gfx::ega_rgb(1));
}

TEST_F(VgxRender, TheFirstDisplayStartsFromTheAttributesTheFileLeaves) {
  // As at start-up, reading sets the drawing state to the file's last colour and fill before the
  // replay, so shapes before the first "c" and "S" are drawn in them.
  write("a.vgx", "!|L00000A00|B000U0A14|c04|S0102\r\n");
  ASSERT_EQ(render("a.vgx out.png").exit_code, 0);
  const platform::IndexedImage image = read_png("out.png");
  EXPECT_EQ(index_at(image, 5, 0), 4);
  EXPECT_EQ(index_at(image, 5, 35), 2);
}

TEST_F(VgxRender, ScaleRepeatsEveryPixel) {
  write("a.vgx", k_script);
  ASSERT_EQ(render("a.vgx out.png --scale 3").exit_code, 0);
  const platform::IndexedImage image = read_png("out.png");
  ASSERT_EQ(image.width, 1920);
  ASSERT_EQ(image.height, 1050);
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx) EXPECT_EQ(index_at(image, 90 + dx, 90 + dy), 4);
  EXPECT_EQ(index_at(image, 93, 90), 0);
}

TEST_F(VgxRender, AspectWritesAFourByThreeRgbPicture) {
  write("a.vgx", k_script);
  ASSERT_EQ(render("a.vgx out.png --aspect").exit_code, 0);
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, (dir_ / "out.png").c_str()));
  EXPECT_EQ(img.width, 640u);
  EXPECT_EQ(img.height, 480u);
  EXPECT_FALSE(img.format & PNG_FORMAT_FLAG_COLORMAP);
  png_image_free(&img);
}

// White one-pixel lines across every seventh row keep one weight in the 4:3 shape: each one's
// brightness summed down the column adds up to the stretch, 480 / 350 rows at --scale 1.
TEST_F(VgxRender, AspectKeepsOnePixelLinesOfOneWeight) {
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  auto field = [&](int v) { return std::string{digits[v / 36], digits[v % 36]}; };
  std::string script = "!|c0F";
  for (int y = 3; y < 340; y += 7) script += "|L" + field(0) + field(y) + field(639) + field(y);
  write("lines.vgx", script + "\r\n");
  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    ASSERT_EQ(render("lines.vgx out.png --aspect --scale " + std::to_string(scale)).exit_code, 0);
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, (dir_ / "out.png").c_str()));
    img.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> gray(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, gray.data(), 0, nullptr));
    const int width = int(img.width), height = int(img.height);
    ASSERT_EQ(height, 480 * scale);
    int lines = 0;
    for (int y = 3; y < 340; y += 7, ++lines) {
      double weight = 0;
      for (int row = (y - 3) * height / 350; row < (y + 4) * height / 350; ++row)
        weight += gray[size_t(row) * width + width / 2] / 255.0;
      EXPECT_NEAR(weight, 480.0 * scale / 350, 0.03) << "line at " << y;
    }
    EXPECT_EQ(lines, 49);
  }
}

TEST_F(VgxRender, FieldsBordersAndPointsAreDrawnOnlyWhenAsked) {
  write("a.vgx", std::string(k_script) + "!|w0009271310\r\n");
  ASSERT_EQ(render("a.vgx plain.png").exit_code, 0);
  ASSERT_EQ(render("a.vgx all.png --fields --borders --points").exit_code, 0);
  const platform::IndexedImage plain = read_png("plain.png");
  const platform::IndexedImage all = read_png("all.png");
  auto count = [&](const platform::IndexedImage& im, int c) {
    int n = 0;
    for (uint8_t p : im.pixels) n += p == c;
    return n;
  };
  EXPECT_EQ(count(plain, 14), 0);
  EXPECT_GT(count(all, 14), 40);  // the dotted region outline
  EXPECT_EQ(count(plain, 3), 0);
  EXPECT_GT(count(all, 3), 100);  // the dotted text window frame
  EXPECT_EQ(index_at(plain, 190, 190), 0);
  EXPECT_EQ(index_at(all, 190, 190), 1);  // the circle's centre marker
}

TEST_F(VgxRender, FindsIconsThroughTheWorkingDirectorysConfiguration) {
  fs::create_directories(dir_ / "art");
  write("CANVORA.DIR", "ICONS: ART\n");
  // A 1 x 1 icon of colour 9: header 0, 0, then one byte per plane (intensity and blue set).
  write("art/dot.icn", std::string("\0\0\0\0\x80\0\0\x80\0\0", 10));
  write("a.vgx", "!|1I0A0A00010DOT\r\n");
  const ProcessResult r = render("a.vgx out.png");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(index_at(read_png("out.png"), 10, 10), 9);
}

TEST_F(VgxRender, ProblemsTheReplayReportsGoToStderrWithoutChangingTheExitCode) {
  write("tiny.icn", std::string("\0\0\0\0", 4));
  write("a.vgx", "!|1I0A0A00010TINY|1I1E1E00010MISSING\r\n");
  const ProcessResult r = render("a.vgx out.png");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("Image is not a correct Icon format"), std::string::npos) << r.out;
  // The missing icon is shown as its "not available" box in light red.
  const platform::IndexedImage image = read_png("out.png");
  int red = 0;
  for (uint8_t p : image.pixels) red += p == 12;
  EXPECT_GT(red, 50);
}

TEST_F(VgxRender, BadArgumentsAndUnreadableInputExitTwo) {
  write("a.vgx", k_script);
  const char* cases[] = {"",
                         "a.vgx",
                         "a.vgx out.png extra",
                         "a.vgx o.png --scale 0",
                         "a.vgx o.png --scale x",
                         "a.vgx o.png --scale 9",
                         "a.vgx o.png --bogus",
                         "missing.vgx o.png"};
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const ProcessResult r = render(args);
    EXPECT_EQ(r.exit_code, 2) << r.out;
    EXPECT_NE(r.out.find("vgx: "), std::string::npos) << r.out;
  }
}

TEST_F(VgxRender, ListDescribesButtonsUnderTheStyleTheReplayLeaves) {
  // A plain style of fixed size 40 x 12: the button's description has no second corner.
  write("sized.vgx", "!|1B140C020074000F000F080700000E07000000|1U0A0A00000000<>X<>\r\n");
  write("dragged.vgx", "!|1U0A0A1E1E0000<>X<>\r\n");
  const ProcessResult sized =
      test_support::run_program("vgx", "list " + (dir_ / "sized.vgx").string());
  EXPECT_NE(sized.out.find("Draw Button: (010,010) Hot-Key=000 <>X<>"), std::string::npos)
      << sized.out;
  const ProcessResult dragged =
      test_support::run_program("vgx", "list " + (dir_ / "dragged.vgx").string());
  EXPECT_NE(dragged.out.find("Draw Button: (010,010) - (050,050) Hot-Key=000 <>X<>"),
            std::string::npos)
      << dragged.out;
}

TEST_F(VgxRender, RendersWithoutLoadingTheWindowLibrary) {
  // SDL and its dependencies are opened only by the window backend; the loader's trace of the
  // files it maps shows whether a render pulled them in.
  write("a.vgx", k_script);
  const ProcessResult r = render("a.vgx out.png", "LD_DEBUG=files");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  ASSERT_NE(r.out.find("libpng"), std::string::npos) << "no loader trace: " << r.out;
  EXPECT_EQ(r.out.find("libSDL2"), std::string::npos);
}

TEST_F(VgxRender, EmptyScriptGivesABlackScreen) {
  write("empty.vgx", "");
  ASSERT_EQ(render("empty.vgx out.png").exit_code, 0);
  const platform::IndexedImage image = read_png("out.png");
  for (uint8_t p : image.pixels) ASSERT_EQ(p, 0);
}

}  // namespace
