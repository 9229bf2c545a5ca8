// Runs `canvora` in a real window on a virtual X server in a prepared work folder, driven with
// xdotool: a right press on a title drops its menu, the release closes it, and Alt-X ends the
// editor with code 0; a whole session draws, places a button, saves through the menu and the
// file selector and exits. At each step the window shows what `vgx play` of the same input
// shows.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "elements/button_style.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "script/writer.h"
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

// The session of the whole-editor test in vgx play's events. Each is given to the window by
// xdotool, and after each the window must show what vgx play shows after it.
std::vector<std::string> session_events() {
  std::vector<std::string> events = {
      // A line with the tool the editor starts with.
      "move 40 60", "press left", "move 140 110", "release left",
      // The Rectangle tool from the toolbox, then a rectangle.
      "move 335 116", "press left", "release left", "move 60 150", "press left", "move 180 230",
      "release left",
      // Fill on, the Circle tool, a filled circle.
      "key e", "key c", "move 250 220", "press left", "move 290 240", "release left",
      // A line of text, ended by Enter; Escape leaves the next line empty.
      "key t", "move 40 270", "press left", "release left", "type Hello", "key Enter", "key Esc",
      // A button through its questions: hot key Q, confirmed, label, host command, not the
      // default button.
      "key alt+q", "move 440 230", "press left", "move 560 270", "release left", "key q", "key y",
      "type Go", "key Enter", "type GO", "key Enter", "key n",
      // Save Scene from the Project menu: the selector offers VGX\STYLE.VGX, which becomes
      // VGX\SCENE.
      "move 30 5", "press right", "move 32 6", "move 40 131", "release right"};
  for (int i = 0; i < 9; ++i) events.push_back("key Backspace");
  for (const char* e : {"type SCENE", "key Enter", "key alt+x", "key y"}) events.push_back(e);
  return events;
}

// The xdotool command of a vgx play event and the surface point it moves the pointer to. A
// chord such as alt+q is typed quickly, its modifier let go at once, as a hurried hand does
// while the editor is still busy: the key must keep its modifier all the same.
struct XEvent {
  std::string args;
  bool moves;
  Point to;
};

std::string x_key_name(const std::string& play_key) {
  if (play_key == "Enter") return "Return";
  if (play_key == "Esc") return "Escape";
  if (play_key == "Backspace") return "BackSpace";
  return play_key;
}

XEvent x_event(const std::string& play) {
  const size_t space = play.find(' ');
  const std::string verb = play.substr(0, space), rest = play.substr(space + 1);
  if (verb == "move") {
    Point p{};
    std::sscanf(rest.c_str(), "%d %d", &p.x, &p.y);
    return {"", true, p};
  }
  const std::string button = rest == "right" ? "3" : "1";
  if (verb == "press") return {"mousedown " + button, false, {}};
  if (verb == "release") return {"mouseup " + button, false, {}};
  if (verb == "key") return {"key " + x_key_name(rest), false, {}};
  return {"type -- '" + rest + "'", false, {}};
}

// A scene whose one "1B" has Mouse Area, so that the Button tool asks every question.
std::string clickable_style_scene() {
  int16_t values[17] = {
      0, 0, 2, int16_t(k_bs_plain | k_bs_bevel | k_bs_mouse_area), 3, 15, 0, 15, 8, 7, 0, 0, 15, 7,
      0, 0, 0};
  SceneObject style{kind_button_style, 17, values, nullptr};
  return "!" + object_command(&style) + "\r\n\r\n";
}

