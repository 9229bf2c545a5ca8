/*
 * Snaps points to a grid, draws the grid's lines and turns the grid record into its 26-byte file
 * form and back. Both axes share one algorithm: the fields of one axis are copied into an Axis, so
 * x and y differ just in the order in which the two Axis values are passed. Snapping and redrawing
 * use the live grid_snap, while the functions that take a record also serve the dialog's working
 * copy. Values read from a file pass grid_field_accepts, the same bounds the dialog applies to
 * typed values.
 */
#include "styles/grid_snap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "render/renderer.h"
#include "styles/style_dialog.h"
#include "ui/menubar.h"

namespace styles {

GridSnap grid_snap = default_grid_snap();
GridSnap grid_snap_backup = default_grid_snap();

namespace {

// One axis of the record: the fields SnapX reads for x are those SnapY reads for y.
struct Axis {
  int on, start, end, spacing, inset;
};
Axis x_axis(const GridSnap& g) { return {g.x_grid, g.x_start, g.x_end, g.width, g.x_inset}; }
Axis y_axis(const GridSnap& g) { return {g.y_grid, g.y_start, g.y_end, g.height, g.y_inset}; }

// Expects v within the axis range. With start 0 and spacing 10, v = 14 lies between 10 and 20 and
// goes to 10, while 15 is a tie and goes up to 20.
int snap_inside(const Axis& a, int v, GridElement& element) {
  const int w = a.spacing > 0 ? a.spacing : 1;
  const int offset = v - a.start;
  element = element_cell_line;
  if (a.inset <= 0) {
    const int upper = a.start + (offset + w - 1) / w * w;
    if (upper == a.start) {
      element = element_start;
      return a.start;
    }
    const int lower = upper - w;
    return v - lower < upper - v ? lower : upper;
  }
  // With an inset the pattern repeats every d = w + g: spacing 10 and inset 4 put lines at 0, 10,
  // 14, 24, 28. Offset 20 gives p = 14 and o = 6, past half the cell, so it lands on 24; offset 12
  // lies in the gap and goes to 14.
  const int g = a.inset, d = w + g;
  const int o = offset % d, p = offset - o;
  if (o <= w) {
    // When p is 0 this is the range start, still marked as a cell line; snap_axis corrects the
    // element afterwards.
    if (o < w / 2) return a.start + p;
    element = element_pair_line;
    return a.start + p + w;
  }
  if (o - w < g / 2) {
    element = element_pair_line;
    return a.start + p + w;
  }
  return a.start + p + d;
}

// An axis that is off, or a point outside the range without edge, leaves v as it came and reports
// element_none. With both axes on and edge off, the other coordinate must lie in its range too, so
// the grid acts inside the rectangle alone.
int snap_axis(const Axis& a, const Axis& other, int edge, int v, int other_v,
              GridElement* element) {
  GridElement landed = element_none;
  int result = v;
  if (!a.on) {
  } else if (v < a.start) {
    if (edge) result = a.start, landed = element_start;
  } else if (v > a.end) {
    if (edge) result = a.end, landed = element_end;
  } else if (!other.on || edge || (other_v >= other.start && other_v <= other.end)) {
    result = snap_inside(a, v, landed);
    if (result == a.start) landed = element_start;
    // Tested last, so a cell or pair line that falls on the range end is reported as the end.
    if (result == a.end) landed = element_end;
  }
  if (element) *element = landed;
  return result;
}

// Bytes are split by hand so that the file is little-endian on any host; -1 becomes FF FF and
// get16 turns it back into -1.
void put16(uint8_t* at, int16_t v) {
  at[0] = uint8_t(v & 0xFF);
  at[1] = uint8_t((uint16_t(v) >> 8) & 0xFF);
}
int16_t get16(const uint8_t* at) { return int16_t(uint16_t(at[0] | at[1] << 8)); }

// The record's fields in file order.
constexpr int16_t GridSnap::*k_file_fields[k_grid_file_size / 2] = {
    &GridSnap::invis, &GridSnap::before, &GridSnap::edge,    &GridSnap::x_grid, &GridSnap::x_start,
    &GridSnap::x_end, &GridSnap::width,  &GridSnap::x_inset, &GridSnap::y_grid, &GridSnap::y_start,
    &GridSnap::y_end, &GridSnap::height, &GridSnap::y_inset};

// Horizontal (vertical with swapped) lines of one axis across the other's range; the preview
// draws the second line of each pair dotted.
void draw_axis_lines(const Axis& a, const Axis& across, bool vertical, bool preview) {
  auto draw = [&](int along, int from, int to) {
    if (vertical)
      gfx::line(along, from, along, to);
    else
      gfx::line(from, along, to, along);
  };
  // A spacing of 0 would keep the loops below from advancing.
  const int step = a.spacing > 0 ? a.spacing : 1;
  if (a.inset > 0) {
    gfx::viewporttype saved;
    gfx::getviewsettings(&saved);
    // The viewport makes coordinates relative to the range and clips, since the second line of the
    // last pair can lie past the end.
    if (vertical)
      gfx::setviewport(a.start, across.start, a.end, across.end, 1);
    else
      gfx::setviewport(across.start, a.start, across.end, a.end, 1);
    const int length = across.end - across.start;
    // Spacing 10 and inset 4 give the pairs 0 and 10, 14 and 24, 28 and 38.
    for (int t = 0; t <= a.end - a.start; t += step + a.inset) {
      draw(t, 0, length);
      if (preview) gfx::setlinestyle(gfx::USERBIT_LINE, 0xAAAA, 1);
      draw(t + a.spacing, 0, length);
      // Back to solid before the next pair's first line, and for whatever is drawn after the loop.
      gfx::setlinestyle(gfx::SOLID_LINE, 0, 1);
    }
    gfx::setviewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
    return;
  }
  for (int v = a.start; v <= a.end; v += step) draw(v, across.start, across.end);
}

void update_check_mark() {
  ui::menu_check(ui::menu_options, ui::options_menu::toggle_grid_snap,
                 grid_snap.x_grid || grid_snap.y_grid);
}

}  // namespace

GridSnap default_grid_snap() {
  // The values follow the member order of GridSnap. The range ends are read from the graphics at
  // the time of the call, so grid_snap_reset picks up the current screen size.
  return {0, 0, 0, 0, 0, int16_t(gfx::getmaxx()), 10, 0, 0, 0, int16_t(gfx::getmaxy()), 8, 0};
}

void grid_snap_reset() {
  grid_snap = default_grid_snap();
  grid_snap_backup = grid_snap;
}

int SnapX(const GridSnap& grid, int x, int y, GridElement* element) {
  return snap_axis(x_axis(grid), y_axis(grid), grid.edge, x, y, element);
}

int SnapY(const GridSnap& grid, int y, int x, GridElement* element) {
  return snap_axis(y_axis(grid), x_axis(grid), grid.edge, y, x, element);
}

void snap_to_grid(int& x, int& y) {
  // Both results are computed before either is stored, because each axis tests the raw value of
  // the other against its range.
  const int sx = SnapX(grid_snap, x, y), sy = SnapY(grid_snap, y, x);
  x = sx;
  y = sy;
}

namespace {

void draw_lines(const GridSnap& grid, bool preview) {
  if (!grid.x_grid && !grid.y_grid) return;
  // XOR lets a second call with an identical record erase the lines; after a change to the record,
  // the old one must be drawn again first.
  gfx::setwritemode(1);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, 1);
  gfx::setcolor(9);
  if (grid.y_grid) draw_axis_lines(y_axis(grid), x_axis(grid), false, preview);
  if (grid.x_grid) draw_axis_lines(x_axis(grid), y_axis(grid), true, preview);
  gfx::setwritemode(0);
}

}  // namespace

