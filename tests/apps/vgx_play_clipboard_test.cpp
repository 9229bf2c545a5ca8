// The clipboard commands as a user meets them through vgx play: Save Clipboard writes the
// captured image as an icon file and asks before replacing one, Destroy Clipboard reports what
// it did, and a Paste Lock makes the paste tool ask nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/png.h"
#include "support/golden.h"
#include "support/work_folder.h"

namespace {

using test_support::WorkFolder;

int word_at(const std::string& bytes, size_t at) {
  return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8;
}

// A 16 x 11 capture of a filled bar: the file holds header words 15 and 10 and the planes,
// 6 + 4 x 11 x 2 bytes. Saving under the same name asks first; NO leaves the file as it was.
TEST(PlayClipboard, SaveClipboardWritesTheCaptureAsAnIconFile) {
  WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key ctrl+w\nwait 300\nkey Enter\n"
      "key b\nmove 20 20\npress left\nmove 60 50\nrelease left\n"
      "key g\nmove 25 25\npress left\nmove 40 35\nrelease left\n"
      "key ctrl+w\nwait 500\ntype clip\nkey Enter\nwait 300\n"
      "key ctrl+w\nwait 500\ntype clip\nkey Enter\nwait 300\nkey n\nwait 300\n",
      "-n");
  EXPECT_NE(r.out.find("message 318: The Clipboard has not been created yet"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("file written: ICONS/CLIP.ICN"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("question 386: Overwrite file CLIP.ICN?"), std::string::npos) << r.out;
  const std::string icon = folder.scratch.get("ICONS/CLIP.ICN");
  ASSERT_EQ(icon.size(), 6u + 4 * 11 * 2);
  EXPECT_EQ(word_at(icon, 0), 15);
  EXPECT_EQ(word_at(icon, 2), 10);
  EXPECT_NE(icon.substr(4, 80), std::string(80, '\0')) << "the bar's pixels are in the planes";
}

TEST(PlayClipboard, DestroyTwiceSaysWhatItDid) {
  WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key g\nmove 10 10\npress left\nmove 25 20\nrelease left\n"
      "key ctrl+d\nwait 300\nkey Enter\nkey ctrl+d\nwait 300\nkey Enter\n",
      "-n");
  const size_t first = r.out.find("message 317: Clipboard destroyed");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("message 318: The Clipboard has not been created yet", first),
            std::string::npos)
      << r.out;
}

}  // namespace

