// The Polygon tool: its own loop that collects vertices click by click.

#include <vector>

#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "tools/drawing_tools.h"
#include "tools/tool_framework.h"
#include "ui/help_hook.h"

namespace {

constexpr int k_topic_polygon = 89;
// The replay draws at most 500 vertices (and the first again): the vertex that reaches the
// limit finishes the polygon, so every polygon the tool makes is drawn whole by a replay.
constexpr int k_vertex_limit = 500;

struct Vertex {
  int x, y;
};

// Every edge and rubber line of the loop is XOR colour 13, so that all of them can be taken off
// the screen before the polygon itself is drawn.
void temporary_edge(const Vertex& a, const Vertex& b) {
  gfx::setlinestyle(gfx::DOTTED_LINE, 0, gfx::NORM_WIDTH);
  gfx::line(a.x, a.y, b.x, b.y);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

// The rubber lines from the last vertex and, once there are two, from vertex 0 to the pointer.
void rubber_lines(const std::vector<Vertex>& v, const Vertex& p) {
  gfx::line(v.back().x, v.back().y, p.x, p.y);
  if (v.size() > 1) gfx::line(v[0].x, v[0].y, p.x, p.y);
}

void erase_edges(const std::vector<Vertex>& v) {
  for (size_t i = 1; i < v.size(); ++i) temporary_edge(v[i - 1], v[i]);
}

// Collects vertices after vertex 0 until a right click (after vertex 1) or the limit. The
// rubber lines and the edges are erased when it returns. 0 when the input ended first.
int collect_vertices(std::vector<Vertex>& v) {
  rubber_band_pen();
  Vertex p{};
  ReadSnappedMouse(p.x, p.y);
  rubber_lines(v, p);
  for (;;) {
    Vertex n = p;
    const int buttons = ReadSnappedMouse(n.x, n.y);
    const bool moved = n.x != p.x || n.y != p.y;
    if (moved) {
      rubber_lines(v, p);
      p = n;
      rubber_lines(v, p);
    }
    if (!buttons && platform::input_over()) {
      rubber_lines(v, p);
      erase_edges(v);
      return 0;
    }
    if (!buttons) {
      if (!moved) platform::wait_idle();
      continue;
    }
    rubber_lines(v, p);
    while (ReadSnappedMouse(n.x, n.y) && !platform::input_over()) {
    }
    v.push_back(p);
    const bool last = (buttons & platform::k_button_right) && v.size() > 2;
    if (last || int(v.size()) >= k_vertex_limit) break;
    temporary_edge(v[v.size() - 2], v.back());
    rubber_lines(v, p);
  }
  // The last vertex has no edge of its own on the screen.
  for (size_t i = 1; i + 1 < v.size(); ++i) temporary_edge(v[i - 1], v[i]);
  return 1;
}

void commit_polygon(const std::vector<Vertex>& v) {
  std::vector<int> points;
  std::vector<int16_t> values{int16_t(v.size())};
  for (const Vertex& p : v) {
    points.insert(points.end(), {p.x, p.y});
    values.insert(values.end(), {int16_t(p.x), int16_t(p.y)});
  }
  points.insert(points.end(), {v[0].x, v[0].y});
  const int n = int(v.size()) + 1;
  apply_line_state();
  if (drawing_state.fill_toggle) {
    if (!emit_fill_attributes() || !emit_text_window()) return;
    if (!scene_add(kind_filled_polygon, int(values.size()), values.data())) return;
    apply_fill_state();
    gfx::fillpoly(n, points.data());
  } else {
    if (!emit_line_attributes() || !emit_text_window()) return;
    if (!scene_add(kind_polygon, int(values.size()), values.data())) return;
    gfx::drawpoly(n, points.data());
  }
}

}  // namespace

void polygon_tool() {
  reset_tool_state();
  Vertex first{};
  if (!(driver_buttons(first.x, first.y) & platform::k_button_left)) {
    if (platform::key_help_pending()) ui::show_help_topic(k_topic_polygon);
    return;
  }
  const int aside = overlays_aside();
  platform::mouse_off();
  platform::wait_left_release();
  std::vector<Vertex> v{first};
  if (collect_vertices(v)) commit_polygon(v);
  reset_tool_state();
  platform::mouse_on();
  if (aside) overlays_back();
}
