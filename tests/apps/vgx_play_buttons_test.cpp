// Regions and buttons placed through vgx play, saved, and the file read back by vgx list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/button_style.h"
#include "platform/graphics.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "script/writer.h"
#include "support/golden.h"
#include "support/run_process.h"
#include "support/work_folder.h"

namespace {

TEST(PlayButtons, ARegionAndAButtonAreSavedAsTheirCommands) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key u\ndrag 100 90 40 40\nwait 300\ntype GO|\\x\nkey Enter\nwait 200\nkey y\nwait 200\n"
      "key n\nwait 300\n"
      "key alt+q\ndrag 200 40 300 90\nwait 300\ntype Label longer than the button\n"
      "key Enter\nwait 300\n"
      "key F3\nwait 500\ntype fields\nkey Enter\nwait 500\nkey alt+x\nwait 300\nkey Enter\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  ASSERT_TRUE(folder.has("VGX/FIELDS.VGX")) << r.out;
  const std::string list =
      test_support::run_program("vgx", "list --values " + folder.path("VGX/FIELDS.VGX")).out;
  // The region with normalised corners and its command as typed; the style the Button tool
  // appended first; the button with its label, longer than the button, kept whole.
  EXPECT_NE(list.find("34 9 0 40 40 100 90 1 0 0 0\tGO|\\x\n"), std::string::npos) << list;
  const size_t style = list.find("47 17 0 0 2 768 3 15 0 15 8 7 0 0 15 7 0 0 0\n");
  const size_t button = list.find("52 7 200 40 300 90 0 0 0\t<>Label longer than the button<>\n");
  ASSERT_NE(style, std::string::npos) << list;
  ASSERT_NE(button, std::string::npos) << list;
  EXPECT_LT(style, button);
}

// Alt-V in the region's command prompt: the host variable dialog's marker is typed there.
TEST(PlayButtons, AltVTypesTheHostVariableMarkerIntoAPrompt) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key u\ndrag 100 90 40 40\nwait 300\ntype GO \nkey alt+v\nwait 300\ntype abcd\n"
      "key Tab\nkey End\nkey Backspace\nkey Backspace\ntype 8\nkey Enter\nwait 100\n"
      "click 412 189\nwait 100\nkey Enter\nwait 300\ntype !\nkey Enter\nwait 200\nkey y\n"
      "wait 200\nkey n\nwait 300\n"
      "key F3\nwait 500\ntype fields\nkey Enter\nwait 500\nkey alt+x\nwait 300\nkey Enter\n",
      "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  ASSERT_TRUE(folder.has("VGX/FIELDS.VGX")) << r.out;
  const std::string saved = folder.scratch.get("VGX/FIELDS.VGX");
  EXPECT_NE(saved.find("GO \x01R(ABCD\x01!"), std::string::npos) << saved;
}

}  // namespace

