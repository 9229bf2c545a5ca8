#include "images/icon_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/directories.h"
#include "support/not_a_file.h"
#include "support/replay_fixture.h"

namespace {

using namespace test_support;
namespace fs = std::filesystem;

// A scratch working directory with its own CANVORA.DIR, entered for one test.
class IconDirs : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_replay_world();
    old_cwd_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("canvora_icons_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "first");
    fs::create_directories(dir_ / "second");
    fs::current_path(dir_);
    std::ofstream("CANVORA.DIR") << "ICONS: FIRST\nICONS: SECOND ; the second list entry\n";
    clear_directory_config();
    ASSERT_EQ(read_directory_config(), 0);
  }
  void TearDown() override {
    clear_directory_config();
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
  }
  fs::path dir_, old_cwd_;
};

// Draws a w x h picture (a diagonal in colour 10 on colour 1) at the top left of page 1 and
// returns its bytes as getimage lays them out.
std::vector<uint8_t> make_icon(int w, int h) {
  gfx::setactivepage(1);
  gfx::setfillstyle(1, 1);
  gfx::bar(0, 0, w - 1, h - 1);
  gfx::setcolor(10);
  gfx::line(0, 0, w - 1, h - 1);
  std::vector<uint8_t> image(gfx::imagesize(0, 0, w - 1, h - 1));
  gfx::getimage(0, 0, w - 1, h - 1, image.data());
  gfx::setfillstyle(1, 0);
  gfx::bar(0, 0, 639, 349);
  gfx::setactivepage(0);
  gfx::setcolor(15);
  return image;
}

void write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

const char* text_of(const SceneObject* o) { return o->text ? o->text : "(none)"; }

TEST_F(IconDirs, SixteenBySixteenIconIsOneHundredThirtyFourBytes) {
  EXPECT_EQ(make_icon(16, 16).size(), 134u);
}

TEST_F(IconDirs, IconFoundInTheSecondDirectoryIsDrawnAndItsPathKept) {
  write_file("second/star.icn", make_icon(16, 16));
  SceneObject* icon = add_object(kind_icon, {100, 50, 0, 0, 1, 0}, "STAR");
  ReplayScene(0);
  EXPECT_EQ(pixel(100, 50), 10u);
  EXPECT_EQ(pixel(101, 50), 1u);
  EXPECT_EQ(pixel(115, 65), 10u);
  EXPECT_EQ(pixel(116, 66), 0u);
  EXPECT_STREQ(text_of(icon), "SECOND\\STAR.ICN");
  // The next replay opens the stored path directly and draws the same.
  ReplayScene(0);
  EXPECT_EQ(pixel(115, 65), 10u);
}

TEST_F(IconDirs, IconNamedWithItsPathInTheCurrentDirectoryKeepsItsText) {
  write_file("first/star.icn", make_icon(8, 4));
  SceneObject* icon = add_object(kind_icon, {0, 0, 0, 0, 1, 0}, "first\\star");
  ReplayScene(0);
  EXPECT_EQ(pixel(7, 3), 10u);
  EXPECT_STREQ(text_of(icon), "first\\star");
}

TEST_F(IconDirs, PasteModesAndTheClipboardFlag) {
  write_file("first/a.icn", make_icon(8, 8));
  gfx::setfillstyle(1, 12);
  gfx::bar(200, 0, 207, 7);
  add_object(kind_icon, {200, 0, 1, 1, 1, 0}, "A");  // XOR, also onto the clipboard
  add_object(kind_clip_paste, {300, 0, 0, 0});
  ReplayScene(0);
  EXPECT_EQ(pixel(200, 0), 12u ^ 10u);
  EXPECT_EQ(pixel(201, 0), 12u ^ 1u);
  EXPECT_EQ(pixel(300, 0), 10u);  // the clipboard holds the icon as read
  EXPECT_EQ(clipboard_width(), 8);
}

