/*
 * Draws a floating palette of tool buttons straight onto the picture and turns a mouse press on it
 * into a button number, a move or a hide. ShowToolbox copies the pixels under the frame into
 * g_saved before drawing, and HideToolbox puts them back at a place worked out from toolbox.left
 * and toolbox.top, so those two may change only while the frame is off the screen. ToolboxClick
 * sorts a press by position, then polls the mouse until the release. The highlight is kept as a
 * button index and survives hiding.
 */
#include "render/toolbox.h"

#include <vector>

#include "images/resource.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "render/status_bar.h"

Tool current_tool = {tool_line, k_drag_mode_drag, nullptr, nullptr};
ToolboxState toolbox = {1, 320, 75, 0, 0};  // Line's button is button 0

namespace {

constexpr int k_title_height = 14;  // the title strip spans top .. top + 14

std::vector<uint8_t> g_saved;  // the area under the toolbox while it is drawn

int right_edge() { return toolbox.left + k_toolbox_width; }
int bottom_edge() { return toolbox.top + k_toolbox_height; }

// The saved area: one pixel beyond the outline, two beside it.
ButtonRect saved_area() {
  return {toolbox.left - 2, toolbox.top - 1, right_edge() + 2, bottom_edge() + 1};
}

// Either op overwrites the whole face, so COPY_PUT and NOT_PUT give the normal or inverted look
// whatever was there before. A button without an image stays plain background.
void put_face(int button, int op) {
  const uint8_t* face = ui::resource_images.toolbox[button];
  if (!face) return;
  const ButtonRect r = toolbox_button_rect(button);
  gfx::putimage(r.x0, r.y0, face, op);
}

void draw_title() {
  const char* title = "Toolbox";
  // Measured in the title's own font, whatever font a tool left set.
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  // Centres the title with equal gaps: in the 8-pixel default font it is 56 wide, so o = (159 - 56
  // + 10) / 2 = 56, the left stripes end at left + 51 and the right ones start at left + 117.
  const int o = (159 - gfx::textwidth(title) + 10) / 2;
  gfx::setcolor(0);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
  gfx::outtextxy(toolbox.left + o, toolbox.top + 12, title);
  gfx::setcolor(8);
  for (int y = toolbox.top + 4; y <= toolbox.top + 10; y += 2) {
    gfx::line(toolbox.left + 3, y, toolbox.left + o - 5, y);
    gfx::line(right_edge() - o + 5, y, right_edge() - 3, y);
  }
}

// Two black lines before every column and after the last, one above every row and below the
// last, so each face sits in its own cell.
void draw_grid() {
  const ButtonRect first = toolbox_button_rect(0);
  const ButtonRect last = toolbox_button_rect(k_toolbox_buttons - 1);
  gfx::setcolor(0);
  // Row 0 supplies the column positions, since there the button index equals the column. A cell is
  // 23 wide: a 21-pixel face and these two lines.
  for (int c = 0; c < k_toolbox_columns; ++c) {
    const ButtonRect r = toolbox_button_rect(c);
    gfx::line(r.x0 - 2, first.y0, r.x0 - 2, last.y1);
    gfx::line(r.x0 - 1, first.y0, r.x0 - 1, last.y1);
  }
  gfx::line(last.x1 + 1, first.y0, last.x1 + 1, last.y1);
  gfx::line(last.x1 + 2, first.y0, last.x1 + 2, last.y1);
  for (int b = 0; b < k_toolbox_buttons; b += k_toolbox_columns) {
    const ButtonRect r = toolbox_button_rect(b);
    gfx::line(first.x0 - 2, r.y0 - 1, last.x1 + 2, r.y0 - 1);
  }
  gfx::line(first.x0 - 2, last.y1 + 1, last.x1 + 2, last.y1 + 1);
}

void draw_toolbox() {
  const ButtonRect outer = saved_area();
  gfx::setcolor(0);
  gfx::rectangle(outer.x0, outer.y0, outer.x1, outer.y1);
  gfx::line(toolbox.left - 1, outer.y0, toolbox.left - 1, outer.y1);
  gfx::line(right_edge() + 1, outer.y0, right_edge() + 1, outer.y1);
  gfx::setfillstyle(gfx::SOLID_FILL, 7);
  gfx::bar(toolbox.left, toolbox.top, right_edge(), bottom_edge());
  draw_title();
  // Covers part of the title's left stripes, so it has to come after draw_title.
  if (const uint8_t* close = ui::resource_images.image[ui::res::CLOSEBOX])
    gfx::putimage(toolbox.left + 7, toolbox.top + 4, close, gfx::COPY_PUT);
  for (int b = 0; b < k_toolbox_buttons; ++b) put_face(b, gfx::COPY_PUT);
  draw_grid();
  if (toolbox.highlighted >= 0) put_face(toolbox.highlighted, gfx::NOT_PUT);
}

bool inside(int x, int y, int x0, int y0, int x1, int y1) {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// Edges count as inside. A point on the grid lines between faces belongs to no button and gives
// -1.
int button_at(int x, int y) {
  for (int b = 0; b < k_toolbox_buttons; ++b) {
    const ButtonRect r = toolbox_button_rect(b);
    if (inside(x, y, r.x0, r.y0, r.x1, r.y1)) return b;
  }
  return -1;
}

// XOR makes a second call at the same position erase the first, so calls come in pairs. It leaves
// its own colour and line style set; drag_toolbox ends with apply_all_state for that reason.
void xor_outline(int left, int top) {
  platform::mouse_off();
  gfx::setwritemode(gfx::XOR_PUT);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  gfx::setcolor(13);
  gfx::rectangle(left, top, left + k_toolbox_width, top + k_toolbox_height);
  gfx::setwritemode(gfx::COPY_PUT);
  platform::mouse_on();
}

// Drags an outline of the frame from the press at (px, py), kept so that the frame stays
// between x 2 and maxx - 2 and between y 1 and maxy - 28, above the status bar.
void drag_toolbox(int px, int py) {
  const int dx = px - toolbox.left, dy = py - toolbox.top;
  const int maxx = gfx::getmaxx(), maxy = gfx::getmaxy();
  // The limits are for the pointer, so they are shifted by dx and dy, the press position within
  // the frame. With maxx 639 and maxy 349, left stays in 2 to 469 and top in 1 to 197, which also
  // keeps the larger saved area on the screen.
  platform::mouse_set_limits(2 + dx, 1 + dy, maxx - 2 - k_toolbox_width + dx,
                             maxy - 28 - k_toolbox_height + dy);
  int left = toolbox.left, top = toolbox.top;
  xor_outline(left, top);
  int x = px, y = py;
  while (platform::mouse_read(x, y) & platform::k_button_left) {
    if (platform::input_over()) break;
    if (x - dx == left && y - dy == top) continue;
    xor_outline(left, top);
    left = x - dx;
    top = y - dy;
    xor_outline(left, top);
  }
  xor_outline(left, top);
  apply_all_state();
  if (left == toolbox.left && top == toolbox.top) return;
  // Must run before left and top change, or the saved pixels would be put back at the new
  // position.
  HideToolbox();
  toolbox.left = left;
  toolbox.top = top;
  ShowToolbox();
}

// Shows the pressed button inverted while the left button is held; 1 when released over it.
int track_button(int button) {
  const int before = toolbox.highlighted;
  toolbox_highlight(button);
  int x = 0, y = 0;
  while (platform::mouse_read(x, y) & platform::k_button_left) {
    if (platform::input_over()) break;
  }
  if (button_at(x, y) == button) return 1;
  toolbox_highlight(before);
  return 0;
}

}  // namespace

ButtonRect toolbox_button_rect(int button) {
  // Columns repeat every 23 pixels and rows every 18. At (320, 75), button 8 is column 1, row 1,
  // so x0 = 320 + 23 + 5 = 348 and y0 = 75 + 15 + 18 = 108.
  const int c = button % k_toolbox_columns, r = button / k_toolbox_columns;
  const int x0 = toolbox.left + 23 * c + 5, y0 = toolbox.top + 15 + 18 * r;
  return {x0, y0, x0 + 20, y0 + 16};
}

int toolbox_button_of_tool(int id) {
  // Pass a real tool id: -1 would match the first one-shot button, index 3.
  for (int b = 0; b < k_toolbox_buttons; ++b)
    if (k_toolbox_tools[b] == id) return b;
  return -1;
}

void reset_current_tool() { current_tool = {tool_line, k_drag_mode_drag, nullptr, nullptr}; }

void overlays_reset() {
  reset_current_tool();
  toolbox = {1, 320, 75, toolbox_button_of_tool(tool_line), 0};
  status_bar = {1, 0};
}

void ShowToolbox() {
  if (!toolbox.visible || toolbox.on_screen) return;
  // The pointer goes first, or its image would be copied into g_saved and come back on hiding.
  platform::mouse_off();
  reset_tool_state();
  const ButtonRect area = saved_area();
  // The area's size is the same at every position, so one allocation serves for good.
  if (g_saved.empty()) g_saved.resize(gfx::imagesize(area.x0, area.y0, area.x1, area.y1));
  gfx::getimage(area.x0, area.y0, area.x1, area.y1, g_saved.data());
  toolbox.on_screen = 1;
  draw_toolbox();
  apply_all_state();
  platform::mouse_on();
}

void HideToolbox() {
  if (!toolbox.on_screen) return;
  platform::mouse_off();
  const ButtonRect area = saved_area();
  gfx::putimage(area.x0, area.y0, g_saved.data(), gfx::COPY_PUT);
  toolbox.on_screen = 0;
  platform::mouse_on();
}

void ToggleToolbox() {
  toolbox.visible = !toolbox.visible;
  if (toolbox.visible)
    ShowToolbox();
  else
    HideToolbox();
}

void toolbox_after_redraw() {
  // Clearing the flag, rather than hiding, keeps the outdated pixels off the new picture.
  toolbox.on_screen = 0;
  ShowToolbox();
}

void toolbox_highlight(int button) {
  if (button == toolbox.highlighted) return;
  if (toolbox.on_screen) {
    platform::mouse_off();
    if (toolbox.highlighted >= 0) put_face(toolbox.highlighted, gfx::COPY_PUT);
    if (button >= 0) put_face(button, gfx::NOT_PUT);
    platform::mouse_on();
  }
  toolbox.highlighted = button;
}

int ToolboxClick(int x, int y, int& out_button) {
  out_button = -1;
  if (!toolbox.on_screen || !inside(x, y, toolbox.left, toolbox.top, right_edge(), bottom_edge()))
    return toolbox_not_taken;
  const int button = button_at(x, y);
  if (button >= 0) {
    if (!track_button(button)) return toolbox_taken;
    out_button = button;
    return toolbox_button;
  }
  // Tested before the title strip, which contains it.
  if (inside(x, y, toolbox.left + 8, toolbox.top + 4, toolbox.left + 16, toolbox.top + 10)) {
    platform::wait_left_release();
    ToggleToolbox();
  } else if (y <= toolbox.top + k_title_height) {
    drag_toolbox(x, y);
  } else {
    platform::wait_left_release();  // swallowed
  }
  return toolbox_taken;
}

void overlays_after_redraw() {
  status_bar_after_redraw();
  toolbox_after_redraw();
}
