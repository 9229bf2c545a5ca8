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
#include "tools/designer_points.h"
#include "ui/choosers.h"

namespace {

namespace fs = std::filesystem;

namespace p = designer_points;

std::string click(p::Point at) {
  return "click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
}
// A colour button, then cell k of the colour chooser it opens.
std::string colour(p::Point button, int k) {
  int x = 0, y = 0;
  ui::grid_cell_origin(ui::g_color_grid, k, x, y);
  return click(button) + "wait 300\n" + click({x + 6, y + 6}) + "wait 300\n";
}
// A number entry: its text replaced by text, ended with Enter.
std::string entry(p::Point field, const std::string& text) {
  return click(field) + "key End\nkey Backspace\nkey Backspace\nkey Backspace\ntype " + text +
         "\nkey Enter\n";
}
const std::string k_ok = click(p::ok) + "wait 300\n";
const std::string k_cancel = click(p::cancel) + "wait 300\n";
const std::string k_load = click(p::load) + "wait 300\n";
const std::string k_save = click(p::save) + "wait 300\n";
const std::string k_default = click(p::defaults);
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
  std::string actions;                       // after DEFAULT
  std::vector<std::pair<int, int>> changed;  // value index, value; the rest stay the default's
};

// Each control, from the default style (Plain and Bevel, flags 0x0300), and the "1B" OK appends.
TEST(DesignerPlayed, EachControlSetsItsFieldOfTheStyle) {
  const int flags = 0x0300;
  const std::vector<ControlCase> cases = {
      {"Top", click(p::top), {{2, 0}}},
      {"Left", click(p::left), {{2, 1}}},
      {"Right", click(p::right), {{2, 3}}},
      {"Bottom", click(p::bottom), {{2, 4}}},
      {"Centre", click(p::top) + click(p::centre), {}},
      {"User Icon", click(p::user_icon), {{3, 0x0280}}},
      {"Clipboard", click(p::clipboard), {{3, 0x0201}}},
      {"Plain", click(p::user_icon) + click(p::plain), {}},
      {"Mouse Area", click(p::mouse_area), {{3, flags | 0x0400}}},
      {"Invert", click(p::invert), {{3, flags | 0x0400 | 0x0002}}},
      {"Reset", click(p::reset), {{3, flags | 0x0400 | 0x0004}}},
      {"Underline", click(p::underline), {{3, flags | 0x0400 | 0x0800}}},
      {"Highlight", click(p::highlight), {{3, flags | 0x0400}, {11, 0x02}}},
      {"Explode", click(p::explode), {{3, flags | 0x0400}, {11, 0x04}}},
      {"Chisel", click(p::chisel), {{3, flags | 0x0008}}},
      {"Recess", click(p::recess), {{3, flags | 0x0010}}},
      {"Sunken", click(p::sunken), {{3, flags | 0x8000}}},
      {"Bevel", click(p::bevel), {{3, 0x0100}}},
      {"Adj Text", click(p::adj_text), {{3, flags | 0x2000}}},
      {"L. Justify", click(p::left_justify), {{11, 0x08}}},
      {"R. Justify", click(p::right_justify), {{11, 0x10}}},
      {"Dropshadow", click(p::dropshadow), {{3, flags | 0x0020}}},
      {"Radio Grp", click(p::mouse_area) + click(p::radio_group), {{3, flags | 0x0400 | 0x4000}}},
      {"Check Box", click(p::mouse_area) + click(p::check_box), {{3, flags | 0x0400}, {11, 0x01}}},
      {"Hot Icon", click(p::user_icon) + click(p::hot_icon), {{3, 0x0280 | 0x1000}}},
      {"Autoclip", click(p::autoclip), {{3, flags | 0x0040}}},
      {"Bright", colour(p::bright, 4), {{7, 4}}},
      {"Dark", colour(p::dark, 5), {{8, 5}}},
      {"Surface", colour(p::surface, 6), {{9, 6}}},
      {"Key", colour(p::key, 9), {{12, 9}}},
      {"Corners", colour(p::corners, 10), {{13, 10}}},
      {"Foreground", colour(p::foreground, 12), {{5, 12}}},
      {"Background", colour(p::background, 1), {{6, 1}}},
      {"Size", entry(p::size, "12"), {{4, 12}}},
      {"Width", entry(p::width, "120"), {{0, 120}}},
      {"Height", entry(p::height, "40"), {{1, 40}}},
      {"Group#", entry(p::group, "7"), {{10, 7}}},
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

// The dialog with Bevel off (its Size label greyed), Dropshadow on (Foreground and Background
// marked), a group number (Group# marked), the left orientation and a Bright colour chosen.
TEST(DesignerPlayed, TheDialog) {
  const DesignerFolder folder;
  const test_support::ProcessResult r = folder.play(
      k_open + click(p::bevel) + click(p::dropshadow) + entry(p::group, "5") + click(p::left) +
          colour(p::bright, 12) + "shot dialog.png\n" + k_cancel + "key alt+x\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(test_support::shot_matches(folder.path("dialog.png"), "button_designer"));
}

// Buttons drawn under designed styles: a wide bevel with a chisel, a recess with a sunken face
// and no bevel, a left label with a drop shadow, and a hot key underlined and highlighted; the
// toolbox put away for the shot.
TEST(DesignerPlayed, ButtonsShowTheDesignedStyles) {
  const DesignerFolder folder;
  auto button = [](int x0, int y0, int x1, int y1) {
    return "drag " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) +
           " " + std::to_string(y1) + "\nwait 300\n";
  };
  const std::string script =
      "key alt+q\n" + k_open + k_default + click(p::chisel) + entry(p::size, "6") + k_ok +
      button(40, 40, 200, 90) + "type Chisel\nkey Enter\nwait 300\n" +  //
      k_open + k_default + click(p::bevel) + click(p::recess) + click(p::sunken) +
      colour(p::surface, 3) + k_ok + button(260, 40, 420, 90) +
      "type Recess\nkey Enter\nwait 300\n" +  //
      k_open + k_default + click(p::left) + click(p::dropshadow) + colour(p::background, 1) +
      entry(p::size, "2") + k_ok + button(540, 50, 600, 80) +
      "type Left\nkey Enter\nwait 300\n" +  //
      k_open + k_default + click(p::underline) + click(p::highlight) + colour(p::key, 14) + k_ok +
      button(40, 140, 200, 190) +
      "key q\nwait 300\nkey y\nwait 300\ntype Quit\nkey Enter\nwait 300\ntype BYE\nkey Enter\n"
      "wait 300\nkey n\nwait 300\n"
      "key Tab\nwait 300\nshot buttons.png\nkey alt+x\nwait 300\nkey n\nwait 300\nkey y\n";
  const test_support::ProcessResult r = folder.play(script, "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(test_support::shot_matches(folder.path("buttons.png"), "designed_buttons"));
}

// A Clipboard style chosen with the Button tool current and no clipboard: the tool cannot make
// such buttons, so OK says so and leaves the Button tool for the Line tool, whose drag draws.
TEST(DesignerPlayed, AClipboardStyleWithoutClipboardLeavesTheButtonTool) {
  const DesignerFolder folder;
  const test_support::ProcessResult r =
      folder.play(k_keep_every_style + "key alt+q\nwait 300\n" + k_open + click(p::clipboard) +
                      k_ok + "key Enter\nwait 300\ndrag 100 100 200 150\nwait 300\n" +
                      k_save_and_leave,
                  "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const size_t ok = r.out.find("click " + std::to_string(p::ok.x));
  ASSERT_NE(ok, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("message 644: Cannot use Clipboard Buttons since no Clipboard exists", ok),
            std::string::npos)
      << r.out;
  const std::string list =
      test_support::run_program("vgx", "list --values " + folder.path("VGX/OUT.VGX")).out;
  EXPECT_NE(list.find("13 4 100 100 200 150"), std::string::npos) << list;
  const std::vector<std::vector<int>> styles = saved_styles(folder);
  ASSERT_EQ(styles.size(), 2u) << r.out;
  EXPECT_EQ(styles[1][3], 0x0201);
}

// SAVE writes the style into the button style folder; LOAD in a later run shows it, and OK
// makes it the style of the scene.
TEST(DesignerPlayed, ASavedStyleLoadsInTheNextRun) {
  const DesignerFolder folder;
  const test_support::ProcessResult saved =
      folder.play(k_open + click(p::chisel) + colour(p::dark, 1) + k_save +
                      "type mine\nkey Enter\nwait 300\n" + k_cancel + "key alt+x\n",
                  "-n");
  ASSERT_EQ(saved.exit_code, 0) << saved.out;
  const std::string file = folder.scratch.get("BUTTONS/MINE.BUT");
  ButtonStyle want = k_default_button_style;
  want.flags |= k_bs_chisel;
  want.dark = 1;
  uint8_t bytes[k_button_file_size];
  button_style_to_bytes(want, bytes);
  EXPECT_EQ(file, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));

  const test_support::ProcessResult loaded =
      folder.play(k_keep_every_style + k_open + k_load + "type mine\nkey Enter\nwait 300\n" + k_ok +
                      k_save_and_leave,
                  "-n");
  ASSERT_EQ(loaded.exit_code, 0) << loaded.out;
  const std::vector<std::vector<int>> styles = saved_styles(folder);
  ASSERT_EQ(styles.size(), 1u) << loaded.out;
  EXPECT_EQ(styles[0], values_of(want));
}

}  // namespace