namespace {

// A capture saved as an icon and loaded back elsewhere with each paste mode: on the cleared
// screen the COPY leaves the same pixels as the capture's source.
TEST(PlayClipboard, LoadIconPlacesTheSavedCaptureAndAppendsIt) {
  WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key b\nmove 20 20\npress left\nmove 60 50\nrelease left\n"
      "key g\nmove 25 25\npress left\nmove 40 35\nrelease left\n"
      "key ctrl+w\nwait 500\ntype clip\nkey Enter\nwait 300\n"
      "key ctrl+l\nwait 500\ntype clip\nkey Enter\nwait 300\nkey n\nwait 300\n"
      "move 200 100\nwait 100\npress left\nwait 50\nrelease left\nwait 300\nkey c\nwait 300\nshot "
      "placed.png\n"
      "key alt+x\nwait 300\nkey Enter\nwait 500\ntype placed\nkey Enter\nwait 500\n",
      "-n");
  EXPECT_NE(r.out.find("question 387: Put Icon on Clipboard too?"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("file written: VGX/PLACED.VGX"), std::string::npos) << r.out;
  const std::string objects =
      test_support::run_program("vgx", "list --values " + folder.path("VGX/PLACED.VGX")).out;
  EXPECT_NE(objects.find("33 6 200 100 0 0 1 0\tICONS\\CLIP\n"), std::string::npos) << objects;
  platform::IndexedImage shot;
  ASSERT_TRUE(platform::png_read_indexed(folder.path("placed.png").c_str(), shot));
  ASSERT_EQ(shot.width, 640);
  int differing = 0, bar = 0;
  for (int y = 0; y <= 10; ++y)
    for (int x = 0; x <= 15; ++x) {
      const uint8_t source = shot.pixels[size_t(25 + y) * 640 + size_t(25 + x)];
      differing += shot.pixels[size_t(100 + y) * 640 + size_t(200 + x)] != source;
      bar += source != 0;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(bar, 16 * 11) << "the source is all bar";
}

// Load Icon with Clipboard Lock on asks nothing about the clipboard and records the icon as
// loaded onto it; Escape at "Paste Modes" once the outline is placed appends nothing.
TEST(PlayClipboard, LoadIconWithTheLockOnOrLeftAtThePasteMode) {
  struct Case {
    const char* name;
    const char* before_load;   // keys before Load Icon
    const char* clip_answer;   // to "Put Icon on Clipboard too?", "" when not asked
    const char* paste_key;     // at "Paste Modes"
    bool asked;                // whether the clipboard question was asked
    const char* object;        // the icon's line in the saved scene, "" for none
  };
  const Case cases[] = {
      {"lock on", "key alt+c\nwait 300\nkey y\nwait 300\n", "", "key c", false,
       "33 6 200 100 0 1 1 0\tICONS\\CLIP\n"},
      {"escape", "", "key n\nwait 300\n", "key Esc", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder;
    const test_support::ProcessResult r = folder.play(
        std::string("key b\nmove 20 20\npress left\nmove 60 50\nrelease left\n"
                    "key g\nmove 25 25\npress left\nmove 40 35\nrelease left\n"
                    "key ctrl+w\nwait 500\ntype clip\nkey Enter\nwait 300\n") +
            c.before_load + "key ctrl+l\nwait 500\ntype clip\nkey Enter\nwait 300\n" +
            c.clip_answer +
            "move 200 100\nwait 100\npress left\nwait 50\nrelease left\nwait 300\n" +
            c.paste_key +
            "\nwait 300\nkey alt+x\nwait 300\nkey Enter\nwait 500\ntype placed\nkey Enter\n"
            "wait 500\n",
        "-n");
    EXPECT_EQ(r.out.find("question 387: Put Icon on Clipboard too?") != std::string::npos, c.asked)
        << r.out;
    ASSERT_NE(r.out.find("file written: VGX/PLACED.VGX"), std::string::npos) << r.out;
    const std::string objects =
        test_support::run_program("vgx", "list --values " + folder.path("VGX/PLACED.VGX")).out;
    if (*c.object) {
      EXPECT_NE(objects.find(c.object), std::string::npos) << objects;
    } else {
      EXPECT_EQ(objects.find("ICONS\\CLIP"), std::string::npos) << objects;
      EXPECT_NE(objects.find("\n"), std::string::npos) << "the bar and the capture are listed";
    }
  }
}

}  // namespace

namespace {

platform::IndexedImage read_shot(const std::string& file) {
  platform::IndexedImage shot;
  if (!platform::png_read_indexed(file.c_str(), shot)) shot.width = 0;
  return shot;
}

// A 10 x 10 rectangle shows as 15 x 12 cells in a 174 x 140 window in the middle of the
// screen; a key closes it and leaves the screen as it was.
TEST(PlayMagnify, TheWindowShowsTheCellsUntilAKey) {
  WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key b\nmove 20 20\npress left\nmove 60 50\nrelease left\nkey m\nwait 100\n"
      "shot before.png\nmove 15 15\npress left\nmove 24 24\nrelease left\nwait 300\n"
      "shot magnify.png\nkey a\nwait 300\nshot after.png\n",
      "-n");
  const platform::IndexedImage before = read_shot(folder.path("before.png"));
  const platform::IndexedImage shown = read_shot(folder.path("magnify.png"));
  const platform::IndexedImage after = read_shot(folder.path("after.png"));
  ASSERT_EQ(shown.width, 640) << r.out;
  ASSERT_EQ(after.width, 640) << r.out;
  const auto at = [](const platform::IndexedImage& image, int x, int y) {
    return image.pixels[size_t(y) * 640 + size_t(x)];
  };
  // The grid's corner is at (238, 109): cell (5, 5) is the bar's corner pixel (20, 20),
  // cell (0, 0) the background at (15, 15).
  EXPECT_NE(at(before, 20, 20), at(before, 15, 15));
  EXPECT_EQ(at(shown, 238 + 5 * 15, 109 + 5 * 12), at(before, 20, 20));
  EXPECT_EQ(at(shown, 238 + 5 * 15 + 14, 109 + 5 * 12 + 11), at(before, 20, 20));
  EXPECT_EQ(at(shown, 238 + 4 * 15 + 14, 109 + 4 * 12 + 11), at(before, 15, 15));
  EXPECT_TRUE(before.pixels == after.pixels) << "closing gives the screen back";
  gfx::initgraph();
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) gfx::putpixel(x, y, at(shown, x, y));
  EXPECT_TRUE(test_support::page_matches_golden("magnify_window"));
}

}  // namespace

