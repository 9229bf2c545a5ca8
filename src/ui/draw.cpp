/*
 * Draws edges, boxes, labels and the zoom animation through gfx calls that share one current
 * colour, line style, write mode and position, so what one routine sets stays in force for the
 * next. A caller that must not disturb the picture below brackets its drawing with
 * surface_attributes_enter and surface_attributes_leave. Label drawing and measuring both go
 * through split_label, which keeps the measured text the same as the text drawn. Label colours,
 * character size and the zoom switch come from g_toolkit_drawing at each call.
 */
#include "ui/draw.h"

#include <cstring>
#include <string>
#include <utility>

#include "elements/bevel.h"
#include "platform/backend.h"
#include "platform/message_hook.h"

namespace ui {

// The values follow the field order of ToolkitDrawing and are repeated in toolkit_drawing_reset;
// change both lists together.
ToolkitDrawing g_toolkit_drawing{0, 1, 1, 0, 0, 0, 8, 8};

namespace {

constexpr int k_zoom_steps = 40;
constexpr int k_zoom_step_ms = 3;  // 40 steps: about an eighth of a second each way

void put_in_order(int& x1, int& y1, int& x2, int& y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
}

// Keeps an XOR mode or dotted style left by earlier drawing out of the next outline.
void solid_copy_lines() {
  gfx::setwritemode(gfx::COPY_PUT);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

// The three parts of a label split at its hot-letter markers; hot and after are empty when the
// label has no marker.
struct LabelParts {
  std::string before, hot, after;
};

// One tilde anywhere makes the tilde the marker, and underscores are then ordinary text. "~O~pen"
// gives an empty before, hot "O" and after "pen"; "Save_As", with a single marker, gives before
// "Save" and hot "As".
LabelParts split_label(const char* label) {
  LabelParts parts;
  if (!label) return parts;
  const std::string text = label;
  const char marker = text.find('~') != std::string::npos ? '~' : '_';
  const size_t first = text.find(marker);
  if (first == std::string::npos) {
    parts.before = text;
    return parts;
  }
  parts.before = text.substr(0, first);
  const size_t second = text.find(marker, first + 1);
  if (second == std::string::npos) {
    parts.hot = text.substr(first + 1);
    return parts;
  }
  parts.hot = text.substr(first + 1, second - first - 1);
  parts.after = text.substr(second + 1);
  return parts;
}

// Rectangle i of the zoom animation: each corner moves from the point by i steps.
void zoom_rect(const int from[4], const int step[4], int i) {
  gfx::rectangle(from[0] + i * step[0], from[1] + i * step[1], from[2] + i * step[2],
                 from[3] + i * step[3]);
}

}  // namespace

void toolkit_drawing_reset() { g_toolkit_drawing = ToolkitDrawing{0, 1, 1, 0, 0, 0, 8, 8}; }

void set_label_colours(int normal, int hot) {
  g_toolkit_drawing.label_colour = normal;
  g_toolkit_drawing.hot_colour = hot;
}

int zoom_windows_toggle() {
  g_toolkit_drawing.zoom_windows = !g_toolkit_drawing.zoom_windows;
  platform::msg_box(180, "Zooming Windows are now %s",
                    g_toolkit_drawing.zoom_windows ? "ENABLED" : "DISABLED");
  return g_toolkit_drawing.zoom_windows;
}

SurfaceAttributes surface_attributes_enter() {
  SurfaceAttributes saved;
  gfx::getviewsettings(&saved.viewport);
  saved.colour = gfx::getcolor();
  gfx::linesettingstype line;
  gfx::getlinesettings(&line);
  saved.line = line;
  gfx::getfillsettings(&saved.fill);
  gfx::getfillpattern(saved.fill_pattern);
  gfx::gettextsettings(&saved.text);
  saved.cp_x = gfx::getx();
  saved.cp_y = gfx::gety();
  // Comes after the reads because setviewport moves the current position to (0, 0), which would
  // spoil cp_x and cp_y.
  gfx::setviewport(0, 0, gfx::getmaxx(), gfx::getmaxy(), 1);
  return saved;
}

void surface_attributes_leave(const SurfaceAttributes& saved) {
  const gfx::viewporttype& v = saved.viewport;
  gfx::setviewport(v.left, v.top, v.right, v.bottom, v.clip);
  gfx::setcolor(saved.colour);
  gfx::setwritemode(gfx::COPY_PUT);
  gfx::setlinestyle(saved.line.linestyle, saved.line.upattern, saved.line.thickness);
  // setfillstyle cannot select a user pattern, so that case needs the eight saved bytes.
  if (saved.fill.pattern == gfx::USER_FILL)
    gfx::setfillpattern(saved.fill_pattern, saved.fill.color);
  else
    gfx::setfillstyle(saved.fill.pattern, saved.fill.color);
  gfx::settextstyle(saved.text.font, saved.text.direction, saved.text.charsize);
  gfx::settextjustify(saved.text.horiz, saved.text.vert);
  // Comes last: setviewport resets the position, and the saved coordinates are relative to the
  // restored viewport.
  gfx::moveto(saved.cp_x, saved.cp_y);
}

void draw_raised(int x1, int y1, int x2, int y2, int tx, int ty) {
  put_in_order(x1, y1, x2, y2);
  draw_bevel(x1, y1, x2, y2, tx, ty, 15, 8, 7, 1);
}

void draw_sunken(int x1, int y1, int x2, int y2, int tx, int ty) {
  put_in_order(x1, y1, x2, y2);
  draw_bevel(x1, y1, x2, y2, tx, ty, 8, 15, 7, 1);
}

namespace {

// For (10, 10, 20, 20) the coloured lines run from 9 to 21, one pixel outside the black outline.
// bottom_right is drawn second and so takes the shared corners (21, 9) and (9, 21).
void draw_edge(int x1, int y1, int x2, int y2, int top_left, int bottom_right) {
  put_in_order(x1, y1, x2, y2);
  solid_copy_lines();
  gfx::setcolor(0);
  gfx::rectangle(x1, y1, x2, y2);
  gfx::setcolor(top_left);
  gfx::line(x1 - 1, y1 - 1, x2 + 1, y1 - 1);
  gfx::line(x1 - 1, y1 - 1, x1 - 1, y2 + 1);
  gfx::setcolor(bottom_right);
  gfx::line(x2 + 1, y1 - 1, x2 + 1, y2 + 1);
  gfx::line(x1 - 1, y2 + 1, x2 + 1, y2 + 1);
}

}  // namespace

void draw_edge_raised(int x1, int y1, int x2, int y2) { draw_edge(x1, y1, x2, y2, 15, 8); }

void draw_edge_sunken(int x1, int y1, int x2, int y2) { draw_edge(x1, y1, x2, y2, 8, 15); }

void draw_etched(int x1, int y1, int x2, int y2) {
  put_in_order(x1, y1, x2, y2);
  solid_copy_lines();
  gfx::setcolor(8);
  gfx::rectangle(x1, y1, x2 - 1, y2 - 1);
  gfx::setcolor(15);
  gfx::rectangle(x1 + 1, y1 + 1, x2, y2);
}

void draw_etched_line(int x1, int x2, int y) {
  gfx::setcolor(8);
  gfx::line(x1, y, x2, y);
  gfx::setcolor(15);
  gfx::line(x1, y + 1, x2, y + 1);
}

void draw_shadowed_text(int x, int y, int colour, const char* text) {
  gfx::setcolor(0);
  gfx::outtextxy(x + 1, y + 1, text);
  gfx::setcolor(colour);
  gfx::outtextxy(x, y, text);
}

void draw_framed_bar(int x1, int y1, int x2, int y2, int outline, int fill, int pattern) {
  put_in_order(x1, y1, x2, y2);
  solid_copy_lines();
  gfx::setcolor(outline);
  gfx::rectangle(x1, y1, x2, y2);
  // Such a rectangle has no inside: from 10 to 11 the bar would run from 11 to 10, over the
  // outline.
  if (x2 - x1 < 2 || y2 - y1 < 2) return;
  gfx::setfillstyle(pattern, fill);
  gfx::bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

void draw_text_box(int x, int y, int text_colour, int box, const char* text) {
  if (!text) return;
  const ToolkitDrawing& t = g_toolkit_drawing;
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
  const int length = int(std::strlen(text));
  if (box != -1 && length > 0) {
    gfx::setfillstyle(gfx::SOLID_FILL, box);
    // With char_height 8 the top is y + 4 - 15 + 1 = y - 10, which makes 15 rows down to y + 4,
    // both ends included.
    gfx::bar(x, y + 4 - (t.char_height + 7) + 1, x + length * t.char_width - 1, y + 4);
  }
  gfx::setcolor(text_colour);
  gfx::outtextxy(x, y + 2, text);
}

// outtext moves the current position past what it draws, which joins the three parts without
// measuring them. This needs horizontal, left-justified text, so the caller sets that first.
void draw_hot_label(int x, int y, const char* label) {
  gfx::moveto(x, y);
  if (!label) return;
  const LabelParts parts = split_label(label);
  const ToolkitDrawing& t = g_toolkit_drawing;
  gfx::setcolor(t.label_colour);
  gfx::outtext(parts.before.c_str());
  gfx::setcolor(t.hot_colour);
  gfx::outtext(parts.hot.c_str());
  gfx::setcolor(t.label_colour);
  gfx::outtext(parts.after.c_str());
}

void draw_xor_rect(int x1, int y1, int x2, int y2) {
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  gfx::setwritemode(gfx::XOR_PUT);
  gfx::setcolor(13);
  gfx::rectangle(x1, y1, x2, y2);
  gfx::setwritemode(gfx::COPY_PUT);
}

void draw_zoom_box(int px, int py, int x1, int y1, int x2, int y2, int opening) {
  draw_zoom_from_rect(px, py, px, py, x1, y1, x2, y2, opening);
}

// Steps are whole pixels, so opening can stop short of the target: from 0 to 100 the step is 2 and
// rectangle 39 lies at 78. A coordinate with less than 40 pixels to go does not move.
void draw_zoom_from_rect(int fx1, int fy1, int fx2, int fy2, int x1, int y1, int x2, int y2,
                         int opening) {
  if (!g_toolkit_drawing.zoom_windows) return;
  const int from[4] = {fx1, fy1, fx2, fy2};
  // Integer division truncates toward zero, as the steps must.
  const int step[4] = {(x1 - fx1) / k_zoom_steps, (y1 - fy1) / k_zoom_steps,
                       (x2 - fx2) / k_zoom_steps, (y2 - fy2) / k_zoom_steps};
  gfx::setwritemode(gfx::XOR_PUT);
  gfx::setcolor(7);
  gfx::setlinestyle(gfx::DOTTED_LINE, 0, gfx::NORM_WIDTH);
  for (int n = 0; n < k_zoom_steps; ++n) {
    const int i = opening ? n : k_zoom_steps - 1 - n;
    const int previous = opening ? i - 1 : i + 1;
    // A second XOR drawing removes the previous rectangle, which works because colour, line style
    // and corners are unchanged.
    if (n > 0) zoom_rect(from, step, previous);
    zoom_rect(from, step, i);
    platform::time_wait_ms(k_zoom_step_ms);
  }
  // The loop leaves its last rectangle standing, 39 when opening and 0 when closing; this removes
  // it.
  zoom_rect(from, step, opening ? k_zoom_steps - 1 : 0);
  solid_copy_lines();
}

int label_text_width(const char* label) {
  const LabelParts parts = split_label(label);
  return gfx::textwidth((parts.before + parts.hot + parts.after).c_str());
}

// The font is set before measuring because label_text_width uses the current one. "~O~K" in font 0
// at size 1 is 16 by 8 pixels and gives 39 by 22.
LabelExtent label_extent(const char* label, int font, int size) {
  gfx::textsettingstype saved;
  gfx::gettextsettings(&saved);
  gfx::settextstyle(font < 0 ? 1 : font, gfx::HORIZ_DIR, size);
  const LabelExtent extent{label_text_width(label) + 23, gfx::textheight("W") + 14};
  gfx::settextstyle(saved.font, saved.direction, saved.charsize);
  return extent;
}

int widest_label_width(int count, const char* const* labels) {
  int widest = 0;
  for (int i = 0; labels && i < count; ++i) {
    if (!labels[i]) continue;
    const int w = label_text_width(labels[i]);
    if (w > widest) widest = w;
  }
  return widest;
}

}  // namespace ui
