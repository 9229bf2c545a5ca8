// The topics the program's tables name, and the check that each has a help screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "help/help_compile.h"
#include "help/help_file.h"
#include "help/help_topics.h"

namespace {

// Topic and place must match in the same use. The place needs only to contain the text given, so
// the cases can quote just the telling part of it.
bool names(const std::vector<HelpTopicUse>& uses, int topic, const std::string& where) {
  return std::any_of(uses.begin(), uses.end(), [&](const HelpTopicUse& u) {
    return u.topic == topic && u.where.find(where) != std::string::npos;
  });
}

// The cases are samples and further uses are allowed; the loop at the end covers the whole list,
// where a topic of 0 or less would mean that a row without help was let in.
TEST(HelpTopics, TablesGiveRowFieldAndViewerTopicsButNoneOfNoHelp) {
  std::vector<HelpTopicUse> uses = help_topics_in_tables();
  struct Case {
    int topic;
    const char* where;
  } cases[] = {
      {125, "row 0 \"H\""},
      {631, "row 59"},
      {450, "row 4 \"c2#\" field \"Color\""},
      {853, "row 54"},
      {541, "field \"Segments\""},
      {help_topic_contents, "CONTENTS"},
      {help_topic_no_read, "Can't read Help Message"},
      {200, "menu Project item \"About Canvora"},
      {274, "item \"Current Help"},
      {55, "tool \"Line\""},
      {74, "Current Help for the tool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_TRUE(names(uses, c.topic, c.where));
  }
  for (const HelpTopicUse& u : uses) EXPECT_GT(u.topic, 0) << u.where;
}

TEST(HelpTopics, ReportsEveryUseWhoseTopicHasNoScreen) {
  // A file with screens for 1 and 125 only; 126 exists as an empty message (a gap).
  std::vector<std::string> messages(127);
  messages[1] = "Contents\nx";
  messages[125] = "Line home\nx";
  std::vector<uint8_t> bytes = help_file_image(messages);
  std::string path = (std::filesystem::temp_directory_path() / "canvora_topics.hlp").string();
  // The unnamed stream is closed at the end of this statement, before the file is opened for
  // reading.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_NE(help_open(path.c_str()), nullptr);
  std::vector<HelpTopicUse> uses = {{1, "a"}, {125, "b"}, {126, "gap"}, {900, "beyond"}};
  std::vector<HelpTopicUse> missing = help_topics_without_screen(uses);
  // No fixture closes the file here, so it is closed before the checks, where a failed ASSERT
  // would leave the test.
  help_close();
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0].where, "gap");
  EXPECT_EQ(missing[1].where, "beyond");
}

}  // namespace

namespace {

// Message boxes are called with their topic written as a number; every such number in the
// sources must have a screen in the help file that ships.
TEST(HelpTopics, EveryMessageTopicWrittenInTheSourcesHasAScreen) {
  std::filesystem::path src = std::filesystem::path(CANVORA_TEST_DIR) / ".." / "src";
  // The first group takes a number that is the whole first argument, as 332 in "msg_box(332,
  // text)"; the second takes the number after Cmd::help_topic. Topics given by a constant or an
  // expression are not found.
  std::regex call(
      R"((?:msg_box|show_help_topic|help_show|help_show_in_place)\(\s*(\d+)\s*[,)]|Cmd::help_topic,\s*(\d+))");
  std::vector<HelpTopicUse> uses;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    // The whole file is read as one string, so a call broken over two lines still matches. The
    // extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each match fills just one of the two groups, and the number is taken from that one.
    for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m)
      uses.push_back({std::stoi((*m)[(*m)[1].matched ? 1 : 2]), entry.path().filename().string()});
  }
  // With no uses the loop at the end would pass without having checked a single topic.
  ASSERT_FALSE(uses.empty()) << "no message calls found under " << src;
  std::string path = std::string(CANVORA_DATA_DIR) + "/CANVORA.HLP";
  ASSERT_NE(help_open(path.c_str()), nullptr);
  std::vector<HelpTopicUse> missing = help_topics_without_screen(uses);
  help_close();
  // ADD_FAILURE doesn't stop the test, so one run lists all the missing topics.
  for (const HelpTopicUse& m : missing) ADD_FAILURE() << "topic " << m.topic << " in " << m.where;
}

}  // namespace
