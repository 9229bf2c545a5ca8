// The Edit Region tool through vgx play: objects of every kind with points selected, moved,
// stretched by a handle and dragged by a point, each step saved and read back with vgx list;
// the selection rules, the vertex keys, deletion and the ends of editing.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "scene/command_table.h"
#include "scene/scene.h"
#include "script/writer.h"
#include "support/golden.h"
#include "support/run_process.h"
#include "support/work_folder.h"

namespace {

struct Shape {
  int kind;
  std::vector<int16_t> values;
  const char* text;
};

// A scene file of the shapes, one command a line.
std::string scene_of(const std::vector<Shape>& shapes) {
  std::string out = "\r\n";
  for (const Shape& s : shapes) {
    std::vector<int16_t> values = s.values;
    SceneObject o{int16_t(s.kind), int16_t(values.size()), values.data(),
                  const_cast<char*>(s.text)};
    out += "!" + object_command(&o) + "\r\n";
  }
  return out;
}

// The lines of vgx list --values of the folder's VGX/NAME.VGX, without the tab and text.
std::vector<std::string> listed(const test_support::WorkFolder& folder, const std::string& name) {
  const std::string out =
      test_support::run_program("vgx", "list --values " + folder.path("VGX/" + name + ".VGX")).out;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    lines.push_back(line.substr(0, line.find('\t')));
    at = end + 1;
  }
  return lines;
}

const std::string k_select_tool = "wait 300\nkey ctrl+e\nwait 100\n";
// Save As under name, the loaded scene's name rubbed out first.
std::string save_as(const std::string& name) {
  std::string keys = "key F3\nwait 500\nkey End\n";
  for (int i = 0; i < 30; ++i) keys += "key Backspace\n";
  return keys + "type " + name + "\nkey Enter\nwait 500\n";
}
const std::string k_quit = "key alt+x\nwait 300\nkey Enter\n";

struct Step {
  const char* action;  // play lines, the object already selected
  const char* after;   // its values as vgx list --values gives them afterwards
};

// The style a button is drawn in.
const Shape k_button_style = {
    kind_button_style, {0, 0, 2, 768, 3, 15, 0, 15, 8, 7, 0, 0, 15, 7, 0, 0, 0}, nullptr};

struct KindCase {
  int kind;  // the last object of the scene, after a button style for a button
  int count;
  int16_t values[9];
  const char* text;
  const char* select;  // the click that selects it
  Step steps[3];       // a null action ends them
};

// Moves with Shift from the first point so that the box's top-left corner lands 20 right and
// 10 down, stretches by handle 7 to twice the size, drags the first point with Ctrl.
constexpr const char* k_move = "hold shift\ndrag 40 40 60 50\nhold none\n";
constexpr const char* k_stretch = "drag 140 90 220 130\n";
constexpr const char* k_drag = "hold ctrl\ndrag 60 50 30 200\nhold none\n";
// The same for round shapes from their centre (a box 31 high each way for a radius of 40).
constexpr const char* k_round_move = "hold shift\ndrag 100 100 80 80\nhold none\n";
constexpr const char* k_round_stretch = "drag 160 140 240 200\n";
constexpr const char* k_round_drag = "drag 160 140 150 150\n";
constexpr const char* k_pixel_move = "drag 100 100 130 120\n";

