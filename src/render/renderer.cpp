#include "render/renderer.h"

#include <algorithm>
#include <iterator>

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "images/clipboard.h"
#include "images/icon_file.h"
#include "images/resource.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/mouse.h"
#include "platform/toolkit_state.h"
#include "render/bezier.h"
#include "render/drawing_state.h"
#include "render/text_window.h"
#include "scene/command_table.h"

RendererState renderer;

namespace {

StepWait step_wait = platform::wait_click_or_key;
ReplayObserver g_replay_observer = nullptr;
void (*g_redraw_overlays)() = nullptr;
void (*g_redraw_grid)(int under) = nullptr;

// How many values an action needs; objects with any other count are skipped.
enum CountRule : uint8_t {
  count_any,       // the action reads no values
  count_exact,     // exactly n
  count_at_least,  // n or more
  count_polygon,   // odd and at least 3: a vertex count, then the vertices
};

// The largest polygon the replay draws: 500 vertices and the repeated first one.
constexpr int k_max_polygon_vertices = 500;

int has_text(const SceneObject& o) { return o.text && o.text[0]; }

void mark_invisible() { renderer.has_invisible_points = 1; }

// Fills points with n vertices from the values and the first vertex again; returns the point
// count for drawpoly. n comes from #0, bounded by the values present and the buffer.
int polygon_points(const SceneObject& o, int* points) {
  const int n = std::min({int(o.values[0]), (o.count - 1) / 2, k_max_polygon_vertices});
  if (n < 1) return 0;
  for (int i = 0; i < 2 * n; ++i) points[i] = o.values[1 + i];
  points[2 * n] = points[0];
  points[2 * n + 1] = points[1];
  return n + 1;
}

void draw_polygon(const SceneObject& o, int filled) {
  int points[2 * (k_max_polygon_vertices + 1)];
  const int n = polygon_points(o, points);
  if (n == 0) return;
  if (filled)
    gfx::fillpoly(n, points);
  else
    gfx::drawpoly(n, points);
}

// The whole state as a replay starts from: text style, justification, write mode, line style,
// colour and fill, without confining the mouse.
void apply_replay_state() { apply_all_state(0); }

void set_palette_entry(int index, int value) {
  if (index < 0 || index > 15) return;
  drawing_state.palette_copy[index] = uint8_t(value);
  gfx::setpalette(index, value);
}

// One function per action; the table below says which kind runs which.
void act_erase_view(SceneObject&) { ClearGraphicsViewport(); }
void act_erase_text(SceneObject&) { ClearTextWindow(); }
void act_color(SceneObject& o) {
  drawing_state.colour = emitted_state.colour = o.values[0];
  gfx::setcolor(o.values[0]);
}
void act_background(SceneObject& o) { gfx::setbkcolor(o.values[0]); }
void act_move(SceneObject& o) {
  platform::mouse_move_to(o.values[0], o.values[1]);
  gfx::moveto(o.values[0], o.values[1]);
  mark_invisible();
}
void act_text(SceneObject& o) {
  gfx::settextjustify(0, 2);
  gfx::outtext(o.text);
  gfx::settextjustify(0, 0);
}
void act_font_style(SceneObject& o) {
  drawing_state.font = emitted_state.font = o.values[0];
  drawing_state.char_size = emitted_state.char_size = o.values[2];
  gfx::settextstyle(o.values[0], o.values[1], o.values[2]);
}
void act_font_size(SceneObject& o) {
  gfx::setusercharsize(o.values[0], o.values[1], o.values[2], o.values[3]);
}
void act_text_window(SceneObject& o) {
  const int16_t* v = o.values;
  set_text_window({v[0], v[1], v[2], v[3], v[4], v[5]});
}
void act_viewport(SceneObject& o) {
  const int16_t* v = o.values;
  set_graphics_viewport({v[0], v[1], v[2], v[3]});
}
void act_line(SceneObject& o) { gfx::line(o.values[0], o.values[1], o.values[2], o.values[3]); }
void act_rectangle(SceneObject& o) {
  drawing_state.fill_toggle = 0;
  gfx::rectangle(o.values[0], o.values[1], o.values[2], o.values[3]);
}
void act_circle(SceneObject& o) {
  drawing_state.fill_toggle = 0;
  gfx::circle(o.values[0], o.values[1], o.values[2]);
  mark_invisible();
}
void act_arc(SceneObject& o) {
  gfx::arc(o.values[0], o.values[1], o.values[2], o.values[3], o.values[4]);
  mark_invisible();
}
void act_oval(SceneObject& o) {
  drawing_state.fill_toggle = 0;
  gfx::ellipse(o.values[0], o.values[1], o.values[2], o.values[3], o.values[4], o.values[5]);
  mark_invisible();
}
void act_polygon(SceneObject& o) {
  drawing_state.fill_toggle = 0;
  draw_polygon(o, 0);
}
void act_bar(SceneObject& o) {
  drawing_state.fill_toggle = 1;
  gfx::bar(o.values[0], o.values[1], o.values[2], o.values[3]);
}
void act_flood_fill(SceneObject& o) {
  gfx::floodfill(o.values[0], o.values[1], o.values[2]);
  mark_invisible();
}
void act_write_mode(SceneObject& o) {
  const int mode = o.values[0];
  if (mode < 0 || mode > 2) return;
  drawing_state.write_mode = emitted_state.write_mode = mode;
  gfx::setwritemode(mode);
}
void act_filled_oval(SceneObject& o) {
  drawing_state.fill_toggle = 1;
  gfx::fillellipse(o.values[0], o.values[1], o.values[2], o.values[3]);
  mark_invisible();
}
void act_fill_style(SceneObject& o) {
  drawing_state.fill_style = emitted_state.fill_style = o.values[0];
  drawing_state.fill_colour = emitted_state.fill_colour = o.values[1];
  gfx::setfillstyle(o.values[0], o.values[1]);
}
void act_custom_fill(SceneObject& o) {
  for (int i = 0; i < 8; ++i) {
    drawing_state.user_pattern[i] = uint8_t(o.values[i]);
    emitted_state.user_pattern[i] = drawing_state.user_pattern[i];
  }
  drawing_state.fill_style = emitted_state.fill_style = 12;
  drawing_state.fill_colour = emitted_state.fill_colour = o.values[8];
  apply_fill_state();
}
void act_filled_polygon(SceneObject& o) {
  drawing_state.fill_toggle = 1;
  draw_polygon(o, 1);
}
void act_line_style(SceneObject& o) {
  drawing_state.line_style = emitted_state.line_style = o.values[0];
  drawing_state.line_pattern = uint16_t(o.values[1]);
  emitted_state.line_pattern = drawing_state.line_pattern;
  drawing_state.thickness = emitted_state.thickness = o.values[2];
  gfx::setlinestyle(o.values[0], uint16_t(o.values[1]), o.values[2]);
}
void act_pixel(SceneObject& o) { gfx::putpixel(o.values[0], o.values[1], drawing_state.colour); }
void act_palette(SceneObject& o) {
  for (int i = 0; i < 16; ++i) set_palette_entry(i, o.values[i] & 0xFF);
}
void act_text_at(SceneObject& o) {
  gfx::settextjustify(0, 2);
  gfx::outtextxy(o.values[0], o.values[1], o.text);
  gfx::settextjustify(0, 0);
}
void act_icon(SceneObject& o) { ReplayIcon(o); }
void act_mouse_area(SceneObject& o) {
  if (mouse_regions.count < k_max_mouse_regions) ReplayRegion(o);
}
void act_capture(SceneObject& o) {
  CaptureToClipboard(o.values[0], o.values[1], o.values[2], o.values[3]);
  mark_invisible();
}
void act_paste(SceneObject& o) {
  PasteClipboard(o.values[0], o.values[1], o.values[2]);
  mark_invisible();
}
void act_kill_fields(SceneObject&) { ReplayKillFields(); }
void act_text_region(SceneObject& o) {
  OpenTextBlock(o.values[0], o.values[1], o.values[2], o.values[3]);
}
void act_end_text_region(SceneObject&) { CloseTextBlock(); }
void act_text_line(SceneObject& o) { DrawTextBlockLine(o.text ? o.text : "", o.values[0]); }
void act_reset_windows(SceneObject&) { ResetWindows(); }
void act_pencil(SceneObject& o) { draw_polygon(o, 0); }
void act_button_style(SceneObject& o) {
  ReplayButtonStyle(o);
  apply_replay_state();
}
void act_bezier(SceneObject& o) {
  gfx::setwritemode(drawing_state.write_mode);
  const int16_t* v = o.values;
  const BezierControl c{{v[0], v[2], v[4], v[6]}, {v[1], v[3], v[5], v[7]}};
  BezierCurve(c, v[8], drawing_state.colour);
  mark_invisible();
}
void act_elliptic_arc(SceneObject& o) {
  gfx::ellipse(o.values[0], o.values[1], o.values[2], o.values[3], o.values[4], o.values[5]);
  mark_invisible();
}
void act_pie_slice(SceneObject& o) {
  gfx::pieslice(o.values[0], o.values[1], o.values[2], o.values[3], o.values[4]);
  mark_invisible();
}
void act_oval_pie_slice(SceneObject& o) {
  gfx::sector(o.values[0], o.values[1], o.values[2], o.values[3], o.values[4], o.values[5]);
  mark_invisible();
}
void act_button(SceneObject& o) {
  DrawButton(&o, o.values, o.text, 1);
  apply_replay_state();
}
void act_palette_entry(SceneObject& o) { set_palette_entry(o.values[0], o.values[1] & 0xFF); }

// One row per kind of the CommandDefTable, in its order. A null action draws nothing.
struct ReplayAction {
  CountRule rule;
  int8_t values;       // the count the rule refers to
  uint8_t needs_text;  // 1: objects without a non-empty text are skipped
  void (*run)(SceneObject&);
};

constexpr ReplayAction k_actions[] = {
    {count_any, 0, 0, nullptr},                 // 0 "H"
    {count_any, 0, 0, nullptr},                 // 1 ">"
    {count_any, 0, 0, act_erase_view},          // 2 "E"
    {count_any, 0, 0, act_erase_text},          // 3 "e"
    {count_exact, 1, 0, act_color},             // 4 "c"
    {count_exact, 1, 0, act_background},        // 5 "b"
    {count_exact, 2, 0, act_move},              // 6 "m"
    {count_any, 0, 0, nullptr},                 // 7 "g"
    {count_any, 0, 1, act_text},                // 8 "T"
    {count_exact, 5, 0, act_font_style},        // 9 "Y"
    {count_exact, 4, 0, act_font_size},         // 10 "y"
    {count_exact, 6, 0, act_text_window},       // 11 "w"
    {count_exact, 4, 0, act_viewport},          // 12 "v"
    {count_exact, 4, 0, act_line},              // 13 "L"
    {count_exact, 4, 0, act_rectangle},         // 14 "R"
    {count_exact, 3, 0, act_circle},            // 15 "C"
    {count_exact, 5, 0, act_arc},               // 16 "A"
    {count_exact, 6, 0, act_oval},              // 17 "O"
    {count_polygon, 3, 0, act_polygon},         // 18 "P"
    {count_exact, 4, 0, act_bar},               // 19 "B"
    {count_exact, 3, 0, act_flood_fill},        // 20 "F"
    {count_exact, 1, 0, act_write_mode},        // 21 "W"
    {count_exact, 4, 0, act_filled_oval},       // 22 "o"
    {count_exact, 2, 0, act_fill_style},        // 23 "S"
    {count_exact, 9, 0, act_custom_fill},       // 24 "s"
    {count_polygon, 3, 0, act_filled_polygon},  // 25 "p"
    {count_exact, 3, 0, act_line_style},        // 26 "="
    {count_any, 0, 0, nullptr},                 // 27 "D"
    {count_exact, 2, 0, act_pixel},             // 28 "X"
    {count_exact, 16, 0, act_palette},          // 29 "Q"
    {count_exact, 2, 1, act_text_at},           // 30 "@"
    {count_any, 0, 0, nullptr},                 // 31 "1A"
    {count_any, 0, 0, nullptr},                 // 32 "1O"
    {count_exact, 6, 1, act_icon},              // 33 "1I"
    {count_exact, 9, 0, act_mouse_area},        // 34 "1M"
    {count_any, 0, 0, nullptr},                 // 35 "1N"
    {count_any, 0, 0, nullptr},                 // 36 "1S"
    {count_exact, 5, 0, act_capture},           // 37 "1C"
    {count_exact, 4, 0, act_paste},             // 38 "1P"
    {count_any, 0, 0, nullptr},                 // 39 "1W"
    {count_any, 0, 0, act_kill_fields},         // 40 "1K"
    {count_at_least, 4, 0, act_text_region},    // 41 "1T"
    {count_any, 0, 0, act_end_text_region},     // 42 "1E"
    {count_at_least, 1, 0, act_text_line},      // 43 "1t"
    {count_any, 0, 0, act_reset_windows},       // 44 "*"
    {count_any, 0, 0, nullptr},                 // 45 "#"
    {count_polygon, 3, 0, act_pencil},          // 46 "x"
    {count_exact, 17, 0, act_button_style},     // 47 "1B"
    {count_exact, 9, 0, act_bezier},            // 48 "Z"
    {count_exact, 6, 0, act_elliptic_arc},      // 49 "V"
    {count_exact, 5, 0, act_pie_slice},         // 50 "I"
    {count_exact, 6, 0, act_oval_pie_slice},    // 51 "i"
    {count_exact, 7, 1, act_button},            // 52 "1U"
    {count_any, 0, 0, nullptr},                 // 53 "1D"
    {count_any, 0, 0, nullptr},                 // 54 "1" ESC
    {count_any, 0, 0, nullptr},                 // 55 "1G"
    {count_any, 0, 0, nullptr},                 // 56 "1R"
    {count_any, 0, 0, nullptr},                 // 57 "1F"
    {count_exact, 2, 0, act_palette_entry},     // 58 "a"
    {count_any, 0, 0, nullptr},                 // 59 "0" ESC
};
static_assert(std::size(k_actions) == std::size(CommandDefTable));

int count_matches(const ReplayAction& a, int count) {
  switch (a.rule) {
    case count_any:
      return 1;
    case count_exact:
      return count == a.values;
    case count_at_least:
      return count >= a.values;
    case count_polygon:
      return count >= a.values && count % 2 == 1;
  }
  return 0;
}

void replay_object(SceneObject& o) {
  if (o.kind < 0 || o.kind >= int(std::size(k_actions))) return;
  const ReplayAction& a = k_actions[o.kind];
  if (!a.run || !count_matches(a, o.count)) return;
  if (a.needs_text && !has_text(o)) return;
  if (a.rule != count_any && !o.values) return;
  a.run(o);
}

// The picture of the step prompt: the resource file's page-corner mask and image when they are
// loaded, else a white corner triangle with two blue folds of our own.
void draw_step_picture(int x, int y) {
  const uint8_t* mask = ui::resource_images.image[ui::res::PULLMASK];
  const uint8_t* page = ui::resource_images.image[ui::res::PULLPAGE];
  if (mask && page) {
    gfx::putimage(x, y, mask, gfx::AND_PUT);
    gfx::putimage(x, y, page, gfx::OR_PUT);
    return;
  }
  gfx::setcolor(15);
  for (int i = 0; i < 19; ++i) gfx::line(x + i, y + 18, x + 18, y + i);
  gfx::setcolor(1);
  gfx::line(x + 4, y + 18, x + 18, y + 4);
  gfx::line(x + 10, y + 18, x + 18, y + 10);
}

// The step prompt of one object: shows the picture in the corner, waits, restores the corner
// and flashes a grid of XOR lines twice so the screen ends unchanged. Returns 1 on Escape.
int step_prompt() {
  const int maxx = gfx::getmaxx(), maxy = gfx::getmaxy();
  const int x0 = maxx - 18, y0 = maxy - 18;
  std::vector<uint8_t> saved(gfx::imagesize(x0, y0, maxx, maxy));
  gfx::getimage(x0, y0, maxx, maxy, saved.data());
  gfx::setwritemode(0);
  gfx::setlinestyle(0, 0, 1);
  draw_step_picture(x0, y0);
  const int escaped = step_wait ? step_wait() : 0;  // without a wait the prompt only flashes
  gfx::putimage(x0, y0, saved.data(), 0);
  gfx::setwritemode(1);
  gfx::setcolor(7);
  gfx::setlinestyle(1, 0, 1);
  for (int pass = 0; pass < 2; ++pass)
    for (int x = maxx, y = maxy; x > 0 && y > 0; x -= 20, y -= 17) {
      gfx::line(x, 0, x, y);
      gfx::line(0, y, x, y);
    }
  gfx::setlinestyle(0, 0, 1);
  gfx::setwritemode(0);
  gfx::setcolor(drawing_state.colour);
  return escaped;
}

// The points ShowInvisiblePoints marks for an object: the first point, both capture corners,
// or the two Bezier adjusters. Returns the number of points (0-2) written to xy.
int invisible_points(const SceneObject& o, int* xy) {
  const int16_t* v = o.values;
  if (!v) return 0;
  switch (o.kind) {
    case kind_move:
      if (o.count != 2) return 0;
      break;
    case kind_circle:
    case kind_flood_fill:
      if (o.count != 3) return 0;
      break;
    case kind_arc:
    case kind_pie_slice:
      if (o.count != 5) return 0;
      break;
    case kind_oval:
    case kind_elliptic_arc:
    case kind_oval_pie_slice:
      if (o.count != 6) return 0;
      break;
    case kind_filled_oval:
    case kind_clip_paste:
      if (o.count != 4) return 0;
      break;
    case kind_clip_capture:
      if (o.count != 5) return 0;
      xy[0] = v[0], xy[1] = v[1], xy[2] = v[2], xy[3] = v[3];
      return 2;
    case kind_bezier:
      if (o.count != 9) return 0;
      xy[0] = v[2], xy[1] = v[3], xy[2] = v[4], xy[3] = v[5];
      return 2;
    default:
      return 0;
  }
  xy[0] = v[0], xy[1] = v[1];
  return 1;
}

}  // namespace

