// Reading CANVORA.HLP: the index, the messages, and every way a damaged file is refused.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/help_compile.h"
#include "help/help_file.h"

namespace {

std::string temp_path(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("canvora_help_" + name)).string();
}

std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = temp_path(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Opens path and returns what help_open printed; opened tells whether it succeeded.
std::string open_capturing(const std::string& path, bool& opened) {
  testing::internal::CaptureStderr();
  opened = help_open(path.c_str()) != nullptr;
  return testing::internal::GetCapturedStderr();
}

class HelpFileTest : public testing::Test {
 protected:
  void TearDown() override { help_close(); }
};

TEST_F(HelpFileTest, ReadsEveryMessageOfACompiledFile) {
  std::vector<std::string> messages = {"", "Contents\nline one\r\nline two", "Third\n~Back~1"};
  std::string path = write_file("good.hlp", help_file_image(messages));
  HelpFile* h = help_open(path.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h, help_file());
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
    EXPECT_EQ(text, h->buffer);
  }
}

TEST_F(HelpFileTest, OpenRefusesDamagedOrMissingFiles) {
  std::vector<uint8_t> short_index = {3, 0, 6, 0, 0, 0, 7, 0};  // N = 3, one entry and a half
  struct Case {
    const char* name;
    std::string path;
    const char* message;
  } cases[] = {
      {"device", "HELP/NUL.HLP", "That is not a valid help filename"},
      {"missing", temp_path("does_not_exist.hlp"), "Can't find help file"},
      {"empty", write_file("empty.hlp", {}), "Can't read index header in"},
      {"one byte", write_file("one.hlp", {2}), "Can't read index header in"},
      {"short index", write_file("short.hlp", short_index), "Can't read index in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool opened = true;
    std::string said = open_capturing(c.path, opened);
    EXPECT_FALSE(opened);
    EXPECT_EQ(help_file(), nullptr);
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
  }
}

TEST_F(HelpFileTest, LoadReportsEachFailureWithItsTopic) {
  // The index is bent so that message 2 runs on past the end of the file and message 3 starts
  // beyond it; message 1 stays whole.
  std::vector<uint8_t> image = help_file_image({"Zero\n", "One\n", "Two\n", "Three\n"});
  uint32_t end = uint32_t(image.size());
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    testing::internal::CaptureStderr();
    EXPECT_EQ(help_load_message(c.topic), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
  }
  ASSERT_NE(help_load_message(1), nullptr);
  EXPECT_STREQ(help_load_message(1), "One\n");
}

TEST_F(HelpFileTest, AMessageLongerThanTheBufferIsRefusedNotOverrun) {
  std::string long_text(help_buffer_size + 10, 'x');
  std::string fits(help_buffer_size - 1, 'y');
  std::string path = write_file("long.hlp", help_file_image({"", long_text, fits}));
  ASSERT_NE(help_open(path.c_str()), nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(help_load_message(1), nullptr);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Can't read Help Message #1"), std::string::npos) << said;
  ASSERT_NE(help_load_message(2), nullptr);
  EXPECT_EQ(std::string(help_load_message(2)), fits);
}

TEST_F(HelpFileTest, AnEmptyIndexHoldsNoMessages) {
  std::string path = write_file("none.hlp", {0, 0});
  HelpFile* h = help_open(path.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->message_count, -1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(help_load_message(0), nullptr);
  testing::internal::GetCapturedStderr();
}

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
