#pragma once
// The tool framework: the table of tools (id, name, drag mode, handler), the snapped pointer
// every tool reads, the RubberBandDriver that turns a press, moves and a release into preview
// calls and one commit call, and the small steps the shape tools share around a commit.
//
// The main loop keeps the first steps of each pass (confining the pointer, the menubar on a
// right press, a left press on the toolbox); whatever is left goes to RubberBandDriver.

#include <cstdint>
#include <initializer_list>

#include "render/toolbox.h"

// One row of the tool table.
struct ToolDef {
  int16_t id;           // ToolId, the row's index
  const char* name;     // as the status bar shows it
  int16_t drag_mode;    // k_drag_mode_drag or k_drag_mode_polling
  DragHandler drag;     // a DragTool's handler; null for polling tools and tools still to come
  PollingHandler poll;  // a PollingTool's handler; null otherwise
};

// The tools by ToolId.
extern const ToolDef k_tool_table[tool_count];

// Installs tool id's drag mode and handler into current_tool (select_tool's step 4). The id
// itself is the caller's. Ids outside 0-24 change nothing.
void tool_install(int id);

// Edit Region edits objects and lives above the tools: the shell registers its handler, which
// tool_install gives to tool 24.
void set_edit_region_handler(DragHandler handler);

// The editor's tool selection (menu check, toolbox highlight, status bar), installed by the
// shell; without it the tool is only installed. Tools that hand over to another call it.
using SelectToolHook = void (*)(int id);
void set_select_tool_hook(SelectToolHook hook);
void select_tool_by_id(int id);

// --- The snapped pointer

// The grid snap: moves (x, y) onto the grid. The grid snap editor installs its routine; without
// one the point stays where it is.
using SnapHook = void (*)(int& x, int& y);
void set_grid_snap_hook(SnapHook hook);

// The pointer snapped to the grid and kept on the screen; returns the buttons, bit 0 left and
// bit 1 right (bit 2 is always 0).
int ReadSnappedMouse(int& x, int& y);
// The point snapped as ReadSnappedMouse snaps it.
void snap_point(int& x, int& y);

// --- The driver

// The rest of one main-loop pass, once the menubar and the toolbox have not taken the press
// seen at (x, y) with buttons: a PollingTool's handler is called; a DragTool is driven through
// its drag while the left button is held (the overlays are taken off the screen meanwhile).
// A drag whose input ends before the release is cancelled: its preview is erased and nothing
// is committed. When a handler asked for it, the scene is redrawn last. Returns 1 when a drag
// ran or the polling tool saw a button, else 0 (the pass was idle).
int RubberBandDriver(int x, int y, int buttons);

// The buttons and the point as the driver last read them: for a DragTool's call the read that
// led to it (the left button down in the first preview, up from the release on), for a
// PollingTool the read of the pass. A handler that runs its own loop starts from it, so that a
// press the driver saw is not missed when the release has come since.
int driver_buttons(int& x, int& y);

// A handler asks for a full redraw at the end of the pass (Move Region does).
void request_redraw();

// --- Steps of the tools

// Takes the toolbox, the status bar and the text window frame off the screen; returns 1 when
// any was on it, so that overlays_back puts them back.
int overlays_aside();
void overlays_back();

// The rubber-band pen: colour 13, a solid thin line, XOR.
void rubber_band_pen();

// The InvisiblePointMarker at (x, y) in XOR colour 1 with a solid line when Show Invisible
// Points is on, then the whole drawing state again.
void mark_invisible_point(int x, int y);

// Appends a shape with its values (each in the 16-bit range) through scene_add, which marks the
// scene modified; 1, or 0 when it could not be added.
int add_shape(int kind, std::initializer_list<int> values);

// The end of every commit: COPY and a solid thin line (ResetToolState), the pointer shown.
void commit_done();

// Orders two corners so that x0 <= x1 and y0 <= y1.
void order_corners(int& x0, int& y0, int& x1, int& y1);

// The pointer range that keeps a w x h image on the screen and inside the mouse borders; when
// the image is larger than that area the pointer stays on its top-left corner.
void confine_for_image(int w, int h);
// A w x h outline at (x, y) in the rubber-band pen, the pointer hidden; a second call erases it.
void image_outline_at(int x, int y, int w, int h);
// The pointer range back to the mouse borders.
void confine_to_borders();
// Moves a w x h outline in the rubber-band pen with the pointer while the left button is held;
// leaves (x, y) where it was released, the outline erased. 0 when the input ended first.
int place_image(int w, int h, int& x, int& y);
// place_image with the pointer confined so that the image stays inside the borders and the
// screen, then the borders' range and the tool state back; 1 when the image was placed.
int place_confined_image(int w, int h, int& x, int& y);
