// The help viewer as a user meets it in the editor, driven through vgx play: the contents, links
// followed by mouse and keys, BACK through the history, and the help the menus and F1 open.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "help/help_compile.h"
#include "help/help_file.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "support/golden.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

// The "help N: title" lines of a play log, as topic and title.
struct Shown {
  int topic;
  std::string title;
  bool operator==(const Shown&) const = default;
};
std::vector<Shown> screens_shown(const std::string& log) {
  std::vector<Shown> out;
  const std::regex line(R"(\nhelp (\d+): ([^\n]*))");
  for (std::sregex_iterator m(log.begin(), log.end(), line), end; m != end; ++m)
    out.push_back({std::stoi((*m)[1]), (*m)[2]});
  return out;
}

// The shipped help file's word on a screen: its title and the targets of its links in order.
struct Screen {
  std::string title;
  std::vector<int> links;
};
Screen read_screen(int topic) {
  Screen s;
  std::vector<std::string_view> lines;
  const char* text = help_load_message(topic);
  if (!text || !help_split_message(text, s.title, lines)) return s;
  for (std::string_view l : lines)
    for (const HelpSpan& span : help_parse_line(l))
      if (span.kind == HelpSpan::topic_link) s.links.push_back(span.target);
  return s;
}

// A shot of the work folder put on page 0, to compare with a golden picture.
::testing::AssertionResult shot_matches(const test_support::WorkFolder& folder,
                                        const std::string& shot, const std::string& golden) {
  platform::IndexedImage image;
  const std::string path = (fs::path(folder.scratch.root) / shot).string();
  if (!platform::png_read_indexed(path.c_str(), image) || image.width != 640 ||
      image.height != 350)
    return ::testing::AssertionFailure() << "no 640 x 350 shot " << path;
  gfx::initgraph();
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) gfx::putpixel(x, y, image.pixels[size_t(y) * 640 + x]);
  return test_support::page_matches_golden(golden);
}

struct ShippedHelp : ::testing::Test {
  void SetUp() override {
    const std::string path = std::string(CANVORA_DATA_DIR) + "/CANVORA.HLP";
    ASSERT_NE(help_open(path.c_str()), nullptr);
  }
  void TearDown() override { help_close(); }
};

// Contents, a click on its first link, the second link of that screen by Tab and Enter, the first
// of the next by Enter; then BACK three times returns to the contents, and Escape to the picture.
TEST_F(ShippedHelp, LinksThreeDeepAndBackThroughTheHistory) {
  const Screen contents = read_screen(help_topic_contents);
  ASSERT_FALSE(contents.links.empty());
  const int t1 = contents.links[0];
  const Screen s1 = read_screen(t1);
  ASSERT_GE(s1.links.size(), 2u);
  const int t2 = s1.links[1];
  const Screen s2 = read_screen(t2);
  ASSERT_FALSE(s2.links.empty());
  const int t3 = s2.links[0];
  const Screen s3 = read_screen(t3);

  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "shot before.png\n"
      "key alt+F1\nwait 400\nshot contents.png\n"
      "click 40 70\nwait 400\nshot subject.png\n"  // the first link: line 4, from x 25
      "key Tab\nkey Enter\nwait 400\n"
      "key Enter\nwait 400\n"
      "key b\nwait 400\nkey b\nwait 400\nkey b\nwait 400\nshot again.png\n"
      "key Esc\nwait 400\nshot after.png\nkey alt+x\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::vector<Shown> want = {{1, contents.title}, {t1, s1.title}, {t2, s2.title},
                                   {t3, s3.title},      {t2, s2.title}, {t1, s1.title},
                                   {1, contents.title}};
  EXPECT_EQ(screens_shown(r.out), want) << r.out;
  EXPECT_TRUE(shot_matches(folder, "contents.png", "help_contents"));
  EXPECT_TRUE(shot_matches(folder, "subject.png", "help_subject"));
  EXPECT_EQ(folder.scratch.get("again.png"), folder.scratch.get("contents.png"));
  EXPECT_EQ(folder.scratch.get("after.png"), folder.scratch.get("before.png"));
}

// About Canvora and Help on Menus from the Project menu, F1 for the tool in hand, Alt-F1.
TEST_F(ShippedHelp, MenusAndKeysOpenTheirTopics) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "move 30 5\npress right\nwait 200\nmove 40 22\nwait 200\nrelease right\nwait 400\n"
      "key Esc\nwait 300\n"
      "key alt+h\nwait 300\n"
      "move 30 5\npress right\nwait 200\nmove 40 58\nwait 200\nrelease right\nwait 400\n"
      "key Esc\nwait 300\nkey Esc\nwait 300\n"
      "key F1\nwait 300\nkey Esc\nwait 300\n"
      "key r\nkey F1\nwait 300\nkey Esc\nwait 300\n"
      "key alt+F1\nwait 300\nkey Esc\nwait 300\nkey alt+x\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  std::vector<int> topics;
  for (const Shown& s : screens_shown(r.out)) topics.push_back(s.topic);
  EXPECT_EQ(topics, (std::vector<int>{help_topic_about, 274, 55, 51, help_topic_contents})) << r.out;
}

// A help file damaged after start-up checked its index: the viewer says which message it cannot
// get, closes, and the editor goes on. A short index stops the start itself, with code 20.
TEST(DamagedHelp, TheViewerSaysWhatItCannotReadAndTheEditorGoesOn) {
  const std::vector<std::string> messages = {"", "Contents\n~Two~2", "Two\nnever shown"};
  auto put_u32 = [](std::vector<uint8_t>& b, int entry, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[size_t(2 + 4 * entry + i)] = uint8_t(v >> (8 * i));
  };
  std::vector<uint8_t> past_end = help_file_image(messages);
  // Message 2 starts 64 KiB past where it should: message 1's 16-bit length is still right.
  const uint32_t start2 = uint32_t(past_end[10] | past_end[11] << 8);
  put_u32(past_end, 2, start2 + 65536);
  std::vector<uint8_t> end_beyond = help_file_image(messages);
  put_u32(end_beyond, 3, uint32_t(end_beyond.size()) + 40);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  const Case cases[] = {
      {"offset past the end", past_end, "message 654: Can't locate Help Message #2"},
      {"end beyond the file", end_beyond, "message 655: Can't read Help Message #2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::WorkFolder folder;
    folder.scratch.put("CANVORA.HLP", std::string(c.bytes.begin(), c.bytes.end()));
    const test_support::ProcessResult r = folder.play(
        "shot before.png\nkey alt+F1\nwait 400\nkey Enter\nwait 400\nkey Enter\nwait 400\n"
        "shot after.png\nkey F1\nwait 400\nkey Esc\nwait 400\nkey alt+x\n",
        "-n");
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("help 1: Contents\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("message 327: Can't view Help screen #55!"), std::string::npos) << r.out;
    EXPECT_EQ(folder.scratch.get("after.png"), folder.scratch.get("before.png"));
  }

  std::vector<uint8_t> short_index = help_file_image(messages);
  short_index.resize(9);
  test_support::WorkFolder folder;
  folder.scratch.put("CANVORA.HLP", std::string(short_index.begin(), short_index.end()));
  const test_support::ProcessResult r = folder.play("key x\n", "-n");
  EXPECT_EQ(r.exit_code, 20) << r.out;
  EXPECT_NE(r.out.find("Can't read index in \"CANVORA.HLP\""), std::string::npos) << r.out;
}

}  // namespace