void DrawGridLines(const GridSnap& grid) { draw_lines(grid, false); }

void DrawGridPreview(const GridSnap& grid) {
  draw_lines(grid, true);
  gfx::setwritemode(1);
  gfx::setcolor(13);
  // An axis that is off has no lines to bound, so the borders of the other axis then run across
  // the whole screen.
  const int top = grid.y_grid ? grid.y_start : 0,
            bottom = grid.y_grid ? grid.y_end : gfx::getmaxy();
  const int left = grid.x_grid ? grid.x_start : 0,
            right = grid.x_grid ? grid.x_end : gfx::getmaxx();
  // Where x snapping is on, the grid has already drawn this column in 9, so over black the border
  // shows as 9 XOR 13 = 4.
  gfx::line(grid.x_start, top, grid.x_start, bottom);
  gfx::line(grid.x_end, top, grid.x_end, bottom);
  gfx::line(left, grid.y_start, right, grid.y_start);
  gfx::line(left, grid.y_end, right, grid.y_end);
  gfx::setwritemode(0);
}

void grid_lines_for_redraw(int under) {
  // Comparing both as booleans makes exactly one of the redraw's two calls draw, unless Invis is
  // set.
  if (grid_snap.invis || (grid_snap.before != 0) != (under != 0)) return;
  DrawGridLines(grid_snap);
}