StepWait set_step_wait(StepWait wait) {
  const StepWait previous = step_wait;
  step_wait = wait;
  return previous;
}

ReplayObserver set_replay_observer(ReplayObserver observer) {
  const ReplayObserver previous = g_replay_observer;
  g_replay_observer = observer;
  return previous;
}

void draw_invisible_point_marker(int x, int y) {
  for (int dy = -2; dy <= 2; ++dy) gfx::line(x - 2, y + dy, x + 2, y + dy);
}

void ReplayScene(int step) {
  // 1. Flags for this pass; a replay starts without a button style.
  renderer.has_invisible_points = 0;
  renderer.icon_modified = 0;
  renderer.replaying = 1;
  clipboard_replaying = 1;
  button_style_defined = 0;
  // 2. The surface starts from the drawing state.
  apply_replay_state();
  // 3-4. Every object in order, with the step prompt between objects.
  renderer.replay_number = 0;
  for (ListNode* n = Scene.head; n; n = n->next) {
    renderer.replay_object = static_cast<SceneObject*>(n->payload);
    ++renderer.replay_number;
    SceneObject& object = *static_cast<SceneObject*>(n->payload);
    if (g_replay_observer) g_replay_observer(object, 0);
    replay_object(object);
    if (g_replay_observer) g_replay_observer(object, 1);
    if (step && n->next && step_prompt()) step = 0;
  }
  renderer.replay_object = nullptr;
  renderer.replay_number = 0;
  // 5. Markers, then the replay is over.
  ShowInvisiblePoints();
  renderer.replaying = 0;
  clipboard_replaying = 0;
}

