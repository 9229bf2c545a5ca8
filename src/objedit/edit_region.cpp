#include "objedit/edit_region.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "objedit/editor_options.h"
#include "platform/cursors.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/toolkit_state.h"
#include "render/renderer.h"
#include "scene/command_table.h"
#include "tools/tool_framework.h"
#include "ui/help_hook.h"
#include "ui/message_box.h"

namespace {

constexpr int k_max_vertices = 255;
constexpr int k_near = 2;  // how close a click must be to a handle or a point
constexpr int k_scan_alt_d = 32, k_scan_alt_e = 18, k_scan_alt_h = 35;

int is_polygon(int kind) { return kind == kind_polygon || kind == kind_filled_polygon; }

int polygon_vertices(const SceneObject& o) {
  if (!o.values || o.count < 1) return 0;
  return std::clamp<int>(o.values[0], 0, (o.count - 1) / 2);
}

// A button's second corner counts only when both its values are above 0.
int button_has_corner(const SceneObject& o) {
  return o.values && o.count >= 4 && o.values[2] > 0 && o.values[3] > 0;
}

// Descriptors that have a value in the object.
int described_values(const SceneObject& o) {
  const CommandDef* def = command_def(o.kind);
  if (!def || !o.values) return 0;
  return std::min<int>(int(def->fields.size()), o.count);
}

double aspect() {
  int xasp = 0, yasp = 0;
  gfx::getaspectratio(&xasp, &yasp);
  return yasp ? double(xasp) / yasp : 1.0;
}

int scaled_by_aspect(int r) { return int(r * aspect()); }

// The value index of the rectangle whose four corners the selection form offers: a "1U" with
// its second corner, or a box row's first x; -1 when the plain points apply.
int selection_rectangle(const SceneObject& o) {
  if (o.kind == kind_button) return button_has_corner(o) ? 0 : -1;
  const CommandDef* def = command_def(o.kind);
  if (!def || !def->box) return -1;
  const int n = described_values(o);
  for (int i = 0; i < n; ++i)
    if (def->fields[i].axis == 1) return i + 3 < o.count ? i : -1;
  return -1;
}

int in_area(const EditBox& area, int x, int y) {
  if (area.x0 == -1 && area.y0 == -1 && area.x1 == -1 && area.y1 == -1) return 1;
  return x >= area.x0 && x <= area.x1 && y >= area.y0 && y <= area.y1;
}

// The smallest squared distance from (x, y) to a point of the object's selection form inside
// the area; LLONG_MAX when there is none.
long long nearest_distance(const SceneObject& o, int x, int y, const EditBox& area) {
  long long best = LLONG_MAX;
  auto consider = [&](int px, int py) {
    if (!in_area(area, px, py)) return;
    const long long dx = px - x, dy = py - y;
    best = std::min(best, dx * dx + dy * dy);
  };
  const int16_t* v = o.values;
  const int r = selection_rectangle(o);
  if (r >= 0) {
    consider(v[r], v[r + 1]);
    consider(v[r + 2], v[r + 3]);
    consider(v[r], v[r + 3]);
    consider(v[r + 2], v[r + 1]);
    return best;
  }
  const int n = object_point_count(o);
  for (int k = 0; k < n; ++k) {
    const int i = object_point_index(o, k);
    consider(v[i], v[i + 1]);
  }
  return best;
}

void extend(EditBox& b, int x, int y) {
  b.x0 = std::min(b.x0, x);
  b.y0 = std::min(b.y0, y);
  b.x1 = std::max(b.x1, x);
  b.y1 = std::max(b.y1, y);
}

// The smallest and largest x values and y values by the descriptors' axis marks.
EditBox described_box(const SceneObject& o) {
  EditBox b{32767, 32767, -1, -1};
  const CommandDef* def = command_def(o.kind);
  const int n = described_values(o);
  for (int i = 0; i < n; ++i) {
    const int v = o.values[i];
    if (def->fields[i].axis == 1) {
      b.x0 = std::min(b.x0, v);
      b.x1 = std::max(b.x1, v);
    } else if (def->fields[i].axis == 2) {
      b.y0 = std::min(b.y0, v);
      b.y1 = std::max(b.y1, v);
    }
  }
  return b;
}

const SceneObject* object_of(const ListNode* node) {
  return node ? static_cast<const SceneObject*>(node->payload) : nullptr;
}

// The text's extent in the font and size of the nearest "Y" before it (font 0, size 1 without
// one); an empty text is as high as a space and has no width.
EditBox text_box(const ListNode* node) {
  const SceneObject& o = *object_of(node);
  int font = 0, size = 1;
  const SceneObject* style = object_of(find_kind(node->prev, kind_font_style, search_backward));
  if (style && style->values && style->count >= 3) {
    font = std::clamp<int>(style->values[0], 0, 4);
    size = std::clamp<int>(style->values[2], 1, 10);
  }
  gfx::textsettingstype kept;
  gfx::gettextsettings(&kept);
  gfx::settextstyle(font, gfx::HORIZ_DIR, size);
  const bool empty = !o.text || !*o.text;
  const int w = empty ? 0 : gfx::textwidth(o.text);
  const int h = gfx::textheight(empty ? " " : o.text);
  gfx::settextstyle(kept.font, kept.direction, kept.charsize);
  return {o.values[0], o.values[1], o.values[0] + w, o.values[1] + h};
}

// A button's own corners (in either order, as it is drawn), else the size of the "1B" before
// it, else its first corner alone; a style that sizes by dragging (a width or height of 0)
// gives no size, and its box would otherwise turn inside out.
EditBox button_box(const ListNode* node) {
  const SceneObject& o = *object_of(node);
  const int16_t* v = o.values;
  if (button_has_corner(o)) {
    EditBox b{v[0], v[1], v[0], v[1]};
    extend(b, v[2], v[3]);
    return b;
  }
  const SceneObject* style = object_of(find_kind(node->prev, kind_button_style, search_backward));
  if (style && style->values && style->count >= 2 && style->values[0] > 0 &&
      style->values[1] > 0)
    return {v[0], v[1], v[0] + style->values[0] - 1, v[1] + style->values[1] - 1};
  return {v[0], v[1], v[0], v[1]};
}

EditBox polygon_box(const SceneObject& o) {
  EditBox b{32767, 32767, -1, -1};
  const int n = polygon_vertices(o);
  for (int k = 0; k < n; ++k) extend(b, o.values[2 * k + 1], o.values[2 * k + 2]);
  return b;
}

int has_values(const SceneObject& o, int n) { return o.values && o.count >= n; }

int screen_x(int x) { return std::clamp(x, 0, gfx::getmaxx()); }
int screen_y(int y) { return std::clamp(y, 0, gfx::getmaxy()); }

void map_value_pair(int16_t* v, int i, const EditBox& a, const EditBox& b) {
  int x = v[i], y = v[i + 1];
  MapToBox(x, y, a, b);
  v[i] = int16_t(x);
  v[i + 1] = int16_t(y);
}

int map_axis(int p, int a0, int a1, int b0, int b1) {
  if (a0 == a1 || b0 == b1) return b0;
  if (p == a0) return b0;
  if (p == a1) return b1;
  return b0 + int((p - a0) * (double(b1 - b0) / double(a1 - a0)));
}

}  // namespace

