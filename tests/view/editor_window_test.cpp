// Runs `canvora -N` in a real window on a virtual X server in a prepared work folder: a right
// press on a title drops its menu, the release closes it, and Alt-X ends the editor with code
// 0. At each step the window shows what `vgx play` of the same input shows.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_process.h"
#include "support/work_folder.h"
#include "support/x_display.h"

namespace {

using namespace x_display;
namespace fs = std::filesystem;

// The pointer moves of the test, in surface pixels: onto the Misc title, along it, then down
// into its drop-down onto a separator, where the release picks nothing.
struct Point {
  int x, y;
};
constexpr Point k_on_title = {81, 5};
constexpr Point k_along_title = {83, 6};
constexpr Point k_in_dropdown = {90, 60};

// A picture as 0xRRGGBB surface pixels, from a shot of vgx play.
using Picture = std::vector<uint32_t>;

// A fresh folder with the directory layout start-up checks.
void make_work_folder(const std::string& dir) {
  fs::remove_all(dir);
  for (const char* d : test_support::k_directory_layout) fs::create_directories(fs::path(dir) / d);
}

class EditorWindowTest : public WindowTest {
 protected:
  const char* folder() const override { return "editor_window"; }

  void SetUp() override {
    WindowTest::SetUp();
    if (!ready()) return;
    make_work_folder(work_ + "/play");
    make_work_folder(work_ + "/window");
  }

  // The same input through vgx play: the pictures before, with the menu dropped, with the
  // pointer in it, and after.
  int play_expected(Picture& start, Picture& dropped, Picture& open, Picture& closed) {
    const std::string dir = work_ + "/play";
    std::ofstream(dir + "/input.txt")
        << "shot start.png\n"
        << "move " << k_on_title.x << " " << k_on_title.y << "\n"
        << "press right\n"
        << "move " << k_along_title.x << " " << k_along_title.y << "\n"
        << "shot dropped.png\n"
        << "move " << k_in_dropdown.x << " " << k_in_dropdown.y << "\n"
        << "shot open.png\n"
        << "release right\n"
        << "shot closed.png\n"
        << "key alt+x\n";
    test_support::ProcessResult r =
        test_support::run_program("vgx", "play " + dir + "/input.txt --dir " + dir + " -- -N");
    if (r.exit_code != 0) {
      ADD_FAILURE() << "vgx play: " << r.exit_code << "\n" << r.out;
      return 0;
    }
    return read_picture(dir + "/start.png", start) && read_picture(dir + "/dropped.png", dropped) &&
           read_picture(dir + "/open.png", open) && read_picture(dir + "/closed.png", closed);
  }

  pid_t start_editor() {
    return spawn({std::string(CANVORA_BINARY_DIR) + "/canvora", "-N"},
                 {"DISPLAY=" + display_.name, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                  "ASAN_OPTIONS=detect_leaks=0"},
                 work_ + "/editor.log", -1, work_ + "/window");
  }

  // Waits up to ten seconds for the window to show want at every surface pixel but those the
  // pointer may cover at (px, py). Returns "" or what differed last.
  std::string wait_for(const Picture& want, int px, int py) {
    std::string mismatch = "no screenshot could be taken";
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Screenshot shot;
      if (!take_screenshot(display_, window_, work_ + "/window.xwd", shot)) continue;
      if (shot.width % 640 || shot.height != shot.width / 640 * 350) {
        mismatch =
            "the window is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
        continue;
      }
      scale_ = shot.width / 640;
      mismatch = first_difference(shot, want, px, py);
      if (mismatch.empty()) return {};
    }
    return mismatch;
  }

  std::string first_difference(const Screenshot& shot, const Picture& want, int px, int py) {
    long differing = 0;
    char first[128] = "";
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) {
        if (x >= px - 1 && x <= px + 16 && y >= py - 1 && y <= py + 16) continue;
        const uint32_t got = shot.at(x * scale_, y * scale_);
        const uint32_t w = want[size_t(y) * 640 + size_t(x)];
        if (got == w) continue;
        if (!differing++)
          std::snprintf(first, sizeof first, "surface pixel %d,%d shows %06X, vgx play %06X", x, y,
                        got, w);
      }
    if (!differing) return {};
    return std::to_string(differing) + " pixels differ; " + first;
  }

  // xdotool arguments for the window pixel at the centre of surface pixel p.
  std::string at(Point p) const {
    return std::to_string(p.x * scale_ + scale_ / 2) + " " +
           std::to_string(p.y * scale_ + scale_ / 2);
  }

  int xdotool(const std::string& args) {
    int code = 0;
    x_command(display_, "xdotool " + args, code);
    return code == 0;
  }

  // An editor still running when a check gave up is ended.
  void TearDown() override { stop(editor_); }

  std::string window_;
  int scale_ = 1;
  pid_t editor_ = -1;
};

TEST_F(EditorWindowTest, ARightPressDropsAMenuAndAltXEnds) {
  Picture start, dropped, open, closed;
  ASSERT_TRUE(play_expected(start, dropped, open, closed));
  editor_ = start_editor();
  ASSERT_GT(editor_, 0);
  window_ = find_canvora_window(display_);
  ASSERT_FALSE(window_.empty()) << "no window titled Canvora appeared";
  // The pointer starts at the centre of the screen. Once the picture shows, the window can
  // take the focus.
  ASSERT_EQ(wait_for(start, 320, 175), "");
  ASSERT_TRUE(xdotool("windowfocus --sync " + window_));
  ASSERT_TRUE(xdotool("mousemove --window " + window_ + " " + at(k_on_title)));
  ASSERT_TRUE(xdotool("mousedown 3"));
  ASSERT_TRUE(xdotool("mousemove --window " + window_ + " " + at(k_along_title)));
  // The menu opens only while the pointer is on its title: wait for it before moving down.
  EXPECT_EQ(wait_for(dropped, k_along_title.x, k_along_title.y), "");
  ASSERT_TRUE(xdotool("mousemove --window " + window_ + " " + at(k_in_dropdown)));
  EXPECT_EQ(wait_for(open, k_in_dropdown.x, k_in_dropdown.y), "");
  ASSERT_TRUE(xdotool("mouseup 3"));
  EXPECT_EQ(wait_for(closed, k_in_dropdown.x, k_in_dropdown.y), "");

  ASSERT_TRUE(xdotool("windowfocus --sync " + window_ + " key alt+x"));
  bool ended = false;
  const int code = wait_exit(editor_, std::chrono::seconds(10), ended);
  if (ended) editor_ = -1;
  EXPECT_TRUE(ended) << "Alt-X did not end the editor";
  EXPECT_EQ(code, 0);
}

}  // namespace