namespace {

// A cell painted in the zoom editor, saved from it, loaded back elsewhere: the loaded icon
// shows the edited pixels.
TEST(PlayZoom, ACellPaintedAndSavedLoadsBackEdited) {
  WorkFolder folder;
  // The 20 x 15 rectangle (10, 10)-(29, 24) puts its grid's corner at (142, 42).
  const test_support::ProcessResult r = folder.play(
      "key b\nmove 20 20\npress left\nmove 60 50\nrelease left\n"
      "key z\nmove 10 10\npress left\nmove 29 24\nrelease left\nwait 500\n"
      "move 149 48\npress left\nwait 50\nrelease left\nwait 100\nshot zoom.png\n"
      "key s\nwait 500\ntype edited\nkey Enter\nwait 500\nkey Esc\nwait 500\n"
      "key ctrl+l\nwait 500\ntype edited\nkey Enter\nwait 300\nkey n\nwait 300\n"
      "move 100 200\nwait 100\npress left\nwait 50\nrelease left\nwait 300\nkey c\nwait 300\n"
      "shot loaded.png\n",
      "-n");
  EXPECT_NE(r.out.find("file written: ICONS/EDITED.ICN"), std::string::npos) << r.out;
  const std::string icon = folder.scratch.get("ICONS/EDITED.ICN");
  ASSERT_EQ(icon.size(), 6u + 4 * 15 * 3) << r.out;
  EXPECT_EQ(word_at(icon, 0), 19);
  EXPECT_EQ(word_at(icon, 2), 14);
  const platform::IndexedImage loaded = read_shot(folder.path("loaded.png"));
  ASSERT_EQ(loaded.width, 640) << r.out;
  const auto at = [&](int x, int y) { return loaded.pixels[size_t(y) * 640 + size_t(x)]; };
  EXPECT_EQ(at(100, 200), 15) << "the painted cell";
  EXPECT_EQ(at(101, 200), 0);
  EXPECT_EQ(at(110, 210), 15) << "the bar";
  int differing = 0;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) differing += at(100 + x, 200 + y) != at(10 + x, 10 + y);
  EXPECT_EQ(differing, 0);
  const platform::IndexedImage zoom = read_shot(folder.path("zoom.png"));
  ASSERT_EQ(zoom.width, 640) << r.out;
  gfx::initgraph();
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) gfx::putpixel(x, y, zoom.pixels[size_t(y) * 640 + size_t(x)]);
  EXPECT_TRUE(test_support::page_matches_golden("zoom_editor"));
}

}  // namespace

