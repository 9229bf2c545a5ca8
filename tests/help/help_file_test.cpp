// Reading CANVORA.HLP: the index, the messages, and every way a damaged file is refused.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "help/help_compile.h"
#include "help/help_file.h"
#include "platform/message_hook.h"
#include "shell/directories.h"

namespace {

// Every message the help file shows, as "[topic] text", "error: text" or "sys: text".
std::string g_said;

void box(int topic, const char* text) {
  g_said += "[" + std::to_string(topic) + "] " + text + "\n";
}
void error(const char* text) { g_said += std::string("error: ") + text + "\n"; }
// The second argument is dropped, so the expected strings in the tests hold the first text alone.
void sys_error(const char* text, const char*) { g_said += std::string("sys: ") + text + "\n"; }

std::string temp_path(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("canvora_help_" + name)).string();
}

// The stream is closed when the function returns, so the bytes are on disk before a caller opens
// the path. Truncating keeps the tail of a longer file from an earlier run out of the damaged-file
// cases.
std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = temp_path(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// Writes the low byte first, the order of the index entries, over bytes already there: b must hold
// at least at + 4 of them, since nothing is grown.
void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Puts the three recorders in place of the message output for one test and restores the previous
// output afterwards. Closing the file in TearDown covers tests that stop early at a failed ASSERT.
class HelpFileTest : public testing::Test {
 protected:
  void SetUp() override {
    g_said.clear();
    saved_ = platform::set_message_output({box, error, sys_error});
  }
  void TearDown() override {
    help_close();
    platform::set_message_output(saved_);
  }
  // What the help file said since the last call.
  std::string said() { return std::exchange(g_said, std::string()); }

 private:
  platform::MessageOutput saved_{};
};

TEST_F(HelpFileTest, ReadsEveryMessageOfACompiledFile) {
  std::vector<std::string> messages = {"", "Contents\nline one\r\nline two", "Third\n~Back~1"};
  std::string path = write_file("good.hlp", help_file_image(messages));
  HelpFile* h = help_open(path.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h, help_file());
  // The index has one entry more than there are messages, because the last entry marks where the
  // last message ends. Three messages therefore take four entries.
  EXPECT_EQ(h->message_count, 3);
  EXPECT_EQ(h->current, -1);
  EXPECT_EQ(std::string(h->name), path);
  // Read out of order, so each load must seek rather than follow on.
  for (int topic : {2, 0, 1, 2}) {
    SCOPED_TRACE(topic);
    const char* text = help_load_message(topic);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), messages[size_t(topic)]);
    EXPECT_EQ(h->current, topic);
    // The text returned is the file's own buffer, the same for each topic, so a caller that needs
    // a message after the next load must copy it.
    EXPECT_EQ(text, h->buffer);
  }
}

