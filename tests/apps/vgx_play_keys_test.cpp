// The editor's keys and menus driven through vgx play: each key reaches its command or the short
// beep of a command still to come, and the screen the editor starts on shows the toolbox and
// the status bar.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/png.h"
#include "shell/key_dispatch.h"
#include "support/golden.h"
#include "support/work_folder.h"
#include "ui/menubar.h"

namespace {

namespace fs = std::filesystem;

// How many "beep short" lines the log shows between line n's event and the next event.
int short_beeps_after_line(const std::string& log, int n) {
  const std::string mark = "line " + std::to_string(n) + ": ";
  size_t at = log.find(mark);
  if (at == std::string::npos) return -1;
  const size_t end = log.find("\nline ", at + mark.size());
  const std::string part = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
  int beeps = 0;
  for (size_t p = part.find("beep short"); p != std::string::npos;
       p = part.find("beep short", p + 1))
    ++beeps;
  return beeps;
}

struct KeyCase {
  const char* key;  // in vgx play's key syntax
  bool beeps;       // the command is still to come: one short beep and nothing else
};

// Keys whose commands end without waiting for the user: built ones are silent, pending ones
// beep once. A command that opens a question, chooser or dialog is closed by the Escape after
// it, silently. Undo (a message on the empty scene) and the mouse border setters (a click) wait
// for the user; the tools' tests drive them.
// clang-format off
const KeyCase k_keys[] = {
    {"alt+w", false}, {"Esc", false},  {"ctrl+w", false}, {"Esc", false},  {"alt+e", false}, {"Esc", false},  {"ctrl+e", false}, {"alt+r", false},
    {"ctrl+r", false}, {"Esc", false}, {"alt+t", false},  {"alt+y", false}, {"alt+i", false},
    {"ctrl+o", false}, {"Esc", false},  {"alt+s", false}, {"Esc", false},   {"alt+d", false},
    {"ctrl+d", false}, {"Esc", false}, {"alt+f", false}, {"Esc", false},   {"ctrl+f", false}, {"Esc", false}, {"alt+k", false}, {"Esc", false},   {"alt+l", false}, {"Esc", false},
    {"ctrl+l", false}, {"Esc", false}, {"ctrl+shift+l", false}, {"Esc", false}, {"alt+z", false}, {"Esc", false}, {"ctrl+x", false}, {"Esc", false}, {"alt+c", false}, {"Esc", false},
    {"ctrl+c", false}, {"Esc", false}, {"alt+v", false},  {"alt+b", false}, {"alt+n", false}, {"Esc", false},   {"alt+m", false},
    {"ctrl+m", false}, {"alt+F7", false},
    {"F2", false}, {"Esc", false},  {"F3", false}, {"Esc", false},  {"F5", false}, {"Esc", false},  {"F6", false}, {"Esc", false},  {"F7", false}, {"Esc", false},
    {"F8", false}, {"Esc", false},  {"F10", false}, {"shift+F10", false},
    {"ctrl+F6", false}, {"ctrl+F6", false}, {"alt+F10", false}, {"Esc", false},
    {"alt+5", false},
    {"alt+9", false}, {"Esc", false}, {"alt+0", false}, {"Esc", false},
    {"Tab", false}, {"ctrl+i", false}, {"Space", false}, {"Space", false}, {"0", false},
    {"5", false}, {"a", false}, {"b", false}, {"c", false}, {"e", false}, {"f", false},
    {"g", false}, {"l", false}, {"m", false}, {"o", false}, {"p", false}, {"r", false},
    {"t", false}, {"u", false}, {"x", false}, {"z", false}, {"q", false}, {"h", false},
};
// clang-format on

TEST(EditorKeys, EachKeyReachesItsCommandOrTheTemporaryBeep) {
  test_support::WorkFolder folder;
  std::string script;
  for (const KeyCase& k : k_keys) script += std::string("key ") + k.key + "\n";
  script += "key alt+x\n";
  const test_support::ProcessResult r = folder.play(script, "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  int line = 1;
  for (const KeyCase& k : k_keys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(short_beeps_after_line(r.out, line), k.beeps ? 1 : 0) << r.out;
    ++line;
  }
}

// Every menu item picked with the right button as a user picks it: the drag from its title
// down to its row. An item whose command is still to come beeps once; every other item does
// not beep. Each pick runs in an editor of its own, and the script ends while the editor
// waits for more (status 3), whatever the command left open.
TEST(EditorMenus, EachItemReachesItsCommandOrTheTemporaryBeep) {
  gfx::initgraph();
  ui::menubar_reset();
  ui::menu_layout();
  int picks = 0;
  for (int m = 0; m < ui::menu_count; ++m) {
    const ui::MenuTitle& t = ui::menubar[m];
    const std::span<const shell::CommandRef> rows = shell::menu_rows(m);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].cmd == shell::Cmd::none || rows[i].cmd == shell::Cmd::exit) continue;
      const char* label = ui::menu_items(m)[i].label;
      SCOPED_TRACE(label);
      const int x = t.title_box[0] + 10,
                row_y = t.drop_box[1] + int(i) * (ui::menu_char_height() + 4) + 7;
      test_support::WorkFolder folder;
      const test_support::ProcessResult r =
          folder.play("drag " + std::to_string(x) + " 5 " + std::to_string(x + 10) + " " +
                          std::to_string(row_y) + " right\n",
                      "-n");
      EXPECT_EQ(r.exit_code, 3) << r.out;
      int beeps = 0;
      for (size_t p = r.out.find("beep short"); p != std::string::npos;
           p = r.out.find("beep short", p + 1))
        ++beeps;
      EXPECT_EQ(beeps, shell::command_pending(rows[i].cmd) ? 1 : 0) << r.out;
      ++picks;
    }
  }
  EXPECT_EQ(picks, 95);
}

// The screen after start-up without the intro: the empty scene under the toolbox and the status
// bar. The shot is put on the surface so that it compares with the golden picture.
TEST(EditorKeys, StartScreenShowsToolboxAndStatusBar) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play("shot start.png\nkey alt+x\n", "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  platform::IndexedImage shot;
  ASSERT_EQ(platform::png_read_indexed((fs::path(folder.scratch.root) / "start.png").c_str(), shot),
            1);
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 350);
  gfx::initgraph();
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) gfx::putpixel(x, y, shot.pixels[size_t(y) * 640 + x]);
  EXPECT_TRUE(test_support::page_matches_golden("editor_start"));
}

}  // namespace