// clang-format off
constexpr KindCase k_kind_cases[] = {
    {kind_line, 4, {40, 40, 120, 80}, nullptr, "click 40 40",
     {{k_move, "60 50 140 90"}, {k_stretch, "60 50 220 130"}, {k_drag, "30 200 220 130"}}},
    {kind_rectangle, 4, {40, 40, 120, 80}, nullptr, "click 40 40",
     {{k_move, "60 50 140 90"}, {k_stretch, "60 50 220 130"}, {k_drag, "30 200 220 130"}}},
    {kind_bar, 4, {40, 40, 120, 80}, nullptr, "click 40 40",
     {{k_move, "60 50 140 90"}, {k_stretch, "60 50 220 130"}, {k_drag, "30 200 220 130"}}},
    {kind_clip_capture, 5, {40, 40, 120, 80, 0}, nullptr, "click 40 40",
     {{k_move, "60 50 140 90 0"}, {k_stretch, "60 50 220 130 0"}, {k_drag, "30 200 220 130 0"}}},
    {kind_text_block, 6, {40, 40, 120, 80, 0, 0}, nullptr, "click 40 40",
     {{k_move, "60 50 140 90 0 0"}, {k_stretch, "60 50 220 130 0 0"},
      {k_drag, "30 200 220 130 0 0"}}},
    {kind_button, 7, {40, 40, 120, 80, 0, 0, 0}, "<>Go<>", "click 40 40",
     {{k_move, "60 50 140 90 0 0 0"}, {k_stretch, "60 50 220 130 0 0 0"},
      {k_drag, "30 200 220 130 0 0 0"}}},
    {kind_mouse_area, 9, {0, 40, 40, 120, 80, 1, 0, 0, 0}, "GO", "click 40 40",
     {{k_move, "0 60 50 140 90 1 0 0 0"}, {k_stretch, "0 60 50 220 130 1 0 0 0"},
      {k_drag, "0 30 200 220 130 1 0 0 0"}}},
    // Any other kind keeps its values when stretched.
    {kind_copy_region, 6, {40, 40, 120, 80, 0, 200}, nullptr, "click 40 40",
     {{k_move, "60 50 140 90 0 200"}, {k_stretch, "60 50 140 90 0 200"},
      {k_drag, "30 200 140 90 0 200"}}},
    {kind_polygon, 7, {3, 40, 40, 120, 40, 80, 80}, nullptr, "click 40 40",
     {{k_move, "3 60 50 140 50 100 90"}, {k_stretch, "3 60 50 220 50 140 130"},
      {k_drag, "3 30 200 220 50 140 130"}}},
    {kind_filled_polygon, 7, {3, 40, 40, 120, 40, 80, 80}, nullptr, "click 40 40",
     {{k_move, "3 60 50 140 50 100 90"}, {k_stretch, "3 60 50 220 50 140 130"},
      {k_drag, "3 30 200 220 50 140 130"}}},
    {kind_bezier, 9, {40, 40, 60, 80, 100, 80, 120, 40, 10}, nullptr, "click 40 40",
     {{k_move, "60 50 80 90 120 90 140 50 10"}, {k_stretch, "60 50 100 130 180 130 220 50 10"},
      {k_drag, "30 200 100 130 180 130 220 50 10"}}},
    // The circle's box is 31 high each way (40 x 0.775): its top-left corner is (60, 69).
    {kind_circle, 3, {100, 100, 40}, nullptr, "click 100 100",
     {{"hold shift\ndrag 100 100 80 79\nhold none\n", "120 110 40"},
      {"drag 160 141 240 203\n", "160 141 80"}, {"drag 160 141 150 150\n", "150 150 80"}}},
    {kind_arc, 5, {100, 100, 0, 90, 40}, nullptr, "click 100 100",
     {{k_round_move, "120 110 0 90 40"}, {k_round_stretch, "160 140 0 90 80"},
      {k_round_drag, "150 150 0 90 80"}}},
    {kind_pie_slice, 5, {100, 100, 0, 90, 40}, nullptr, "click 100 100",
     {{k_round_move, "120 110 0 90 40"}, {k_round_stretch, "160 140 0 90 80"},
      {k_round_drag, "150 150 0 90 80"}}},
    {kind_oval, 6, {100, 100, 0, 360, 40, 30}, nullptr, "click 100 100",
     {{k_round_move, "120 110 0 360 40 30"}, {k_round_stretch, "160 140 0 360 80 60"},
      {k_round_drag, "150 150 0 360 80 60"}}},
    {kind_elliptic_arc, 6, {100, 100, 0, 180, 40, 30}, nullptr, "click 100 100",
     {{k_round_move, "120 110 0 180 40 30"}, {k_round_stretch, "160 140 0 180 80 60"},
      {k_round_drag, "150 150 0 180 80 60"}}},
    {kind_oval_pie_slice, 6, {100, 100, 0, 180, 40, 30}, nullptr, "click 100 100",
     {{k_round_move, "120 110 0 180 40 30"}, {k_round_stretch, "160 140 0 180 80 60"},
      {k_round_drag, "150 150 0 180 80 60"}}},
    {kind_filled_oval, 4, {100, 100, 40, 30}, nullptr, "click 100 100",
     {{k_round_move, "120 110 40 30"}, {k_round_stretch, "160 140 80 60"},
      {k_round_drag, "150 150 80 60"}}},
    // "Hi" in the default font is 16 x 8: stretching keeps the text at the box's corner.
    {kind_text_at, 2, {100, 100}, "Hi", "click 100 100",
     {{"hold shift\ndrag 100 100 120 110\nhold none\n", "120 110"},
      {"drag 136 118 200 150\n", "120 110"},
      {"hold ctrl\ndrag 120 110 30 200\nhold none\n", "30 200"}}},
    // One point: the box is degenerate and a click moves the object.
    {kind_pixel, 2, {100, 100}, nullptr, "click 100 100", {{k_pixel_move, "130 120"}}},
    {kind_move, 2, {100, 100}, nullptr, "click 100 100", {{k_pixel_move, "130 120"}}},
    {kind_flood_fill, 3, {100, 100, 15}, nullptr, "click 100 100", {{k_pixel_move, "130 120 15"}}},
    {kind_clip_paste, 4, {100, 100, 0, 0}, nullptr, "click 100 100",
     {{k_pixel_move, "130 120 0 0"}}},
    {kind_icon, 6, {100, 100, 0, 1, 0, 0}, "", "click 100 100",
     {{k_pixel_move, "130 120 0 1 0 0"}}},
};
// clang-format on

