#pragma once
// The current tool and the floating toolbox of 42 buttons that shows and chooses it. The
// toolbox saves the screen area it covers and puts it back when hidden, because the drawing
// under it exists only as pixels. Button actions belong to the main loop: a click here reports
// which button was released on, and the caller runs it.

#include <cstdint>

#include "scene/tool_ids.h"

// Tool names as the status bar shows them, by ToolId.
inline constexpr const char* k_tool_names[tool_count] = {
    "Text",
    "Rectangle",
    "Arc",
    "Polygon",
    "Filled Bar",
    "Line",
    "Circle",
    "Ellipse",
    "Flood Fill",
    "Copy to Clipboard",
    "Paste Clipboard",
    "Mouse Field",
    "Zoom (Edit Icon)",
    "Magnify",
    "Pixel",
    "Set Palette",
    "Import Text",
    "Pencil",
    "Button",
    "Bezier Curve",
    "Elliptical Arc",
    "Pie Slice",
    "Elliptical Pie Slice",
    "Move Region",
    "Edit Region",
};

inline constexpr int16_t k_drag_mode_drag = 2;      // a DragTool: the driver runs the drag
inline constexpr int16_t k_drag_mode_polling = -1;  // a PollingTool: it runs its own loop

// The tool handlers: a DragTool gets the snapped press point, the current point and commit (0
// preview, 1 once on release); a PollingTool is called on every idle pass.
using DragHandler = void (*)(int x0, int y0, int x1, int y1, int commit);
using PollingHandler = void (*)();

// The current tool. The reset state is Line with drag mode 2.
struct Tool {
  int16_t id;           // ToolId
  int16_t drag_mode;    // k_drag_mode_drag or k_drag_mode_polling
  DragHandler drag;     // the DragTool's handler, null when the tool has none yet
  PollingHandler poll;  // the PollingTool's handler, null when the tool has none yet
};
extern Tool current_tool;

inline constexpr int k_toolbox_buttons = 42;  // 7 columns, 6 rows
inline constexpr int k_toolbox_columns = 7;

// The ToolId each button selects, row by row, or -1 for a one-shot action. A tool button stays
// highlighted after its click; a one-shot button gives the highlight back to the current tool.
// clang-format off
inline constexpr int16_t k_toolbox_tools[k_toolbox_buttons] = {
    tool_line,           tool_pixel,           tool_circle,       -1, tool_magnify, -1, tool_text,
    tool_rectangle,      tool_filled_bar,      tool_ellipse,      -1, tool_copy,    -1, tool_zoom,
    tool_polygon,        tool_flood_fill,      tool_arc,          -1, tool_paste,   -1, -1,
    tool_pie_slice,      tool_bezier,          tool_mouse_field,  -1, -1,           -1, tool_import_text,
    tool_elliptical_pie, tool_elliptical_arc,  tool_button,       -1, -1,           -1, -1,
    tool_edit_region,    tool_move_region,     -1,                -1, -1,           -1, -1,
};
// clang-format on

struct ToolboxState {
  int visible;      // the user wants it shown (on at start; the setup file keeps it)
  int left, top;    // frame position (320, 75 at start)
  int highlighted;  // the button drawn inverted, -1 for none
  int on_screen;    // drawn now, with the area under it saved
};
extern ToolboxState toolbox;

inline constexpr int k_toolbox_width = 168;   // right = left + 168
inline constexpr int k_toolbox_height = 124;  // bottom = top + 124

struct ButtonRect {
  int x0, y0, x1, y1;
};
// Button i's rectangle at the toolbox's present position.
ButtonRect toolbox_button_rect(int button);
// The button that selects tool id, or -1.
int toolbox_button_of_tool(int id);

// Puts the current tool back to Line with no handler.
void reset_current_tool();
// The overlays at start: the current tool Line, the toolbox visible at (320, 75) with Line's
// button highlighted, the status bar visible, neither drawn yet.
void overlays_reset();

// Draws the toolbox when it is visible and not yet drawn, saving the area under it first.
void ShowToolbox();
// Puts the saved area back when the toolbox is drawn.
void HideToolbox();
// Flips the visible flag and shows or hides it.
void ToggleToolbox();
// The screen under the toolbox was redrawn: forget what was saved, then show it again.
void toolbox_after_redraw();
// Moves the highlight to button (-1 for none), redrawing the two faces when drawn.
void toolbox_highlight(int button);

// What a left press at (x, y) did to the toolbox.
enum ToolboxClickResult {
  toolbox_not_taken = 0,  // outside the visible toolbox
  toolbox_taken = 1,      // the close box, a drag of the title, or swallowed inside the frame
  toolbox_button = 2,     // a button was pressed and released on: out_button names it
};
// Handles a left press at (x, y): a button is shown inverted while held and reported when the
// release comes over it (then the highlight is the pressed button's, and the caller either
// keeps it or gives it back); the close box hides the toolbox after the release; the title
// strip drags an outline and moves the toolbox there on release.
int ToolboxClick(int x, int y, int& out_button);

// What a scene redraw draws over the new picture: the status bar and the toolbox, from fresh
// copies of the screen under them (renderer's set_redraw_overlays).
void overlays_after_redraw();
