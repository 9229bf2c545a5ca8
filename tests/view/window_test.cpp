// Runs `vgx view` in a real window on a virtual X server: the window appears, shows the scene
// in the colours the renderer gives, and Escape ends it with exit code 0.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/run_process.h"
#include "support/x_display.h"

namespace {

using namespace x_display;

// The renderer's own picture of a script (vgx render), as 0xRRGGBB pixels.
int render_expected(const std::string& path, const std::string& png, std::vector<uint32_t>& rgb) {
  test_support::ProcessResult r = test_support::run_program("vgx", "render " + path + " " + png);
  return r.exit_code == 0 && read_picture(png, rgb);
}

class ViewWindowTest : public WindowTest {
 protected:
  const char* folder() const override { return "view_window"; }

  std::string fixture() const { return std::string(CANVORA_TEST_DIR) + "/fixtures/view/VIEW.VGX"; }

  pid_t start_view(const std::vector<std::string>& extra) {
    std::vector<std::string> argv = {std::string(CANVORA_BINARY_DIR) + "/vgx", "view", fixture()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // Under the sanitizers, the libraries SDL loads for X (D-Bus, the GL driver) keep memory
    // past SDL_Quit; their leaks are not ours and would turn the exit code into 1.
    return spawn(argv,
                 {"DISPLAY=" + display_.name, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                  "ASAN_OPTIONS=detect_leaks=0"},
                 work_ + "/view.log");
  }

  std::string find_window() { return find_canvora_window(display_); }

  // Waits for the window to show the picture: at each surface point (x, y) of points the
  // window pixel (x * sx, y * sy) must have the renderer's colour. Returns "" or what differed.
  std::string wait_for_picture(const std::string& window, int width, int height, double sx,
                               double sy) {
    std::vector<uint32_t> expected;
    if (!render_expected(fixture(), work_ + "/expected.png", expected))
      return "vgx render gives no picture of the fixture";
    // Inside each shape and on the background, away from edges and the pointer at the centre.
    const int points[][2] = {{5, 20},    {600, 20},  {60, 50},  {170, 95}, {220, 300},
                             {350, 330}, {100, 200}, {630, 10}, {8, 340},  {320, 150}};
    std::string mismatch = "no screenshot could be taken";
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Screenshot shot;
      if (!take_screenshot(display_, window, work_ + "/window.xwd", shot)) continue;
      if (shot.width != width || shot.height != height) {
        mismatch =
            "the window is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
        continue;
      }
      mismatch.clear();
      for (const auto& p : points) {
        uint32_t want = expected[size_t(p[1]) * 640 + size_t(p[0])];
        uint32_t got = shot.at(int(p[0] * sx), int(p[1] * sy));
        if (want == got) continue;
        char buf[112];
        std::snprintf(buf, sizeof buf, "surface pixel %d,%d shows %06X, the renderer gives %06X",
                      p[0], p[1], got, want);
        mismatch = buf;
        break;
      }
      if (mismatch.empty()) return {};
    }
    return mismatch;
  }

  // Waits up to ten seconds for the window pixel (x, y) to be colour. Returns 1 when it was.
  int wait_for_pixel(const std::string& window, int x, int y, uint32_t colour) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      Screenshot shot;
      if (take_screenshot(display_, window, work_ + "/pixel.xwd", shot) && x < shot.width &&
          y < shot.height && shot.at(x, y) == colour)
        return 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

  int send_keys(const std::string& window, const std::string& keys) {
    int code = 0;
    x_command(display_, "xdotool windowfocus --sync " + window + " key " + keys, code);
    return code == 0;
  }

