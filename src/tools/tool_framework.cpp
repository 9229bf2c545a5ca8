/*
 * Gives each pass of the pointer to the current tool, using a table that holds the tools' modes
 * and handlers. RubberBandDriver either calls a polling handler or lets run_drag turn a held
 * button into preview calls and a final commit. Previews are drawn in XOR, so drawing one again at
 * the same points erases it, and the drag and image-placing loops depend on that pairing. Handlers
 * can read the driver's last pointer state from g_read and ask for a redraw, which waits until the
 * tool has returned.
 */
#include "tools/tool_framework.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "render/status_bar.h"
#include "render/text_window.h"
#include "scene/scene.h"
#include "tools/buttons.h"
#include "tools/drawing_tools.h"
#include "tools/magnify.h"
#include "tools/mouse_fields.h"
#include "tools/text_tools.h"
#include "tools/zoom_editor.h"

namespace {

constexpr int16_t drag = k_drag_mode_drag;
constexpr int16_t polling = k_drag_mode_polling;

SnapHook g_snap = nullptr;
SelectToolHook g_select_tool = nullptr;
DragHandler g_edit_region = nullptr;
// Cleared at both ends of RubberBandDriver, so a request counts only when it is made during a
// pass.
int g_redraw_requested = 0;
// The driver's last read of the pointer.
struct DriverRead {
  int x, y, buttons;
} g_read{};

// The preview call of the drag: the rubber-band pen, the pointer hidden while it draws.
void preview(DragHandler handler, int x0, int y0, int x1, int y1) {
  platform::mouse_off();
  // Set again for each call, because a handler may leave another pen behind and the erasing call
  // must use the same colour and mode as the drawing one.
  rubber_band_pen();
  handler(x0, y0, x1, y1, 0);
  platform::mouse_on();
}

// A DragTool's drag from the press at (x, y): preview calls while the left button is held, the
// last preview erased, then the commit at the point where the button was released.
void run_drag(DragHandler handler, int x, int y) {
  // Done before the first preview, so that no XOR outline is drawn across a toolbox or status bar
  // that is then removed from under it.
  const int aside = overlays_aside();
  int x0 = x, y0 = y;
  snap_point(x0, y0);
  int px = x0, py = y0;
  preview(handler, x0, y0, px, py);
  int cancelled = 0;
  for (;;) {
    int nx = px, ny = py;
    // Stored before any handler runs, so that driver_buttons gives the handler the read that led
    // to its call.
    g_read.buttons = ReadSnappedMouse(nx, ny);
    g_read.x = nx;
    g_read.y = ny;
    // Leaving before px and py change keeps them on the last preview. With a preview at (40, 30)
    // and a release at (48, 30), the erase goes to (40, 30) and the commit to (48, 30).
    if (!(g_read.buttons & platform::k_button_left)) break;
    // Without this test a button still held when the input ends would keep the loop running
    // forever. It comes after the release test, so a release already read still commits.
    if (platform::input_over()) {
      cancelled = 1;
      break;
    }
    // Compared after snapping, so movement within one grid cell redraws nothing.
    if (nx == px && ny == py) {
      platform::wait_idle();
      continue;
    }
    preview(handler, x0, y0, px, py);
    px = nx;
    py = ny;
    preview(handler, x0, y0, px, py);
  }
  preview(handler, x0, y0, px, py);
  if (!cancelled) {
    // The erasing preview has just set the XOR pen, which must not be used for the commit.
    apply_line_state();
    handler(x0, y0, g_read.x, g_read.y, 1);
  }
  // With a redraw requested the overlays are not put back here, as RubberBandDriver redraws the
  // scene right after this returns.
  if (aside && !g_redraw_requested) overlays_back();
}



}  // namespace

