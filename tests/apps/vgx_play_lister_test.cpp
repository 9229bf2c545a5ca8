// The object lister and its value editor as a user meets them: Alt-O on a loaded scene, the
// list scrolled, lines picked, values typed, objects duplicated, deleted and moved.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/png.h"
#include "support/golden.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

// Screen rows of the lister (row 0 is the top visible line) and the editor's first entry.
std::string row(int r) { return "click 200 " + std::to_string(62 + 12 * r) + "\nwait 800\n"; }
// The field takes the keys once the button is up: the release comes after a pause.
const std::string k_first_entry = "move 225 70\npress\nwait 50\nrelease\nwait 300\n";
std::string rub_out(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "key Backspace\n";
  return keys;
}

// The shot NAME.png of the folder compared with the golden picture of the same name.
::testing::AssertionResult shot_matches(const test_support::WorkFolder& folder,
                                        const std::string& name) {
  platform::IndexedImage shot;
  const fs::path path = fs::path(folder.scratch.root) / (name + ".png");
  if (!platform::png_read_indexed(path.c_str(), shot) || shot.width != 640 || shot.height != 350)
    return ::testing::AssertionFailure() << "no shot " << path;
  gfx::initgraph();
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) gfx::putpixel(x, y, shot.pixels[size_t(y) * 640 + x]);
  return test_support::page_matches_golden(name);
}

// The script fixture NAME put into the folder's VGX as NAME; its bytes, empty when unread.
std::string put_fixture(const test_support::WorkFolder& folder, const std::string& name) {
  std::ifstream in(std::string(CANVORA_TEST_DIR) + "/fixtures/script/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  folder.scratch.put("VGX/" + name, s.str());
  return s.str();
}

// The edits made on CHAT.VGX in the open lister, from its first page; the list is left on its
// last page.
std::string corpus_edits() {
  // Set COLOR White becomes Yellow.
  return row(5) + k_first_entry + rub_out(2) + "type 14\nkey Enter\nwait 300\nkey o\nwait 800\n" +
         // The fill style is duplicated; the line style deleted.
         row(6) + "key p\nwait 800\n" + row(2) + "key d\nwait 800\nkey y\nwait 800\n" +
         // The draw mode moves down before the copy of the fill style ...
         row(1) + "key m\nwait 800\n" + row(5) +
         // ... and the last object up to the top.
         "key End\nwait 300\n" + row(11) + "key m\nwait 800\nkey Home\nwait 300\n" + row(0) +
         // A change on the last page leaves the list there.
         "key End\nwait 300\n" + row(11) + "key p\nwait 800\n";
}

// The same edits on the lines of vgx list --values of CHAT.VGX, one object a line.
std::vector<std::string> with_corpus_edits(std::vector<std::string> objects) {
  EXPECT_EQ(objects.at(5), "4 1 15");
  objects.at(5) = "4 1 14";
  objects.insert(objects.begin() + 6, objects.at(6));
  objects.erase(objects.begin() + 2);
  std::rotate(objects.begin() + 1, objects.begin() + 2, objects.begin() + 5);
  std::rotate(objects.begin(), objects.end() - 1, objects.end());
  objects.push_back(objects.back());
  return objects;
}

std::vector<std::string> listed_objects(const std::string& file) {
  const test_support::ProcessResult r = test_support::run_program("vgx", "list --values " + file);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ListerPlay, TheEditorOnAPolygonATextAndAButton) {
  test_support::WorkFolder folder;
  folder.scratch.put("VGX/ED.VGX",
                     "\r\n!|c0E|P030A0A5A0A2K5A|THello 50% off\r\n"
                     "!|1B0000020PX4050E000F080700000000000000|1U0707HL0P0000<>Chat Section<>\r\n");
  const test_support::ProcessResult r = folder.play(
      "wait 300\nkey alt+o\nwait 800\nshot lister_short.png\n" + row(1) +
          "shot editor_polygon.png\nkey Esc\nwait 800\n" + row(2) +
          "shot editor_text.png\nkey Esc\nwait 800\n" + row(4) +
          "shot editor_button.png\nkey Esc\nwait 800\nkey Esc\nwait 800\nkey alt+x\nkey y\n",
      "ED");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.find("message"), std::string::npos) << r.out;
  for (const char* name : {"lister_short", "editor_polygon", "editor_text", "editor_button"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(shot_matches(folder, name));
  }
}

// Scroll, pick, change a value, duplicate, delete, move down and up; the list keeps its page
// after a change, and opened again shows exactly those changes, and the file on the disk is
// untouched.
TEST(ListerPlay, EditsOnACorpusScreenShowInTheListOpenedAgain) {
  test_support::WorkFolder folder;
  const std::string chat = put_fixture(folder, "CHAT.VGX");
  ASSERT_FALSE(chat.empty());
  const std::string script =
      "wait 300\nkey alt+o\nwait 800\nshot lister_long.png\n"
      "key PgDn\nwait 300\nshot lister_long_page.png\nkey Home\nwait 300\n" +
      corpus_edits() + "shot lister_kept_place.png\n" +
      "key Esc\nwait 800\nkey alt+o\nwait 800\nshot lister_after.png\nkey Esc\nwait 800\n";
  const test_support::ProcessResult r = folder.play(script, "CHAT");
  EXPECT_EQ(r.exit_code, 3) << r.out;  // the script ends while the editor waits for input
  // Every key was taken as meant: nothing beeped, and the one question was the delete's.
  EXPECT_EQ(r.out.find("beep"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("question 390: Delete this from the Scene?"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("message"), std::string::npos) << r.out;
  for (const char* name :
       {"lister_long", "lister_long_page", "lister_kept_place", "lister_after"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(shot_matches(folder, name));
  }
  EXPECT_EQ(folder.scratch.get("VGX/CHAT.VGX"), chat);
}

// The edits of the lister saved under a new name (Auto-Optimize off, so that the save keeps the
// objects as edited): the saved file lists exactly the original with those edits.
TEST(ListerPlay, EditsOnACorpusScreenSavedAreAllTheFileChanges) {
  test_support::WorkFolder folder;
  const std::string chat = put_fixture(folder, "CHAT.VGX");
  ASSERT_FALSE(chat.empty());
  const std::string script =
      "wait 300\nkey alt+o\nwait 800\n" + corpus_edits() + "key Esc\nwait 800\n" +
      "key ctrl+c\nwait 500\nkey p\nkey Enter\nwait 300\n" +
      "key F3\nwait 500\n" + rub_out(8) + "type EDITED\nkey Enter\nwait 500\n" +
      "key alt+x\nwait 300\nkey Enter\n";
  const test_support::ProcessResult r = folder.play(script, "CHAT");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.find("beep"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("file written: VGX/EDITED.VGX"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("question 347"), std::string::npos) << "the saved scene exits unasked";

  const std::string original = (fs::path(folder.scratch.root) / "VGX/CHAT.VGX").string();
  const std::vector<std::string> before = listed_objects(original);
  ASSERT_EQ(before.size(), 29u);
  EXPECT_EQ(listed_objects((fs::path(folder.scratch.root) / "VGX/EDITED.VGX").string()),
            with_corpus_edits(before));
  EXPECT_EQ(folder.scratch.get("VGX/CHAT.VGX"), chat);
}

}  // namespace