TEST_F(IconDirs, MissingIconDrawsTheNotAvailableBoxAndTheReplayGoesOn) {
  add_object(kind_color, {2});
  add_object(kind_icon, {100, 100, 0, 0, 1, 0}, "ICONS\\NOWHERE");
  add_object(kind_line, {0, 300, 50, 300});
  ReplayScene(0);
  // A light-red dotted frame from the icon's corner, text inside it.
  EXPECT_GT(count_colour(100, 100, 300, 100, 12), 10);
  EXPECT_LT(count_colour(100, 100, 300, 100, 12), 190);
  const int inside = count_colour(102, 102, 400, 140, 12);
  EXPECT_GT(inside, 30);
  gfx::settextstyle(2, 0, 4);
  const int w =
      std::max(gfx::textwidth("Icon ICONS\\NOWHERE"), gfx::textwidth("not available")) + 25;
  EXPECT_EQ(count_lit(100 + w, 100, 639, 200), 0);
  // Colour, line style and font are the drawing state's again.
  EXPECT_EQ(pixel(25, 300), 2u);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(IconDirs, FilesOfFourBytesOrLessAreRefusedEvenDuringAReplay) {
  write_file("first/tiny.icn", {1, 0, 1, 0});
  add_object(kind_icon, {0, 0, 0, 0, 1, 0}, "TINY");
  ReplayScene(0);
  ASSERT_EQ(shown_messages().size(), 1u);
  EXPECT_EQ(shown_messages()[0].first, 305);
  EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
}

TEST_F(IconDirs, ATruncatedIconDrawsWhatItHoldsAndReadsNothingBeyond) {
  std::vector<uint8_t> image = make_icon(64, 64);
  image.resize(40);  // the header promises 64 rows
  write_file("first/cut.icn", image);
  add_object(kind_icon, {0, 0, 0, 1, 1, 0}, "CUT");  // also onto the clipboard
  add_object(kind_clip_paste, {100, 100, 0, 0});
  ReplayScene(0);
  EXPECT_EQ(pixel(0, 0), 10u);   // the first row is in the file
  EXPECT_EQ(pixel(63, 63), 0u);  // the rest is padding
  EXPECT_EQ(clipboard_height(), 64);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(IconDirs, FilesNoScreenImageCouldFillAreRefused) {
  // Nothing the screen gives is longer than a getimage of all of it, so a longer file, or a
  // short one whose header promises more, is refused before memory is spent on it.
  const size_t screen = 6 + 4 * 350 * 80;  // imagesize stops counting at 0xFFFF
  std::vector<uint8_t> whole(screen);
  gfx::setactivepage(1);
  gfx::setfillstyle(1, 1);
  gfx::bar(0, 0, 639, 349);
  gfx::putpixel(0, 0, 10);
  gfx::getimage(0, 0, 639, 349, whole.data());
  gfx::cleardevice();
  gfx::setactivepage(0);
  std::vector<uint8_t> too_long(screen + 1, 0);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int topic;  // the message, 0 for none
  };
  const Case cases[] = {
      {"a short file promising 65536 x 65536 pixels", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, 306},
      {"a file one byte longer than the whole screen", too_long, 305},
      {"the whole screen", whole, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_replay_world();
    write_file("first/big.icn", c.bytes);
    add_object(kind_icon, {0, 0, 0, 0, 1, 0}, "BIG");
    ReplayScene(0);
    if (c.topic) {
      ASSERT_EQ(shown_messages().size(), 1u);
      EXPECT_EQ(shown_messages()[0].first, c.topic);
      EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
    } else {
      EXPECT_TRUE(shown_messages().empty());
      EXPECT_EQ(pixel(0, 0), 10u);
      EXPECT_EQ(pixel(639, 1), 1u);
    }
  }
}

TEST_F(IconDirs, DeviceNamesAreNeverOpened) {
  add_object(kind_icon, {0, 0, 0, 0, 1, 0}, "ICONS\\NUL");
  ReplayScene(0);
  EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
  EXPECT_TRUE(shown_messages().empty());
}

// Icon buttons.
void add_icon_style(int flags) {
  add_object(kind_button_style, {0, 0, 4, flags, 0, 15, 0, 15, 8, 7, 0, 0, 14, 7, 0, 0, 0});
}

TEST_F(IconDirs, IconButtonFoundInAnIconDirectoryRewritesItsText) {
  write_file("second/ok.icn", make_icon(16, 8));
  add_icon_style(k_bs_user_icon | k_bs_mouse_area);
  SceneObject* b = add_object(kind_button, {10, 10, 0, 0, 0, 0, 0}, "OK<>Fine<>GO");
  ReplayScene(0);
  EXPECT_EQ(pixel(10, 10), 10u);
  EXPECT_STREQ(text_of(b), "SECOND\\OK.ICN<>Fine<>GO");
  ASSERT_EQ(mouse_regions.count, 1);
  EXPECT_EQ(mouse_regions.entries[0].x1, 25);
  EXPECT_EQ(mouse_regions.entries[0].y1, 17);
}

TEST_F(IconDirs, PreSelectedIconButtonIsInvertedUnlessAHotImageExists) {
  write_file("first/ok.icn", make_icon(16, 8));
  add_icon_style(k_bs_user_icon | k_bs_hot_icon);
  add_object(kind_button, {10, 10, 0, 0, 0, 1, 0}, "FIRST\\OK<><>");
  ReplayScene(0);
  EXPECT_EQ(pixel(10, 10), 15u - 10u);  // NOT of the normal image
  EXPECT_EQ(pixel(25, 10), 15u - 1u);

  // With a hot image beside it, the hot image is drawn as it is.
  std::vector<uint8_t> hot = make_icon(16, 8);
  for (size_t i = 4; i + 2 < hot.size(); ++i) hot[i] = 0;  // all black
  write_file("first/ok.hic", hot);
  reset_replay_world();
  add_icon_style(k_bs_user_icon | k_bs_hot_icon);
  add_object(kind_button, {10, 10, 0, 0, 0, 1, 0}, "FIRST\\OK<><>");
  ReplayScene(0);
  EXPECT_EQ(count_lit(10, 10, 25, 17), 0);
}

TEST_F(IconDirs, HotImageFoundInAnIconDirectoryIsDrawnAndTheTextKeepsTheNormalName) {
  // The normal image lies in the current directory, the hot one only in an icon directory:
  // the pre-selected button shows the hot image as it is, and the object keeps naming the
  // normal image so that it still shows whenever the button is not pre-selected.
  write_file("ok.icn", make_icon(16, 8));
  std::vector<uint8_t> hot = make_icon(16, 8);
  for (size_t i = 4; i + 2 < hot.size(); ++i) hot[i] = 0;  // all black
  write_file("second/ok.hic", hot);
  add_icon_style(k_bs_user_icon | k_bs_hot_icon);
  SceneObject* b = add_object(kind_button, {10, 10, 0, 0, 0, 1, 0}, "OK<>Hot<>GO");
  ReplayScene(0);
  EXPECT_EQ(count_lit(10, 10, 25, 17), 0);
  EXPECT_STREQ(text_of(b), "OK<>Hot<>GO");
  b->values[5] = 0;  // no longer pre-selected: the normal image
  gfx::cleardevice();
  ReplayScene(0);
  EXPECT_EQ(pixel(10, 10), 10u);
  EXPECT_EQ(pixel(25, 10), 1u);
}

TEST_F(IconDirs, ButtonIconWhoseHeaderPromisesMoreThanTheScreenDrawsNothing) {
  write_file("first/big.icn", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  add_icon_style(k_bs_user_icon | k_bs_mouse_area);
  add_object(kind_button, {10, 10, 0, 0, 0, 0, 0}, "BIG<>X<>Y");
  ReplayScene(0);
  EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
  EXPECT_EQ(mouse_regions.count, 0);
}

TEST_F(IconDirs, MissingButtonIconDrawsTheBoxAndMakesNoRegion) {
  add_icon_style(k_bs_user_icon | k_bs_mouse_area);
  add_object(kind_button, {50, 50, 0, 0, 0, 0, 0}, "GONE<>X<>Y");
  ReplayScene(0);
  EXPECT_GT(count_colour(50, 50, 300, 100, 12), 30);
  EXPECT_EQ(mouse_regions.count, 0);
}

// A FIFO, a directory or a device under an icon's name is no icon: the replay never waits on it
// or reads it, and goes on as for a missing file, to the icon directories and else the box.
TEST_F(IconDirs, IconNamesThatAreNotFilesAreTreatedAsMissing) {
  alarm(20);  // a blocking open ends the test instead of hanging it
  for (NotAFile kind : k_not_files) {
    SCOPED_TRACE(not_a_file_name(kind));
    reset_replay_world();
    for (const char* name : {"x.icn", "b.icn", "first/ok.hic"}) fs::remove_all(name);
    write_file("second/x.icn", make_icon(16, 8));
    write_file("first/ok.icn", make_icon(16, 8));
    if (!make_not_a_file_or_pass("x.icn", kind)) continue;
    ASSERT_TRUE(make_not_a_file("b.icn", kind));
    ASSERT_TRUE(make_not_a_file("first/ok.hic", kind));

    // "1I": the name in the current directory is passed over for the icon directory's file.
    SceneObject* icon = add_object(kind_icon, {0, 0, 0, 0, 1, 0}, "X");
    // An icon button whose face is nowhere else: the box.
    add_icon_style(k_bs_user_icon | k_bs_mouse_area);
    add_object(kind_button, {100, 100, 0, 0, 0, 0, 0}, "B<>L<>C");
    // A pre-selected hot icon button: the hot image is refused, the normal one shows inverted.
    add_icon_style(k_bs_user_icon | k_bs_hot_icon);
    add_object(kind_button, {10, 200, 0, 0, 0, 1, 0}, "FIRST\\OK<><>");
    ReplayScene(0);

    EXPECT_EQ(pixel(0, 0), 10u);
    EXPECT_STREQ(text_of(icon), "SECOND\\X.ICN");
    EXPECT_GT(count_colour(100, 100, 300, 140, 12), 30);
    EXPECT_EQ(mouse_regions.count, 0);
    EXPECT_EQ(pixel(10, 200), 15u - 10u);
    EXPECT_EQ(pixel(25, 200), 15u - 1u);
    EXPECT_TRUE(shown_messages().empty());
  }
  alarm(0);
}

}  // namespace
