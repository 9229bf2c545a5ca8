/*
 * Puts pop-up windows over the screen and takes them away again. Creation checks the geometry,
 * allocates the record and prepares the background store. Drawing saves the covered pixels and
 * then paints, restoring puts them back, and freeing releases store and record. Live windows form
 * one list headed by g_newest_window, which creation pushes onto and freeing unlinks from, so
 * window_free_all can release whatever is still open.
 */
#include "ui/window.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics.h"
#include "platform/mouse.h"
#include "scene/scene.h"
#include "ui/background.h"
#include "ui/draw.h"

namespace ui {

namespace {

constexpr int k_largest_coordinate = 32767;

// Takes a long so that a sum can be tested before it is narrowed to the int16_t fields.
bool fits_in_16_bits(long value) { return value >= -32768 && value <= k_largest_coordinate; }

Window* g_newest_window;  // the windows alive, newest first, linked by older

void forget(const Window* window) {
  // link points at the pointer that leads to the current record, so removing the head needs no
  // special case. A window that is not listed changes nothing.
  for (Window** link = &g_newest_window; *link; link = &(*link)->older) {
    if (*link != window) continue;
    *link = window->older;
    return;
  }
}

// The window's part of the screen; false when none of it is on the screen.
bool visible_part(const Window& w, gfx::viewporttype& part) {
  // A window at x -10 and 50 wide has its right edge at 39, so columns 0 to 39 remain. At x -60
  // the right edge is -11, left of 0, and the result is false.
  part.left = std::max(0, int(w.x));
  part.top = std::max(0, int(w.y));
  part.right = std::min(window_right(w), gfx::getmaxx());
  part.bottom = std::min(window_bottom(w), gfx::getmaxy());
  part.clip = 1;
  return part.left <= part.right && part.top <= part.bottom;
}

// Paints the body and decorations clipped to the window, so that the decorations of a window
// too small for them never reach pixels whose background was not saved.
void paint_body(const Window& w) {
  gfx::viewporttype part;
  if (!visible_part(w, part)) return;
  gfx::setviewport(part.left, part.top, part.right, part.bottom, 1);
  // Zero when the corner is on the screen and negative when it is cut off: x -10 with part.left 0
  // stays -10, and the viewport clips the rest.
  const int x = w.x - part.left, y = w.y - part.top;  // the window's corner in the viewport
  const int x2 = x + w.width - 1, y2 = y + w.height - 1;
  gfx::setfillstyle(gfx::SOLID_FILL, w.fill_colour);
  gfx::bar(x, y, x2, y2);
  // With an outline the panel moves in by two more columns and one more row on each side, the
  // thickness of the outline.
  if (w.style & window_raised_panel) {
    if (w.style & window_outline)
      draw_raised(x + 9, y + 7, x + w.width - 10, y + w.height - 8, 7, 6);
    else
      draw_raised(x + 7, y + 6, x + w.width - 8, y + w.height - 7, 7, 6);
  }
  if (w.style & window_etched) {
    if (w.style & window_raised_panel)
      draw_etched(x + 18, y + 13, x + w.width - 18, y + w.height - 14);
    else
      draw_etched(x + 10, y + 7, x + w.width - 11, y + w.height - 8);
  }
  if (w.style & window_outline) {
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setcolor(0);
    gfx::rectangle(x, y, x2, y2);
    gfx::line(x + 1, y, x + 1, y2);
    gfx::line(x2 - 1, y, x2 - 1, y2);
  }
}

}  // namespace

int window_right(const Window& window) { return window.x + window.width - 1; }
int window_bottom(const Window& window) { return window.y + window.height - 1; }

Window* window_create(int x, int y, int width, int height, int frame_colour, int fill_colour,
                      int style) {
  if (width < 1 || height < 1 || width > k_largest_coordinate || height > k_largest_coordinate)
    return nullptr;
  // x and y are tested first, so the sums cannot overflow. At x 32000 a width of 768 ends at 32767
  // and passes, while 769 is refused.
  if (!fits_in_16_bits(x) || !fits_in_16_bits(y) || !fits_in_16_bits(long(x) + width - 1) ||
      !fits_in_16_bits(long(y) + height - 1))
    return nullptr;
  auto* window = static_cast<Window*>(store_alloc(sizeof(Window)));
  if (!window) return nullptr;
  std::memset(window, 0, sizeof *window);
  window->x = int16_t(x);
  window->y = int16_t(y);
  window->width = int16_t(width);
  window->height = int16_t(height);
  window->frame_colour = int16_t(frame_colour);
  window->fill_colour = int16_t(fill_colour);
  window->style = uint16_t(style);
  // The window is not on the list yet, so a failure is undone here without forget.
  if (!(window->style & window_no_background) && !background_prepare(*window)) {
    background_free(*window);
    store_free(window);
    return nullptr;
  }
  window->older = g_newest_window;
  g_newest_window = window;
  return window;
}

void window_draw(Window* window) {
  if (!window) return;
  platform::mouse_off();
  const SurfaceAttributes saved = surface_attributes_enter();
  // Has to come before the zoom and the body, or their pixels would be saved as background.
  background_save(*window);
  int px = 0, py = 0;
  platform::mouse_read(px, py);
  window->pointer_x = int16_t(px);
  window->pointer_y = int16_t(py);
  if (window->style & window_zoom)
    draw_zoom_box(px, py, window->x, window->y, window_right(*window), window_bottom(*window), 1);
  paint_body(*window);
  surface_attributes_leave(saved);
  platform::mouse_on();
}

Window* window_open(int x, int y, int width, int height, int frame_colour, int fill_colour,
                    int style) {
  Window* window = window_create(x, y, width, height, frame_colour, fill_colour, style);
  window_draw(window);
  return window;
}

void window_restore(Window* window) {
  if (!window) return;
  platform::mouse_off();
  const SurfaceAttributes saved = surface_attributes_enter();
  // The background goes back first; the zoom then uses the pointer position stored by window_draw,
  // not the present one.
  background_restore(*window);
  if (window->style & window_zoom)
    draw_zoom_box(window->pointer_x, window->pointer_y, window->x, window->y, window_right(*window),
                  window_bottom(*window), 0);
  surface_attributes_leave(saved);
  platform::mouse_on();
}

int window_close(Window* window) {
  if (!window) return 0;
  window_restore(window);
  window_free(window);
  return 0;
}

void window_free(Window* window) {
  if (!window) return;
  // Must precede store_free, because forget reads window->older.
  forget(window);
  background_free(*window);
  store_free(window);
}

void window_free_all() {
  while (g_newest_window) window_free(g_newest_window);
}

}  // namespace ui