// The first directory is left empty, so the search has to go on past it. The name kept is the
// directory followed by the name as asked for, in capitals, although the file on disk is in lower
// case.
TEST_F(HelpFileTest, ABareNameIsFoundAlongTheConfigurationDirectories) {
  // Two configuration directories; the file sits in the second under a lower-case name.
  std::filesystem::path base = std::filesystem::temp_directory_path() / "canvora_help_dirs";
  std::filesystem::create_directories(base / "first");
  std::filesystem::create_directories(base / "second");
  std::vector<uint8_t> image = help_file_image({"", "Contents\nx"});
  std::ofstream((base / "second" / "canvora.hlp").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  // Leaves just the two directories below on the list. It is cleared again right after the open,
  // so that later tests don't search them; the load at the end shows that an open file no longer
  // needs the list.
  clear_directory_config();
  for (const char* dir : {"first/", "second/"}) {
    std::string d = (base / dir).string();
    list_append(&search_lists[dir_config], strdup(d.c_str()));
  }
  HelpFile* h = help_open("CANVORA.HLP");
  clear_directory_config();
  ASSERT_NE(h, nullptr) << said();
  EXPECT_EQ(std::string(h->name), (base / "second").string() + "/CANVORA.HLP");
  EXPECT_STREQ(help_load_message(1), "Contents\nx");
}

TEST_F(HelpFileTest, OpenRefusesDamagedOrMissingFiles) {
  std::vector<uint8_t> short_index = {3, 0, 6, 0, 0, 0, 7, 0};  // N = 3, one entry and a half
  struct Case {
    const char* name;
    std::string path;
    std::string message;  // the whole report, or its start when the path is a temporary one
  } cases[] = {
      {"device", "HELP/NUL.HLP", "error: That is not a valid help filename\n"},
      {"missing", "/nonexistent/CANVORA.HLP",
       "sys: Can't find help file \"/nonexistent/CANVORA.HLP\"\n"},
      {"not on the search list", "NOSUCH.HLP", "sys: Can't find help file \"NOSUCH.HLP\"\n"},
      {"empty", write_file("empty.hlp", {}), "sys: Can't read index header in \""},
      {"one byte", write_file("one.hlp", {2}), "sys: Can't read index header in \""},
      {"short index", write_file("short.hlp", short_index), "sys: Can't read index in \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(help_open(c.path.c_str()), nullptr);
    // A refused open must also leave no current file behind.
    EXPECT_EQ(help_file(), nullptr);
    std::string report = said();
    // For the temporary files the path follows the quote, so just the start is compared.
    EXPECT_EQ(report.substr(0, c.message.size()), c.message);
    // The first line end must be the last character, which rules out a second report. An empty
    // report would get through here, as npos on both sides, but it fails the comparison above.
    EXPECT_EQ(report.find('\n'), report.size() - 1) << "one report: " << report;
  }
}

TEST_F(HelpFileTest, LoadReportsEachFailureWithItsTopic) {
  // The index is bent so that message 2 runs on past the end of the file and message 3 starts
  // beyond it; message 1 stays whole.
  std::vector<uint8_t> image = help_file_image({"Zero\n", "One\n", "Two\n", "Three\n"});
  uint32_t end = uint32_t(image.size());
  // Entry i stands at 2 + 4 * i, after the two-byte count, and message i runs from entry i to
  // entry i + 1. Entry 3 is both the end of message 2 and the start of message 3, so this one
  // change makes the first fail while reading and the second while being located. Entry 4 then
  // keeps message 3 a positive 40 bytes long.
  put_u32(image, 2 + 4 * 3, end + 100);
  put_u32(image, 2 + 4 * 4, end + 140);
  std::string path = write_file("bent.hlp", image);
  ASSERT_NE(help_open(path.c_str()), nullptr);
  struct Case {
    int topic;
    const char* message;
  } cases[] = {
      {-1, "[653] Help Message #-1 out of range"},
      {4, "[653] Help Message #4 out of range"},
      {2, "[655] Can't read Help Message #2"},
      {3, "[654] Can't locate Help Message #3"},
  };
  // The valid topics are 0 to 3, so -1 and 4 are the nearest ones outside on either side.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    EXPECT_EQ(help_load_message(c.topic), nullptr);
    EXPECT_EQ(said(), std::string(c.message) + "\n");
  }
  // Failed loads must leave the file open and usable: a whole message still loads after four
  // failures.
  ASSERT_NE(help_load_message(1), nullptr);
  EXPECT_STREQ(help_load_message(1), "One\n");
}

TEST_F(HelpFileTest, AMessageLongerThanTheBufferIsRefusedNotOverrun) {
  std::string long_text(help_buffer_size + 10, 'x');
  // One byte short of the buffer is the longest text that fits, as the closing zero byte takes the
  // last place.
  std::string fits(help_buffer_size - 1, 'y');
  std::string path = write_file("long.hlp", help_file_image({"", long_text, fits}));
  ASSERT_NE(help_open(path.c_str()), nullptr);
  EXPECT_EQ(help_load_message(1), nullptr);
  EXPECT_EQ(said(), "[655] Can't read Help Message #1\n");
  ASSERT_NE(help_load_message(2), nullptr);
  EXPECT_EQ(std::string(help_load_message(2)), fits);
}

TEST_F(HelpFileTest, AnEmptyIndexHoldsNoMessages) {
  std::string path = write_file("none.hlp", {0, 0});
  HelpFile* h = help_open(path.c_str());
  ASSERT_NE(h, nullptr);
  // The count is the number of index entries less one, so an index of none gives -1 and even topic
  // 0 is out of range.
  EXPECT_EQ(h->message_count, -1);
  EXPECT_EQ(help_load_message(0), nullptr);
  EXPECT_EQ(said(), "[653] Help Message #0 out of range\n");
}

// A carriage return and a line feed each end a line by themselves, so the pair counts as two:
// "Title\r\nA" gives an empty line before "A". A line end that closes the text adds no empty line
// after it, and a text without one gives 0 instead of 1.
TEST(HelpMessage, SplitsTitleAndLinesAtEitherLineEnd) {
  struct Case {
    const char* text;
    const char* title;
    std::vector<std::string> lines;
  } cases[] = {
      {"Title\nA\nB", "Title", {"A", "B"}}, {"Title\nA\n", "Title", {"A"}},
      {"Title\r\nA", "Title", {"", "A"}},   {"Title\rA\rB\n", "Title", {"A", "B"}},
      {"Title\n\nA", "Title", {"", "A"}},   {"Only a title\n", "Only a title", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string title;
    std::vector<std::string_view> lines;
    ASSERT_EQ(help_split_message(c.text, title, lines), 1);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
  }
  std::string title;
  std::vector<std::string_view> lines;
  EXPECT_EQ(help_split_message("no line end at all", title, lines), 0);
}

}  // namespace
