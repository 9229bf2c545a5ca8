#pragma once
// A virtual X server for the tests that run a program in a real window: starting programs with
// their own environment, waiting for them, the server itself, X commands bounded in time and
// window screenshots in the X window dump format.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/png.h"
#include "support/run_process.h"

namespace x_display {

using Clock = std::chrono::steady_clock;

inline std::string find_program(const std::string& name) {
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

// Starts argv with extra environment (in folder dir unless empty); output goes to log. Returns
// the pid or -1.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& log, int keep_fd = -1, const std::string& dir = "") {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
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
inline int wait_exit(pid_t pid, std::chrono::milliseconds timeout, bool& ended) {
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

inline void stop(pid_t pid) {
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
inline std::string x_command(const VirtualDisplay& d, const std::string& cmd, int& code) {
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

inline uint32_t big32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
         uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}

inline int channel(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  return int((pixel & mask) >> shift);
}

// Parses a 24- or 32-bit ZPixmap dump. Returns 1, or 0 for anything else.
inline int parse_dump(const std::string& data, Screenshot& shot) {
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

inline int take_screenshot(const VirtualDisplay& d, const std::string& window,
                           const std::string& path, Screenshot& shot) {
  int code = 0;
  x_command(d, "xwd -silent -id " + window + " -out " + path, code);
  if (code != 0) return 0;
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse_dump(data, shot);
}

// The 640 x 350 palette PNG at path (a shot of vgx play or vgx render) as 0xRRGGBB pixels.
// Returns 1, or 0 when it is no such picture.
inline int read_picture(const std::string& png, std::vector<uint32_t>& rgb) {
  platform::IndexedImage image;
  if (!platform::png_read_indexed(png.c_str(), image) || image.width != 640 || image.height != 350)
    return 0;
  rgb.resize(image.pixels.size());
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = image.palette[image.pixels[i]];
  return 1;
}

// The id of the window titled Canvora, waiting up to ten seconds for it.
inline std::string find_canvora_window(const VirtualDisplay& display) {
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    int code = 0;
    std::string id = x_command(display, "xdotool search --name '^Canvora$'", code);
    if (code == 0 && !id.empty()) return id.substr(0, id.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// A test with a virtual X server of its own and a work folder of its own below the build tree,
// tests/<folder()>/<test name>, since ctest runs the tests side by side. Skipped without Xvfb.
class WindowTest : public ::testing::Test {
 protected:
  virtual const char* folder() const = 0;

  void SetUp() override {
    xvfb_ = find_program("Xvfb");
    if (xvfb_.empty()) GTEST_SKIP() << "Xvfb is not installed: the window test cannot run";
    ASSERT_FALSE(find_program("xdotool").empty()) << "xdotool is missing (scripts/setup)";
    ASSERT_FALSE(find_program("xwd").empty()) << "xwd is missing (scripts/setup)";
    work_ = std::string(CANVORA_BINARY_DIR) + "/tests/" + folder() + "/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(work_);
    ASSERT_EQ(display_.start(xvfb_, work_ + "/xvfb.log"), 1) << "Xvfb did not start";
  }
  // For the SetUp of a test built on this one: whether it may go on.
  bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

  std::string xvfb_, work_;
  VirtualDisplay display_;
};

}  // namespace x_display
