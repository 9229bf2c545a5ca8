/*
 * Moves one of the four borders in drawing_state.mouse_borders to where the user clicks. The
 * pointer is held to a single line along the border's axis, and a guide line follows it until a
 * button is pressed or the input ends. The lines are drawn in the rubber band pen, so a second
 * identical call erases them; guide and dotted_borders calls therefore come in pairs, and the new
 * border is stored after the last pair is complete.
 */
#include "tools/mouse_borders.h"

#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "tools/tool_framework.h"
#include "ui/help_hook.h"

namespace {

constexpr int k_topic_mouse_border = 82;

bool vertical(BorderSide side) { return side == border_left || side == border_right; }

int16_t& border_of(BorderSide side) {
  MouseBorders& b = drawing_state.mouse_borders;
  switch (side) {
    case border_left:
      return b.left;
    case border_right:
      return b.right;
    case border_top:
      return b.top;
    case border_bottom:
      break;
  }
  return b.bottom;
}

void dotted_borders() {
  const MouseBorders& b = drawing_state.mouse_borders;
  const int maxx = gfx::getmaxx(), maxy = gfx::getmaxy();
  rubber_band_pen();
  gfx::setlinestyle(gfx::DOTTED_LINE, 0, gfx::NORM_WIDTH);
  gfx::line(b.left, 0, b.left, maxy);
  gfx::line(b.right, 0, b.right, maxy);
  gfx::line(0, b.top, maxx, b.top);
  gfx::line(0, b.bottom, maxx, b.bottom);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

void guide(BorderSide side, int at) {
  rubber_band_pen();
  if (vertical(side))
    gfx::line(at, 0, at, gfx::getmaxy());
  else
    gfx::line(0, at, gfx::getmaxx(), at);
}

// Confines the pointer to the line through (x, y) along the border's axis and puts it at the
// border's present place there.
void pointer_on_axis(BorderSide side, int x, int y) {
  // For border_left at 100 and the pointer at (300, 50), the limits become the row y = 50 and the
  // pointer jumps to (100, 50).
  const int present = border_of(side);
  if (vertical(side)) {
    platform::mouse_set_limits(0, y, gfx::getmaxx(), y);
    platform::mouse_move_to(present, y);
  } else {
    platform::mouse_set_limits(x, 0, x, gfx::getmaxy());
    platform::mouse_move_to(x, present);
  }
}

int axis_of(BorderSide side, int x, int y) { return vertical(side) ? x : y; }

void wait_buttons_up() {
  int x = 0, y = 0;
  while (platform::mouse_read(x, y) && !platform::input_over()) {
  }
}

}  // namespace

int set_mouse_border(BorderSide side) {
  wait_buttons_up();
  const int aside = overlays_aside();
  platform::mouse_off();
  int x = 0, y = 0;
  // The first read supplies the coordinate that stays fixed; the second, after the jump, gives the
  // guide its starting place.
  ReadSnappedMouse(x, y);
  pointer_on_axis(side, x, y);
  ReadSnappedMouse(x, y);
  dotted_borders();
  int at = axis_of(side, x, y);
  guide(side, at);
  int buttons = 0;
  for (;;) {
    if (platform::key_help_pending()) {
      ui::show_help_topic(k_topic_mouse_border);
      wait_buttons_up();
      pointer_on_axis(side, x, y);
      // pointer_on_axis has just put the pointer back at the old border, so it is returned to
      // where the guide stands.
      platform::mouse_move_to(x, y);
    }
    buttons = ReadSnappedMouse(x, y);
    const int now = axis_of(side, x, y);
    if (now != at) {
      guide(side, at);
      at = now;
      guide(side, at);
    }
    if (buttons || platform::input_over()) break;
    if (now == at) platform::wait_idle();
  }
  wait_buttons_up();
  guide(side, at);
  // This must come before the border changes, because dotted_borders reads the borders afresh and
  // would otherwise miss the line it has to erase.
  dotted_borders();
  const int changed = (buttons & platform::k_button_left) && border_of(side) != at;
  if (changed) border_of(side) = int16_t(at);
  reset_tool_state();
  gfx::setcolor(drawing_state.colour);
  const MouseBorders& b = drawing_state.mouse_borders;
  platform::mouse_set_limits(b.left, b.top, b.right, b.bottom);
  platform::mouse_on();
  if (aside) overlays_back();
  return changed;
}
