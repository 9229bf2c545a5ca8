#pragma once
// The shape tools. Each DragTool handler gets the snapped press point (x0, y0), the snapped
// current point (x1, y1) and commit: 0 draws the preview in the pen the driver set (XOR, so a
// second call erases it), 1 emits the attributes the scene lacks, appends the shape and draws it
// with the surface call the replay of its kind uses.

// Straight edges.
void line_tool(int x0, int y0, int x1, int y1, int commit);        // "L"
void pixel_tool(int x0, int y0, int x1, int y1, int commit);       // "X" at the press point
void rectangle_tool(int x0, int y0, int x1, int y1, int commit);   // "R", with fill also "B"
void filled_bar_tool(int x0, int y0, int x1, int y1, int commit);  // "B"
void flood_fill_tool(int x0, int y0, int x1, int y1, int commit);  // "F" at the press point
void copy_tool(int x0, int y0, int x1, int y1, int commit);        // "1C", the clipboard filled
// Places the clipboard by itself while the left button is held, asks the paste mode and
// appends "1P"; the calls of the drag that find the button up only answer F1.
void paste_tool(int x0, int y0, int x1, int y1, int commit);

// The paste mode every paste uses without asking: 0-4 (COPY, XOR, OR, AND, NOT), -1 to ask.
extern int paste_lock;
// The paste mode: paste_lock when set, else the pick list "Paste Modes"; -1 for Escape.
int AskPasteMode();

// Curves. The size is the drag; the four angular tools then take a start and an end angle
// from the pointer: a press fixes the start, its release the end.
void circle_tool(int x0, int y0, int x1, int y1, int commit);          // "C", filled "o"
void ellipse_tool(int x0, int y0, int x1, int y1, int commit);         // "O", filled "o"
void arc_tool(int x0, int y0, int x1, int y1, int commit);             // "A"
void pie_slice_tool(int x0, int y0, int x1, int y1, int commit);       // "I"
void elliptical_arc_tool(int x0, int y0, int x1, int y1, int commit);  // "V"
void elliptical_pie_tool(int x0, int y0, int x1, int y1, int commit);  // "i"

// The angle of (px, py) seen from (cx, cy) in whole degrees (0-359) counter-clockwise from
// 3 o'clock, the vertical offset first stretched by num / den (truncated): yasp / xasp for the
// circular tools, rx / ry for the elliptical ones.
int pointer_angle(int cx, int cy, int px, int py, int num, int den);

// Multi-step tools.
void polygon_tool();                                                // "P" or "p", own loop
void bezier_tool(int x0, int y0, int x1, int y1, int commit);       // "Z" after editing
void move_region_tool(int x0, int y0, int x1, int y1, int commit);  // moves stored points

// Moves every stored point of the scene inside (x0, y0)-(x1, y1) (ordered corners) by
// (dx, dy), clamped to the screen; radii, angles and sizes stay. Returns 1 when a value moved
// (the scene is then marked modified); an offset of (0, 0) moves nothing.
int move_region_points(int x0, int y0, int x1, int y1, int dx, int dy);

// The Bezier segments the tool stores: the setup record's smoothness, 50 while it holds none
// in 10-1200.
int bezier_segments();
