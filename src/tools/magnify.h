#pragma once
// The Magnify tool: the dragged rectangle of the screen shown enlarged, one solid cell per
// pixel, until a key or a mouse button. Nothing on the screen or in the scene changes.

// The cell size for a w x h rectangle: from 15 x 12 the width and the height shrink in turn
// until the grid is narrower than 614 and lower than 299 pixels. 1 with zx, zy set; 0 when
// it would take a cell below 2 pixels.
int magnify_fit(int w, int h, int& zx, int& zy);

// Shows the rectangle (any two corners) enlarged in a window and waits; F1 shows help
// meanwhile. A rectangle too large gives "Selected Region is too big!".
void MagnifyWindow(int x0, int y0, int x1, int y1);

// The DragTool handler: the XOR rectangle while dragging, MagnifyWindow at the release.
void magnify_tool(int x0, int y0, int x1, int y1, int commit);
