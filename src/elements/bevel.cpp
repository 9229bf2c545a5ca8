#include "elements/bevel.h"

#include "platform/graphics.h"

void draw_bevel(int x1, int y1, int x2, int y2, int tx, int ty, int light, int dark, int mitre,
                int inset) {
  if (tx <= 0 || ty <= 0) return;
  gfx::setwritemode(0);
  gfx::setlinestyle(0, 0, 1);
  const int ix1 = x1 - inset, iy1 = y1 - inset, ix2 = x2 + inset, iy2 = y2 + inset;
  // Row k of the top and bottom bands reaches k * tx / ty further out at both ends, column k of
  // the side bands k * ty / tx further up and down, so the bands meet along the diagonals.
  gfx::setcolor(light);
  for (int k = 0; k < ty; ++k) {
    const int spread = k * tx / ty;
    gfx::line(ix1 - spread, iy1 - k, ix2 + spread, iy1 - k);
  }
  for (int k = 0; k < tx; ++k) {
    const int spread = k * ty / tx;
    gfx::line(ix1 - k, iy1 - spread, ix1 - k, iy2 + spread);
  }
  gfx::setcolor(dark);
  for (int k = 0; k < ty; ++k) {
    const int spread = k * tx / ty;
    gfx::line(ix1 - spread, iy2 + k, ix2 + spread, iy2 + k);
  }
  for (int k = 0; k < tx; ++k) {
    const int spread = k * ty / tx;
    gfx::line(ix2 + k, iy1 - spread, ix2 + k, iy2 + spread);
  }
  gfx::setcolor(mitre);
  const int ox1 = ix1 - (tx - 1), oy1 = iy1 - (ty - 1), ox2 = ix2 + (tx - 1), oy2 = iy2 + (ty - 1);
  gfx::line(ox1, oy1, ix1, iy1);
  gfx::line(ox2, oy1, ix2, iy1);
  gfx::line(ox1, oy2, ix1, iy2);
  gfx::line(ox2, oy2, ix2, iy2);
}