int object_point_count(const SceneObject& o) {
  if (!o.values || o.count <= 0) return 0;
  if (is_polygon(o.kind)) return polygon_vertices(o);
  if (o.kind == kind_button) return o.count >= 2 ? 1 + button_has_corner(o) : 0;
  const CommandDef* def = command_def(o.kind);
  const int n = std::min(described_values(o), o.count - 1);
  int points = 0;
  for (int i = 0; i < n; ++i) points += def->fields[i].axis == 1;
  return points;
}

int object_point_index(const SceneObject& o, int k) {
  if (is_polygon(o.kind)) return 2 * k + 1;
  if (o.kind == kind_button) return 2 * k;
  const CommandDef* def = command_def(o.kind);
  const int n = std::min(described_values(o), o.count - 1);
  for (int i = 0; i < n; ++i)
    if (def->fields[i].axis == 1 && k-- == 0) return i;
  return -1;
}

ListNode* FindNearestObject(int x, int y, ListNode* start, EditBox area) {
  long long bound = 2000000000;
  ListNode* found = nullptr;
  for (ListNode* n = start; n; n = n->next) {
    const SceneObject* o = object_of(n);
    if (!o) continue;
    const long long d = nearest_distance(*o, x, y, area);
    if (d < bound) {
      bound = d;
      found = n;
    }
  }
  return found;
}