TEST(PlayEditRegion, EveryKindWithPointsMovesStretchesAndDragsAPoint) {
  for (const KindCase& c : k_kind_cases) {
    SCOPED_TRACE(command_def(c.kind)->templ);
    test_support::WorkFolder folder;
    std::vector<Shape> scene = {{c.kind, {c.values, c.values + c.count}, c.text}};
    if (c.kind == kind_button) scene.insert(scene.begin(), k_button_style);
    folder.scratch.put("VGX/EDIT.VGX", scene_of(scene));
    size_t steps = 0;
    while (steps < std::size(c.steps) && c.steps[steps].action) ++steps;
    std::string script = k_select_tool;
    for (size_t i = 0; i < steps; ++i) {
      script += std::string(c.select) + "\n" + c.steps[i].action + "key Esc\nwait 100\n";
      if (i + 1 == steps) script += "shot edited.png\nkey F10\nwait 300\nshot redrawn.png\n";
      script += save_as("STEP" + std::to_string(i));
    }
    const test_support::ProcessResult r = folder.play(script + k_quit, "-n EDIT");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out.find("message"), std::string::npos) << r.out;
    const std::string letters = std::to_string(c.kind) + " ";
    for (size_t i = 0; i < steps; ++i) {
      SCOPED_TRACE(c.steps[i].action);
      const std::vector<std::string> lines = listed(folder, "STEP" + std::to_string(i));
      ASSERT_FALSE(lines.empty());
      const std::string& saved = lines.back();
      ASSERT_EQ(saved.substr(0, letters.size()), letters) << saved;
      EXPECT_EQ(saved.substr(saved.find(' ', letters.size()) + 1), c.steps[i].after);
    }
    EXPECT_EQ(folder.scratch.get("edited.png"), folder.scratch.get("redrawn.png"))
        << "the screen after editing is not the redrawn scene";
  }
}

}  // namespace