namespace {

// Unsaved edits of the zoom editor are on the screen only: each command that rebuilds the
// screen asks "Discard Icon modifications?" first, and NO keeps them.
TEST(PlayZoom, CommandsThatWouldLoseTheEditsAskFirst) {
  struct Case {
    const char* keys;  // the command, with the answers to what it asks before
  };
  const Case cases[] = {
      {"key F10\n"},                     // Redraw Scene
      {"key F9\n"},                      // Undo
      {"key ctrl+o\n"},                  // Optimize Scene
      {"key alt+n\nwait 300\nkey y\n"},  // New Scene, after "Start over?"
      {"key F2\n"},                      // Load Scene
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WorkFolder folder;
    const test_support::ProcessResult r = folder.play(
        std::string("key b\nmove 20 20\npress left\nmove 60 50\nrelease left\n"
                    "key z\nmove 10 10\npress left\nmove 29 24\nrelease left\nwait 500\n"
                    "move 149 48\npress left\nwait 50\nrelease left\nwait 100\nkey Esc\n"
                    "wait 500\nshot edited.png\n") +
            c.keys + "wait 300\nkey Enter\nwait 300\nshot kept.png\n",
        "-n");
    EXPECT_NE(r.out.find("question 111: Discard Icon modifications?"), std::string::npos) << r.out;
    const platform::IndexedImage edited = read_shot(folder.path("edited.png"));
    const platform::IndexedImage kept = read_shot(folder.path("kept.png"));
    ASSERT_EQ(kept.width, 640) << r.out;
    EXPECT_EQ(edited.pixels[10 * 640 + 10], 15) << "the painted pixel";
    EXPECT_TRUE(edited.pixels == kept.pixels);
  }
}

}  // namespace

namespace {

// Files that are no icons give their message and add nothing; the file is left as it was.
TEST(PlayClipboard, LoadIconRefusesBadFiles) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"four bytes", std::string("\x07\x00\x07\x00", 4),
       "message 305: Image is not a correct Icon format"},
      {"a header promising more than a screen", std::string("\x7F\x02\xFF\x7F\x00\x00\x00\x00", 8),
       "message 306: Error reading file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkFolder folder;
    folder.scratch.put("ICONS/BAD.ICN", c.bytes);
    const test_support::ProcessResult r = folder.play(
        "key ctrl+l\nwait 500\ntype bad\nkey Enter\nwait 300\nkey Enter\nwait 300\n"
        "key alt+x\nwait 300\n",
        "-n");
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("question 387"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("question 347"), std::string::npos) << "the scene is unchanged";
    EXPECT_EQ(folder.scratch.get("ICONS/BAD.ICN"), c.bytes);
  }
}

}  // namespace