// clang-format off
constexpr ToolDef k_tool_table[tool_count] = {
    {tool_text,           "Text",                 polling, nullptr,             text_tool},
    {tool_rectangle,      "Rectangle",            drag,    rectangle_tool,      nullptr},
    {tool_arc,            "Arc",                  drag,    arc_tool,            nullptr},
    {tool_polygon,        "Polygon",              polling, nullptr,             polygon_tool},
    {tool_filled_bar,     "Filled Bar",           drag,    filled_bar_tool,     nullptr},
    {tool_line,           "Line",                 drag,    line_tool,           nullptr},
    {tool_circle,         "Circle",               drag,    circle_tool,         nullptr},
    {tool_ellipse,        "Ellipse",              drag,    ellipse_tool,        nullptr},
    {tool_flood_fill,     "Flood Fill",           drag,    flood_fill_tool,     nullptr},
    {tool_copy,           "Copy to Clipboard",    drag,    copy_tool,           nullptr},
    {tool_paste,          "Paste Clipboard",      drag,    paste_tool,          nullptr},
    {tool_mouse_field,    "Mouse Field",          drag,    mouse_field_tool,    nullptr},
    {tool_zoom,           "Zoom (Edit Icon)",     drag,    zoom_tool,           nullptr},
    {tool_magnify,        "Magnify",              drag,    magnify_tool,        nullptr},
    {tool_pixel,          "Pixel",                drag,    pixel_tool,          nullptr},
    {tool_set_palette,    "Set Palette",          drag,    nullptr,             nullptr},
    {tool_import_text,    "Import Text",          drag,    import_text_tool,    nullptr},
    {tool_pencil,         "Pencil",               drag,    nullptr,             nullptr},
    {tool_button,         "Button",               polling, nullptr,             nullptr},
    {tool_bezier,         "Bezier Curve",         drag,    bezier_tool,         nullptr},
    {tool_elliptical_arc, "Elliptical Arc",       drag,    elliptical_arc_tool, nullptr},
    {tool_pie_slice,      "Pie Slice",            drag,    pie_slice_tool,      nullptr},
    {tool_elliptical_pie, "Elliptical Pie Slice", drag,    elliptical_pie_tool, nullptr},
    {tool_move_region,    "Move Region",          drag,    move_region_tool,    nullptr},
    {tool_edit_region,    "Edit Region",          drag,    nullptr,             nullptr},
};
// clang-format on

consteval bool same_text(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  // True only when both strings end together: "Pie" against "Pie Slice" stops at the terminator
  // and a space, and fails.
  return *a == *b;
}

// Rows in ToolId order, named as the status bar names them, with the handler their mode calls.
consteval bool tool_rows_in_order() {
  for (int i = 0; i < tool_count; ++i) {
    const ToolDef& row = k_tool_table[i];
    // tool_install uses the id as the index, so a row out of place would install another tool's
    // handler.
    if (row.id != i || !same_text(row.name, k_tool_names[i])) return false;
    // Only a handler in the wrong column is refused; a row with neither handler passes.
    if (row.drag_mode == polling && row.drag) return false;
    if (row.drag_mode == drag && row.poll) return false;
  }
  return true;
}
// Checks the table while compiling, so a wrong order, name or column stops the build.
static_assert(tool_rows_in_order());

void tool_install(int id) {
  if (id < 0 || id >= tool_count) return;
  // All three fields are replaced, so no handler of the previous tool survives, even when the new
  // row has none.
  current_tool.drag_mode = k_tool_table[id].drag_mode;
  current_tool.drag = k_tool_table[id].drag;
  current_tool.poll = k_tool_table[id].poll;
  // These two tools have null handlers in the table, so theirs must be set after the row is copied
  // or the copy would erase them.
  if (id == tool_button) install_button_handler();
  if (id == tool_edit_region) current_tool.drag = g_edit_region;
}

// Takes effect at the next tool_install; a tool 24 already installed keeps the handler it was
// given.
void set_edit_region_handler(DragHandler handler) { g_edit_region = handler; }

void set_select_tool_hook(SelectToolHook hook) { g_select_tool = hook; }

void select_tool_by_id(int id) {
  // The hook takes over the whole selection, including what to do with an id out of range.
  if (g_select_tool) {
    g_select_tool(id);
    return;
  }
  if (id < 0 || id >= tool_count) return;
  current_tool.id = int16_t(id);
  tool_install(id);
}

void set_grid_snap_hook(SnapHook hook) { g_snap = hook; }

void snap_point(int& x, int& y) {
  if (g_snap) g_snap(x, y);
  // Clamped after the snap, which may move a point past the edge: on a screen ending at 639, a
  // snap to 640 becomes 639. A point at the edge may therefore lie off the grid.
  x = std::clamp(x, 0, gfx::getmaxx());
  y = std::clamp(y, 0, gfx::getmaxy());
}

int ReadSnappedMouse(int& x, int& y) {
  const int buttons = platform::mouse_read(x, y);
  snap_point(x, y);
  return buttons & (platform::k_button_left | platform::k_button_right);
}

