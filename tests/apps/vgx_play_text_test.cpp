// The Text tool as a user meets it, through vgx play: typed characters taken back with
// Backspace or Escape leave the screen as it was, and a line ended with Enter is saved.

#include <gtest/gtest.h>

#include <string>

#include "platform/png.h"
#include "support/work_folder.h"

namespace {

platform::IndexedImage shot(const test_support::WorkFolder& folder, const std::string& name) {
  platform::IndexedImage image;
  EXPECT_TRUE(platform::png_read_indexed(folder.path(name).c_str(), image)) << name;
  return image;
}

TEST(PlayText, TakenBackCharactersLeaveNoTraceAndAFinishedLineIsSaved) {
  test_support::WorkFolder folder;
  folder.scratch.put("VGX/T.VGX", "!|c0F\n");
  const test_support::ProcessResult r = folder.play(
      "key t\nmove 100 100\nwait 100\nshot before.png\nclick 100 100\nwait 100\nshot started.png\n"
      "type abc\nwait 100\nshot typed.png\n"
      "key Backspace\nkey Backspace\nkey Backspace\nwait 100\nshot backspaced.png\n"
      "type xy\nkey Esc\nwait 100\nshot escaped.png\n"
      "click 100 100\ntype Hi\nkey Enter\ntype there\nkey Esc\nwait 100\n"
      "key alt+s\nwait 500\nkey Enter\nwait 300\nkey y\nwait 300\nkey alt+x\nwait 300\nkey y\n",
      "-n VGX/T.VGX");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const platform::IndexedImage before = shot(folder, "before.png");
  EXPECT_FALSE(shot(folder, "typed.png").pixels == shot(folder, "started.png").pixels) << "nothing was typed";
  // Inside the line the caret is up and the overlays are off the screen.
  EXPECT_TRUE(shot(folder, "backspaced.png").pixels == shot(folder, "started.png").pixels);
  EXPECT_TRUE(shot(folder, "escaped.png").pixels == before.pixels);
  // "Hi" at (100, 100) in the default font; "there" was taken back with Escape.
  EXPECT_EQ(folder.scratch.get("VGX/T.VGX"), "!|1K|c0F|w0010271610|W0|Y00000100|@2S2SHi\r\n\r\n");
}

// The rectangle dragged, the file chosen in the selector, the block saved as it was imported.
TEST(PlayText, ImportTextThroughTheFileSelector) {
  test_support::WorkFolder folder;
  folder.scratch.put("NOTE.TXT", "    Hello \"there\" my friend.\n    Second line.\n");
  const test_support::ProcessResult r = folder.play(
      "key alt+i\nwait 100\ndrag 20 20 300 120\nwait 500\ntype note.txt\nkey Enter\nwait 500\n"
      "key alt+s\nwait 500\ntype out\nkey Enter\nwait 500\nkey alt+x\nwait 300\nkey y\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(folder.scratch.get("VGX/OUT.VGX"),
            "!|1K|w0010271610|c0F|W0|Y00000100|1T0K0K8C3C00\r\n"
            "!|1t1Hello 'there' my friend.  Second|1t0line.|1E\r\n\r\n");
}

}  // namespace
