// Runs `vgx view` in a real window on a virtual X server: the window appears, shows the scene
// in the colours the renderer gives, and Escape ends it with exit code 0.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/png.h"
#include "support/run_process.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Starts argv with extra environment; output goes to log. Returns the pid or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& log, int keep_fd = -1) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
  }
  int null_in = open("/dev/null", O_RDONLY);
  if (null_in >= 0) dup2(null_in, 0);
  for (int fd = 3; fd < 256; ++fd)
    if (fd != keep_fd) close(fd);
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

// Waits up to timeout for pid to end. Returns its exit code, or -1 when it is still running
// (or did not exit normally).
int wait_exit(pid_t pid, std::chrono::milliseconds timeout, bool& ended) {
  auto deadline = Clock::now() + timeout;
  ended = false;
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      ended = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (Clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  bool ended = false;
  kill(pid, SIGTERM);
  wait_exit(pid, std::chrono::milliseconds(2000), ended);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// A virtual X server on a display it picks itself.
struct VirtualDisplay {
  pid_t pid = -1;
  std::string name;

  int start(const std::string& xvfb, const std::string& log) {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    pid = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1200x24",
                 "-nolisten", "tcp", "-noreset"},
                {}, log, fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
      if (poll(&p, 1, 200) <= 0) continue;
      char buf[32];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return 0;
    name = ":" + number.substr(0, number.find('\n'));
    return 1;
  }
  ~VirtualDisplay() { stop(pid); }
};

// Runs a command line with DISPLAY set, bounded in time; returns its output, trimmed.
std::string x_command(const VirtualDisplay& d, const std::string& cmd, int& code) {
  test_support::ProcessResult r =
      test_support::run_command("DISPLAY=" + d.name + " timeout 10 " + cmd);
  code = r.exit_code;
  while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == ' ')) r.out.pop_back();
  return r.out;
}

// A window screenshot in the X window dump format, as 0xRRGGBB pixels.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

uint32_t big32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
         uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}

int channel(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  return int((pixel & mask) >> shift);
}

// Parses a 24- or 32-bit ZPixmap dump. Returns 1, or 0 for anything else.
int parse_dump(const std::string& data, Screenshot& shot) {
  if (data.size() < 100) return 0;
  uint32_t header_size = big32(data, 0), format = big32(data, 8);
  uint32_t width = big32(data, 16), height = big32(data, 20), byte_order = big32(data, 28);
  uint32_t bits_per_pixel = big32(data, 44), bytes_per_line = big32(data, 48);
  uint32_t red = big32(data, 56), green = big32(data, 60), blue = big32(data, 64);
  uint32_t colors = big32(data, 76);
  if (format != 2 || (bits_per_pixel != 32 && bits_per_pixel != 24)) return 0;
  size_t start = size_t(header_size) + size_t(colors) * 12;
  if (data.size() < start + size_t(bytes_per_line) * height) return 0;
  shot.width = int(width);
  shot.height = int(height);
  shot.pixels.resize(size_t(width) * height);
  size_t bytes = bits_per_pixel / 8;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      size_t at = start + size_t(y) * bytes_per_line + x * bytes;
      uint32_t v = 0;
      for (size_t i = 0; i < bytes; ++i) {
        uint32_t b = uint8_t(data[at + i]);
        v |= byte_order == 0 ? b << (8 * i) : b << (8 * (bytes - 1 - i));
      }
      shot.pixels[size_t(y) * width + x] = uint32_t(channel(v, red)) << 16 |
                                           uint32_t(channel(v, green)) << 8 |
                                           uint32_t(channel(v, blue));
    }
  return 1;
}

int take_screenshot(const VirtualDisplay& d, const std::string& window, const std::string& path,
                    Screenshot& shot) {
  int code = 0;
  x_command(d, "xwd -silent -id " + window + " -out " + path, code);
  if (code != 0) return 0;
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse_dump(data, shot);
}

// The renderer's own picture of a script (vgx render), as 0xRRGGBB pixels.
int render_expected(const std::string& path, const std::string& png, std::vector<uint32_t>& rgb) {
  test_support::ProcessResult r = test_support::run_program("vgx", "render " + path + " " + png);
  if (r.exit_code != 0) return 0;
  platform::IndexedImage image;
  if (!platform::png_read_indexed(png.c_str(), image) || image.width != 640 || image.height != 350)
    return 0;
  rgb.resize(image.pixels.size());
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = image.palette[image.pixels[i]];
  return 1;
}

class ViewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = find_program("Xvfb");
    if (xvfb_.empty()) GTEST_SKIP() << "Xvfb is not installed: the window test cannot run";
    ASSERT_FALSE(find_program("xdotool").empty()) << "xdotool is missing (scripts/setup)";
    ASSERT_FALSE(find_program("xwd").empty()) << "xwd is missing (scripts/setup)";
    // One folder per test: ctest runs them side by side.
    work_ = std::string(CANVORA_BINARY_DIR) + "/tests/view_window/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string mk = "mkdir -p " + work_;
    ASSERT_EQ(std::system(mk.c_str()), 0);
    ASSERT_EQ(display_.start(xvfb_, work_ + "/xvfb.log"), 1) << "Xvfb did not start";
  }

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

  // The id of the window titled Canvora, waiting up to ten seconds for it.
  std::string find_window() {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      int code = 0;
      std::string id = x_command(display_, "xdotool search --name '^Canvora$'", code);
      if (code == 0 && !id.empty()) return id.substr(0, id.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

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

  std::string xvfb_, work_;
  VirtualDisplay display_;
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
      {"-u DISPLAY -u WAYLAND_DISPLAY", "vgx: cannot open a window: no display (DISPLAY is not set)\n"},
      {"-u WAYLAND_DISPLAY DISPLAY=:4711",
       "vgx: cannot open a window: the X display \":4711\" (DISPLAY) cannot be opened\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    // D-Bus, which SDL loads on the way, keeps memory past SDL_Quit under the sanitizers.
    test_support::ProcessResult r = test_support::run_command(
        std::string("env -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER ") + c.env +
        " ASAN_OPTIONS=detect_leaks=0 timeout 20 " +
        std::string(CANVORA_BINARY_DIR) + "/vgx view " + fixture);
    EXPECT_EQ(r.exit_code, 2) << r.out;
    EXPECT_EQ(r.out, c.line);
  }
}

}  // namespace