void encode_grid(const GridSnap& grid, uint8_t bytes[k_grid_file_size]) {
  // Field i goes to bytes 2i and 2i + 1: width is field 6, so 10 is stored as 0A 00 at bytes 12
  // and 13. Nothing is checked here.
  for (int i = 0; i < k_grid_file_size / 2; ++i) put16(bytes + 2 * i, grid.*k_file_fields[i]);
}

namespace {

// The table's rule for one axis: field 0 start, 1 end, 2 spacing, 3 inset; last is the
// screen's last column or row.
int axis_field_accepts(int start, int end, int last, int field, int v, int& shown) {
  // Spacing and inset must stay below the range: start 0 and end 639 allow a spacing of 1 to 638,
  // and an inset may also be 0. The limit in shown is set whether or not v is accepted, which
  // check_fields in the dialog relies on.
  const int range = end - start;
  switch (field) {
    case 0:
      shown = end - 1;
      return v >= 0 && v < end;
    case 1:
      shown = last - 1;
      return v >= 2 && v <= last && v > start;
    case 2:
      shown = range - 1;
      return v >= 1 && v < range;
    default:
      shown = range - 1;
      return v >= 0 && v < range;
  }
}

}  // namespace

int grid_field_accepts(const GridSnap& g, int field, int v, int& shown) {
  if (field < 4) return axis_field_accepts(g.x_start, g.x_end, gfx::getmaxx(), field, v, shown);
  // Fields 4 to 7 map onto the same four rules, so height, field 6, is checked as field 2.
  return axis_field_accepts(g.y_start, g.y_end, gfx::getmaxy(), field - 4, v, shown);
}

int decode_grid(const uint8_t bytes[k_grid_file_size], GridSnap& grid) {
  // Decoding into a local record leaves the caller's grid untouched when a check fails.
  GridSnap read;
  for (int i = 0; i < k_grid_file_size / 2; ++i) read.*k_file_fields[i] = get16(bytes + 2 * i);
  const int16_t flags[] = {read.invis, read.before, read.edge, read.x_grid, read.y_grid};
  for (int16_t f : flags)
    if (f != 0 && f != 1) return 0;
  // Listed by the field numbers of grid_field_accepts, which differ from the file order.
  const int16_t values[8] = {read.x_start, read.x_end, read.width,  read.x_inset,
                             read.y_start, read.y_end, read.height, read.y_inset};
  // Ends first, so that the starts, spacings and insets are checked against the file's ranges.
  const int order[8] = {1, 5, 0, 4, 2, 3, 6, 7};
  for (int field : order) {
    int shown = 0;
    if (!grid_field_accepts(read, field, values[field], shown)) return 0;
  }
  grid = read;
  return 1;
}

int load_grid_file(const char* name, GridSnap& grid) {
  uint8_t bytes[k_grid_file_size];
  const int got = read_named_style_file(name, dir_grids, bytes, sizeof bytes);
  // This failure has already been reported, so a second message is avoided.
  if (got == k_read_reported) return 0;
  if (got != k_read_ok || !decode_grid(bytes, grid)) {
    platform::msg_box(-1, "Error reading Grid from file \"%s\"!", name);
    return 0;
  }
  return 1;
}

void ToggleGridSnap() {
  if (grid_snap.x_grid || grid_snap.y_grid) {
    // Saved before the flags are cleared, so a grid with x alone on comes back with x alone on.
    grid_snap_backup = grid_snap;
    grid_snap.x_grid = grid_snap.y_grid = 0;
  } else if (grid_snap_backup.x_grid || grid_snap_backup.y_grid) {
    // The whole record returns, ranges and spacings included, not just the two flags.
    grid_snap = grid_snap_backup;
  } else {
    grid_snap.x_grid = grid_snap.y_grid = 1;
  }
  update_check_mark();
  // Invisible lines leave the picture unchanged, so no redraw is needed.
  if (!grid_snap.invis) RedrawScene(0);
}

}  // namespace styles
