// The help viewer driven by keys and the mouse over a small help file: the screens it goes to,
// the history behind BACK, where links are drawn, and the damaged files and topics it survives.

#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "help/help_compile.h"
#include "help/help_file.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "ui/help_hook.h"
#include "ui/message_box.h"
#include "ui/toolkit_fixture.h"

namespace {

std::vector<int> g_screens;  // topics of the screens shown, in order
std::string g_boxes;         // "[topic] text" of each message box

void watch(const char* kind, int topic, const char*) {
  if (std::string(kind) == "help") g_screens.push_back(topic);
}
void box(int topic, const char* text) {
  g_boxes += "[" + std::to_string(topic) + "] " + text + "\n";
}

constexpr int k_chain_start = 100, k_chain_length = 70;

std::vector<std::string> fixture_messages() {
  std::vector<std::string> m(k_chain_start + k_chain_length);
  m[1] = "Contents\n~Alpha~10 ~Beta~11\n~Gamma~12 ~Nothing~19";
  m[10] = "Alpha\nto ~Beta~11 then";
  m[11] = "Beta\n~Gamma~12";
  m[12] = "Gamma\nplain\n~Alpha~10";
  m[13] = "a message without a line end";
  m[14] = "Long";
  for (int i = 1; i <= 40; ++i) m[14] += "\nline " + std::to_string(i);
  m[15] = "Many links\n";
  for (int i = 0; i < 51; ++i) m[15] += i == 49 ? "~x~21" : i == 50 ? "~y~22" : "~z~20";
  m[16] = "Grid\n~A~20     ~B~21     ~C~22\n~D~23     ~E~24     ~F~25";
  m[17] = "Closer\n~Close~";
  m[18] = "Tilde\n~~ and ~Scene commands~20 ~next~21";
  m[19] = "Nothing\nno links here";
  for (int i = 20; i <= 25; ++i) m[size_t(i)] = "Target " + std::to_string(i) + "\nx";
  m[26] = "Loop A\n~B~27";
  m[27] = "Loop B\n~A~26";
  m[28] = "Open tilde\nsee ~here";
  for (int i = 0; i < k_chain_length; ++i) {
    const int t = k_chain_start + i;
    m[size_t(t)] = "Chain " + std::to_string(t) + "\n~next~" + std::to_string(t + 1);
  }
  return m;
}

// In a file of the test's own: the tests of this file run side by side in processes of their own.
std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string own = std::to_string(getpid()) + "_" + name;
  const std::string path = (std::filesystem::temp_directory_path() / own).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

struct Key {
  int scan, ch;
};
constexpr Key k_enter{platform::k_scan_enter, 13}, k_tab{platform::k_scan_tab, 9},
    k_shift_tab{platform::k_scan_tab, 0}, k_esc{platform::k_scan_escape, 27},
    k_back{48, 'b'}, k_contents{24, 'o'}, k_cancel{46, 'c'}, k_space{57, ' '},
    k_right{platform::k_scan_right, 0}, k_left{platform::k_scan_left, 0},
    k_up{platform::k_scan_up, 0}, k_down{platform::k_scan_down, 0}, k_x{45, 'x'};

int short_beeps() {
  int n = 0;
  for (const platform::ToneRecord& t : platform::headless_tones()) n += t.hz == 1000 && t.ms == 25;
  return n;
}

struct HelpViewer : ::testing::Test {
  void SetUp() override {
    toolkit_test::fresh_toolkit();
    g_screens.clear();
    g_boxes.clear();
    saved_output_ = platform::set_message_output({box, nullptr, nullptr});
    saved_watcher_ = platform::set_message_watcher(watch);
    ASSERT_NE(help_open(write_file("canvora_viewer.hlp", help_file_image(fixture_messages()))
                            .c_str()),
              nullptr);
  }
  void TearDown() override {
    help_close();
    platform::key_flush();
    platform::set_message_output(saved_output_);
    platform::set_message_watcher(saved_watcher_);
  }
  // Shows topic with the keys typed ahead; the viewer closes at the end of input at the latest.
  std::vector<int> run(int topic, const std::vector<Key>& keys) {
    for (const Key& k : keys) platform::headless_key(k.scan, k.ch);
    help_show(topic);
    return g_screens;
  }
  // Each a while after the one before, once the screen is up.
  static void click(int x, int y) {
    platform::headless_move(x, y, 300);
    platform::headless_buttons(platform::k_button_left, 20);
    platform::headless_buttons(0, 20);
  }

