#pragma once
// The editor as start-up leaves it, with strokes of the mouse queued on the headless backend and
// taken by the main loop, and the scene read back as short command lines ("L 10 20 30 40").

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/mouse.h"
#include "render/renderer.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "shell/key_dispatch.h"
#include "shell/main_loop.h"
#include "support/editor_fixture.h"

namespace tools_test {

class ToolStrokes : public test_support::EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    RedrawScene(0);  // the frame of the text window and the overlays, as start-up shows them
  }

  static void select(int id) { shell::select_tool(id, shell::modes_item_of_tool(id)); }

  // Queues a press at (x0, y0), moves of at most 8 pixels to (x1, y1) and, when release, the
  // release there.
  static void queue_drag(int x0, int y0, int x1, int y1, bool release = true) {
    platform::headless_move(x0, y0, 5);
    platform::headless_buttons(platform::k_button_left, 5);
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
      x += std::clamp(x1 - x, -8, 8);
      y += std::clamp(y1 - y, -8, 8);
      platform::headless_move(x, y, 5);
    }
    if (release) platform::headless_buttons(0, 5);
  }
  static void queue_click(int x, int y, int bits = platform::k_button_left) {
    platform::headless_move(x, y, 5);
    platform::headless_buttons(bits, 5);
    platform::headless_buttons(0, 5);
  }
  static void queue_key(int scan, int ch) { platform::headless_key(scan, ch, 5); }

  // Runs the main loop until the queued input is used up.
  static void run() {
    while (shell::main_loop_pass()) {
    }
  }
  static void drag(int x0, int y0, int x1, int y1) {
    queue_drag(x0, y0, x1, y1);
    run();
  }

  static std::vector<uint8_t> screen() {
    return {gfx::page_pixels(0), gfx::page_pixels(0) + 640 * 350};
  }

  // The screen as the commits left it is the screen a full redraw of the scene gives.
  static void expect_commit_equals_replay() {
    const std::vector<uint8_t> committed = screen();
    RedrawScene(0);
    EXPECT_TRUE(committed == screen()) << "the commit and the replay differ";
  }

  // The objects of the scene from index first on, as "LETTERS v0 v1 ...".
  static std::vector<std::string> commands(size_t first = 0) {
    std::vector<std::string> out;
    size_t i = 0;
    for (const ListNode* n = Scene.head; n; n = n->next, ++i) {
      if (i < first) continue;
      const SceneObject* o = static_cast<const SceneObject*>(n->payload);
      const char* templ = command_def(o->kind)->templ;
      std::string line(templ, size_t(template_letter_count(templ)));
      for (int v = 0; v < o->count; ++v) line += " " + std::to_string(o->values[v]);
      out.push_back(line);
    }
    return out;
  }
  // The shapes only, without the attribute commands.
  static std::vector<std::string> shapes() {
    std::vector<std::string> out;
    for (const std::string& c : commands()) {
      const std::string letter = c.substr(0, c.find(' '));
      if (letter != "w" && letter != "c" && letter != "W" && letter != "=" && letter != "S" &&
          letter != "s")
        out.push_back(c);
    }
    return out;
  }
};

}  // namespace tools_test