EditBox ObjectBox(const ListNode* node) {
  const SceneObject& o = *object_of(node);
  const int16_t* v = o.values;
  switch (o.kind) {
    case kind_circle:
      if (!has_values(o, 3)) break;
      {
        const int r = v[2], d = scaled_by_aspect(r);
        return {v[0] - r, v[1] - d, v[0] + r, v[1] + d};
      }
    case kind_arc:
    case kind_pie_slice:
      if (!has_values(o, 5)) break;
      {
        const int r = v[4], d = scaled_by_aspect(r);
        return {v[0] - r, v[1] - d + 1, v[0] + r, v[1] + d - 1};
      }
    case kind_oval:
    case kind_elliptic_arc:
    case kind_oval_pie_slice:
      if (!has_values(o, 6)) break;
      return {v[0] - v[4], v[1] - v[5], v[0] + v[4], v[1] + v[5]};
    case kind_filled_oval:
      if (!has_values(o, 4)) break;
      return {v[0] - v[2], v[1] - v[3], v[0] + v[2], v[1] + v[3]};
    case kind_polygon:
    case kind_filled_polygon:
      return polygon_box(o);
    case kind_text_at:
      if (!has_values(o, 2)) break;
      return text_box(node);
    case kind_button:
      if (!has_values(o, 2)) break;
      return button_box(node);
    default:
      break;
  }
  return described_box(o);
}

int box_degenerate(const EditBox& b) { return b.x0 == b.x1 && b.y0 == b.y1; }

void box_handle(const EditBox& b, int h, int& x, int& y) {
  const int mx = b.x0 + (b.x1 - b.x0) / 2, my = b.y0 + (b.y1 - b.y0) / 2;
  static constexpr int k_column[8] = {0, 1, 2, 0, 2, 0, 1, 2};
  static constexpr int k_row[8] = {0, 0, 0, 1, 1, 2, 2, 2};
  const int xs[3] = {b.x0, mx, b.x1}, ys[3] = {b.y0, my, b.y1};
  x = xs[k_column[h & 7]];
  y = ys[k_row[h & 7]];
}

void MapToBox(int& x, int& y, const EditBox& a, const EditBox& b) {
  x = map_axis(x, a.x0, a.x1, b.x0, b.x1);
  y = map_axis(y, a.y0, a.y1, b.y0, b.y1);
}

void map_object_to_box(SceneObject& o, const EditBox& a, const EditBox& b) {
  int16_t* v = o.values;
  const int w = (b.x1 - b.x0) / 2, h = (b.y1 - b.y0) / 2;
  const int16_t cx = int16_t(b.x0 + w), cy = int16_t(b.y0 + h);
  switch (o.kind) {
    case kind_move:
    case kind_flood_fill:
    case kind_pixel:
    case kind_text_at:
    case kind_icon:
    case kind_clip_paste:
      if (!has_values(o, 2)) return;
      v[0] = int16_t(b.x0);
      v[1] = int16_t(b.y0);
      return;
    case kind_circle:
      if (!has_values(o, 3)) return;
      v[0] = cx, v[1] = cy, v[2] = int16_t(w);
      return;
    case kind_arc:
    case kind_pie_slice:
      if (!has_values(o, 5)) return;
      v[0] = cx, v[1] = cy, v[4] = int16_t(w);
      return;
    case kind_oval:
    case kind_elliptic_arc:
    case kind_oval_pie_slice:
      if (!has_values(o, 6)) return;
      v[0] = cx, v[1] = cy, v[4] = int16_t(w), v[5] = int16_t(h);
      return;
    case kind_filled_oval:
      if (!has_values(o, 4)) return;
      v[0] = cx, v[1] = cy, v[2] = int16_t(w), v[3] = int16_t(h);
      return;
    case kind_polygon:
    case kind_filled_polygon:
      for (int k = 0; k < polygon_vertices(o); ++k) map_value_pair(v, 2 * k + 1, a, b);
      return;
    case kind_mouse_area:
      if (!has_values(o, 5)) return;
      map_value_pair(v, 1, a, b);
      map_value_pair(v, 3, a, b);
      return;
    case kind_bezier:
      if (!has_values(o, 8)) return;
      for (int i = 0; i < 8; i += 2) map_value_pair(v, i, a, b);
      return;
    case kind_button:
      if (!has_values(o, 2)) return;
      if (button_has_corner(o)) map_value_pair(v, 2, a, b);
      map_value_pair(v, 0, a, b);
      return;
    case kind_line:
    case kind_rectangle:
    case kind_bar:
    case kind_clip_capture:
    case kind_text_block:
      if (!has_values(o, 4)) return;
      map_value_pair(v, 0, a, b);
      map_value_pair(v, 2, a, b);
      return;
    default:
      return;
  }
}