 private:
  platform::MessageOutput saved_output_{};
  platform::MessageWatcher saved_watcher_ = nullptr;
};

using Screens = std::vector<int>;

TEST_F(HelpViewer, BackReturnsThroughTheLinksFollowedToTheStart) {
  EXPECT_EQ(run(1, {k_enter, k_enter, k_enter, k_back, k_back, k_back, k_esc}),
            (Screens{1, 10, 11, 12, 11, 10, 1}));
  // The first screen of a call has no BACK: "B" only beeps there.
  g_screens.clear();
  const int beeps = short_beeps();
  EXPECT_EQ(run(10, {k_back, k_enter, k_back, k_back, k_esc}), (Screens{10, 11, 10}));
  EXPECT_EQ(short_beeps(), beeps + 2);
}

TEST_F(HelpViewer, KeysMoveTheHighlightAndChooseScreens) {
  struct Case {
    int topic;
    std::vector<Key> keys;
    Screens screens;
  };
  const Case cases[] = {
      {19, {k_enter}, {19, 1}},                          // no links, no BACK: the contents
      {1, {k_tab, k_tab, k_tab, k_enter, k_enter}, {1, 19, 1}},  // no links: BACK
      {1, {k_tab, k_tab, k_tab, k_tab, k_enter}, {1, 10}},      // Tab wraps
      {1, {k_shift_tab, k_space}, {1, 19}},                     // so does Shift+Tab
      {12, {k_contents}, {12, 1}},
      {12, {k_cancel, k_contents}, {12}},  // closed: "O" is left for the editor
      {12, {k_esc, k_contents}, {12}},
      {17, {k_enter, k_contents}, {17}},  // a link to topic 0 closes
      {28, {k_enter, k_contents}, {28}},  // so does the rest of a line after a lone tilde
      {12, {k_x, k_esc}, {12}},
      // The grid: A B C over D E F; the arrows from A.
      {16, {k_right, k_enter}, {16, 21}},
      {16, {k_down, k_enter}, {16, 23}},
      {16, {k_left, k_enter}, {16, 25}},  // nothing left of link 0: the previous, wrapping
      {16, {k_up, k_enter}, {16, 25}},
      {16, {k_right, k_right, k_right, k_enter}, {16, 25}},  // nothing right of C: below it
      {16, {k_down, k_right, k_enter}, {16, 24}},
      {16, {k_down, k_up, k_enter}, {16, 20}},
      {16, {k_down, k_right, k_up, k_enter}, {16, 21}},
      {16, {k_down, k_right, k_right, k_right, k_enter}, {16, 20}},  // past the last: the first
      {16, {k_right, k_left, k_enter}, {16, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.screens));
    g_screens.clear();
    platform::key_flush();
    EXPECT_EQ(run(c.topic, c.keys), c.screens);
  }
  // Without links every arrow and Tab beeps.
  g_screens.clear();
  const int beeps = short_beeps();
  run(19, {k_tab, k_shift_tab, k_up, k_down, k_left, k_right, k_esc});
  EXPECT_EQ(short_beeps(), beeps + 6);
}

TEST_F(HelpViewer, ClicksFollowLinksAndPressButtons) {
  click(20, 45);    // "Alpha": x 17, baseline 49
  click(400, 200);  // nothing there: a beep
  click(110, 318);  // with BACK shown CONTENTS stands at 101
  click(400, 318);  // without it CANCEL stands at 390
  const int beeps = short_beeps();
  help_show(1);
  EXPECT_EQ(g_screens, (Screens{1, 10, 1}));
  EXPECT_EQ(short_beeps(), beeps + 1);
  EXPECT_EQ(platform::headless_pending(), 0);
}

TEST_F(HelpViewer, ViewsOnPageOneAndGivesEverythingBack) {
  toolkit_test::random_picture(7);
  const auto before = toolkit_test::snapshot();
  platform::mouse_set_limits(10, 20, 300, 200);
  platform::g_toolkit.mouse_allowed = 0;
  run(1, {k_esc});
  EXPECT_TRUE(toolkit_test::screen_equals(before));
  EXPECT_EQ(gfx::getactivepage(), 0);
  EXPECT_EQ(gfx::getvisualpage(), 0);
  int x1, y1, x2, y2;
  platform::mouse_get_limits(x1, y1, x2, y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{10, 20, 300, 200}));
  EXPECT_EQ(platform::g_toolkit.mouse_allowed, 0);
  EXPECT_EQ(gfx::page_pixels(1)[200 * 640 + 300], 7) << "the screen is light grey";