namespace {

// A scene whose one "1B" has Mouse Area, so that the Button tool asks every question.
std::string clickable_style_scene() {
  int16_t values[17] = {0, 0, 2, int16_t(k_bs_plain | k_bs_bevel | k_bs_mouse_area), 3, 15, 0,
                        15, 8, 7, 0, 0, 15, 7, 0, 0, 0};
  SceneObject style{kind_button_style, 17, values, nullptr};
  return "!" + object_command(&style) + "\r\n\r\n";
}

// Each question of the Button tool, then Show Fields over a region and a button, on and off.
TEST(PlayButtons, TheQuestionsAndTheOutlines) {
  test_support::WorkFolder folder;
  folder.scratch.put("VGX/STYLE.VGX", clickable_style_scene());
  const test_support::ProcessResult r = folder.play(
      "wait 300\nkey u\ndrag 40 40 100 90\nwait 300\ntype R\nkey Enter\nwait 200\nkey y\n"
      "wait 200\nkey n\nwait 300\n"
      "key alt+q\ndrag 200 40 300 90\nwait 300\nshot hotkey.png\nkey q\nwait 300\n"
      "shot confirm.png\nkey y\nwait 300\nshot label.png\ntype Go\nkey Enter\nwait 300\n"
      "shot command.png\ntype GO\nkey Enter\nwait 300\nshot default.png\nkey n\nwait 300\n"
      "shot fields_a.png\nkey alt+m\nwait 300\nshot fields_b.png\n",
      "STYLE");
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_NE(r.out.find("prompt 401"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("question 575"), std::string::npos) << r.out;
  for (const char* shot : {"hotkey", "confirm", "label", "command", "default"})
    EXPECT_TRUE(test_support::shot_matches(folder.path(std::string(shot) + ".png"),
                                           std::string("button_") + shot));
  EXPECT_TRUE(test_support::shot_matches(folder.path("fields_a.png"), "fields_shown_a"));
  EXPECT_TRUE(test_support::shot_matches(folder.path("fields_b.png"), "fields_shown_b"));
  EXPECT_NE(folder.scratch.get("fields_a.png"), folder.scratch.get("fields_b.png"));
}

}  // namespace

namespace {

std::string icon_file(int w, int h, size_t pad_to = 0) {
  gfx::initgraph();
  gfx::setfillstyle(gfx::SOLID_FILL, 12);
  gfx::bar(0, 0, w - 1, h - 1);
  std::string bytes(gfx::imagesize(0, 0, w - 1, h - 1), '\0');
  gfx::getimage(0, 0, w - 1, h - 1, bytes.data());
  if (bytes.size() < pad_to) bytes.resize(pad_to, '\0');
  return bytes;
}

// An icon button under a User Icon style: a file too large is refused and the selector asked
// again; the one that fits is placed and only the label asked (no Mouse Area).
TEST(PlayButtons, AnIconFileTooLargeIsRefusedAndAnotherChosen) {
  test_support::WorkFolder folder;
  int16_t values[17] = {0, 0, 2, int16_t(k_bs_user_icon), 3, 15, 0, 15, 8, 7, 0, 0, 15, 7, 0, 0, 0};
  SceneObject style{kind_button_style, 17, values, nullptr};
  folder.scratch.put("VGX/ICONSTY.VGX", "!" + object_command(&style) + "\r\n\r\n");
  folder.scratch.put("ICONS/DOT.ICN", icon_file(10, 8));
  folder.scratch.put("ICONS/BIG.ICN", icon_file(10, 8, 30001));
  const test_support::ProcessResult r = folder.play(
      "wait 300\nkey alt+q\nwait 500\ntype big\nkey Enter\nwait 500\nkey Enter\nwait 300\n"
      "type dot\nkey Enter\nwait 500\nmove 100 100\nwait 100\nclick 100 100\nwait 300\n",
      "ICONSTY");
  EXPECT_EQ(r.exit_code, 3) << r.out;
  const size_t refused = r.out.find("message 404: Icon is too large to make a button out of");
  const size_t label = r.out.find("prompt 401");
  ASSERT_NE(refused, std::string::npos) << r.out;
  ASSERT_NE(label, std::string::npos) << r.out;
  EXPECT_LT(refused, label);
}


// The icon's outline follows the pointer and nothing is asked before the click; after the
// button, F3 saves under the name typed (the field cleared of the loaded name first).
TEST(PlayButtons, AnIconButtonWaitsForItsClickAndASaveFollows) {
  test_support::WorkFolder folder;
  int16_t values[17] = {0, 0, 2, int16_t(k_bs_user_icon), 3, 15, 0, 15, 8, 7, 0, 0, 15, 7, 0, 0, 0};
  SceneObject style{kind_button_style, 17, values, nullptr};
  folder.scratch.put("VGX/ICONSTY.VGX", "!" + object_command(&style) + "\r\n\r\n");
  folder.scratch.put("ICONS/DOT.ICN", icon_file(10, 8));
  std::string clear_name = "key End\n";
  for (int i = 0; i < 40; ++i) clear_name += "key Backspace\n";
  const test_support::ProcessResult r = folder.play(
      "wait 300\nkey alt+q\nwait 500\ntype dot\nkey Enter\nwait 500\nmove 100 100\nwait 300\n"
      "shot placing.png\nwait 300\nshot still.png\nclick 120 110\nwait 300\nshot label.png\n"
      "type L\nkey Enter\nwait 300\nkey F3\nwait 500\n" +
          clear_name + "type iconb\nkey Enter\nwait 500\n",
      "ICONSTY");
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_EQ(r.out.find("message 634"), std::string::npos) << r.out;
  // Waiting longer changes nothing; the click brings the label question.
  EXPECT_EQ(folder.scratch.get("placing.png"), folder.scratch.get("still.png"));
  EXPECT_NE(folder.scratch.get("placing.png"), folder.scratch.get("label.png"));
  ASSERT_TRUE(folder.has("VGX/ICONB.VGX")) << r.out;
  EXPECT_NE(folder.scratch.get("VGX/ICONB.VGX").find("DOT<>L<>"), std::string::npos)
      << folder.scratch.get("VGX/ICONB.VGX");
}

}  // namespace

namespace {

// The region tables a run's log holds, one for each "regions" line of its script.
std::vector<std::vector<std::string>> logged_tables(const std::string& log) {
  std::vector<std::vector<std::string>> tables;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(at, end - at);
    at = end + 1;
    if (line.rfind("regions ", 0) == 0)
      tables.emplace_back();
    else if (line.rfind("region ", 0) == 0 && !tables.empty())
      tables.back().push_back(line);
  }
  return tables;
}

std::string style_line(uint16_t flags, int16_t width, int16_t height, int16_t group) {
  int16_t values[17] = {width, height, 2, int16_t(flags), 3, 15, 0, 15, 8, 7, group, 0, 15, 7,
                        0,     0,      0};
  SceneObject style{kind_button_style, 17, values, nullptr};
  return "!" + object_command(&style) + "\r\n";
}

std::string saved_as(const std::string& name) {
  std::string s = "key F3\nwait 500\nkey End\n";
  for (int i = 0; i < 12; ++i) s += "key Backspace\n";
  return s + "type " + name + "\nkey Enter\nwait 500\n";
}

// Buttons of every form and a region, each run adding to the scene the one before saved (with
// a new style after it): the table each load rebuilds is, entry for entry, the one the tools
// left, and so is the table of a full redraw.
TEST(PlayButtons, LoadsAndRedrawsRebuildTheTableTheToolsBuilt) {
  test_support::WorkFolder folder;
  folder.scratch.put("ICONS/DOT.ICN", icon_file(10, 8));
  // An Autoclip style: the first button fills the clipboard and the style becomes a clipboard
  // style, so the second is a clipboard button.
  folder.scratch.put(
      "VGX/S0.VGX",
      style_line(k_bs_plain | k_bs_bevel | k_bs_mouse_area | k_bs_autoclip | k_bs_invert, 0, 0, 2) +
          "\r\n");
  const std::string answers = "wait 300\nkey y\nwait 300\n";  // "Is this correct?"
  struct Run {
    const char* loads;
    std::string style;   // appended to the file loaded
    std::string script;  // between the load's table and the tools' table
  } const runs[] = {
      {"S0", "",
       "key u\ndrag 100 90 40 40\nwait 300\ntype GO R\nkey Enter\nwait 200\nkey y\nwait 200\n"
       "key n\nwait 300\n"
       "key alt+q\ndrag 200 40 300 90\nwait 300\nkey a\n" +
           answers +
           "type Plain\nkey Enter\nwait 300\ntype CMD1\nkey Enter\nwait 300\nkey y\nwait 300\n"
           "key alt+q\nwait 300\ndrag 200 150 210 160\nwait 300\nkey A\nwait 300\nkey Enter\n"
           "wait 300\nkey b\n" +
           answers +
           "type Clip\nkey Enter\nwait 300\ntype CMD2\nkey Enter\nwait 300\nkey n\nwait 300\n"},
      {"S1", style_line(k_bs_plain | k_bs_bevel | k_bs_mouse_area | k_bs_reset, 60, 20, 3),
       "key alt+q\nwait 300\ndrag 40 200 50 210\nwait 300\nkey 7\n" + answers +
           "type Sized\nkey Enter\nwait 300\ntype CMD3\nkey Enter\nwait 300\nkey n\nwait 300\n"},
      {"S2", style_line(k_bs_user_icon | k_bs_mouse_area, 0, 0, 4),
       "key alt+q\nwait 500\ntype dot\nkey Enter\nwait 500\nmove 520 100\nwait 300\n"
       "click 520 100\nwait 300\nkey Space\n" +
           answers +
           "type Icon\nkey Enter\nwait 300\ntype CMD4\nkey Enter\nwait 300\nkey n\nwait 300\n"},
  };
  std::vector<std::string> built;  // the table the tools left in the run before
  for (size_t i = 0; i < std::size(runs); ++i) {
    const Run& run = runs[i];
    SCOPED_TRACE(run.loads);
    if (!run.style.empty()) {
      // The blank line that ends the saved scene goes after the style.
      const std::string file = "VGX/" + std::string(run.loads) + ".VGX";
      const std::string saved = folder.scratch.get(file);
      folder.scratch.put(file, saved.substr(0, saved.rfind("\r\n\r\n") + 2) + run.style + "\r\n");
    }
    const test_support::ProcessResult r =
        folder.play("wait 300\nregions\n" + run.script + "regions\n" +
                        saved_as("s" + std::to_string(i + 1)) + "key alt+x\nwait 300\nkey Enter\n",
                    run.loads);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const auto tables = logged_tables(r.out);
    ASSERT_EQ(tables.size(), 2u) << r.out;
    EXPECT_EQ(tables[0], built) << r.out;
    EXPECT_GT(tables[1].size(), tables[0].size()) << r.out;
    built = tables[1];
  }
  // Buttons are stored normalised and widened by their bevel; invert, reset and group come from
  // the style each was drawn under.
  const std::vector<std::string> want = {
      "region 0: 40 40 100 90 invert 1 reset 0 button 0 hotkey 0 group 0 selected 0 command GO R",
      "region 1: 197 37 302 92 invert 1 reset 0 button 1 hotkey 65 group 2 selected 0 command CMD1",
      "region 2: 210 160 315 215 invert 1 reset 0 button 1 hotkey 66 group 2 selected 0 command "
      "CMD2",
      "region 3: 47 207 112 232 invert 0 reset 1 button 1 hotkey 55 group 3 selected 0 command "
      "CMD3",
      "region 4: 520 100 529 107 invert 0 reset 0 button 1 hotkey 32 group 4 selected 0 command "
      "CMD4"};
  EXPECT_EQ(built, want);
  const test_support::ProcessResult r = folder.play(
      "wait 300\nregions\nkey F10\nwait 500\nregions\nkey alt+x\nwait 300\nkey Enter\n", "S3");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const auto tables = logged_tables(r.out);
  ASSERT_EQ(tables.size(), 2u) << r.out;
  EXPECT_EQ(tables[0], built);
  EXPECT_EQ(tables[1], built);
  const std::string list =
      test_support::run_program("vgx", "list --values " + folder.path("VGX/S3.VGX")).out;
  for (const char* button :
       {"52 7 200 40 300 90 65 2 0\t<>Plain<>CMD1\n", "52 7 210 160 0 0 66 0 0\t<>Clip<>CMD2\n",
        "52 7 50 210 0 0 55 0 0\t<>Sized<>CMD3\n",
        "52 7 520 100 0 0 32 0 0\tICONS\\DOT<>Icon<>CMD4\n"})
    EXPECT_NE(list.find(button), std::string::npos) << button << list;
}

// The button drawn under Autoclip turns the style into a Clipboard style: the tool, still
// current, places the next button as a clipboard button, without a second corner.
TEST(PlayButtons, AfterAnAutoclipButtonTheToolPlacesClipboardButtons) {
  test_support::WorkFolder folder;
  folder.scratch.put("VGX/AUTO.VGX", style_line(k_bs_plain | k_bs_bevel | k_bs_autoclip, 0, 0, 0) +
                                         "\r\n");
  const test_support::ProcessResult r = folder.play(
      "wait 300\nkey alt+q\nwait 300\ndrag 40 40 100 80\nwait 300\ntype A\nkey Enter\nwait 300\n"
      "drag 200 200 300 260\nwait 300\ntype B\nkey Enter\nwait 300\n" +
          saved_as("OUT") + "key alt+x\nwait 300\nkey Enter\n",
      "AUTO");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const std::string list =
      test_support::run_program("vgx", "list --values " + folder.path("VGX/OUT.VGX")).out;
  EXPECT_NE(list.find("52 7 40 40 100 80 0 0 0\t<>A<>\n"), std::string::npos) << list;
  EXPECT_NE(list.find("52 7 300 260 0 0 0 0 0\t<>B<>\n"), std::string::npos) << list;
}

}  // namespace

