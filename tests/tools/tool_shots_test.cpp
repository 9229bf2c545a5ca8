// One stroke of every tool played through vgx play, with the screen while the rubber band is
// on it and after the commit compared with golden pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "platform/png.h"
#include "support/golden.h"
#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// A press at the first point, a move to each further point, the "mid" shot, the release and the
// "done" shot.
std::string stroke(const std::string& name, std::initializer_list<std::pair<int, int>> points) {
  std::string s;
  bool first = true;
  for (const auto& [x, y] : points) {
    s += "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    // The press acts where the pointer is, so it follows the first move; the later moves then drag
    // with the button held.
    if (first) s += "press left\n";
    first = false;
  }
  return s + "shot " + name + "_mid.png\nrelease left\nshot " + name + "_done.png\n";
}

std::string angle_step(const std::string& name, int sx, int sy, int ex, int ey) {
  // Expects the tool's first drag to be released already, since it presses again for the second
  // one. The "_angles" shot is taken while that button is still down.
  return "move " + std::to_string(sx) + " " + std::to_string(sy) + "\npress left\nmove " +
         std::to_string(ex) + " " + std::to_string(ey) + "\nshot " + name +
         "_angles.png\nrelease left\nshot " + name + "_done.png\n";
}

std::string script() {
  // All strokes go to one session and one scene, so later shots also show the earlier shapes.
  // Changing a stroke or the order can change the pictures of those after it.
  std::string s;
  s += "key l\n" + stroke("line", {{20, 20}, {60, 40}, {120, 60}});
  s += "key x\n" + stroke("pixel", {{130, 20}, {140, 30}});
  s += "key r\n" + stroke("rectangle", {{150, 20}, {190, 40}, {220, 60}});
  s += "key b\n" + stroke("bar", {{230, 20}, {260, 40}, {300, 60}});
  // Both points lie inside the rectangle drawn above, from (150, 20) to (220, 60), which bounds
  // the fill.
  s += "key f\n" + stroke("fill", {{160, 30}, {170, 35}});
  s += "key g\n" + stroke("copy", {{20, 20}, {40, 30}, {60, 50}});
  // Written out because Paste goes on after the release: the modes are shown, and the "key x" here
  // answers them instead of choosing the pixel tool.
  s += "key i\nmove 20 240\npress left\nmove 30 245\nmove 40 250\nshot paste_mid.png\n"
       "release left\nwait 100\nshot paste_modes.png\nkey x\nshot paste_done.png\n";
  s += "key c\n" + stroke("circle", {{80, 120}, {95, 130}, {110, 140}});
  s += "key o\n" + stroke("ellipse", {{200, 120}, {230, 130}, {250, 140}});
  // The second drag runs from 30 pixels right of the first press to 30 pixels above it, a quarter
  // turn; the pie below uses opposite sides, a half turn.
  s += "key a\nmove 80 200\npress left\nmove 110 200\nrelease left\n" +
       angle_step("arc", 110, 200, 80, 170);
  s += "key alt+y\nmove 200 200\npress left\nmove 230 200\nrelease left\n" +
       angle_step("pie", 230, 200, 170, 200);
  s += "key alt+v\nmove 560 40\npress left\nmove 600 60\nrelease left\n" +
       angle_step("elliptical_arc", 600, 40, 560, 20);
  s += "key alt+d\nmove 560 130\npress left\nmove 600 150\nrelease left\n" +
       angle_step("elliptical_pie", 560, 110, 520, 130);
  // The pointer moves on without a click before the "mid" shot, so the side still following it is
  // in the picture.
  s += "key p\nclick 520 220\nclick 600 230\nclick 590 290\nmove 530 280\n"
       "shot polygon_mid.png\nclick 530 280 right\nshot polygon_done.png\n";
  s += "key alt+r\nmove 20 290\npress left\nmove 200 300\nrelease left\nshot bezier_edit.png\n"
       "drag 80 293 80 250\nshot bezier_moved.png\nclick 300 250 right\nshot bezier_done.png\n";
  s += "key ctrl+m\n" + stroke("move_region", {{70, 110}, {120, 150}});
  s += "move 150 240\nshot move_region_placing.png\nclick 150 240\nshot move_region_moved.png\n";
  // Alt+X leaves the program and the two keys answer what it asks, so the run can end by itself.
  return s + "key alt+x\nkey n\nkey y\n";
}

TEST(ToolShots, EveryToolMidStrokeAndAfterItsCommit) {
  test_support::ScratchDir folder;
  for (const char* d :
       {"VGX", "ICONS", "CSPRITES", "PATTERNS", "PALETTES", "DOC", "BUTTONS", "GRIDS"})
    fs::create_directory(fs::path(folder.root) / d);
  const std::string path = folder.put("play.txt", script());
  const test_support::ProcessResult r =
      test_support::run_program("vgx", "play " + path + " --dir " + folder.root + " --log - -- -n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  int shots = 0;
  // The directory order does not matter, as each shot finds its golden picture by its own file
  // name.
  for (const auto& entry : fs::directory_iterator(folder.root)) {
    if (entry.path().extension() != ".png") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    platform::IndexedImage shot;
    ASSERT_EQ(platform::png_read_indexed(entry.path().c_str(), shot), 1);
    // The golden comparison reads the graphics page, so each shot is copied there pixel by pixel;
    // the pixel at (3, 2) comes from index 2 * 640 + 3 = 1283.
    gfx::initgraph();
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) gfx::putpixel(x, y, shot.pixels[size_t(y) * 640 + x]);
    EXPECT_TRUE(test_support::page_matches_golden("tool_" + name));
    ++shots;
  }
  // The loop sees only files that exist, so the count catches a shot never written: 12 from line
  // to copy, 3 paste, 4 circle and ellipse, 8 arcs and pies, 2 polygon, 3 bezier and 4
  // move_region.
  EXPECT_EQ(shots, 36);
}

}  // namespace
