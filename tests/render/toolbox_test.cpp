// The toolbox and the status bar: their pictures, the toolbox's clicks, close box and drag, and
// the status bar's fields and swatches.

#include "render/toolbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/input_wait.h"
#include "platform/mouse.h"
#include "render/status_bar.h"
#include "render/text_window.h"
#include "support/editor_fixture.h"
#include "support/golden.h"

namespace {

using Pixels = std::vector<uint8_t>;

Pixels screen() { return {gfx::page_pixels(0), gfx::page_pixels(0) + 640 * 350}; }

class Overlays : public test_support::EditorScreen {
 protected:
  // A picture under the overlays, so that putting back what they cover shows.
  void draw_background() {
    gfx::setfillstyle(gfx::XHATCH_FILL, 3);
    gfx::bar(0, 0, 639, 349);
  }
  // A left click at (x, y): press, then release, offered to ToolboxClick.
  int click(int x, int y, int& button) {
    platform::headless_move(x, y);
    platform::headless_buttons(platform::k_button_left, 1);
    platform::headless_buttons(0, 5);
    int px = 0, py = 0;
    while (!(platform::mouse_read(px, py) & platform::k_button_left)) {
    }
    const int taken = ToolboxClick(px, py, button);
    platform::wait_left_release();  // a press the toolbox did not take ends here
    return taken;
  }
};

TEST_F(Overlays, ToolboxAndStatusBarAsStartUpDrawsThem) {
  draw_background();
  show_overlays();
  EXPECT_TRUE(test_support::page_matches_golden("toolbox_status_bar"));
}

TEST_F(Overlays, StatusBarFieldsFollowTheDrawingState) {
  show_overlays();
  HideToolbox();
  current_tool.id = tool_rectangle;
  drawing_state.fill_toggle = 1;
  drawing_state.colour = 15;
  drawing_state.fill_colour = 8;
  drawing_state.border_colour = 4;
  drawing_state.fill_style = gfx::SLASH_FILL;
  drawing_state.write_mode = 1;
  drawing_state.line_style = gfx::DASHED_LINE;
  drawing_state.font = gfx::TRIPLEX_FONT;
  drawing_state.char_size = 4;
  RefreshStatusBar();
  EXPECT_TRUE(test_support::page_matches_golden("status_bar_fields"));
}

// A white drawing colour shows as a white swatch with a grey outline; a plain colour fills the
// whole swatch.
TEST_F(Overlays, WhiteSwatchGetsAGreyOutline) {
  const int maxx = 639, maxy = 349;
  drawing_state.colour = 15;
  drawing_state.fill_colour = 4;
  RefreshStatusBar();
  EXPECT_EQ(gfx::getpixel(maxx - 28, maxy - 19), 7u);
  EXPECT_EQ(gfx::getpixel(maxx - 11, maxy - 6), 7u);
  EXPECT_EQ(gfx::getpixel(maxx - 27, maxy - 18), 15u);
  EXPECT_EQ(gfx::getpixel(maxx - 57, maxy - 19), 4u);
  EXPECT_EQ(gfx::getpixel(maxx - 40, maxy - 6), 4u);
}

TEST_F(Overlays, StatusMessageTakesThePlaceOfTheFields) {
  drawing_state.colour = 4;
  RefreshStatusBar();
  EXPECT_EQ(gfx::getpixel(639 - 20, 349 - 12), 4u);
  StatusMessage("Click and Drag where you want the Text Window to be");
  EXPECT_EQ(gfx::getpixel(639 - 20, 349 - 12), 7u);  // no swatches
  int text_pixels = 0;
  for (int x = 9; x < 400; ++x)
    for (int y = 349 - 14; y <= 349 - 7; ++y) text_pixels += gfx::getpixel(x, y) == 0;
  EXPECT_GT(text_pixels, 100);
  RefreshStatusBar();
  EXPECT_EQ(gfx::getpixel(639 - 20, 349 - 12), 4u);
}

TEST_F(Overlays, HiddenStatusBarDrawsNothingOnChanges) {
  draw_background();
  const Pixels drawing = screen();
  RefreshStatusBar();
  ToggleStatusBar();
  EXPECT_TRUE(screen() == drawing);
  current_tool.id = tool_circle;
  RefreshStatusBar();
  set_drawing_colour(9);
  EXPECT_TRUE(screen() == drawing);
  StatusMessage("Click and Drag");
  EXPECT_TRUE(screen() == drawing);
}

TEST_F(Overlays, HidingPutsBackExactlyWhatWasCovered) {
  draw_background();
  const Pixels drawing = screen();
  show_overlays();
  EXPECT_FALSE(screen() == drawing);
  HideToolbox();
  HideStatusBar();
  EXPECT_TRUE(screen() == drawing);
  HideToolbox();  // a second hide puts back nothing stale
  EXPECT_TRUE(screen() == drawing);
}

TEST_F(Overlays, ButtonClickIsReportedAndHighlighted) {
  draw_background();
  show_overlays();
  const ButtonRect r = toolbox_button_rect(9);  // Ellipse
  int button = -1;
  EXPECT_EQ(click(r.x0 + 3, r.y0 + 3, button), toolbox_button);
  EXPECT_EQ(button, 9);
  EXPECT_EQ(toolbox.highlighted, 9);
  // The face of the highlighted button is the plain face inverted.
  const uint8_t plain = uint8_t(gfx::getpixel(r.x0 + 10, r.y0 + 8));
  toolbox_highlight(-1);
  EXPECT_EQ(gfx::getpixel(r.x0 + 10, r.y0 + 8), unsigned(plain ^ 15));
}

TEST_F(Overlays, ReleaseOffTheButtonGivesTheHighlightBack) {
  show_overlays();
  const ButtonRect r = toolbox_button_rect(9);
  platform::headless_move(r.x0 + 3, r.y0 + 3);
  platform::headless_buttons(platform::k_button_left, 1);
  platform::headless_move(r.x0 + 60, r.y0 + 40, 5);
  platform::headless_buttons(0, 5);
  int x = 0, y = 0;
  while (!(platform::mouse_read(x, y) & platform::k_button_left)) {
  }
  int button = -1;
  EXPECT_EQ(ToolboxClick(x, y, button), toolbox_taken);
  EXPECT_EQ(button, -1);
  EXPECT_EQ(toolbox.highlighted, 0);
}

TEST_F(Overlays, CloseBoxHidesAndFrameSwallowsClicks) {
  draw_background();
  const Pixels drawing = screen();
  show_overlays();
  HideStatusBar();
  int button = -1;
  EXPECT_EQ(click(toolbox.left + 100, toolbox.top + 122, button), toolbox_taken);  // frame edge
  EXPECT_EQ(toolbox.visible, 1);
  EXPECT_EQ(click(10, 10, button), toolbox_not_taken);
  EXPECT_EQ(click(toolbox.left + 12, toolbox.top + 7, button), toolbox_taken);
  EXPECT_EQ(toolbox.visible, 0);
  EXPECT_TRUE(screen() == drawing);
  EXPECT_EQ(click(toolbox.left + 12, toolbox.top + 7, button), toolbox_not_taken);
}

// Dragging the title moves the toolbox with the pointer, held so that the frame stays on the
// screen and 28 pixels above the bottom edge.
TEST_F(Overlays, TitleDragMovesTheToolboxWithinItsLimits) {
  struct Case {
    const char* what;
    int to_x, to_y;  // where the pointer is dragged from the press at (left + 60, top + 5)
    int left, top;   // where the toolbox ends
  };
  const Case cases[] = {
      {"inside the screen", 160, 100, 100, 95},
      {"towards the bottom", 200, 349, 140, 349 - 28 - 124},
      {"towards the top left", 0, 0, 2, 1},
      {"towards the right", 639, 100, 639 - 2 - 168, 95},
      {"released where it was pressed", 380, 80, 320, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    overlays_reset();
    draw_background();
    const Pixels drawing = screen();
    show_overlays();
    HideStatusBar();
    platform::headless_move(toolbox.left + 60, toolbox.top + 5);
    platform::headless_buttons(platform::k_button_left, 1);
    platform::headless_move(c.to_x, c.to_y, 5);
    platform::headless_buttons(0, 5);
    int x = 0, y = 0;
    while (!(platform::mouse_read(x, y) & platform::k_button_left)) {
    }
    int button = -1;
    EXPECT_EQ(ToolboxClick(x, y, button), toolbox_taken);
    EXPECT_EQ(toolbox.left, c.left);
    EXPECT_EQ(toolbox.top, c.top);
    HideToolbox();
    EXPECT_TRUE(screen() == drawing);
    platform::mouse_full_limits();
  }
}

TEST_F(Overlays, RedrawPutsTheOverlaysOverTheNewPicture) {
  show_borders = 0;  // the text window frame would be part of the new picture
  show_overlays();
  const Pixels before = screen();
  draw_background();  // the picture changes under the overlays, as a replay changes it
  RedrawScene(0);     // an empty scene: a cleared screen with the overlays on it
  EXPECT_TRUE(screen() == before);
  HideToolbox();
  HideStatusBar();
  for (uint8_t p : screen()) ASSERT_EQ(p, 0);
}

}  // namespace
