/*
 * Checks the console's coloured output on three kinds of target. Colours are set as state first
 * and take effect at the next write, as escapes on a terminal and not at all in a plain file. A
 * temporary file and a pseudo-terminal stand for the two cases.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

std::string read_all(FILE* f) {
  std::rewind(f);
  std::string s;
  int c;
  while ((c = std::fgetc(f)) != EOF) s += char(c);
  return s;
}

TEST(ConsoleTest, EscapesFollowThePcColourOrder) {
  struct Case {
    int fg, bg;
    const char* escape;
  };
  // PC colours hold blue in bit 0 and red in bit 2, the reverse of the escape codes, and 8 means
  // bright. So 12 = 8 + 4 is bright red, 91.
  const Case cases[] = {
      {7, 0, "\x1b[37;40m"},  {1, 0, "\x1b[34;40m"},  {4, 0, "\x1b[31;40m"},
      {6, 1, "\x1b[33;44m"},  {12, 0, "\x1b[91;40m"}, {14, 0, "\x1b[93;40m"},
      {15, 4, "\x1b[97;41m"}, {8, 3, "\x1b[90;46m"},  {9, 0, "\x1b[94;40m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fg << " on " << c.bg);
    EXPECT_EQ(console_escape(c.fg, c.bg), c.escape);
  }
}

TEST(ConsoleTest, PlainTextWhenNotATerminal) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  console_set_color(14);
  // Nine characters, seven for the version and three for " - " make 19.
  EXPECT_EQ(console_printf(f, "CANVORA v%-7.7s - ", "1.50.00"), 19);
  console_set_color(15);
  console_write(f, "done\n");
  console_clear(f);
  EXPECT_EQ(read_all(f), "CANVORA v1.50.00 - done\n");
  std::fclose(f);
  console_set_color(7);
}

TEST(ConsoleTest, ColouredOnATerminal) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  FILE* tty = std::fopen(ptsname(master), "w");
  ASSERT_NE(tty, nullptr);
  console_set_color(12);
  console_set_background(0);
  console_write(tty, "ERROR: ");
  console_set_color(7);
  std::fclose(tty);
  char buf[256];
  ssize_t n = read(master, buf, sizeof buf);
  close(master);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, size_t(n)), "\x1b[91;40mERROR: \x1b[0m");
}

TEST(ConsoleTest, WaitKeyReturnsAtOnceWithoutATerminal) {
  if (isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is a terminal";
  EXPECT_EQ(console_wait_key(), -1);
}

}  // namespace
}  // namespace platform