namespace {

constexpr int k_icon_w = 10, k_icon_h = 8;
int icon_colour(int x, int y) { return 1 + (x + y) % 14; }  // neither black nor white

// A 10 x 8 icon of the colours above, in the surface's image layout.
std::string pattern_icon() {
  gfx::initgraph();
  for (int y = 0; y < k_icon_h; ++y)
    for (int x = 0; x < k_icon_w; ++x) gfx::putpixel(x, y, icon_colour(x, y));
  std::string bytes(gfx::imagesize(0, 0, k_icon_w - 1, k_icon_h - 1), '\0');
  gfx::getimage(0, 0, k_icon_w - 1, k_icon_h - 1, bytes.data());
  return bytes;
}

// The pixels of an icon file, row after row; empty when it is not a 10 x 8 image.
std::vector<int> icon_pixels(const std::string& bytes) {
  if (bytes.size() < 4 || word_at(bytes, 0) != k_icon_w - 1 || word_at(bytes, 2) != k_icon_h - 1)
    return {};
  gfx::initgraph();
  gfx::putimage(0, 0, bytes.data(), gfx::COPY_PUT);
  std::vector<int> out;
  for (int y = 0; y < k_icon_h; ++y)
    for (int x = 0; x < k_icon_w; ++x) out.push_back(int(gfx::getpixel(x, y)));
  return out;
}

std::vector<int> shot_pixels(const std::string& file, int x0, int y0) {
  platform::IndexedImage shot;
  if (!platform::png_read_indexed(file.c_str(), shot) || shot.width != 640) return {};
  std::vector<int> out;
  for (int y = 0; y < k_icon_h; ++y)
    for (int x = 0; x < k_icon_w; ++x)
      out.push_back(shot.pixels[size_t(y0 + y) * 640 + size_t(x0 + x)]);
  return out;
}

// Load/Edit Icon over a white bar's right edge with each paste mode, one cell painted white in
// the zoom editor and the icon saved with its button: the screen and the saved file both hold
// the pasted pixels, the painted one white. The outline that follows the pointer is a golden.
TEST(PlayZoom, EditsUnderEveryPasteModeAreSavedAsShown) {
  constexpr int x0 = 55, y0 = 30;  // the icon's corner; the bar ends at x = 60
  struct Case {
    const char* key;
    int (*paste)(int under, int icon);
  } const cases[] = {
      {"c", [](int, int p) { return p; }},       {"x", [](int u, int p) { return u ^ p; }},
      {"o", [](int u, int p) { return u | p; }}, {"a", [](int u, int p) { return u & p; }},
      {"n", [](int, int p) { return ~p & 15; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    WorkFolder folder;
    folder.scratch.put("ICONS/PAT.ICN", pattern_icon());
    // A 10 x 8 editor: the grid's corner at (164, 84), the save button's at (415, 212).
    const test_support::ProcessResult r = folder.play(
        "key b\nmove 20 20\npress left\nmove 60 50\nrelease left\n"
        "key ctrl+shift+l\nwait 500\ntype pat\nkey Enter\nwait 300\nkey n\nwait 300\n"
        "move 55 30\nwait 300\nshot outline.png\npress left\nwait 50\nrelease left\nwait 300\n"
        "key " +
            std::string(c.key) +
            "\nwait 500\n"
            "move 306 90\npress left\nwait 50\nrelease left\nwait 100\n"
            "click 443 219\nwait 500\ntype edited\nkey Enter\nwait 500\nkey Esc\nwait 500\n"
            "shot result.png\n",
        "-n");
    ASSERT_NE(r.out.find("file written: ICONS/EDITED.ICN"), std::string::npos) << r.out;
    std::vector<int> want;
    for (int y = 0; y < k_icon_h; ++y)
      for (int x = 0; x < k_icon_w; ++x)
        want.push_back(x == 9 && y == 0 ? 15 : c.paste(x0 + x <= 60 ? 15 : 0, icon_colour(x, y)));
    EXPECT_EQ(shot_pixels(folder.path("result.png"), x0, y0), want);
    EXPECT_EQ(icon_pixels(folder.scratch.get("ICONS/EDITED.ICN")), want);
    if (*c.key == 'c') {
      EXPECT_TRUE(test_support::shot_matches(folder.path("outline.png"), "load_icon_outline"));
    }
  }
}

// Space shows the edited image in place, with no window (nothing in its grey) and no outline,
// until a key, which opens the editor again as it was; Escape then leaves the rectangle as the
// look showed it.
TEST(PlayZoom, SpaceLooksAtTheScreenUntilAKey) {
  WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key b\nmove 20 20\npress left\nmove 60 50\nrelease left\n"
      "key z\nmove 10 10\npress left\nmove 29 24\nrelease left\nwait 500\n"
      "move 149 48\npress left\nwait 50\nrelease left\nwait 100\nshot edited.png\n"
      "key Space\nwait 500\nshot look.png\nkey a\nwait 500\nshot again.png\n"
      "key Esc\nwait 500\nshot after.png\n",
      "-n");
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_TRUE(folder.scratch.get("again.png") == folder.scratch.get("edited.png"))
      << "the editor opened again differs";
  platform::IndexedImage look, after;
  ASSERT_TRUE(platform::png_read_indexed(folder.path("look.png").c_str(), look)) << r.out;
  ASSERT_TRUE(platform::png_read_indexed(folder.path("after.png").c_str(), after)) << r.out;
  EXPECT_EQ(std::count(look.pixels.begin(), look.pixels.end(), 7), 0);
  const auto at = [](const platform::IndexedImage& shot, int x, int y) {
    return int(shot.pixels[size_t(y) * 640 + size_t(x)]);
  };
  EXPECT_EQ(at(look, 10, 10), 15) << "the painted pixel";
  EXPECT_EQ(at(look, 11, 10), 0) << "no outline";
  int differing = 0;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) differing += at(look, 10 + x, 10 + y) != at(after, 10 + x, 10 + y);
  EXPECT_EQ(differing, 0);
}

}  // namespace