void move_object(SceneObject& o, int dx, int dy) {
  const int n = object_point_count(o);
  for (int k = 0; k < n; ++k) {
    const int i = object_point_index(o, k);
    o.values[i] = int16_t(screen_x(o.values[i] + dx));
    o.values[i + 1] = int16_t(screen_y(o.values[i + 1] + dy));
  }
}

namespace {

// Gives the polygon a new value array of n vertices, copied by pick(j) = the old value index
// of new vertex j's x, or -1 for the vertex at (x, y). 0 after "New Polygon" when out of memory.
template <typename Pick>
int rebuild_polygon(SceneObject& p, int n, Pick pick, int x, int y) {
  const int count = 2 * n + 1;
  auto* values = static_cast<int16_t*>(store_alloc(sizeof(int16_t) * size_t(count)));
  if (!values) {
    report_no_memory(0, "New Polygon");
    return 0;
  }
  values[0] = int16_t(n);
  for (int j = 0; j < n; ++j) {
    const int from = pick(j);
    values[2 * j + 1] = from < 0 ? int16_t(x) : p.values[from];
    values[2 * j + 2] = from < 0 ? int16_t(y) : p.values[from + 1];
  }
  store_free(p.values);
  p.values = values;
  p.count = int16_t(count);
  return 1;
}

}  // namespace

int DeleteVertex(SceneObject& p, int vertex) {
  const int n = polygon_vertices(p);
  if (n <= 2) {
    platform::msg_box(588, "Cannot delete vertex");
    return 0;
  }
  if (vertex < 0 || vertex >= n) return 0;
  return rebuild_polygon(
      p, n - 1, [&](int j) { return 2 * (j < vertex ? j : j + 1) + 1; }, 0, 0);
}

int InsertVertex(SceneObject& p, int vertex) {
  const int n = polygon_vertices(p);
  if (n >= k_max_vertices) {
    platform::msg_box(589, "Cannot insert vertex");
    return 0;
  }
  if (vertex < 0 || vertex >= n) return 0;
  const int next = vertex + 1 < n ? vertex + 1 : 0;
  const int16_t* v = p.values;
  const int x = (v[2 * vertex + 1] + v[2 * next + 1]) / 2;
  const int y = (v[2 * vertex + 2] + v[2 * next + 2]) / 2;
  auto pick = [&](int j) {
    if (j <= vertex) return 2 * j + 1;
    return j == vertex + 1 ? -1 : 2 * (j - 1) + 1;
  };
  return rebuild_polygon(p, n + 1, pick, x, y);
}