namespace {

// Host commands typed at their full 60 characters with control characters among them: those a
// script line cannot hold (CR, LF, Ctrl-Z) are refused as typed, the rest kept, and the saved
// scene reads back to the same region and button.
TEST(PlayButtons, AFullCommandWithControlCharactersReadsBackTheSame) {
  test_support::WorkFolder folder;
  folder.scratch.put("VGX/S0.VGX",
                     style_line(k_bs_plain | k_bs_bevel | k_bs_mouse_area, 0, 0, 0) + "\r\n");
  const std::string command =
      "key ctrl+a\nkey ctrl+m\nkey ctrl+j\nkey ctrl+z\nkey ctrl+g\ntype GO|\\" +
      std::string(54, 'x') + "\ntype y\nkey Enter\nwait 300\n";
  const test_support::ProcessResult made = folder.play(
      "wait 300\nkey u\ndrag 40 40 100 90\nwait 300\n" + command +
          "key y\nwait 200\nkey n\nwait 300\n"
          "key alt+q\ndrag 200 40 300 90\nwait 300\nkey Enter\nwait 300\nkey y\nwait 300\n"
          "type " +
          std::string(60, 'L') + "\nkey Enter\nwait 300\n" + command +
          "key n\nwait 300\nregions\n" + saved_as("s1") + "key alt+x\nwait 300\nkey Enter\n",
      "S0");
  ASSERT_EQ(made.exit_code, 0) << made.out;
  const std::string typed = "\\x01\\x07GO|\\x5C" + std::string(54, 'x');
  const auto tables = logged_tables(made.out);
  ASSERT_EQ(tables.size(), 1u) << made.out;
  ASSERT_EQ(tables[0].size(), 2u) << made.out;
  for (const std::string& entry : tables[0])
    EXPECT_EQ(entry.substr(entry.find("command ") + 8), typed) << made.out;
  const test_support::ProcessResult loaded =
      folder.play("wait 300\nregions\nkey alt+x\nwait 300\nkey Enter\n", "S1");
  ASSERT_EQ(loaded.exit_code, 0) << loaded.out;
  EXPECT_EQ(logged_tables(loaded.out), tables);
  const std::string saved = folder.scratch.get("VGX/S1.VGX");
  const std::string text = "\x01\x07GO\\|\\\\" + std::string(54, 'x');
  EXPECT_NE(saved.find("<>" + std::string(60, 'L') + "<>" + text), std::string::npos) << saved;
  EXPECT_EQ(saved.find('\x1a'), std::string::npos) << saved;
}

}  // namespace

namespace {

// Edit Field on a region: the region marked, its command in the prompt, the mode in the status
// bar.
TEST(PlayButtons, EditFieldShowsTheRegionsCommand) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      "key u\ndrag 40 150 200 250\nwait 300\ntype GO R\nkey Enter\nwait 200\nkey y\nwait 200\n"
      "key n\nwait 300\nkey alt+e\nwait 300\nclick 100 200\nwait 300\nshot edit_field.png\n",
      "-n");
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_NE(r.out.find("prompt 342"), std::string::npos) << r.out;
  EXPECT_TRUE(test_support::shot_matches(folder.path("edit_field.png"), "edit_field"));
}

}  // namespace
