#pragma once
// The zoom icon editor: a rectangle of the screen enlarged, one cell per pixel, where cells are
// painted, one colour is replaced by another, the image becomes a two-colour mask and the
// rectangle moves by single pixels (the arrow keys). Edits go to the screen, not the scene;
// they set renderer.icon_modified.

#include <cstdint>

namespace ui {
struct Window;
}

// The cell size for a w x h rectangle, starting from zx, zy: the width and the height shrink in
// turn (the one at 1 is skipped) until the window is narrower than 639 and the grid lower
// than 245 pixels. 1 with zx, zy set; 0 when a factor would drop below 1.
int zoom_fit(int w, int h, int& zx, int& zy);

// The w x h pixels (row after row) as zx x zy cells from (gx, gy), inside a black frame; the
// zoom editor and the Magnify window both show them so.
void draw_zoom_grid(const uint8_t* pixels, int w, int h, int gx, int gy, int zx, int zy);

// One byte per pixel of a w x h rectangle, from the store (store_free gives it back); null
// after "Not enough Memory for Zoom Buffer".
uint8_t* zoom_buffer_alloc(int w, int h);

// A window (black outline, raised panel, fill colour 7) at (x, y) that zooms open from the
// rectangle (x0, y0)-(x1, y1) it shows; null when it cannot be created.
ui::Window* open_window_from(int x0, int y0, int x1, int y1, int x, int y, int width, int height);
// Closes the window and zooms it back into the rectangle (x0, y0)-(x1, y1).
void close_window_into(ui::Window* window, int x0, int y0, int x1, int y1);

// The last rectangle zoomed and the factors that fitted it; all -1 before the first zoom.
struct LastZoom {
  int x0, y0, x1, y1, zx, zy;
};
extern LastZoom last_zoom;

// Runs the editor on the rectangle (any two corners) until Escape: painting with the left
// button, M the mask, R colour replacement, S or C saving, Space a look at the screen, the
// arrow keys a move by one pixel; F1 shows help.
void ZoomEditor(int x0, int y0, int x1, int y1);

// The Zoom tool's DragTool handler: the XOR rectangle while dragging, the editor at the release.
void zoom_tool(int x0, int y0, int x1, int y1, int commit);

// Zoom Last Icon (Ctrl-R): the editor on the last rectangle, or "There is no Icon to zoom in on".
void zoom_last_icon();
