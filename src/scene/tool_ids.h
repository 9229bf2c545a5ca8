#pragma once
// The tool ids, below the reader and the renderer: a script's commands select tools as they
// are read, and the toolbox shows them.

#include <cstdint>

// ToolId: the tools, 0-24. Ids 15 and 17 have names but no tool; nothing selects them.
enum ToolId : int16_t {
  tool_text = 0,
  tool_rectangle = 1,
  tool_arc = 2,
  tool_polygon = 3,
  tool_filled_bar = 4,
  tool_line = 5,
  tool_circle = 6,
  tool_ellipse = 7,
  tool_flood_fill = 8,
  tool_copy = 9,
  tool_paste = 10,
  tool_mouse_field = 11,
  tool_zoom = 12,
  tool_magnify = 13,
  tool_pixel = 14,
  tool_set_palette = 15,
  tool_import_text = 16,
  tool_pencil = 17,
  tool_button = 18,
  tool_bezier = 19,
  tool_elliptical_arc = 20,
  tool_pie_slice = 21,
  tool_elliptical_pie = 22,
  tool_move_region = 23,
  tool_edit_region = 24,
  tool_count = 25
};