int RubberBandDriver(int x, int y, int buttons) {
  g_redraw_requested = 0;
  g_read = {x, y, buttons};
  snap_point(g_read.x, g_read.y);
  int acted = 0;
  if (current_tool.drag_mode == polling) {
    if (current_tool.poll) current_tool.poll();
    acted = (buttons & platform::k_button_left) != 0;
  } else if ((buttons & platform::k_button_left) && current_tool.drag) {
    run_drag(current_tool.drag, x, y);
    acted = 1;
  }
  if (g_redraw_requested) RedrawScene(0);
  g_redraw_requested = 0;
  return acted;
}

int driver_buttons(int& x, int& y) {
  x = g_read.x;
  y = g_read.y;
  return g_read.buttons;
}

void request_redraw() { g_redraw_requested = 1; }

int overlays_aside() {
  if (!toolbox.on_screen && !status_bar.drawn) return 0;
  HideToolbox();
  HideStatusBar();
  // The same call is used to remove the frame and to restore it, so overlays_back must follow only
  // when this function returned 1.
  if (show_borders) DrawTextWindowFrame();
  return 1;
}

void overlays_back() {
  if (show_borders) DrawTextWindowFrame();
  RefreshStatusBar();
  ShowToolbox();
}

void rubber_band_pen() {
  gfx::setcolor(13);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  gfx::setwritemode(gfx::XOR_PUT);
}

void mark_invisible_point(int x, int y) {
  if (!renderer.show_invisible_points) return;
  gfx::setwritemode(gfx::XOR_PUT);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  gfx::setcolor(1);
  draw_invisible_point_marker(x, y);
  apply_all_state();
}

int add_shape(int kind, std::initializer_list<int> values) {
  int16_t stored[16];
  int count = 0;
  for (int v : values) {
    // A 17th value refuses the whole shape, before anything has reached the scene.
    if (count == int(std::size(stored))) return 0;
    stored[count++] = int16_t(v);
  }
  return scene_add(kind, count, stored);
}

void commit_done() {
  reset_tool_state();
  platform::mouse_on();
}

void order_corners(int& x0, int& y0, int& x1, int& y1) {
  // The axes are ordered separately: (50, 10) and (20, 40) become (20, 10) and (50, 40), the same
  // rectangle.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
}

void confine_for_image(int w, int h) {
  const MouseBorders& b = drawing_state.mouse_borders;
  const int left = std::max<int>(b.left, 0), top = std::max<int>(b.top, 0);
  // The limit is for the image's left edge: with a right bound of 639 and a width of 100 it is
  // 540, and the image covers 540 to 639. A width of 700 gives -60, which the outer max raises to
  // left, so the range never turns inside out.
  const int right = std::max(left, std::min<int>(gfx::getmaxx(), b.right) - w + 1);
  const int bottom = std::max(top, std::min<int>(gfx::getmaxy(), b.bottom) - h + 1);
  platform::mouse_set_limits(left, top, right, bottom);
}

void confine_to_borders() {
  const MouseBorders& b = drawing_state.mouse_borders;
  platform::mouse_set_limits(b.left, b.top, b.right, b.bottom);
}

int place_image(int w, int h, int& x, int& y) {
  platform::mouse_read(x, y);
  image_outline_at(x, y, w, h);
  int released = 0;
  for (;;) {
    int nx = x, ny = y;
    if (!(platform::mouse_read(nx, ny) & platform::k_button_left)) {
      released = 1;
      break;
    }
    if (platform::input_over()) break;
    if (nx == x && ny == y) {
      platform::wait_idle();
      continue;
    }
    image_outline_at(x, y, w, h);
    x = nx;
    y = ny;
    image_outline_at(x, y, w, h);
  }
  // x and y still hold the last outline drawn, whichever way the loop ended, so this call erases
  // exactly that one.
  image_outline_at(x, y, w, h);
  return released;
}


void image_outline_at(int x, int y, int w, int h) {
  platform::mouse_off();
  rubber_band_pen();
  // Both corners belong to the outline, hence the -1: a width of 10 at x = 5 covers 5 to 14.
  gfx::rectangle(x, y, x + w - 1, y + h - 1);
  platform::mouse_on();
}

int place_confined_image(int w, int h, int& x, int& y) {
  // Comes first so that the loop reads the pointer within the narrowed range; the borders and tool
  // state are restored even when the input ended early.
  confine_for_image(w, h);
  const int placed = place_image(w, h, x, y);
  confine_to_borders();
  reset_tool_state();
  return placed;
}
