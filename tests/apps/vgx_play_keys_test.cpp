// The editor's keys and menus driven through vgx play: each key reaches its command or the short
// beep of a command still to come, and the screen the editor starts on shows the toolbox and
// the status bar.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/png.h"
#include "support/golden.h"
#include "support/play_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::PlayFolder;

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
// it, silently.
// clang-format off
const KeyCase k_keys[] = {
    {"alt+w", false}, {"Esc", false},  {"ctrl+w", true},  {"alt+e", true},  {"ctrl+e", false}, {"alt+r", false},
    {"ctrl+r", true}, {"alt+t", true},   {"alt+y", false}, {"alt+u", true},   {"alt+i", false},
    {"alt+o", true},  {"ctrl+o", false}, {"Esc", false},  {"alt+p", true},  {"alt+s", false}, {"Esc", false},   {"alt+d", false},
    {"ctrl+d", true}, {"alt+f", false}, {"Esc", false},   {"ctrl+f", false}, {"Esc", false}, {"alt+k", true},   {"alt+l", false}, {"Esc", false},
    {"ctrl+l", true}, {"ctrl+shift+l", true}, {"alt+z", false}, {"Esc", false}, {"ctrl+x", false}, {"Esc", false}, {"alt+c", true},
    {"ctrl+c", false}, {"Esc", false}, {"alt+v", false},  {"alt+b", false}, {"alt+n", false}, {"Esc", false},   {"alt+m", true},
    {"ctrl+m", false}, {"alt+F7", false},
    {"F2", false}, {"Esc", false},  {"F3", false}, {"Esc", false},  {"F4", true},  {"F5", false}, {"Esc", false},  {"F6", false}, {"Esc", false},  {"F7", false}, {"Esc", false},
    {"F8", false}, {"Esc", false},  {"F9", true},  {"F10", false}, {"shift+F10", false}, {"ctrl+F2", true},
    {"ctrl+F3", true}, {"ctrl+F5", true}, {"ctrl+F6", true}, {"ctrl+F7", true}, {"alt+F10", false}, {"Esc", false},
    {"alt+1", true}, {"alt+2", true}, {"alt+3", true}, {"alt+4", true}, {"alt+5", false},
    {"alt+9", true}, {"alt+0", true},
    {"Tab", false}, {"ctrl+i", false}, {"Space", false}, {"Space", false}, {"0", false},
    {"5", false}, {"a", false}, {"b", false}, {"c", false}, {"e", false}, {"f", false},
    {"g", false}, {"l", false}, {"m", false}, {"o", false}, {"p", false}, {"r", false},
    {"t", false}, {"u", false}, {"x", false}, {"z", false}, {"q", false}, {"h", false},
};
// clang-format on

TEST(EditorKeys, EachKeyReachesItsCommandOrTheTemporaryBeep) {
  PlayFolder folder;
  std::string script;
  for (const KeyCase& k : k_keys) script += std::string("key ") + k.key + "\n";
  script += "key alt+x\n";
  const test_support::ProcessResult r = folder.play(script);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  int line = 1;
  for (const KeyCase& k : k_keys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(short_beeps_after_line(r.out, line), k.beeps ? 1 : 0) << r.out;
    ++line;
  }
}

// The screen after start-up without the intro: the empty scene under the toolbox and the status
// bar. The shot is put on the surface so that it compares with the golden picture.
TEST(EditorKeys, StartScreenShowsToolboxAndStatusBar) {
  PlayFolder folder;
  const test_support::ProcessResult r = folder.play("shot start.png\nkey alt+x\n");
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
