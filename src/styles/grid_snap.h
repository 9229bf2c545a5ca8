#pragma once
// Grid snap: the GridSnap record pulls every point a tool reads onto a grid of vertical and
// horizontal lines. Each axis has its own range, spacing and optional inset (a gap after each
// cell, which makes pairs of lines). The lines are drawn under or over the scene, or not at
// all. A .GRD file holds the record as thirteen little-endian signed 16-bit integers.

#include <cstdint>

namespace styles {

struct GridSnap {
  int16_t invis;   // 1: never draw the grid lines
  int16_t before;  // 1: lines under the scene, 0: over it
  int16_t edge;    // 1: a point outside an axis range goes to the nearer end of the range
  int16_t x_grid;  // 1: snap x
  int16_t x_start, x_end, width, x_inset;
  int16_t y_grid;  // 1: snap y
  int16_t y_start, y_end, height, y_inset;
};
inline constexpr int k_grid_file_size = 26;

// The live record and the copy that keeps the last enabled grid while snapping is off.
extern GridSnap grid_snap;
extern GridSnap grid_snap_backup;

// Start-up values: nothing on, ranges over the whole screen, width 10, height 8.
GridSnap default_grid_snap();
void grid_snap_reset();

// What a snap landed on, as the visual mode tells the elements apart.
enum GridElement { element_none, element_start, element_end, element_cell_line, element_pair_line };

// The snapped x of (x, y) and the snapped y of (x, y); element, when given, receives what the
// coordinate landed on.
int SnapX(const GridSnap& grid, int x, int y, GridElement* element = nullptr);
int SnapY(const GridSnap& grid, int y, int x, GridElement* element = nullptr);
// Both coordinates of a point, each snapped from the point as it came (the tools' snap hook).
void snap_to_grid(int& x, int& y);

// The grid's lines in XOR (drawing twice removes them); nothing when neither axis is on.
void DrawGridLines(const GridSnap& grid);
// The visual mode's preview: the lines with the second line of each pair dotted, and the range
// borders in colour 13; XOR as well.
void DrawGridPreview(const GridSnap& grid);
// The full-screen visual mode on grid: the scene on the second page under the preview; the
// pointer drags the grid's edges, lines and insets, keys toggle axes and insets. Enter, Escape
// or the right button leave it.
void grid_visual_mode(GridSnap& grid);

// The redraw's call before (under = 1) and after (0) the replay: the lines go where Before
// says, never when Invis is on.
void grid_lines_for_redraw(int under);

// The record as the 26 bytes of a .GRD file, and back; decode refuses a record no dialog
// would accept (flags other than 0 and 1, ranges and spacings out of bounds).
void encode_grid(const GridSnap& grid, uint8_t bytes[k_grid_file_size]);
int decode_grid(const uint8_t bytes[k_grid_file_size], GridSnap& grid);
// The limit a field's value must keep (the dialog's table), for field 0-7: x start, x end,
// width, x inset, y start, y end, height, y inset. 1 when value is accepted; shown receives the
// %d of the refusal.
int grid_field_accepts(const GridSnap& grid, int field, int value, int& shown);

// Reads a .GRD file into grid: 1, or 0 after the message with grid unchanged.
int load_grid_file(const char* name, GridSnap& grid);

// Toggle Grid Snap (Ctrl-F6): both axes off keeping a backup, or the backup (or both axes) on.
void ToggleGridSnap();
// The Grid Snap Dialog (Ctrl-F5, the Options menu, the toolbox).
void GridSnapDialog();

}  // namespace styles