  // In place: on page 0, its viewport cleared at the end; page 1 untouched.
  platform::g_toolkit.mouse_allowed = 1;
  gfx::setactivepage(1);
  gfx::cleardevice();
  gfx::setactivepage(0);
  gfx::setviewport(100, 100, 199, 149, 1);
  platform::headless_key(k_esc.scan, k_esc.ch);
  help_show_in_place(1);
  gfx::viewporttype vp;
  gfx::getviewsettings(&vp);
  EXPECT_EQ((std::vector<int>{vp.left, vp.top, vp.right, vp.bottom}),
            (std::vector<int>{100, 100, 199, 149}));
  gfx::setviewport(0, 0, 639, 349, 1);
  EXPECT_EQ(gfx::getpixel(150, 120), 0u);
  EXPECT_EQ(gfx::getpixel(300, 200), 7u) << "the viewer stays outside the viewport";
  const uint8_t* page1 = gfx::page_pixels(1);
  EXPECT_EQ(std::count(page1, page1 + 640 * 350, 0), 640 * 350);
  EXPECT_EQ(g_screens, (Screens{1, 1}));
}

// Pixels of page 1, where the viewer draws.
unsigned page1(int x, int y) { return gfx::page_pixels(1)[y * 640 + x]; }

TEST_F(HelpViewer, LinksStandWhereTheirTextIsAndTheHighlightInvertsThem) {
  // "~~ and " draws six characters: the link starts at 17 + 6 x 8 = 65, 14 characters wide, and
  // its highlight runs from two pixels before it to its end, over the rows above the baseline.
  run(18, {k_esc});
  EXPECT_EQ(page1(62, 45), 7u);
  EXPECT_EQ(page1(63, 45), 8u);
  EXPECT_EQ(page1(177, 45), 8u);
  EXPECT_EQ(page1(178, 45), 7u);
  EXPECT_EQ(page1(100, 49), 7u) << "the baseline row is not inverted";
  int blue = 0;
  for (int x = 65; x < 177; ++x)
    for (int y = 41; y <= 48; ++y) blue += page1(x, y) == 1;
  EXPECT_EQ(blue, 0) << "the highlighted link's blue is inverted";
  // Tab moves the highlight to "next": the first link is blue again on light grey.
  run(18, {k_tab, k_esc});
  for (int x = 65; x < 177; ++x)
    for (int y = 41; y <= 48; ++y) blue += page1(x, y) == 1;
  EXPECT_GT(blue, 50);
  EXPECT_EQ(page1(63, 45), 7u);
}

TEST_F(HelpViewer, LongScreensManyLinksAndTextWithoutLineEnds) {
  run(14, {k_esc});  // 40 lines: the 33rd (baseline 305) is the last above the buttons
  auto dark = [](int y1, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = 17; x < 150; ++x) n += page1(x, y) == 0;
    return n;
  };
  EXPECT_GT(dark(298, 305), 10);
  EXPECT_EQ(dark(306, 313), 0);

  // A 51st link is drawn, not recorded, and beeps: Shift+Tab from the first reaches the 50th.
  g_screens.clear();
  int beeps = short_beeps();
  EXPECT_EQ(run(15, {k_shift_tab, k_enter, k_esc}), (Screens{15, 21}));
  EXPECT_EQ(short_beeps(), beeps + 1);

  // No line end at all: a beep, the frame and the buttons, no title.
  g_screens.clear();
  beeps = short_beeps();
  EXPECT_EQ(run(13, {k_enter, k_esc}), (Screens{13, 1}));
  EXPECT_EQ(short_beeps(), beeps + 1);
  EXPECT_EQ(page1(320, 25), 7u);
}

