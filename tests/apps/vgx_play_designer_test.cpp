// The button style designer as a user meets it through vgx play: what each control does to the
// "1B" that OK appends, buttons drawn under designed styles, .BUT files saved and loaded.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "elements/button_style.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "support/golden.h"
#include "support/run_process.h"
#include "support/work_folder.h"
#include "tools/button_designer.h"
#include "ui/choosers.h"

namespace {

namespace fs = std::filesystem;

// The dialog's window stands at (15, 12), 610 x 300; controls are placed from its corner and
// push buttons 36 rows above its last row.
constexpr int k_wx = 15, k_wy = 12, k_button_row = 12 + 299 - 36;

std::string click(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
// A check box or type radio (17 x 17) at (cx, cy) of the window.
std::string box(int cx, int cy) { return click(k_wx + cx + 8, k_wy + cy + 8); }
// An orientation image (65 x 22).
std::string orientation(int cx, int cy) { return click(k_wx + cx + 30, k_wy + cy + 10); }
// A colour button, then cell k of the colour chooser it opens.
std::string colour(int cx, int cy, int k) {
  int x = 0, y = 0;
  ui::grid_cell_origin(ui::g_color_grid, k, x, y);
  return click(k_wx + cx + 10, k_wy + cy + 8) + "wait 300\n" + click(x + 6, y + 6) + "wait 300\n";
}
// A number entry: its text replaced by text, ended with Enter.
std::string entry(int cx, int cy, const std::string& text) {
  return click(k_wx + cx + 10, k_wy + cy + 10) +
         "key End\nkey Backspace\nkey Backspace\nkey Backspace\ntype " + text + "\nkey Enter\n";
}
const std::string k_ok = click(k_wx + 60, k_button_row + 10) + "wait 300\n";
const std::string k_cancel = click(k_wx + 175, k_button_row + 10) + "wait 300\n";
const std::string k_load = click(k_wx + 285, k_button_row + 10) + "wait 300\n";
const std::string k_save = click(k_wx + 395, k_button_row + 10) + "wait 300\n";
const std::string k_default = click(k_wx + 515, k_button_row + 10);
const std::string k_open = "key alt+t\nwait 300\n";
// Auto-Optimize off in the scene output options, so that a saved scene keeps styles no button
// uses.
const std::string k_keep_every_style = "key ctrl+c\nwait 300\nkey p\nkey Enter\nwait 300\n";
// Saves the scene as VGX/OUT.VGX and leaves.
const std::string k_save_and_leave =
    "key F3\nwait 500\ntype out\nkey Enter\nwait 500\nkey alt+x\nwait 300\nkey y\n";

// The values of every "1B" of the saved scene, in scene order.
std::vector<std::vector<int>> saved_styles(const test_support::WorkFolder& folder) {
  const std::string list =
      test_support::run_program("vgx", "list --values " + folder.path("VGX/OUT.VGX")).out;
  std::vector<std::vector<int>> out;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    int kind = 0, count = 0;
    if (!(in >> kind >> count) || kind != 47 || count != 17) continue;
    std::vector<int> values(14);
    for (int& v : values) {
      in >> v;
      v &= 0xFFFF;  // the list shows values signed; Flags is a bit word
    }
    out.push_back(values);
  }
  return out;
}

// A work folder with the designer's images in "canvora.res", where the designer looks for them.
struct DesignerFolder : test_support::WorkFolder {
  DesignerFolder() {
    fs::copy_file(fs::path(CANVORA_DATA_DIR) / "CANVORA.RES", path("canvora.res"));
  }
};

std::vector<int> values_of(const ButtonStyle& s) {
  return {s.width,  s.height, s.orientation, s.flags, s.bevel_size, s.foreground, s.shadow,
          s.bright, s.dark,   s.surface,     s.group, s.flags2,     s.highlight,  s.corners};
}

struct ControlCase {
  const char* what;
  std::string actions;                      // after DEFAULT
  std::vector<std::pair<int, int>> changed;  // value index, value; the rest stay the default's
};

// Each control, from the default style (Plain and Bevel, flags 0x0300), and the "1B" OK appends.
TEST(DesignerPlayed, EachControlSetsItsFieldOfTheStyle) {
  const int flags = 0x0300;
  const std::vector<ControlCase> cases = {
      {"Top", orientation(339, 42), {{2, 0}}},
      {"Left", orientation(274, 62), {{2, 1}}},
      {"Right", orientation(404, 62), {{2, 3}}},
      {"Bottom", orientation(339, 85), {{2, 4}}},
      {"User Icon", box(105, 42), {{3, 0x0280}}},
      {"Clipboard", box(105, 62), {{3, 0x0201}}},
      {"Mouse Area", box(105, 127), {{3, flags | 0x0400}}},
      {"Invert", box(105, 147), {{3, flags | 0x0400 | 0x0002}}},
      {"Reset", box(105, 167), {{3, flags | 0x0400 | 0x0004}}},
      {"Underline", box(105, 187), {{3, flags | 0x0400 | 0x0800}}},
      {"Highlight", box(105, 207), {{3, flags | 0x0400}, {11, 0x02}}},
      {"Explode", box(105, 227), {{3, flags | 0x0400}, {11, 0x04}}},
      {"Chisel", box(207, 167), {{3, flags | 0x0008}}},
      {"Recess", box(207, 187), {{3, flags | 0x0010}}},
      {"Sunken", box(207, 207), {{3, flags | 0x8000}}},
      {"Bevel", box(207, 227), {{3, 0x0100}}},
      {"Adj Text", box(329, 132), {{3, flags | 0x2000}}},
      {"L. Justify", box(329, 152), {{11, 0x08}}},
      {"R. Justify", box(329, 172), {{11, 0x10}}},
      {"Dropshadow", box(447, 132), {{3, flags | 0x0020}}},
      {"Radio Grp", box(105, 127) + box(567, 70), {{3, flags | 0x0400 | 0x4000}}},
      {"Check Box", box(105, 127) + box(567, 90), {{3, flags | 0x0400}, {11, 0x01}}},
      {"Hot Icon", box(105, 42) + box(567, 132), {{3, 0x0280 | 0x1000}}},
      {"Autoclip", box(567, 152), {{3, flags | 0x0040}}},
      {"Bright", colour(207, 42, 4), {{7, 4}}},
      {"Dark", colour(207, 62, 5), {{8, 5}}},
      {"Surface", colour(207, 82, 6), {{9, 6}}},
      {"Key", colour(207, 102, 9), {{12, 9}}},
      {"Corners", colour(207, 122, 10), {{13, 10}}},
      {"Foreground", colour(447, 152, 12), {{5, 12}}},
      {"Background", colour(447, 172, 1), {{6, 1}}},
      {"Size", entry(278, 225, "12"), {{4, 12}}},
      {"Width", entry(400, 225, "120"), {{0, 120}}},
      {"Height", entry(520, 225, "40"), {{1, 40}}},
      {"Group#", entry(545, 45, "7"), {{10, 7}}},
  };
  std::string script = k_keep_every_style;
  for (const ControlCase& c : cases) script += k_open + k_default + c.actions + k_ok;
  const DesignerFolder folder;
  const test_support::ProcessResult r = folder.play(script + k_save_and_leave, "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::vector<std::vector<int>> styles = saved_styles(folder);
  ASSERT_EQ(styles.size(), cases.size()) << r.out;
  for (size_t i = 0; i < cases.size(); ++i) {
    std::vector<int> want = values_of(k_default_button_style);
    for (auto [index, value] : cases[i].changed) want[size_t(index)] = value;
    EXPECT_EQ(styles[i], want) << cases[i].what;
  }
}

}  // namespace
