// The "Editor options" menu as a user meets it through vgx play: an object selected with the
// Edit Region tool, one of its attributes changed from the menu, the scene saved; the saved
// file shows which base commands were changed in place and which copies were inserted.

#include <gtest/gtest.h>

#include <string>

#include "support/run_process.h"
#include "support/work_folder.h"
#include "ui/choosers.h"

namespace {

// The commands of a saved script run together, without the "!" and line ends of its lines.
std::string commands_of(const std::string& file) {
  std::string out;
  for (size_t at = 0; at < file.size();) {
    size_t end = file.find('\n', at);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '!') out += line.substr(1);
    at = end + 1;
  }
  return out;
}

// A click on colour k of the colour grid at its first place.
std::string colour_cell(int k) {
  int x = 0, y = 0;
  ui::grid_cell_origin(ui::g_color_grid, k, x, y);
  return "wait 300\nclick " + std::to_string(x + 10) + " " + std::to_string(y + 8) + "\n";
}

struct Case {
  const char* what;
  const char* scene;   // one command line
  const char* select;  // the click on a point of the object
  std::string menu;    // what is done in the menu and what it opens
  const char* saved;   // after the kill fields command the output options put at the head
};

TEST(PlayEditorOptions, AttributeChangesAreSavedWithTheirCopies) {
  const Case cases[] = {
      {"a colour shared on both sides", "|c04|R0A0A1414|L28281E1E|C3C3C0A", "click 80 80",
       "key d\n" + colour_cell(2), "|1K|c04|R0A0A1414|c02|L28281E1E|c04|C3C3C0A"},
      {"a colour changed in place", "|c04|L28281E1E|c07|L0A0A1414", "click 80 80",
       "key d\n" + colour_cell(12), "|1K|c0C|L28281E1E|c07|L0A0A1414"},
      {"a custom fill's rows inverted", "|s01020304050607080C|B0A0A1414|B28283232", "click 80 80",
       "key End\nkey Enter\nwait 300\nkey i\nkey o\n",
       "|1K|s01020304050607080C|B0A0A1414|s7271706Z6Y6X6W6V0C|B28283232"},
      {"a font of size 0 made 10x", "|Y01000000|@2828Hi", "click 80 80", "key s\nkey Enter\n",
       "|1K|Y01000A00|@2828Hi"},
  };
  std::string rub_out;  // the name of the scene loaded, in the Save As prompt
  for (int i = 0; i < 8; ++i) rub_out += "key Backspace\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::WorkFolder folder;
    folder.scratch.put("VGX/EDIT.VGX", std::string("!") + c.scene + "\r\n");
    // The menu opens again after a change: Escape closes it, a second one ends editing.
    const std::string script = "wait 300\nkey ctrl+e\nwait 100\n" + std::string(c.select) +
                               "\nkey alt+e\nwait 300\n" + c.menu +
                               "wait 300\nkey Esc\nwait 300\nkey Esc\nwait 100\n"
                               "key F3\nwait 500\nkey End\n" +
                               rub_out +
                               "type OUT\nkey Enter\n"
                               "wait 500\nkey alt+x\nwait 300\nkey Enter\n";
    const test_support::ProcessResult r = folder.play(script, "-n EDIT");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(commands_of(folder.scratch.get("VGX/OUT.VGX")), c.saved) << r.out;
  }
}

}  // namespace
