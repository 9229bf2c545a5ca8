// The lock choosers: the lock, the Options menu item's check mark and label, and a locked
// paste that asks nothing; Save Clipboard's writes through the save routines.

#include <gtest/gtest.h>

#include <string>

#include "images/clipboard.h"
#include "images/icon_file.h"
#include "support/scratch_dir.h"
#include "tool_fixture.h"
#include "tools/clipboard_commands.h"
#include "tools/drawing_tools.h"
#include "ui/menubar.h"

namespace tools_test {
namespace {

// queue_key takes a scan code with each character; these go with the letters used to answer the
// choosers below.
constexpr int k_scan_d = 32, k_scan_x = 45, k_scan_y = 21, k_scan_n = 49, k_scan_escape = 1;

// Reads the menu item anew at each call, so it shows the label as the last choice left it.
std::string label_of(int item) { return ui::menu_items(ui::menu_options)[size_t(item)].label; }

// The lock holds the paste mode itself: XOR is 1, and the pasted command carries that 1 after its
// position. Off is -1, not 0, so the lock must not be tested as a plain truth value.
TEST_F(ToolStrokes, PasteLockSetsTheLockTheMarkAndTheLabel) {
  queue_key(k_scan_x, 'x');
  choose_paste_lock();
  EXPECT_EQ(paste_lock, 1);
  EXPECT_TRUE(ui::menu_checked(ui::menu_options, ui::options_menu::paste_lock));
  EXPECT_EQ(label_of(ui::options_menu::paste_lock), "Paste Lock: XOR       ~alt-K");

  start_with(tool_paste);
  // Starts and ends at one point, so it acts as a click. No key is queued for a mode question,
  // because the lock answers it.
  drag(100, 120, 100, 120);
  EXPECT_EQ(shapes().back(), "1P 100 120 1 0") << "a locked paste asks nothing";

  queue_key(k_scan_escape, 27);
  choose_paste_lock();
  EXPECT_EQ(paste_lock, 1) << "Escape changes nothing";

  queue_key(k_scan_d, 'd');
  choose_paste_lock();
  EXPECT_EQ(paste_lock, -1);
  EXPECT_FALSE(ui::menu_checked(ui::menu_options, ui::options_menu::paste_lock));
  EXPECT_EQ(label_of(ui::options_menu::paste_lock), "Paste Lock: Off       ~alt-K");
}

// Unlike the paste lock this is a plain 0 or 1. "On" is padded with one more space than "Off",
// which keeps the shortcut in the same column.
TEST_F(ToolStrokes, ClipboardLockSetsTheLockTheMarkAndTheLabel) {
  queue_key(k_scan_y, 'y');
  choose_clipboard_lock();
  EXPECT_EQ(clipboard_lock, 1);
  EXPECT_TRUE(ui::menu_checked(ui::menu_options, ui::options_menu::clipboard_lock));
  EXPECT_EQ(label_of(ui::options_menu::clipboard_lock), "Clipboard Lock: On    ~alt-C");
  queue_key(k_scan_n, 'n');
  choose_clipboard_lock();
  EXPECT_EQ(clipboard_lock, 0);
  EXPECT_FALSE(ui::menu_checked(ui::menu_options, ui::options_menu::clipboard_lock));
  EXPECT_EQ(label_of(ui::options_menu::clipboard_lock), "Clipboard Lock: Off   ~alt-C");
}

// A save that cannot be made leaves nothing behind, and an existing file stays whole.
TEST_F(ToolStrokes, SaveClipboardFailsCleanly) {
  test_support::ScratchDir dir;
  // Has to come before the capture, while there is still nothing to save.
  EXPECT_EQ(save_clipboard_to(dir.root + "/NONE.ICN"), 0) << "no clipboard";
  ASSERT_EQ(CaptureToClipboard(10, 10, 25, 20), 1);
  // The reserved device name, a missing folder and a path that is itself a folder are each refused
  // with 0, though there is now a clipboard to save.
  EXPECT_EQ(save_clipboard_to("NUL"), 0);
  EXPECT_EQ(save_clipboard_to(dir.root + "/NODIR/X.ICN"), 0);
  EXPECT_EQ(save_clipboard_to(dir.root), 0) << "a folder is no file";
  EXPECT_TRUE(std::filesystem::is_empty(dir.root));

  ASSERT_EQ(save_clipboard_to(dir.root + "/A.ICN"), 1);
  // The file is the clipboard buffer as it stands in memory, with no header added. Its length is
  // checked against icon_image_size first, since it then sets how much of the buffer is compared.
  const std::string bytes = dir.get("A.ICN");
  ASSERT_EQ(long(bytes.size()), icon_image_size(clipboard.buffer));
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(clipboard.buffer), bytes.size()));

  // An existing file is replaced only after YES.
  dir.put("OLD.ICN", "old");
  // The answer is queued before the call, because the save asks its question and reads the key
  // before it returns. A "no" counts as a failed save and gives 0.
  queue_key(k_scan_n, 'n');
  EXPECT_EQ(save_clipboard_to(dir.root + "/OLD.ICN"), 0);
  EXPECT_EQ(dir.get("OLD.ICN"), "old");
  queue_key(k_scan_y, 'y');
  EXPECT_EQ(save_clipboard_to(dir.root + "/OLD.ICN"), 1);
  EXPECT_EQ(dir.get("OLD.ICN"), bytes);
}

}  // namespace
}  // namespace tools_test
