// Line, Pixel, Rectangle, Filled Bar, Flood Fill, Copy to Clipboard and Paste Clipboard.

#include <algorithm>
#include <iterator>

#include "images/clipboard.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "scene/command_table.h"
#include "tools/drawing_tools.h"
#include "tools/tool_framework.h"
#include "ui/choosers.h"
#include "ui/help_hook.h"

// Below zero AskPasteMode shows its list; from 0 up this is the mode it returns without asking.
int paste_lock = -1;

namespace {

constexpr int k_topic_paste_tool = 91;
constexpr int k_topic_paste_modes = 84;

// The position in the list is the mode number that goes to PasteClipboard and into the scene, XOR
// being 1, so reordering the entries would change what a choice does.
constexpr const char* k_paste_mode_names[] = {
    "Normal mode     (~C~OPY)", "Compliment mode (~X~OR)", "Merge mode      (~O~R)",
    "Mask mode       (~A~ND)",  "Inverse mode    (~N~OT)",
};

int clamp_x(int x) { return std::clamp(x, 0, gfx::getmaxx()); }
int clamp_y(int y) { return std::clamp(y, 0, gfx::getmaxy()); }

// The outline and the inner bar of a filled rectangle, in the order the replay draws "R" and
// "B". The bar's corners stay on the screen: a rectangle at the edge only one or two pixels
// wide would otherwise give a corner off the screen, which a script cannot hold.
void commit_filled_rectangle(int x0, int y0, int x1, int y1) {
  // One pixel in from the outline: edges at 10 and 20 give a bar from 11 to 19. With x0 = x1 = 0,
  // bx0 is 1 and bx1 is clamped from -1 to 0.
  const int bx0 = clamp_x(x0 + 1), by0 = clamp_y(y0 + 1);
  const int bx1 = clamp_x(x1 - 1), by1 = clamp_y(y1 - 1);
  if (!emit_line_attributes() || !emit_text_window()) return;
  if (!add_shape(kind_rectangle, {x0, y0, x1, y1})) return;
  gfx::rectangle(x0, y0, x1, y1);
  // The outline is stored and drawn by now, so a failure from here on leaves out only the bar.
  if (!emit_fill_attributes() || !emit_text_window()) return;
  if (!add_shape(kind_bar, {bx0, by0, bx1, by1})) return;
  apply_fill_state();
  gfx::bar(bx0, by0, bx1, by1);
}

}  // namespace

// A negative result means no mode was chosen, and paste_tool then adds nothing.
int AskPasteMode() {
  if (paste_lock >= 0) return paste_lock;
  return ui::choose_from_list(-1, -1, k_paste_mode_names, "Paste Modes", 0, k_topic_paste_modes);
}

void line_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::line(x0, y0, x1, y1);
    return;
  }
  platform::mouse_off();
  // The chain stops at the first step that fails, so the line is drawn only once the scene holds
  // it. The attributes go in first because a replay has to meet them before the shape; the other
  // tools keep the same order.
  if (emit_line_attributes() && emit_text_window() && add_shape(kind_line, {x0, y0, x1, y1}))
    gfx::line(x0, y0, x1, y1);
  commit_done();
}

// There is no preview; the commit uses the first point alone.
void pixel_tool(int x0, int y0, int, int, int commit) {
  if (!commit) return;
  platform::mouse_off();
  if (emit_line_attributes() && emit_text_window() && add_shape(kind_pixel, {x0, y0}))
    gfx::putpixel(x0, y0, drawing_state.colour);
  commit_done();
}

void rectangle_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::rectangle(x0, y0, x1, y1);
    return;
  }
  platform::mouse_off();
  // commit_filled_rectangle adds to the first corner and subtracts from the second, so unordered
  // edges such as 20 and 10 would widen to 21 and 9 instead of shrinking.
  order_corners(x0, y0, x1, y1);
  if (drawing_state.fill_toggle) {
    commit_filled_rectangle(x0, y0, x1, y1);
  } else if (emit_line_attributes() && emit_text_window() &&
             add_shape(kind_rectangle, {x0, y0, x1, y1})) {
    gfx::rectangle(x0, y0, x1, y1);
  }
  commit_done();
}

void filled_bar_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::rectangle(x0, y0, x1, y1);
    reset_tool_state();
    return;
  }
  platform::mouse_off();
  order_corners(x0, y0, x1, y1);
  if (emit_fill_attributes() && emit_text_window() && add_shape(kind_bar, {x0, y0, x1, y1})) {
    apply_fill_state();
    gfx::bar(x0, y0, x1, y1);
  }
  commit_done();
}

void flood_fill_tool(int x0, int y0, int, int, int commit) {
  if (!commit) return;
  platform::mouse_off();
  // Read once, so that the border stored in the scene and the one used for the fill on the screen
  // are the same.
  const int border = drawing_state.border_colour;
  if (emit_fill_attributes() && emit_text_window() &&
      add_shape(kind_flood_fill, {x0, y0, border})) {
    apply_fill_state();
    gfx::floodfill(x0, y0, border);
    mark_invisible_point(x0, y0);
  }
  commit_done();
}

void copy_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::rectangle(x0, y0, x1, y1);
    return;
  }
  // The pointer must be off the screen before the capture, or its image would become part of the
  // picture.
  platform::mouse_off();
  order_corners(x0, y0, x1, y1);
  // Only a capture the clipboard can hold enters the scene: a larger one would replay as nothing.
  if (emit_text_window() && CaptureToClipboard(x0, y0, x1, y1) &&
      add_shape(kind_clip_capture, {x0, y0, x1, y1, 0})) {
    mark_invisible_point(x0, y0);
    mark_invisible_point(x1, y1);
  }
  commit_done();
}

// Ignores the drag arguments and reads the mouse itself. A call without a left press only serves a
// pending help key.
void paste_tool(int, int, int, int, int) {
  int px = 0, py = 0;
  if (!(driver_buttons(px, py) & platform::k_button_left)) {
    if (platform::key_help_pending()) ui::show_help_topic(k_topic_paste_tool);
    return;
  }
  const int w = clipboard_width(), h = clipboard_height();
  if (w == 0) {
    // With an empty clipboard the press is used up here, so the next call does not find the same
    // button still down.
    platform::wait_left_release();
    return;
  }
  int x = 0, y = 0;
  // The place is chosen before the mode, and either step can end the paste. Both returns come
  // before mouse_off, so they need no commit_done.
  if (!place_confined_image(w, h, x, y)) return;
  const int mode = AskPasteMode();
  if (mode < 0) return;
  platform::mouse_off();
  // The mode is stored with the position, also when it came from paste_lock, so the scene keeps
  // the mode used on the screen.
  if (emit_text_window() && add_shape(kind_clip_paste, {x, y, mode, 0})) {
    PasteClipboard(x, y, mode);
    mark_invisible_point(x, y);
  }
  commit_done();
}