// The style file in folder dir, with a fixed time so that the file selector's row reads the
// same in both folders (the test runs both editors in UTC).
void put_style_scene(const std::string& dir) {
  using namespace std::chrono;
  const fs::path file = fs::path(dir) / "VGX/STYLE.VGX";
  std::ofstream(file, std::ios::binary) << clickable_style_scene();
  const sys_seconds when = sys_days{year{2025} / 11 / 16} + hours{12} + minutes{34};
  fs::last_write_time(file, fs::file_time_type::clock::from_sys(when));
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

  // The session through vgx play in the folder play: the picture at the start and after each
  // event but the last, which ends the editor.
  int play_session(const std::vector<std::string>& events, std::vector<Picture>& pictures) {
    const std::string dir = work_ + "/play";
    std::ofstream script(dir + "/../session.txt");
    // The first picture once the loading window has closed.
    script << "wait 300\nshot s00.png\n";
    for (size_t i = 0; i < events.size(); ++i) {
      script << events[i] << "\n";
      // Virtual time for the zooming windows to finish, as the window's own time lets them.
      if (i + 1 < events.size())
        script << "wait 300\nshot s" << std::setw(2) << std::setfill('0') << i + 1 << ".png\n";
    }
    script.close();
    test_support::ProcessResult r = test_support::run_program(
        "vgx", "play " + work_ + "/session.txt --dir " + dir + " -- STYLE");
    if (r.exit_code != 0) {
      ADD_FAILURE() << "vgx play: " << r.exit_code << "\n" << r.out;
      return 0;
    }
    pictures.resize(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
      std::ostringstream name;
      name << dir << "/s" << std::setw(2) << std::setfill('0') << i << ".png";
      if (!read_picture(name.str(), pictures[i])) return 0;
    }
    return 1;
  }

  pid_t start_editor(const std::string& argument = "-N") {
    return spawn({std::string(CANVORA_BINARY_DIR) + "/canvora", argument},
                 {"DISPLAY=" + display_.name, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                  "ASAN_OPTIONS=detect_leaks=0", "TZ=UTC0"},
                 work_ + "/editor.log", -1, work_ + "/window");
  }

  // The X pointer in surface pixels, or (-1, -1) off the window. The editor moves it along
  // when it moves its own pointer.
  Point x_pointer() {
    int code = 0;
    const std::string where = x_command(display_, "xdotool getmouselocation --shell", code);
    const std::string window =
        x_command(display_, "xdotool getwindowgeometry --shell " + window_, code);
    int x = 0, y = 0, wx = 0, wy = 0;
    if (std::sscanf(where.c_str(), "X=%d Y=%d", &x, &y) != 2 ||
        std::sscanf(window.substr(window.find("X=")).c_str(), "X=%d Y=%d", &wx, &wy) != 2)
      return {-1, -1};
    x = (x - wx) / scale_;
    y = (y - wy) / scale_;
    if (x < 0 || x >= 640 || y < 0 || y >= 350) return {-1, -1};
    return {x, y};
  }

  // Waits up to ten seconds for the window to show want at every surface pixel but those the
  // pointer may cover (at the X pointer, or at (px, py) while that is off the window), looking
  // every 30 ms. Returns "" or what differed last; the last screenshot is then kept as
  // window-last.png beside the folders.
  std::string wait_for(const Picture& want, int px, int py) {
    std::string mismatch = "no screenshot could be taken";
    Screenshot last;
    auto deadline = Clock::now() + std::chrono::seconds(10);
    for (bool first = true; Clock::now() < deadline; first = false) {
      if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(30));
      Screenshot shot;
      if (!take_screenshot(display_, window_, work_ + "/window.xwd", shot)) continue;
      if (shot.width % 640 || shot.height != shot.width / 640 * 350) {
        mismatch =
            "the window is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
        continue;
      }
      scale_ = shot.width / 640;
      Point pointer = x_pointer();
      if (pointer.x < 0) pointer = {px, py};
      mismatch = first_difference(shot, want, pointer.x, pointer.y);
      if (mismatch.empty()) return {};
      last = shot;
    }
    std::string why;
    if (last.width)
      platform::png_write_rgb((work_ + "/window-last.png").c_str(), last.pixels.data(), last.width,
                              last.height, why);
    return mismatch;
  }

  std::string first_difference(const Screenshot& shot, const Picture& want, int px, int py) {
    long differing = 0;
    char first[128] = "";
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) {
        if (x >= px - 8 && x <= px + 16 && y >= py - 8 && y <= py + 16) continue;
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

// A user's first session in a real window: a line, a rectangle (its tool from the toolbox), a
// filled circle, a line of text and a button with every question of its style, then Save Scene
// from the Project menu with a name typed into the file selector, and Alt-X. Each event waits
// for the window to show vgx play's picture after it; the file saved is the one vgx play saves
// and holds the objects drawn.
TEST_F(EditorWindowTest, ASessionDrawsPlacesAButtonSavesAndExits) {
  setenv("TZ", "UTC0", 1);
  put_style_scene(work_ + "/play");
  put_style_scene(work_ + "/window");
  const std::vector<std::string> events = session_events();
  std::vector<Picture> pictures;
  ASSERT_TRUE(play_session(events, pictures));
  editor_ = start_editor("STYLE");
  ASSERT_GT(editor_, 0);
  window_ = find_canvora_window(display_);
  ASSERT_FALSE(window_.empty()) << "no window titled Canvora appeared";
  Point pointer = {320, 175};
  ASSERT_EQ(wait_for(pictures[0], pointer.x, pointer.y), "");
  ASSERT_TRUE(xdotool("windowfocus --sync " + window_));
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i + 1) + ": " + events[i]);
    const XEvent x = x_event(events[i]);
    if (x.moves) pointer = x.to;
    ASSERT_TRUE(xdotool(x.moves ? "mousemove --window " + window_ + " " + at(pointer) : x.args));
    if (i + 1 == events.size()) break;
    ASSERT_EQ(wait_for(pictures[i + 1], pointer.x, pointer.y), "");
  }
  bool ended = false;
  const int code = wait_exit(editor_, std::chrono::seconds(10), ended);
  if (ended) editor_ = -1;
  ASSERT_TRUE(ended) << "the editor did not end";
  EXPECT_EQ(code, 0);

  const std::string saved = work_ + "/window/VGX/SCENE.VGX";
  const std::string listed = test_support::run_program("vgx", "list " + saved).out;
  EXPECT_EQ(listed,
            "Button Mode: Custom Button Style\n"
            "Text Window: (01,37)-(80,43) WRAP (8x8)\n"
            "Set COLOR  : White\n"
            "Draw mode  : COPY\n"
            "Line Style : Solid Line: Normal Width\n"
            "Draw Line  : (040,060) - (140,110)\n"
            "Draw Rect. : (060,150) - (180,230)\n"
            "Fill style : Solid Fill - White\n"
            "Draw f-oval: C:(250,220) 44\u00b0-34\u00b0\n"
            "Font Style : Default Font HORIZ. SIZE=1\n"
            "Text (X,Y) : (040,270) - Hello\n"
            "Draw Button: (440,230) - (560,270) Hot-Key=081 <>Go<>GO\n");
  EXPECT_EQ(test_support::run_program("vgx", "list --values " + saved).out,
            test_support::run_program("vgx", "list --values " + work_ + "/play/VGX/SCENE.VGX").out);
}

}  // namespace