void ShowInvisiblePoints() {
  if (!renderer.show_invisible_points || !renderer.has_invisible_points) return;
  gfx::setwritemode(1);
  gfx::setlinestyle(0, 0, 1);
  gfx::setcolor(1);
  for (const ListNode* n = Scene.head; n; n = n->next) {
    int xy[4];
    const int points = invisible_points(*static_cast<const SceneObject*>(n->payload), xy);
    for (int i = 0; i < points; ++i) draw_invisible_point_marker(xy[2 * i], xy[2 * i + 1]);
  }
  apply_replay_state();
}

void set_redraw_overlays(void (*redraw)()) { g_redraw_overlays = redraw; }
void set_redraw_grid(void (*draw)(int under)) { g_redraw_grid = draw; }

namespace {

// The redraw on the active page; with_extras adds the grid lines and the overlays.
void redraw_scene(int step, bool with_extras) {
  // 1. The user's choices survive the replay.
  const DrawingSnapshot saved = drawing_save();
  // 2. A clean screen.
  gfx::setviewport(0, 0, 639, 349, 1);
  gfx::setcolor(0);
  platform::mouse_off();
  gfx::clearviewport();
  // 3. The scene's palette commands start from the default palette.
  restore_default_palette();
  // 4. Everything the scene rebuilds starts empty.
  reset_drawing_state();
  DestroyClipboard();
  ClearMouseRegions();
  // 6. The scene itself, between the grid lines drawn under it and those drawn over it.
  if (with_extras && g_redraw_grid) g_redraw_grid(1);
  if (Scene.count > 0) ReplayScene(step);
  if (with_extras && g_redraw_grid) g_redraw_grid(0);
  // 7-8. The user's choices return; the frame is drawn over the picture.
  drawing_restore(saved);
  apply_replay_state();
  if (show_borders) DrawTextWindowFrame();
  // 10. The overlays go over the new picture, and the pointer comes back.
  if (with_extras && g_redraw_overlays) g_redraw_overlays();
  platform::g_toolkit.mouse_allowed = 1;
  platform::mouse_on();
}

}  // namespace

void RedrawScene(int step) { redraw_scene(step, true); }

void RedrawScenePlain() { redraw_scene(0, false); }

void ToggleInvisiblePoints() {
  renderer.show_invisible_points = !renderer.show_invisible_points;
  RedrawScene(0);
}