namespace {

// The play of script on the scene of shapes; the saved scene's lines (after "key F3" and the
// name OUT) and the log.
struct EditRun {
  test_support::ProcessResult result;
  std::vector<std::string> saved;
};

EditRun edit(const std::vector<Shape>& shapes, const std::string& script) {
  test_support::WorkFolder folder;
  folder.scratch.put("VGX/EDIT.VGX", scene_of(shapes));
  EditRun run;
  run.result = folder.play(k_select_tool + script + save_as("OUT") + k_quit, "-n EDIT");
  if (folder.has("VGX/OUT.VGX")) run.saved = listed(folder, "OUT");
  return run;
}

const Shape k_pixel_a = {kind_pixel, {100, 100}, nullptr};
const Shape k_pixel_b = {kind_pixel, {110, 100}, nullptr};
const Shape k_pixel_far = {kind_pixel, {400, 300}, nullptr};

// A tie goes to the earlier object: Alt-D steps from it to the second, which is deleted.
TEST(PlayEditRegion, ATieSelectsTheEarlierObjectAndAltDStepsToTheNext) {
  const EditRun run = edit({k_pixel_a, k_pixel_b, k_pixel_far},
                           "click 105 100\nkey alt+d\nkey Backspace\nwait 300\nkey y\nwait 300\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
  EXPECT_NE(run.result.out.find("question 390: Delete this from the Scene?"), std::string::npos)
      << run.result.out;
  EXPECT_EQ(run.saved, (std::vector<std::string>{"28 2 100 100", "28 2 400 300"}));
}

// Deleting marks the scene modified: leaving asks to save it first.
TEST(PlayEditRegion, BackspaceAndYesDeleteTheObjectAndTheSceneCountsAsModified) {
  test_support::WorkFolder folder;
  folder.scratch.put("VGX/EDIT.VGX", scene_of({k_pixel_a, k_pixel_far}));
  const test_support::ProcessResult r =
      folder.play(k_select_tool +
                      "click 100 100\nkey Backspace\nwait 300\nkey y\nwait 300\nkey alt+x\n"
                      "wait 300\n",
                  "-n EDIT");
  EXPECT_NE(r.out.find("question 390"), std::string::npos) << r.out;
  const size_t leave = r.out.find("key alt+x");
  ASSERT_NE(leave, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("question", leave), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Exit to DOS?", leave), std::string::npos)
      << "leaving did not ask about the changed scene:\n"
      << r.out;
}

// Alt-click inside the box selects the next object with a point inside it; with none the
// selection stays (the Backspace then deletes the object selected before).
TEST(PlayEditRegion, AltClickSelectsTheNextObjectInsideTheBox) {
  const Shape frame = {kind_rectangle, {40, 40, 200, 150}, nullptr};
  const Shape inside = {kind_pixel, {100, 100}, nullptr};
  const std::string alt_click = "hold alt\nclick 150 120\nhold none\n";
  const std::string remove = "key Backspace\nwait 300\nkey y\nwait 300\n";
  EditRun run = edit({frame, inside, k_pixel_far}, "click 40 40\n" + alt_click + remove);
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
  EXPECT_EQ(run.saved, (std::vector<std::string>{"14 4 40 40 200 150", "28 2 400 300"}));

  run = edit({frame, k_pixel_far}, "click 40 40\n" + alt_click + remove);
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
  EXPECT_EQ(run.saved, (std::vector<std::string>{"28 2 400 300"}));
}

// On the top-left corner of a rectangle the click takes handle 0, which cannot pass the
// opposite corner; with Ctrl it drags the corner point itself.
TEST(PlayEditRegion, ACornerClickResizesByTheHandleAndCtrlDragsThePoint) {
  const Shape rect = {kind_rectangle, {40, 40, 120, 80}, nullptr};
  EditRun run = edit({rect}, "click 40 40\ndrag 40 40 200 150\nkey Esc\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
  EXPECT_EQ(run.saved, (std::vector<std::string>{"14 4 120 80 120 80"}));

  run = edit({rect}, "click 40 40\nhold ctrl\ndrag 40 40 200 150\nhold none\nkey Esc\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
  EXPECT_EQ(run.saved, (std::vector<std::string>{"14 4 200 150 120 80"}));
}

// Handle 7 dragged to a tall box: the radius is half its width, the centre its middle, and
// the box the next move starts from is the one the radius and the aspect ratio give (46 each
// way of 184), not the tall one.
TEST(PlayEditRegion, AStretchedCircleTakesItsBoxFromTheRadius) {
  const EditRun run = edit({{kind_circle, {100, 100, 40}, nullptr}},
                           "click 100 100\ndrag 140 131 180 300\n"
                           "hold shift\ndrag 120 184 70 138\nhold none\nkey Esc\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
  EXPECT_EQ(run.saved, (std::vector<std::string>{"15 3 130 184 60"}));
}

// A box touching the right edge cannot move further right; it still moves down. A box already
// past an edge (a circle 50 wide at x 5 reaches x -45) does not jump onto the screen when the
// move starts: it follows the pointer's movement.
TEST(PlayEditRegion, AMoveKeepsTheBoxOnTheScreen) {
  struct Case {
    Shape shape;
    const char* input;
    const char* saved;
  };
  const Case cases[] = {
      {{kind_rectangle, {500, 210, 639, 260}, nullptr},
       "click 500 210\nhold shift\ndrag 500 210 560 230\nhold none\n",
       "14 4 500 230 639 280"},
      {{kind_circle, {5, 100, 50}, nullptr},
       "click 5 100\nhold shift\npress\nwait 50\nrelease\nhold none\n", "15 3 5 100 50"},
      {{kind_circle, {5, 100, 50}, nullptr},
       "click 5 100\nhold shift\npress\nwait 50\nmove 10 62\nrelease\nhold none\n",
       "15 3 15 100 50"},
      // "Hello world" is 88 wide: at x 600 the box reaches past the right edge.
      {{kind_text_at, {600, 100}, "Hello world"},
       "click 600 100\nhold shift\npress\nwait 50\nrelease\nhold none\n", "30 2 600 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const EditRun run = edit({c.shape}, std::string(c.input) + "key Esc\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
    EXPECT_EQ(run.saved, (std::vector<std::string>{c.saved}));
  }
}

// Insert then a vertex click adds the midpoint to the next vertex (the first after the last);
// Delete then a vertex click removes it; a polygon of two vertices keeps them.
TEST(PlayEditRegion, InsertAndDeleteVertices) {
  const Shape four = {kind_polygon, {4, 40, 40, 120, 60, 100, 120, 60, 100}, nullptr};
  EditRun run = edit({four},
                     "click 40 40\nkey Ins\nclick 100 120\nkey Ins\nclick 60 100\n"
                     "key Del\nclick 120 60\nkey Esc\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
  EXPECT_EQ(run.saved, (std::vector<std::string>{"18 11 5 40 40 100 120 80 110 60 100 50 70"}));

  // Without the key a vertex click drags the vertex: the flag is for one click only.
  run = edit({four}, "click 40 40\nkey Ins\nclick 100 120\ndrag 80 110 90 115\nkey Esc\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
  EXPECT_EQ(run.saved, (std::vector<std::string>{"18 11 5 40 40 120 60 100 120 90 115 60 100"}));

  run = edit({{kind_polygon, {2, 200, 210, 260, 240}, nullptr}},
             "click 200 210\nkey Del\nhold ctrl\nclick 200 210\nhold none\nwait 300\nkey Enter\n"
             "wait 300\nkey Esc\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
  EXPECT_NE(run.result.out.find("message 588: Cannot delete vertex"), std::string::npos)
      << run.result.out;
  EXPECT_EQ(run.saved, (std::vector<std::string>{"18 5 2 200 210 260 240"}));
}

// A right click ends editing: F1 then opens the editor's help, not the tool's.
TEST(PlayEditRegion, F1ShowsTheToolsHelpUntilARightClickEndsEditing) {
  test_support::WorkFolder folder;
  folder.scratch.put("VGX/EDIT.VGX", scene_of({k_pixel_a}));
  const test_support::ProcessResult r =
      folder.play(k_select_tool +
                      "click 100 100\nkey F1\nwait 300\nkey Esc\nwait 300\nclick 300 300 right\n"
                      "key F1\nwait 300\nkey Esc\nwait 300\n" +
                      k_quit,
                  "-n EDIT");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const size_t first = r.out.find("help 591");
  ASSERT_NE(first, std::string::npos) << r.out;
  const size_t second = r.out.find("help ", first + 1);
  ASSERT_NE(second, std::string::npos) << r.out;
  EXPECT_NE(r.out.substr(second, 9), "help 591:") << r.out;
}

// The editor options open by Alt-E, by the left button while the right is held, and by the
// right button pressed on a handle before it moved; after a change they open again.
TEST(PlayEditRegion, TheEditorOptionsOpenAndReopenAfterAChange) {
  const Shape line = {kind_line, {40, 40, 120, 80}, nullptr};
  const std::string kill = "wait 300\nkey k\nwait 300\nkey y\nwait 300\n";
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> saved;
  };
  const Case cases[] = {
      {"Alt-E, Duplicate twice",
       "key alt+e\nwait 300\nkey p\nwait 300\nkey p\nwait 300\n"
       "key e\nwait 300\nkey Esc\n",
       {"13 4 40 40 120 80", "13 4 40 40 120 80", "13 4 40 40 120 80", "28 2 400 300"}},
      {"right held, left clicked",
       "press right\npress left\nrelease left\nrelease right\n" + kill,
       {"28 2 400 300"}},
      {"right pressed on a handle",
       "move 120 80\npress left\npress right\nrelease right\n"
       "release left\n" +
           kill,
       {"28 2 400 300"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EditRun run = edit({line, k_pixel_far}, "click 40 40\n" + c.input);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
    EXPECT_EQ(run.saved, c.saved) << run.result.out;
  }
}

TEST(PlayEditRegion, AClickWithoutObjectsSaysSo) {
  test_support::WorkFolder folder;
  const test_support::ProcessResult r = folder.play(
      k_select_tool + "click 100 100\nwait 300\nkey Enter\nwait 300\nkey alt+x\n", "-n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("message 590: No Objects to edit"), std::string::npos) << r.out;
}

// Undo removes the last object, never the change to an earlier one.
TEST(PlayEditRegion, UndoAfterAnEditRemovesTheTail) {
  const EditRun run = edit({{kind_line, {40, 40, 120, 80}, nullptr}, k_pixel_far},
                           "click 40 40\nhold shift\ndrag 40 40 60 50\nhold none\nkey Esc\n"
                           "key F9\nwait 300\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
  EXPECT_EQ(run.saved, (std::vector<std::string>{"13 4 60 50 140 90"}));
}

// The selection box of a polygon: the frame, eight handles and a marker on each vertex that
// is not on a handle.
TEST(PlayEditRegion, TheSelectionBox) {
  test_support::WorkFolder folder;
  folder.scratch.put("VGX/EDIT.VGX",
                     scene_of({{kind_polygon, {4, 40, 40, 120, 60, 100, 120, 60, 100}, nullptr}}));
  const test_support::ProcessResult r = folder.play(
      k_select_tool + "click 40 40\nwait 100\nshot box.png\nkey Esc\n" + k_quit, "-n EDIT");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(test_support::shot_matches(folder.path("box.png"), "edit_region_box"));
}

}  // namespace