namespace {

// A 5 x 5 square of five horizontal lines around (x, y), in the current colour and mode.
void marker(int x, int y) {
  for (int dy = -2; dy <= 2; ++dy) gfx::line(x - 2, y + dy, x + 2, y + dy);
}

int on_handle(const EditBox& box, int x, int y) {
  for (int h = 0; h < 8; ++h) {
    int hx = 0, hy = 0;
    box_handle(box, h, hx, hy);
    if (hx == x && hy == y) return 1;
  }
  return 0;
}

void xor_pen(int colour, int style) {
  gfx::setwritemode(gfx::XOR_PUT);
  gfx::setlinestyle(style, 0, gfx::NORM_WIDTH);
  gfx::setcolor(colour);
}

void copy_pen() {
  gfx::setwritemode(gfx::COPY_PUT);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

}  // namespace

void SelectionBox(const SceneObject& o, const EditBox& box, int degenerate) {
  platform::mouse_off();
  xor_pen(13, gfx::SOLID_LINE);
  gfx::rectangle(box.x0, box.y0, box.x1, box.y1);
  gfx::setcolor(2);
  for (int h = 0; h < 8 && !degenerate; ++h) {
    int x = 0, y = 0;
    box_handle(box, h, x, y);
    marker(x, y);
  }
  const int n = object_point_count(o);
  for (int k = 0; k < n; ++k) {
    const int i = object_point_index(o, k);
    if (!degenerate && on_handle(box, o.values[i], o.values[i + 1])) continue;
    marker(o.values[i], o.values[i + 1]);
  }
  copy_pen();
  platform::mouse_on();
}

namespace {

// What the editing loop does after an action.
enum class Next { poll, reselect, end };

struct Editing {
  ListNode* node;
  int ref_x, ref_y;  // where the user clicked; Alt-D searches from here
  EditBox start;     // the box as the object was (re)selected
  EditBox box;       // the box as the user stretches it
  int degenerate;
  int insert_vertex, delete_vertex, reopen_menu;
  int redrawn;  // a redraw put the overlays back, so the driver redraws at the end
};

SceneObject& object(const Editing& e) { return *static_cast<SceneObject*>(e.node->payload); }

void toggle_selection(const Editing& e) { SelectionBox(object(e), e.box, e.degenerate); }

void redraw(Editing& e) {
  RedrawScene(0);
  e.redrawn = 1;
}

void changed(Editing& e) {
  scene_modified = 1;
  redraw(e);
}

void select(Editing& e) {
  platform::mouse_full_limits();
  e.start = e.box = ObjectBox(e.node);
  e.degenerate = box_degenerate(e.box);
  toggle_selection(e);
  e.insert_vertex = e.delete_vertex = 0;
}

int near(int ax, int ay, int bx, int by) {
  return std::abs(ax - bx) <= k_near && std::abs(ay - by) <= k_near;
}

// The first handle within reach of (x, y); -1 for none.
int handle_near(const EditBox& box, int x, int y) {
  for (int h = 0; h < 8; ++h) {
    int hx = 0, hy = 0;
    box_handle(box, h, hx, hy);
    if (near(hx, hy, x, y)) return h;
  }
  return -1;
}

// The value index of the first point within reach of (x, y); -1 for none.
int point_near(const SceneObject& o, int x, int y) {
  const int n = object_point_count(o);
  for (int k = 0; k < n; ++k) {
    const int i = object_point_index(o, k);
    if (near(o.values[i], o.values[i + 1], x, y)) return i;
  }
  return -1;
}

int outside(const EditBox& b, int x, int y) { return x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1; }

// Another object for the selection: the old box removed, (x, y) the new reference point.
Next reselect_on(Editing& e, ListNode* found, int x, int y) {
  if (!found) return Next::poll;
  toggle_selection(e);
  e.node = found;
  e.ref_x = x;
  e.ref_y = y;
  return Next::reselect;
}

void wait_buttons_up() {
  int x = 0, y = 0;
  while (platform::mouse_read(x, y) && !platform::input_over()) platform::wait_idle();
}

// The "Editor options" menu on the object and what its result asks for: a deleted object ends
// editing, a changed one is selected again with the menu reopened on it.
Next options(Editing& e) {
  const int result = EditorOptions(&Scene, e.node);
  const int deleted = ObjectDeleted, changed_scene = ObjectChanged;
  ObjectDeleted = ObjectChanged = 0;
  e.insert_vertex = e.delete_vertex = 0;
  if (deleted) {
    e.node = nullptr;
    changed(e);
    return Next::end;
  }
  if (result && changed_scene) {
    changed(e);
    e.reopen_menu = 1;
    return Next::reselect;
  }
  e.reopen_menu = 0;
  return Next::poll;
}

// How following the pointer ended.
enum class DragEnd { released, right_button, input_over };

// While the left button is held, calls moved_to(nx, ny) each time the snapped pointer leaves
// (x, y), which then follows it. With stop_on_right, a right press before any move ends it.
template <typename MovedTo>
DragEnd follow_pointer(int& x, int& y, int stop_on_right, MovedTo moved_to) {
  int moved = 0;
  for (;;) {
    int nx = x, ny = y;
    const int buttons = ReadSnappedMouse(nx, ny);
    if (!(buttons & platform::k_button_left)) return DragEnd::released;
    if (platform::input_over()) return DragEnd::input_over;
    if (stop_on_right && !moved && (buttons & platform::k_button_right))
      return DragEnd::right_button;
    if (nx == x && ny == y) {
      platform::wait_idle();
      continue;
    }
    moved = 1;
    moved_to(nx, ny);
    x = nx;
    y = ny;
  }
}

// --- Moving the whole object

void move_outline(const EditBox& b, int degenerate) {
  xor_pen(5, gfx::SOLID_LINE);
  if (degenerate)
    marker(b.x0, b.y0);
  else
    gfx::rectangle(b.x0, b.y0, b.x1, b.y1);
}

Next move_whole(Editing& e) {
  toggle_selection(e);
  if (!e.degenerate) platform::mouse_set_cursor(platform::MoveCursor);
  EditBox b = e.start;
  const int x_max = gfx::getmaxx() + b.x0 - b.x1, y_max = gfx::getmaxy() + b.y0 - b.y1;
  platform::mouse_move_to(b.x0, b.y0);
  platform::mouse_set_limits(0, 0, x_max, y_max);
  platform::mouse_off();
  move_outline(b, e.degenerate);
  // A box already past an edge puts its corner where the pointer cannot go: on that axis the
  // box follows the pointer's movement from where it stands, so that it does not jump when the
  // move starts.
  int px = b.x0, py = b.y0;
  ReadSnappedMouse(px, py);
  int x = b.x0 >= 0 && b.x0 <= x_max ? b.x0 : px;
  int y = b.y0 >= 0 && b.y0 <= y_max ? b.y0 : py;
  const DragEnd end = follow_pointer(x, y, 0, [&](int nx, int ny) {
    move_outline(b, e.degenerate);
    b = {b.x0 + nx - x, b.y0 + ny - y, b.x1 + nx - x, b.y1 + ny - y};
    move_outline(b, e.degenerate);
  });
  move_outline(b, e.degenerate);
  copy_pen();
  platform::mouse_set_cursor(platform::ArrowCursor);
  platform::mouse_full_limits();
  platform::mouse_on();
  if (end == DragEnd::input_over) return Next::end;
  move_object(object(e), b.x0 - e.start.x0, b.y0 - e.start.y0);
  changed(e);
  return Next::reselect;
}

// --- Resizing by a handle

const platform::CursorShape& handle_cursor(int h) {
  static constexpr const platform::CursorShape* k_cursors[8] = {
      &platform::SizeCursorNWSE, &platform::SizeCursorNS,  &platform::SizeCursorNESW,
      &platform::SizeCursorWE,   &platform::SizeCursorWE,  &platform::SizeCursorNESW,
      &platform::SizeCursorNS,   &platform::SizeCursorNWSE};
  return *k_cursors[h];
}

// The pointer's range for handle h: each axis either the handle's own coordinate, or from the
// screen edge to the opposite side of the box.
void confine_to_handle(const EditBox& b, int h) {
  int hx = 0, hy = 0;
  box_handle(b, h, hx, hy);
  const int column = h == 1 || h == 6 ? 1 : (h == 0 || h == 3 || h == 5 ? 0 : 2);
  const int row = h == 3 || h == 4 ? 1 : (h <= 2 ? 0 : 2);
  const int x_lo[3] = {0, hx, b.x0}, x_hi[3] = {b.x1, hx, gfx::getmaxx()};
  const int y_lo[3] = {0, hy, b.y0}, y_hi[3] = {b.y1, hy, gfx::getmaxy()};
  platform::mouse_set_limits(x_lo[column], y_lo[row], x_hi[column], y_hi[row]);
}

// Which box coordinates a handle moves: x0 or x1 (or neither), y0 or y1 (or neither).
struct HandleEdges {
  int moves_x0, moves_x1, moves_y0, moves_y1;
};
constexpr HandleEdges k_handle_edges[8] = {
    {1, 0, 1, 0}, {0, 0, 1, 0}, {0, 1, 1, 0}, {1, 0, 0, 0},
    {0, 1, 0, 0}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 1},
};

void stretch(EditBox& b, int h, int dx, int dy) {
  const HandleEdges& m = k_handle_edges[h];
  if (m.moves_x0) b.x0 = screen_x(b.x0 + dx);
  if (m.moves_x1) b.x1 = screen_x(b.x1 + dx);
  if (m.moves_y0) b.y0 = screen_y(b.y0 + dy);
  if (m.moves_y1) b.y1 = screen_y(b.y1 + dy);
}

// A round shape's box follows its new radius and the aspect ratio.
void fit_round_box(const SceneObject& o, EditBox& b) {
  if (o.kind != kind_circle && o.kind != kind_arc && o.kind != kind_pie_slice) return;
  if (!has_values(o, 2)) return;
  const int d = scaled_by_aspect((b.x1 - b.x0) / 2);
  b.y0 = o.values[1] - d;
  b.y1 = o.values[1] + d;
}

Next resize(Editing& e, int h) {
  int x = 0, y = 0;
  box_handle(e.box, h, x, y);
  platform::mouse_move_to(x, y);
  platform::mouse_set_cursor(handle_cursor(h));
  confine_to_handle(e.box, h);
  snap_point(x, y);
  const DragEnd end = follow_pointer(x, y, 1, [&](int nx, int ny) {
    toggle_selection(e);
    stretch(e.box, h, nx - x, ny - y);
    toggle_selection(e);
  });
  if (end == DragEnd::right_button) {
    platform::mouse_set_cursor(platform::ArrowCursor);
    platform::mouse_full_limits();
    wait_buttons_up();
    return options(e);
  }
  toggle_selection(e);
  platform::mouse_set_cursor(platform::ArrowCursor);
  map_object_to_box(object(e), e.start, e.box);
  fit_round_box(object(e), e.box);
  changed(e);
  e.start = e.box;
  toggle_selection(e);
  platform::mouse_full_limits();
  return Next::poll;
}

// --- Dragging a point

void outline_preview(const SceneObject& o) {
  xor_pen(5, gfx::DOTTED_LINE);
  const int16_t* v = o.values;
  switch (o.kind) {
    case kind_line:
      if (has_values(o, 4)) gfx::line(v[0], v[1], v[2], v[3]);
      break;
    case kind_rectangle:
    case kind_bar:
    case kind_clip_capture:
    case kind_text_block:
      if (has_values(o, 4)) gfx::rectangle(v[0], v[1], v[2], v[3]);
      break;
    case kind_mouse_area:
      if (has_values(o, 5)) gfx::rectangle(v[1], v[2], v[3], v[4]);
      break;
    case kind_polygon:
    case kind_filled_polygon: {
      const int n = polygon_vertices(o);
      std::vector<int> points(size_t(2 * n + 2));
      for (int i = 0; i < 2 * n; ++i) points[size_t(i)] = v[i + 1];
      points[size_t(2 * n)] = v[1];
      points[size_t(2 * n + 1)] = v[2];
      if (n > 0) gfx::drawpoly(n + 1, points.data());
      break;
    }
    case kind_bezier:
      if (!has_values(o, 8)) break;
      for (int i = 0; i < 8; i += 2) gfx::line(v[i], v[i + 1], v[(i + 2) % 8], v[(i + 3) % 8]);
      break;
    default:
      break;
  }
  copy_pen();
}

void point_drag_marks(const SceneObject& o, int x, int y) {
  outline_preview(o);
  xor_pen(2, gfx::SOLID_LINE);
  marker(x, y);
  copy_pen();
}

// Drags the point at values i, i + 1 from the press at (x, y).
Next drag_point(Editing& e, int i, int x, int y) {
  toggle_selection(e);
  SceneObject& o = object(e);
  platform::mouse_off();
  point_drag_marks(o, x, y);
  follow_pointer(x, y, 0, [&](int nx, int ny) {
    point_drag_marks(o, x, y);
    o.values[i] = int16_t(nx);
    o.values[i + 1] = int16_t(ny);
    point_drag_marks(o, nx, ny);
  });
  point_drag_marks(o, x, y);
  platform::mouse_on();
  changed(e);
  return Next::reselect;
}

// --- Clicks, keys and the right button

Next vertex_change(Editing& e, int i) {
  platform::wait_left_release();
  SceneObject& o = object(e);
  const int vertex = (i - 1) / 2;
  const int done = e.delete_vertex ? DeleteVertex(o, vertex) : InsertVertex(o, vertex);
  if (done)
    changed(e);
  else
    redraw(e);
  return Next::reselect;
}

Next select_inside(Editing& e, int x, int y) {
  platform::wait_left_release();
  return reselect_on(e, FindNearestObject(x, y, e.node->next, e.box), x, y);
}

Next click(Editing& e, int x, int y) {
  const SceneObject& o = object(e);
  const int shift = platform::key_shift_down(), ctrl = platform::key_ctrl_down();
  const int alt = platform::key_alt_down();
  const int point = point_near(o, x, y);
  const int handle = handle_near(e.box, x, y);
  if (outside(e.box, x, y) && handle < 0 && point < 0) {
    toggle_selection(e);
    platform::wait_left_release();
    return Next::end;
  }
  const int h = !e.degenerate && !shift ? handle : -1;
  if (h >= 0 && !ctrl && !alt) return resize(e, h);
  const int target = alt || e.degenerate || shift ? -1 : point;
  if (target < 0) return alt ? select_inside(e, x, y) : move_whole(e);
  if (is_polygon(o.kind) && (e.delete_vertex || e.insert_vertex)) return vertex_change(e, target);
  return drag_point(e, target, x, y);
}

Next delete_object(Editing& e) {
  if (ui::ask_yes_no(40, 20, "Delete this from the Scene?", 1, 390) != 1) return Next::poll;
  object_free(&object(e));
  list_remove(&Scene, e.node, 0);
  e.node = nullptr;
  changed(e);
  return Next::end;
}

Next next_object(Editing& e) {
  int x = 0, y = 0;
  ReadSnappedMouse(x, y);
  return reselect_on(e, FindNearestObject(e.ref_x, e.ref_y, e.node->next), x, y);
}

int alt_key(int scan, int ch, int letter_scan) {
  return scan == letter_scan && (ch == 0 || platform::key_alt_down());
}

Next key(Editing& e) {
  const int escape = platform::key_read_upper();
  const int scan = platform::g_toolkit.last_key_scan, ch = platform::g_toolkit.last_key_char;
  const int polygon = is_polygon(object(e).kind);
  if (escape || ch == 28) {
    toggle_selection(e);
    return Next::end;
  }
  if (scan == platform::k_scan_f1 || alt_key(scan, ch, k_scan_alt_h)) {
    ui::show_help_topic(591);
  } else if (polygon && platform::key_is_insert(scan, ch)) {
    e.insert_vertex = 1;
  } else if (polygon && platform::key_is_delete(scan, ch)) {
    e.delete_vertex = 1;
  } else if (scan == platform::k_scan_backspace) {
    return delete_object(e);
  } else if (alt_key(scan, ch, k_scan_alt_d)) {
    return next_object(e);
  } else if (alt_key(scan, ch, k_scan_alt_e)) {
    return options(e);
  } else {
    platform::beep_short();
  }
  return Next::poll;
}

// A right click ends editing; the left button pressed while the right is held opens the menu
// once both are up.
Next right_button(Editing& e) {
  int x = 0, y = 0;
  for (int buttons = platform::mouse_read(x, y); buttons & platform::k_button_right;
       buttons = platform::mouse_read(x, y)) {
    if (buttons & platform::k_button_left) {
      wait_buttons_up();
      return options(e);
    }
    if (platform::input_over()) break;
    platform::wait_idle();
  }
  toggle_selection(e);
  return Next::end;
}

Next poll(Editing& e) {
  int x = 0, y = 0;
  const int buttons = ReadSnappedMouse(x, y);
  if (buttons & platform::k_button_left) return click(e, x, y);
  if (buttons & platform::k_button_right) return right_button(e);
  if (platform::bios_key_waiting()) return key(e);
  if (platform::input_over()) {
    toggle_selection(e);
    return Next::end;
  }
  platform::wait_idle();
  return Next::poll;
}

}  // namespace

void EditAt(int x, int y) {
  ListNode* found = FindNearestObject(x, y, Scene.head);
  if (!found) {
    platform::msg_box(590, "No Objects to edit");
    return;
  }
  Editing e{};
  e.node = found;
  e.ref_x = x;
  e.ref_y = y;
  Next next = Next::reselect;
  while (next != Next::end) {
    if (next == Next::reselect) {
      select(e);
      next = e.reopen_menu ? options(e) : Next::poll;
      continue;
    }
    next = poll(e);
  }
  platform::mouse_full_limits();
  commit_done();
  if (e.redrawn) request_redraw();
}

void edit_region_tool(int, int, int x1, int y1, int commit) {
  if (commit) EditAt(x1, y1);
}