TEST_F(HelpViewer, LoopsAndLongChainsKeepAHistoryThatEnds) {
  // Round a loop five times: BACK never shows the screen being shown.
  std::vector<Key> keys(10, k_enter);
  keys.insert(keys.end(), {k_back, k_back, k_back, k_esc});
  const int beeps = short_beeps();
  const Screens seen = run(26, keys);
  ASSERT_EQ(seen.size(), 13u);
  EXPECT_EQ(Screens(seen.end() - 2, seen.end()), (Screens{27, 26}));
  EXPECT_EQ(short_beeps(), beeps + 1);

  // 69 links deep: the history keeps the last 64 topics, the oldest dropped.
  g_screens.clear();
  keys.assign(k_chain_length - 1, k_enter);
  keys.insert(keys.end(), 66, k_back);
  keys.push_back(k_esc);
  const Screens chain = run(k_chain_start, keys);
  ASSERT_EQ(chain.size(), size_t(k_chain_length + 64));
  EXPECT_EQ(chain[k_chain_length - 1], k_chain_start + k_chain_length - 1);
  EXPECT_EQ(chain.back(), k_chain_start + k_chain_length - 1 - 64);
}

TEST_F(HelpViewer, BadTopicsAndDamagedFilesSayWhyAndGiveTheScreenBack) {
  toolkit_test::random_picture(3);
  const auto before = toolkit_test::snapshot();
  run(k_chain_start + k_chain_length + 5, {});
  run(-1, {});
  EXPECT_EQ(g_boxes, "[327] Can't view Help screen #175!\n");
  EXPECT_TRUE(toolkit_test::screen_equals(before));

  // The last link of the chain leads one past the last message.
  g_boxes.clear();
  g_screens.clear();
  EXPECT_EQ(run(k_chain_start + k_chain_length - 1, {k_enter}),
            (Screens{k_chain_start + k_chain_length - 1}));
  EXPECT_EQ(g_boxes, "[327] Can't view Help screen #170!\n");

  // An offset past the end of the file, and a last message without its zero byte.
  std::vector<std::string> m = {"", "Contents\n~Two~2", "Two\nno terminator"};
  std::vector<uint8_t> bytes = help_file_image(m);
  auto offset = [&](int i) { return bytes.data() + 2 + 4 * i; };  // little-endian, below 256
  bytes.pop_back();
  ASSERT_EQ(*offset(3), bytes.size() + 1);
  *offset(3) = uint8_t(bytes.size());
  help_close();
  ASSERT_NE(help_open(write_file("canvora_damaged.hlp", bytes).c_str()), nullptr);
  g_boxes.clear();
  g_screens.clear();
  EXPECT_EQ(run(1, {k_enter, k_esc}), (Screens{1, 2}));
  EXPECT_EQ(g_boxes, "");
  *offset(3) = 0xFF;  // message 2 ends beyond the end of the file
  help_close();
  ASSERT_NE(help_open(write_file("canvora_damaged.hlp", bytes).c_str()), nullptr);
  g_screens.clear();
  EXPECT_EQ(run(1, {k_enter, k_contents}), (Screens{1}));
  EXPECT_EQ(g_boxes, "[655] Can't read Help Message #2\n");
  EXPECT_TRUE(toolkit_test::screen_equals(before));
  EXPECT_EQ(gfx::getvisualpage(), 0);
}

// F1 in a message box and in a prompt's field reaches the viewer through the toolkit's hook; the
// box takes its keys again afterwards and the picture under it comes back.
TEST_F(HelpViewer, FOneInDialogsOpensTheViewerOverThem) {
  help_viewer_install();
  toolkit_test::random_picture(5);
  const auto before = toolkit_test::snapshot();
  const Key f1{platform::k_scan_f1, 0}, h{35, 'h'};
  for (const Key& k : {f1, k_enter, k_esc, h, k_esc, k_enter})
    platform::headless_key(k.scan, k.ch);
  ui::message_box_show(12, "Something happened");
  EXPECT_EQ(g_screens, (Screens{12, 10, 12}));
  char text[8] = "";
  for (const Key& k : {f1, k_esc, Key{30, 'a'}, k_enter}) platform::headless_key(k.scan, k.ch);
  EXPECT_EQ(ui::prompt_text(50, 40, text, 7, "Type", 19), 1);
  EXPECT_STREQ(text, "a");
  EXPECT_EQ(g_screens, (Screens{12, 10, 12, 19}));
  EXPECT_TRUE(toolkit_test::screen_equals(before));
  ui::set_help_hook(nullptr);
}

}  // namespace