  // Sends key to the window and waits for the viewer to end; returns its exit code or -1.
  int quit_with(pid_t view, const std::string& window, const std::string& key) {
    int code = 0;
    x_command(display_, "xdotool windowfocus --sync " + window + " key " + key, code);
    bool ended = false;
    int exit_code = wait_exit(view, std::chrono::seconds(10), ended);
    if (!ended) stop(view);
    return ended ? exit_code : -1;
  }
};

TEST_F(ViewWindowTest, ShowsTheSceneAndEscapeQuits) {
  pid_t view = start_view({"--scale", "1"});
  ASSERT_GT(view, 0);
  std::string window = find_window();
  if (window.empty()) stop(view);
  ASSERT_FALSE(window.empty()) << "no window titled Canvora appeared";
  EXPECT_EQ(wait_for_picture(window, 640, 350, 1.0, 1.0), "");
  EXPECT_EQ(quit_with(view, window, "Escape"), 0);
}

// Twice the size in the 4:3 shape of a monitor: 1280 x 960, each surface row 960 / 350 rows.
// Shift-F10 clears the screen and stops after the first object (a fill style, which draws
// nothing); Escape at the prompt draws the rest at once; Escape then quits.
TEST_F(ViewWindowTest, StepRedrawStopsUntilEscape) {
  pid_t view = start_view({"--scale", "1"});
  ASSERT_GT(view, 0);
  std::string window = find_window();
  if (window.empty()) stop(view);
  ASSERT_FALSE(window.empty()) << "no window titled Canvora appeared";
  ASSERT_EQ(wait_for_picture(window, 640, 350, 1.0, 1.0), "");
  EXPECT_TRUE(send_keys(window, "shift+F10"));
  EXPECT_EQ(wait_for_pixel(window, 100, 200, 0x000000), 1) << "step mode did not clear";
  EXPECT_TRUE(send_keys(window, "Escape"));
  EXPECT_EQ(wait_for_picture(window, 640, 350, 1.0, 1.0), "");
  EXPECT_EQ(quit_with(view, window, "Escape"), 0);
}

TEST_F(ViewWindowTest, AspectWindowKeepsTheColours) {
  pid_t view = start_view({"--scale", "2", "--aspect"});
  ASSERT_GT(view, 0);
  std::string window = find_window();
  if (window.empty()) stop(view);
  ASSERT_FALSE(window.empty()) << "no window titled Canvora appeared";
  EXPECT_EQ(wait_for_picture(window, 1280, 960, 2.0, 960.0 / 350.0), "");
  EXPECT_EQ(quit_with(view, window, "Escape"), 0);
}

}  // namespace

namespace {

// Bad arguments and unreadable files end before any window opens.
TEST(ViewArgumentsTest, RefusedWithExitCode2) {
  const char* cases[] = {"view",
                         "view a.vgx b.vgx",
                         "view --scale 0 x.vgx",
                         "view --scale 9 x.vgx",
                         "view --zoom x.vgx",
                         "view /nonexistent/NOFILE.VGX"};
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    test_support::ProcessResult r = test_support::run_command(
        "env -u DISPLAY SDL_VIDEODRIVER=dummy " + std::string(CANVORA_BINARY_DIR) + "/vgx " + args);
    EXPECT_EQ(r.exit_code, 2) << r.out;
    EXPECT_NE(r.out.find("vgx: "), std::string::npos) << r.out;
  }
}

// Without a usable display the viewer says why in one line and ends, instead of opening a window
// nobody sees. What the drivers print while SDL tries them stays out of the way, and DISPLAY is
// said to be missing only when it is.
TEST(ViewArgumentsTest, WithoutADisplayItEndsWithAMessage) {
  std::string fixture = std::string(CANVORA_TEST_DIR) + "/fixtures/view/VIEW.VGX";
  struct Case {
    const char* env;
    const char* line;  // the whole output
  } cases[] = {
      {"-u DISPLAY -u WAYLAND_DISPLAY",
       "vgx: cannot open a window: no display (DISPLAY is not set)\n"},
      {"-u WAYLAND_DISPLAY DISPLAY=:4711",
       "vgx: cannot open a window: the X display \":4711\" (DISPLAY) cannot be opened\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    // D-Bus, which SDL loads on the way, keeps memory past SDL_Quit under the sanitizers.
    test_support::ProcessResult r =
        test_support::run_command(std::string("env -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER ") +
                                  c.env + " ASAN_OPTIONS=detect_leaks=0 timeout 20 " +
                                  std::string(CANVORA_BINARY_DIR) + "/vgx view " + fixture);
    EXPECT_EQ(r.exit_code, 2) << r.out;
    EXPECT_EQ(r.out, c.line);
  }
}

}  // namespace
