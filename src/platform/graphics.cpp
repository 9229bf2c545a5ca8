#include "platform/graphics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/font_data.h"
#include "platform/font_metrics.h"

namespace gfx {
namespace {

constexpr int k_page_bytes = k_screen_width * k_screen_height;
constexpr int k_xasp = 7750;
constexpr int k_yasp = 10000;
// Every 16-bit script value fits; the error terms of the ellipse rasterizer stay near 4 rx^2 ry^2,
// which for larger radii would overflow 64 bits.
constexpr int k_max_radius = 32768;

constexpr signed char k_default_palette[k_palette_size] = {0,  1,  2,  3,  4,  5,  20, 7,
                                                           56, 57, 58, 59, 60, 61, 62, 63};
constexpr unsigned k_line_patterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
constexpr uint8_t k_fill_patterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EMPTY_FILL
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SOLID_FILL
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LINE_FILL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LTSLASH_FILL
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SLASH_FILL
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BKSLASH_FILL
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LTBKSLASH_FILL
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HATCH_FILL
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHATCH_FILL
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // INTERLEAVE_FILL
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WIDE_DOT_FILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CLOSE_DOT_FILL
};
static_assert(std::size(k_fill_patterns) == USER_FILL);

// Rows of a stroked font below the top of its text box: top of capitals, baseline, bottom of
// descenders. The glyphs are scaled to hit the FontMetrics rows of their size.
struct StrokeMetrics {
  int cap_top, baseline, descender;
};

StrokeMetrics stroke_metrics(int font, int size) {
  const FontMetric& m = FontMetrics[font][size - 1];
  return {m.m0, m.m2, m.m3};
}

// Font units of the stroked glyphs (see font_data.h).
constexpr int k_unit_cap_top = -12;
constexpr int k_unit_baseline = 9;
constexpr int k_unit_descender = 16;

struct Rect {
  int left, top, right, bottom;
};

struct Surface {
  uint8_t pages[k_page_count][k_page_bytes] = {};
  int active = 0, visual = 0;
  int color = 15, bkcolor = 0, write_mode = COPY_PUT;
  int line_style = SOLID_LINE, thickness = NORM_WIDTH;
  unsigned user_line_pattern = 0xFFFF;
  int fill_style = SOLID_FILL, fill_color = 15;
  uint8_t user_fill[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int font = DEFAULT_FONT, direction = HORIZ_DIR, charsize = 1;
  int horiz = LEFT_TEXT, vert = TOP_TEXT;
  int multx = 1, divx = 1, multy = 1, divy = 1;
  signed char palette[k_palette_size] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  signed char entry0_own = 0;  // entry 0's value apart from setbkcolor
  viewporttype view = {0, 0, k_screen_width - 1, k_screen_height - 1, 1};
  int cpx = 0, cpy = 0;
  // The fill pattern expanded to whole screen rows, so a span is one copy; each row is expanded
  // when a span first needs it, so that a colour change costs only the rows then filled.
  uint8_t fill_rows[8][k_screen_width] = {};
  unsigned fill_rows_stale = 0xFF;  // bit r: row r is out of date
};

Surface g;

uint8_t* active_page() { return g.pages[g.active]; }

// The rectangle output may touch, in absolute screen coordinates.
Rect clip_rect() {
  Rect r = {0, 0, k_screen_width - 1, k_screen_height - 1};
  if (g.view.clip) {
    r = {std::max(r.left, g.view.left), std::max(r.top, g.view.top),
         std::min(r.right, g.view.right), std::min(r.bottom, g.view.bottom)};
  }
  return r;
}

bool inside(const Rect& r, long x, long y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

const uint8_t* current_fill_pattern() {
  return g.fill_style == USER_FILL ? g.user_fill : k_fill_patterns[g.fill_style];
}

// Row r of the fill pattern, expanded from its eight pixels by doubling copies.
const uint8_t* fill_row(int r) {
  uint8_t* row = g.fill_rows[r];
  if (g.fill_rows_stale & (1u << r)) {
    const uint8_t bits = current_fill_pattern()[r];
    for (int x = 0; x < 8; x++)
      row[x] = (bits >> (7 - x)) & 1 ? static_cast<uint8_t>(g.fill_color) : 0;
    for (int done = 8; done < k_screen_width; done *= 2)
      std::memcpy(row + done, row, size_t(std::min(done, k_screen_width - done)));
    g.fill_rows_stale &= ~(1u << r);
  }
  return row;
}

// --- The pixel writers: every primitive ends in one of these. -----------------------------------

// One pixel of a line in the drawing colour, COPY or XOR; absolute coordinates, clipped.
void write_line_pixel(const Rect& clip, long x, long y, bool xor_mode) {
  if (!inside(clip, x, y)) return;
  uint8_t& pixel = active_page()[y * k_screen_width + x];
  pixel = xor_mode ? static_cast<uint8_t>((pixel ^ g.color) & 15) : static_cast<uint8_t>(g.color);
}

// One point of a curve in the drawing colour; thick curves plot a 3 x 3 block around it.
void write_curve_point(const Rect& clip, long x, long y) {
  if (g.thickness != THICK_WIDTH) {
    write_line_pixel(clip, x, y, false);
    return;
  }
  for (int dy = -1; dy <= 1; dy++) {
    for (int dx = -1; dx <= 1; dx++) write_line_pixel(clip, x + dx, y + dy, false);
  }
}

// A horizontal run of the fill pattern; absolute coordinates, clipped.
void write_fill_span(const Rect& clip, long y, long x0, long x1) {
  if (y < clip.top || y > clip.bottom) return;
  x0 = std::max<long>(x0, clip.left);
  x1 = std::min<long>(x1, clip.right);
  if (x0 > x1) return;
  std::memcpy(active_page() + y * k_screen_width + x0, fill_row(int(y & 7)) + x0, x1 - x0 + 1);
}

// --- Lines
// -----------------------------------------------------------------------------------------

// Products of two coordinate spans can pass 64 bits for lines far off the screen.
using Wide = __int128;

long floor_div(Wide a, Wide b) { return long(a / b - ((a % b != 0) && ((a < 0) != (b < 0)))); }
long ceil_div(Wide a, Wide b) { return -floor_div(-a, b); }

// One strand of a line, absolute coordinates. Step i along the major axis sits at minor offset
// round(i x minor / major) with ties toward the first point, as the integer Bresenham walk from the
// first point gives; the pattern bit of step i is bit 15 - (i mod 16). The visible steps are found
// before the walk, so the loop itself never tests the clip.
void line_strand(const Rect& clip, long x1, long y1, long x2, long y2, unsigned pattern,
                 bool xor_mode) {
  long dx = x2 - x1, dy = y2 - y1;
  bool x_major = std::labs(dx) >= std::labs(dy);
  long major = x_major ? std::labs(dx) : std::labs(dy);
  long minor = x_major ? std::labs(dy) : std::labs(dx);
  int step_major = (x_major ? dx : dy) < 0 ? -1 : 1;
  int step_minor = (x_major ? dy : dx) < 0 ? -1 : 1;
  long start = x_major ? x1 : y1, start_minor = x_major ? y1 : x1;
  long lo = x_major ? clip.left : clip.top, hi = x_major ? clip.right : clip.bottom;
  long lo_minor = x_major ? clip.top : clip.left, hi_minor = x_major ? clip.bottom : clip.right;
  // Steps whose major coordinate lies in the clip range.
  long first = std::max(0L, step_major > 0 ? lo - start : start - hi);
  long last = std::min(major, step_major > 0 ? hi - start : start - lo);
  // Offsets whose minor coordinate lies in it; offset(i) >= k from i >= (2k major - major + 1) /
  // (2 minor), offset(i) <= k up to i <= (2k major + major) / (2 minor).
  long off_lo = step_minor > 0 ? lo_minor - start_minor : start_minor - hi_minor;
  long off_hi = step_minor > 0 ? hi_minor - start_minor : start_minor - lo_minor;
  if (minor == 0) {
    if (off_lo > 0 || off_hi < 0) return;
  } else {
    if (off_lo > 0)
      first = std::max(first, ceil_div(Wide(2) * off_lo * major - major + 1, 2 * minor));
    last = std::min(last, floor_div(Wide(2) * off_hi * major + major, 2 * minor));
  }
  if (first > last) return;
  long denom = 2 * std::max(major, 1L);
  Wide num = Wide(2) * first * minor + major - 1;
  long offset = major ? long(num / denom) : 0;
  long rem = major ? long(num % denom) : 0;
  long a = start + step_major * first, b = start_minor + step_minor * offset;
  uint8_t* p = active_page() + (x_major ? b * k_screen_width + a : a * k_screen_width + b);
  long along = x_major ? step_major : step_major * k_screen_width;
  long across = x_major ? step_minor * k_screen_width : step_minor;
  uint8_t colour = static_cast<uint8_t>(g.color);
  if (minor == 0 && pattern == 0xFFFF) {
    // Straight solid lines: a run along a row, or a column walk without the error term.
    if (x_major && !xor_mode) {
      std::memset(step_major > 0 ? p : p - (last - first), colour, last - first + 1);
    } else {
      for (long i = first; i <= last; i++, p += along) *p = xor_mode ? (*p ^ colour) : colour;
    }
    return;
  }
  for (long i = first; i <= last; i++) {
    if (pattern == 0xFFFF || (pattern >> (15 - (i & 15))) & 1)
      *p = xor_mode ? (*p ^ colour) : colour;
    rem += 2 * minor;
    long carry = rem >= denom;
    rem -= denom & -carry;
    p += along + (across & -carry);
  }
}

unsigned current_line_pattern() {
  return g.line_style == USERBIT_LINE ? g.user_line_pattern & 0xFFFF
                                      : k_line_patterns[g.line_style];
}

// A line between viewport-relative points with the given pattern and thickness.
void draw_line(long x1, long y1, long x2, long y2, unsigned pattern, int thickness, bool xor_mode) {
  Rect clip = clip_rect();
  x1 += g.view.left;
  x2 += g.view.left;
  y1 += g.view.top;
  y2 += g.view.top;
  if (thickness != THICK_WIDTH) {
    line_strand(clip, x1, y1, x2, y2, pattern, xor_mode);
    return;
  }
  bool x_major = std::labs(x2 - x1) >= std::labs(y2 - y1);
  for (int d = -1; d <= 1; d++) {
    long ox = x_major ? 0 : d, oy = x_major ? d : 0;
    line_strand(clip, x1 + ox, y1 + oy, x2 + ox, y2 + oy, pattern, xor_mode);
  }
}

// A line in the current style, thickness and write mode, as line, lineto and the edges use it.
void styled_line(long x1, long y1, long x2, long y2) {
  draw_line(x1, y1, x2, y2, current_line_pattern(), g.thickness, g.write_mode == XOR_PUT);
}

void polyline(int numpoints, const int* points, bool closed, bool xor_mode) {
  if (numpoints < 1 || !points) return;
  if (numpoints == 1) {
    draw_line(points[0], points[1], points[0], points[1], current_line_pattern(), g.thickness,
              xor_mode);
    return;
  }
  for (int i = 0; i + 1 < numpoints; i++) {
    draw_line(points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3],
              current_line_pattern(), g.thickness, xor_mode);
  }
  if (closed) {
    int n = numpoints - 1;
    draw_line(points[2 * n], points[2 * n + 1], points[0], points[1], current_line_pattern(),
              g.thickness, xor_mode);
  }
}

// --- Polygon fill
// ------------------------------------------------------------------------------------

// Even-odd fill of the closed polygon: on each row through pixel centres, the pixels between each
// pair of edge crossings. Edges count their upper end and not their lower one, so a vertex between
// two edges is crossed once.
void fill_polygon(int numpoints, const int* points) {
  if (numpoints < 3) return;
  Rect clip = clip_rect();
  // Each edge with its end points in drawing order (the crossing is computed from the first, as
  // the rule below always has) and the rows it spans, lowest first; horizontal edges never cross.
  struct Edge {
    double xa, ya, slope;
    long y_from, y_to;  // rows y_from <= y < y_to
  };
  static std::vector<Edge> edges;
  edges.clear();
  long top = points[1], bottom = points[1];
  for (int i = 0; i < numpoints; i++) {
    int j = (i + 1) % numpoints;
    long ya = points[2 * i + 1], yb = points[2 * j + 1];
    top = std::min(top, ya);
    bottom = std::max(bottom, ya);
    if (ya == yb) continue;
    double xa = points[2 * i], xb = points[2 * j];
    edges.push_back(
        {xa, double(ya), (xb - xa) / double(yb - ya), std::min(ya, yb), std::max(ya, yb)});
  }
  top = std::max<long>(top + g.view.top, clip.top) - g.view.top;
  bottom = std::min<long>(bottom + g.view.top, clip.bottom) - g.view.top;
  static std::vector<double> crossings;
  for (long y = top; y <= bottom; y++) {
    crossings.clear();
    for (const Edge& e : edges)
      if (e.y_from <= y && y < e.y_to) crossings.push_back(e.xa + (y - e.ya) * e.slope);
    // Few crossings per row: an insertion sort is quicker than a general one.
    for (size_t k = 1; k < crossings.size(); k++)
      for (size_t m = k; m > 0 && crossings[m - 1] > crossings[m]; m--)
        std::swap(crossings[m - 1], crossings[m]);
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      long x0 = static_cast<long>(std::ceil(crossings[k] - 1e-9));
      long x1 = static_cast<long>(std::floor(crossings[k + 1] + 1e-9));
      write_fill_span(clip, y + g.view.top, x0 + g.view.left, x1 + g.view.left);
    }
  }
}

// --- Ellipses
// ----------------------------------------------------------------------------------------

struct Offset {
  long dx, dy;
};

// The points of one quarter of the ellipse, (0, ry) to (rx, 0), by the integer midpoint method.
std::vector<Offset> quarter_ellipse(long rx, long ry) {
  rx = std::min<long>(std::labs(rx), k_max_radius);
  ry = std::min<long>(std::labs(ry), k_max_radius);
  std::vector<Offset> out;
  if (rx == 0 || ry == 0) {
    for (long i = 0; i <= std::max(rx, ry); i++)
      out.push_back(rx == 0 ? Offset{0, i} : Offset{i, 0});
    return out;
  }
  int64_t rx2 = rx * rx, ry2 = ry * ry;
  int64_t x = 0, y = ry, px = 0, py = 2 * rx2 * y;
  int64_t p = 4 * ry2 - 4 * rx2 * ry + rx2;  // 4 x the midpoint decision value
  while (px < py) {
    out.push_back({static_cast<long>(x), static_cast<long>(y)});
    x++;
    px += 2 * ry2;
    if (p < 0) {
      p += 4 * (ry2 + px);
    } else {
      y--;
      py -= 2 * rx2;
      p += 4 * (ry2 + px - py);
    }
  }
  p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    out.push_back({static_cast<long>(x), static_cast<long>(y)});
    y--;
    py -= 2 * rx2;
    if (p > 0) {
      p += 4 * (rx2 - py);
    } else {
      x++;
      px += 2 * ry2;
      p += 4 * (rx2 - py + px);
    }
  }
  // The steep part moves one row per point, so a flat ellipse ends short of its tip on the
  // last row; that row runs on out to the full radius.
  for (x = out.back().dx + 1; x <= rx; x++) out.push_back({static_cast<long>(x), 0});
  return out;
}

// An angular range in whole degrees. An angle on an ellipse is that of the point on the circle the
// ellipse is stretched from, so an offset (dx, dy) is tested as (dx x ry, -dy x rx).
struct Wedge {
  bool full = false, zero = false, wide = false;  // wide: more than 180 degrees
  int start = 0;                                  // the start angle, for a zero sweep
  double ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;      // unit vectors of the start and end angles
  long rx = 1, ry = 1;
};

Wedge make_wedge(int stangle, int endangle, long rx, long ry) {
  Wedge w;
  int s = ((stangle % 360) + 360) % 360, e = ((endangle % 360) + 360) % 360;
  int sweep = (e - s + 360) % 360;
  w.full = sweep == 0 && stangle != endangle;
  w.zero = stangle == endangle;
  w.wide = sweep > 180;
  w.start = stangle;
  w.ux0 = std::cos(s * M_PI / 180);
  w.uy0 = std::sin(s * M_PI / 180);
  w.ux1 = std::cos(e * M_PI / 180);
  w.uy1 = std::sin(e * M_PI / 180);
  w.rx = rx == 0 || ry == 0 ? 1 : std::labs(rx);
  w.ry = rx == 0 || ry == 0 ? 1 : std::labs(ry);
  return w;
}

bool in_wedge(const Wedge& w, long dx, long dy) {
  if (w.full) return true;
  if (w.zero) return false;
  if (dx == 0 && dy == 0) return true;
  double px = static_cast<double>(dx) * w.ry, py = -static_cast<double>(dy) * w.rx;
  double eps = 1e-9 * (std::fabs(px) + std::fabs(py));
  double from_start = w.ux0 * py - w.uy0 * px;  // > 0: counter-clockwise of the start
  double to_end = px * w.uy1 - py * w.ux1;      // > 0: clockwise of the end
  if (!w.wide) return from_start >= -eps && to_end >= -eps;
  return !(from_start < -eps && to_end < -eps);
}

// The point of the ellipse at an angle, as the radii of pie slices and sectors end.
Offset ellipse_point(int angle, long rx, long ry) {
  double a = angle * M_PI / 180;
  return {std::lround(rx * std::cos(a)), -std::lround(ry * std::sin(a))};
}

// The outline of an ellipse (or the part inside the wedge) around a viewport-relative centre.
void draw_ellipse_curve(long cx, long cy, long rx, long ry, const Wedge& w) {
  Rect clip = clip_rect();
  cx += g.view.left;
  cy += g.view.top;
  if (w.zero) {
    Offset p = ellipse_point(w.start, std::labs(rx), std::labs(ry));
    write_curve_point(clip, cx + p.dx, cy + p.dy);
    return;
  }
  for (const Offset& q : quarter_ellipse(rx, ry)) {
    const Offset mirrored[4] = {{q.dx, q.dy}, {-q.dx, q.dy}, {q.dx, -q.dy}, {-q.dx, -q.dy}};
    for (const Offset& m : mirrored) {
      if (in_wedge(w, m.dx, m.dy)) write_curve_point(clip, cx + m.dx, cy + m.dy);
    }
  }
}

// The inside of an ellipse (or the part inside the wedge) with the fill pattern.
void fill_ellipse_area(long cx, long cy, long rx, long ry, const Wedge& w) {
  Rect clip = clip_rect();
  cx += g.view.left;
  cy += g.view.top;
  std::vector<Offset> quarter = quarter_ellipse(rx, ry);
  long height = 0;
  for (const Offset& q : quarter) height = std::max(height, q.dy);
  std::vector<long> half_width(height + 1, 0);
  for (const Offset& q : quarter) half_width[q.dy] = std::max(half_width[q.dy], q.dx);
  // Only the rows and columns inside the clip are visited, so huge radii cost no more than the
  // screen.
  for (long dy = std::max(-height, clip.top - cy); dy <= std::min(height, clip.bottom - cy); dy++) {
    long hw = half_width[std::labs(dy)];
    if (w.full) {
      write_fill_span(clip, cy + dy, cx - hw, cx + hw);
      continue;
    }
    long from = std::max(-hw, clip.left - cx), to = std::min(hw, clip.right - cx);
    long run_start = 0;
    bool in_run = false;
    for (long dx = from; dx <= to + 1; dx++) {
      bool in = dx <= to && in_wedge(w, dx, dy);
      if (in && !in_run) run_start = dx;
      if (!in && in_run) write_fill_span(clip, cy + dy, cx + run_start, cx + dx - 1);
      in_run = in;
    }
  }
}

// Pie slices and sectors: the filled wedge, its arc and the two radii in the drawing colour.
void draw_pie(long cx, long cy, int stangle, int endangle, long rx, long ry) {
  Wedge w = make_wedge(stangle, endangle, rx, ry);
  fill_ellipse_area(cx, cy, rx, ry, w);
  draw_ellipse_curve(cx, cy, rx, ry, w);
  if (w.full) return;
  Offset a = ellipse_point(stangle, std::labs(rx), std::labs(ry));
  Offset b = ellipse_point(endangle, std::labs(rx), std::labs(ry));
  draw_line(cx, cy, cx + a.dx, cy + a.dy, 0xFFFF, g.thickness, false);
  draw_line(cx, cy, cx + b.dx, cy + b.dy, 0xFFFF, g.thickness, false);
}

long aspect_radius(long r) { return std::labs(r) * k_xasp / k_yasp; }

// --- Flood fill
// --------------------------------------------------------------------------------------

struct Span {
  int y, x0, x1;
};

// Per pixel of the clip rectangle during a flood fill: 1 for the border colour or a pixel already
// in the region, else 0. It is prepared from the page in chunks of 64 columns on first touch, so a
// small fill reads only the pixels around it.
constexpr int k_chunk = 64;
uint8_t g_blocked[k_page_bytes];
uint16_t g_chunks_ready[k_screen_height];  // bit c: columns 64c to 64c + 63 are prepared
static_assert(k_screen_width / k_chunk <= 16);

struct FloodRows {
  const Rect& clip;
  int border;

  const uint8_t* chunk(int y, int x) {
    uint8_t* row = g_blocked + y * k_screen_width;
    int c = x / k_chunk;
    if (!((g_chunks_ready[y] >> c) & 1)) {
      const uint8_t* src = active_page() + y * k_screen_width;
      int end = std::min(clip.right, c * k_chunk + k_chunk - 1);
      for (int i = std::max(clip.left, c * k_chunk); i <= end; i++) row[i] = src[i] == border;
      g_chunks_ready[y] = uint16_t(g_chunks_ready[y] | 1u << c);
    }
    return row;
  }
  bool blocked(int y, int x) { return chunk(y, x)[x]; }
  void mark(int y, int x0, int x1) {
    std::memset(g_blocked + y * k_screen_width + x0, 1, x1 - x0 + 1);
  }

  // The first x in [x, limit] that is blocked (want_blocked) or open, else limit + 1.
  int next(int y, int x, int limit, bool want_blocked) {
    while (x <= limit) {
      int end = std::min(limit, x | (k_chunk - 1));
      const uint8_t* row = chunk(y, x);
      for (; x + 7 <= end; x += 8) {
        uint64_t w;
        std::memcpy(&w, row + x, sizeof w);
        uint64_t hits = want_blocked ? w : ~w & 0x0101010101010101ull;
        if (hits) return x + std::countr_zero(hits) / 8;
      }
      for (; x <= end; x++) {
        if ((row[x] != 0) == want_blocked) return x;
      }
    }
    return limit + 1;
  }
  // The last blocked x in [low, x], else low - 1.
  int prev_blocked(int y, int x, int low) {
    while (x >= low) {
      int begin = std::max(low, x & ~(k_chunk - 1));
      const uint8_t* row = chunk(y, x);
      for (; x - 7 >= begin; x -= 8) {
        uint64_t w;
        std::memcpy(&w, row + x - 7, sizeof w);
        if (w) return x - 7 + (63 - std::countl_zero(w)) / 8;
      }
      for (; x >= begin; x--) {
        if (row[x]) return x;
      }
    }
    return low - 1;
  }
};

// Finds the 4-connected region around the seed first, reading only the untouched picture, and
// paints it afterwards, so a fill colour equal to the border cannot cut the region short.
void flood_region(const Rect& clip, int sx, int sy, int border, std::vector<Span>& spans) {
  std::memset(g_chunks_ready, 0, sizeof g_chunks_ready);
  FloodRows rows{clip, border};
  static std::vector<std::pair<int, int>> seeds;
  seeds.assign(1, {sx, sy});
  while (!seeds.empty()) {
    auto [x, y] = seeds.back();
    seeds.pop_back();
    if (rows.blocked(y, x)) continue;
    int x0 = rows.prev_blocked(y, x, clip.left) + 1;
    int x1 = rows.next(y, x, clip.right, true) - 1;
    rows.mark(y, x0, x1);
    spans.push_back({y, x0, x1});
    for (int ny : {y - 1, y + 1}) {
      if (ny < clip.top || ny > clip.bottom) continue;
      for (int nx = rows.next(ny, x0, x1, false); nx <= x1; nx = rows.next(ny, nx, x1, false)) {
        seeds.push_back({nx, ny});
        nx = rows.next(ny, nx, x1, true);
      }
    }
  }
}

// --- Text
// --------------------------------------------------------------------------------------------

int bitmap_size() { return std::clamp(g.charsize, 1, 10); }

// Scale of a stroked font at the current size: the metrics rows and the horizontal factor.
struct StrokeScale {
  StrokeMetrics m;
  double sx;
};

StrokeScale stroke_scale() {
  int font = g.font;
  if (g.charsize >= 1) {
    StrokeMetrics m = stroke_metrics(font, std::min(g.charsize, 10));
    return {m, double(m.baseline - m.cap_top) / (k_unit_baseline - k_unit_cap_top)};
  }
  // The user size scales the reference size 4.
  StrokeMetrics ref = stroke_metrics(font, 4);
  double fy = double(g.multy) / g.divy, fx = double(g.multx) / g.divx;
  StrokeMetrics m = {int(std::lround(ref.cap_top * fy)), int(std::lround(ref.baseline * fy)),
                     int(std::lround(ref.descender * fy))};
  return {m, double(ref.baseline - ref.cap_top) / (k_unit_baseline - k_unit_cap_top) * fx};
}

const fontdata::StrokeGlyph& stroke_glyph(unsigned char c) {
  // Stroked fonts cover codes 32-127; other codes take the place of a space.
  const fontdata::StrokeFont& f = fontdata::k_stroke_fonts[g.font - 1];
  return f.glyphs[c >= 32 && c <= 127 ? c - 32 : 0];
}

long stroke_units(const char* text) {
  long units = 0;
  for (const char* p = text; *p; p++) {
    const fontdata::StrokeGlyph& gl = stroke_glyph(static_cast<unsigned char>(*p));
    units += gl.right - gl.left;
  }
  return units;
}

// Vertical position of a font unit below the top of the text box: capitals and descenders each
// scaled to their rows of the metrics.
long stroke_row(const StrokeMetrics& m, int v) {
  double row = v <= k_unit_baseline
                   ? m.cap_top + double(v - k_unit_cap_top) * (m.baseline - m.cap_top) /
                                     (k_unit_baseline - k_unit_cap_top)
                   : m.baseline + double(v - k_unit_baseline) * (m.descender - m.baseline) /
                                      (k_unit_descender - k_unit_baseline);
  return static_cast<long>(std::floor(row + 0.5));
}

// Maps a point of the horizontal text box (u along the text, v down) to the screen; vertical text
// turns the box a quarter counter-clockwise, running from bottom to top.
struct TextBox {
  long x0, y0, length;  // top-left corner of the box on the screen (viewport-relative), text length
  bool vertical;
};

Offset box_point(const TextBox& box, long u, long v) {
  if (!box.vertical) return {box.x0 + u, box.y0 + v};
  return {box.x0 + v, box.y0 + box.length - 1 - u};
}

// An upright glyph magnified n times whose cell lies wholly inside the clip.
void write_glyph_rows(uint8_t* dst, const uint8_t* glyph, int n) {
  uint8_t colour = static_cast<uint8_t>(g.color);
  for (int gy = 0; gy < 8 * n; gy++, dst += k_screen_width) {
    unsigned bits = glyph[gy / n];
    for (int gx = 0; bits && gx < 8 * n; gx++) {
      if ((bits >> (7 - gx / n)) & 1) dst[gx] = colour;
    }
  }
}

void draw_bitmap_text(const TextBox& box, const char* text) {
  Rect clip = clip_rect();
  int n = bitmap_size();
  uint8_t* page = active_page();
  long u = 0;
  for (const char* p = text; *p; p++, u += 8 * n) {
    const uint8_t* glyph = fontdata::k_bitmap_font[static_cast<unsigned char>(*p)];
    // With clipping on a character shows only when it fits wholly in the viewport.
    Offset a = box_point(box, u, 0), b = box_point(box, u + 8 * n - 1, 8 * n - 1);
    long left = std::min(a.dx, b.dx) + g.view.left, top = std::min(a.dy, b.dy) + g.view.top;
    long right = std::max(a.dx, b.dx) + g.view.left, bottom = std::max(a.dy, b.dy) + g.view.top;
    bool whole = inside(clip, left, top) && inside(clip, right, bottom);
    if (g.view.clip && !whole) continue;
    if (!box.vertical && whole) {
      write_glyph_rows(page + top * k_screen_width + left, glyph, n);
      continue;
    }
    for (long gy = 0; gy < 8 * n; gy++) {
      for (long gx = 0; gx < 8 * n; gx++) {
        if (!((glyph[gy / n] >> (7 - gx / n)) & 1)) continue;
        Offset s = box_point(box, u + gx, gy);
        long x = s.dx + g.view.left, y = s.dy + g.view.top;
        if (inside(clip, x, y)) page[y * k_screen_width + x] = static_cast<uint8_t>(g.color);
      }
    }
  }
}

// The pixel glyphs that replace the strokes of the current font and size, or null. A user size
// of 1:1 both ways is the reference size 4 exactly.
const fontdata::PixelFont* pixel_font() {
  if (g.font != SMALL_FONT) return nullptr;
  const bool unscaled = g.multx == g.divx && g.multy == g.divy;
  const int size = g.charsize == 0 && unscaled ? 4 : g.charsize;
  for (const fontdata::PixelFont& f : fontdata::k_small_pixel_fonts)
    if (size >= f.first_size && size <= f.last_size) return &f;
  return nullptr;
}

// Each glyph centred in the advance of its strokes, so the text is as wide as textwidth says.
void draw_pixel_text(const TextBox& box, const char* text, const fontdata::PixelFont& font) {
  const double sx = stroke_scale().sx;
  Rect clip = clip_rect();
  uint8_t* page = active_page();
  long pen_units = 0;
  for (const char* p = text; *p; p++) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const int index = c >= 32 && c <= 127 ? c - 32 : 0;
    const fontdata::StrokeGlyph& gl = stroke_glyph(c);
    const int width = font.widths[index];
    const uint8_t* rows = font.bits + index * font.rows;
    const double centre = (pen_units + (gl.right - gl.left) / 2.0) * sx;
    const long left = static_cast<long>(std::floor(centre - width / 2.0 + 0.5));
    for (int r = 0; r < font.rows; r++) {
      for (int k = 0; k < width; k++) {
        if (!((rows[r] >> (7 - k)) & 1)) continue;
        Offset s = box_point(box, left + k, font.top + r);
        long x = s.dx + g.view.left, y = s.dy + g.view.top;
        if (inside(clip, x, y)) page[y * k_screen_width + x] = static_cast<uint8_t>(g.color);
      }
    }
    pen_units += gl.right - gl.left;
  }
}

void draw_stroked_text(const TextBox& box, const char* text) {
  if (const fontdata::PixelFont* pixels = pixel_font()) {
    draw_pixel_text(box, text, *pixels);
    return;
  }
  StrokeScale scale = stroke_scale();
  const fontdata::StrokeFont& f = fontdata::k_stroke_fonts[g.font - 1];
  long pen_units = 0;
  for (const char* p = text; *p; p++) {
    const fontdata::StrokeGlyph& gl = stroke_glyph(static_cast<unsigned char>(*p));
    Offset last = {0, 0};
    for (int k = 0; k < gl.count; k++) {
      const fontdata::StrokePoint& pt = f.points[gl.first + k];
      long u = static_cast<long>(std::floor((pen_units + pt.x - gl.left) * scale.sx + 0.5));
      Offset s = box_point(box, u, stroke_row(scale.m, pt.y));
      if (pt.pen) draw_line(last.dx, last.dy, s.dx, s.dy, 0xFFFF, NORM_WIDTH, false);
      last = s;
    }
    pen_units += gl.right - gl.left;
  }
}

// Places the text box around the reference point by the justification and draws the text.
void draw_text(long x, long y, const char* text) {
  long w = textwidth(text), h = textheight(text);
  bool vertical = g.direction == VERT_DIR;
  long box_w = vertical ? h : w, box_h = vertical ? w : h;
  long x0 = g.horiz == LEFT_TEXT ? x : g.horiz == CENTER_TEXT ? x - box_w / 2 : x - box_w + 1;
  long y0 = g.vert == TOP_TEXT ? y : g.vert == CENTER_TEXT ? y - box_h / 2 : y - box_h + 1;
  TextBox box = {x0, y0, w, vertical};
  if (g.font == DEFAULT_FONT) {
    draw_bitmap_text(box, text);
  } else {
    draw_stroked_text(box, text);
  }
}

// --- Images
// ------------------------------------------------------------------------------------------

struct ImageHeader {
  long width, height, row_bytes;
};

ImageHeader image_header(const uint8_t* image) {
  long w = (image[0] | image[1] << 8) + 1, h = (image[2] | image[3] << 8) + 1;
  return {w, h, (w + 7) / 8};
}

// For each plane byte, its eight bits spread into the low bit of eight bytes, leftmost first.
struct SpreadTable {
  uint64_t bits[256];
  SpreadTable() {
    for (int b = 0; b < 256; b++) {
      bits[b] = 0;
      for (int i = 0; i < 8; i++) bits[b] |= uint64_t((b >> (7 - i)) & 1) << (8 * i);
    }
  }
};
const SpreadTable g_spread;

// Bit `bit` of eight pixels (one per byte, leftmost in the lowest byte) as one plane byte with the
// leftmost pixel in the high bit.
uint8_t pack_plane(uint64_t eight, int bit) {
  return uint8_t((((eight >> bit) & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56);
}

// Pixels x .. x + count - 1 of screen row y (absolute) into out; outside the screen they read 0.
void copy_screen_row(std::vector<uint8_t>& out, long x, long y, long count) {
  std::fill(out.begin(), out.end(), 0);
  if (y < 0 || y >= k_screen_height) return;
  long from = std::max(0L, -x), to = std::min(count - 1, long(k_screen_width) - 1 - x);
  if (from <= to)
    std::memcpy(&out[from], active_page() + y * k_screen_width + x + from, to - from + 1);
}

// One row of an image onto the page by the put operation.
void put_row(uint8_t* dst, const uint8_t* src, long count, int op) {
  switch (op) {
    case XOR_PUT:
      for (long i = 0; i < count; i++) dst[i] ^= src[i];
      break;
    case OR_PUT:
      for (long i = 0; i < count; i++) dst[i] |= src[i];
      break;
    case AND_PUT:
      for (long i = 0; i < count; i++) dst[i] &= src[i];
      break;
    case NOT_PUT:
      for (long i = 0; i < count; i++) dst[i] = uint8_t(15 - src[i]);
      break;
    default:
      std::memcpy(dst, src, count);
  }
}

}  // namespace

// --- Public operations
// -------------------------------------------------------------------------------

void initgraph() {
  std::memset(g.pages, 0, sizeof g.pages);
  g.active = 0;
  g.visual = 0;
  graphdefaults();
}

void graphdefaults() {
  g.view = {0, 0, k_screen_width - 1, k_screen_height - 1, 1};
  g.cpx = g.cpy = 0;
  g.color = 15;
  g.bkcolor = 0;
  g.write_mode = COPY_PUT;
  std::memcpy(g.palette, k_default_palette, sizeof g.palette);
  g.entry0_own = k_default_palette[0];
  g.line_style = SOLID_LINE;
  g.user_line_pattern = 0xFFFF;
  g.thickness = NORM_WIDTH;
  g.fill_style = SOLID_FILL;
  g.fill_color = 15;
  std::memset(g.user_fill, 0xFF, sizeof g.user_fill);
  g.fill_rows_stale = 0xFF;
  g.font = DEFAULT_FONT;
  g.direction = HORIZ_DIR;
  g.charsize = 1;
  g.horiz = LEFT_TEXT;
  g.vert = TOP_TEXT;
  g.multx = g.divx = g.multy = g.divy = 1;
}

int getmaxx() { return k_screen_width - 1; }
int getmaxy() { return k_screen_height - 1; }
int getmaxcolor() { return 15; }

void getaspectratio(int* xasp, int* yasp) {
  *xasp = k_xasp;
  *yasp = k_yasp;
}

void setcolor(int color) { g.color = color & 15; }
int getcolor() { return g.color; }

void setbkcolor(int color) {
  g.bkcolor = color & 15;
  g.palette[0] = g.bkcolor == 0 ? g.entry0_own : g.palette[g.bkcolor];
}

int getbkcolor() { return g.bkcolor; }

void setwritemode(int mode) {
  if (mode == COPY_PUT || mode == XOR_PUT) g.write_mode = mode;
}

// An unknown style is ignored; any thickness but 3 draws one pixel wide.
void setlinestyle(int linestyle, unsigned upattern, int thickness) {
  if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE) return;
  g.line_style = linestyle;
  if (linestyle == USERBIT_LINE) g.user_line_pattern = upattern & 0xFFFF;
  g.thickness = thickness == THICK_WIDTH ? THICK_WIDTH : NORM_WIDTH;
}

void getlinesettings(linesettingstype* settings) {
  settings->linestyle = g.line_style;
  settings->upattern = current_line_pattern();
  settings->thickness = g.thickness;
}

// An unknown style is ignored; style 12 brings back the last user pattern.
void setfillstyle(int pattern, int color) {
  if (pattern < EMPTY_FILL || pattern > USER_FILL) return;
  g.fill_style = pattern;
  g.fill_color = color & 15;
  g.fill_rows_stale = 0xFF;
}

void setfillpattern(const char* upattern, int color) {
  std::memcpy(g.user_fill, upattern, 8);
  g.fill_style = USER_FILL;
  g.fill_color = color & 15;
  g.fill_rows_stale = 0xFF;
}

void getfillpattern(char* upattern) { std::memcpy(upattern, g.user_fill, 8); }

void getfillsettings(fillsettingstype* settings) {
  settings->pattern = g.fill_style;
  settings->color = g.fill_color;
}

// Unknown fonts and directions are ignored; sizes above 10 draw as 10.
void settextstyle(int font, int direction, int charsize) {
  if (font >= DEFAULT_FONT && font <= GOTHIC_FONT) g.font = font;
  if (direction == HORIZ_DIR || direction == VERT_DIR) g.direction = direction;
  g.charsize = std::clamp(charsize, 0, 10);
}

void setusercharsize(int multx, int divx, int multy, int divy) {
  if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) return;
  g.multx = multx;
  g.divx = divx;
  g.multy = multy;
  g.divy = divy;
}

void settextjustify(int horiz, int vert) {
  if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) return;
  g.horiz = horiz;
  g.vert = vert;
}

void gettextsettings(textsettingstype* settings) {
  *settings = {g.font, g.direction, g.charsize, g.horiz, g.vert};
}

void setpalette(int colornum, int color) {
  if (colornum < 0 || colornum >= k_palette_size) return;
  g.palette[colornum] = static_cast<signed char>(color & 63);
  if (colornum == 0) g.entry0_own = g.palette[0];
}

void getpalette(palettetype* palette) {
  palette->size = k_palette_size;
  std::memcpy(palette->colors, g.palette, sizeof g.palette);
}

palettetype* getdefaultpalette() {
  static palettetype defaults;
  defaults.size = k_palette_size;
  std::memcpy(defaults.colors, k_default_palette, sizeof defaults.colors);
  return &defaults;
}

void setallpalette(const palettetype* palette) {
  for (int i = 0; i < k_palette_size && i < palette->size; i++) {
    if (palette->colors[i] != -1) setpalette(i, palette->colors[i]);
  }
}

// A viewport that is empty or leaves the screen is refused and the old one stays.
void setviewport(int left, int top, int right, int bottom, int clip) {
  if (left < 0 || top < 0 || right >= k_screen_width || bottom >= k_screen_height || left > right ||
      top > bottom) {
    return;
  }
  g.view = {left, top, right, bottom, clip ? 1 : 0};
  g.cpx = g.cpy = 0;
}

void getviewsettings(viewporttype* viewport) { *viewport = g.view; }

void clearviewport() {
  for (int y = g.view.top; y <= g.view.bottom; y++) {
    std::memset(active_page() + y * k_screen_width + g.view.left, 0,
                g.view.right - g.view.left + 1);
  }
  g.cpx = g.cpy = 0;
}

void cleardevice() {
  std::memset(active_page(), 0, k_page_bytes);
  g.cpx = g.cpy = 0;
}

void moveto(int x, int y) {
  g.cpx = x;
  g.cpy = y;
}

void moverel(int dx, int dy) { moveto(g.cpx + dx, g.cpy + dy); }
int getx() { return g.cpx; }
int gety() { return g.cpy; }

void line(int x1, int y1, int x2, int y2) { styled_line(x1, y1, x2, y2); }

void lineto(int x, int y) {
  styled_line(g.cpx, g.cpy, x, y);
  moveto(x, y);
}

void linerel(int dx, int dy) { lineto(g.cpx + dx, g.cpy + dy); }

// Edges run clockwise from the top-left corner; each corner is plotted by both of its edges.
void rectangle(int left, int top, int right, int bottom) {
  styled_line(left, top, right, top);
  styled_line(right, top, right, bottom);
  styled_line(right, bottom, left, bottom);
  styled_line(left, bottom, left, top);
}

void drawpoly(int numpoints, const int* polypoints) {
  polyline(numpoints, polypoints, false, g.write_mode == XOR_PUT);
}

void bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Rect clip = clip_rect();
  long y0 = std::max<long>(long(top) + g.view.top, clip.top),
       y1 = std::min<long>(long(bottom) + g.view.top, clip.bottom);
  for (long y = y0; y <= y1; y++)
    write_fill_span(clip, y, long(left) + g.view.left, long(right) + g.view.left);
}

void fillpoly(int numpoints, const int* polypoints) {
  if (numpoints < 1 || !polypoints) return;
  fill_polygon(numpoints, polypoints);
  polyline(numpoints, polypoints, true, false);
}

void fillellipse(int x, int y, int xradius, int yradius) {
  Wedge full = make_wedge(0, 360, xradius, yradius);
  fill_ellipse_area(x, y, xradius, yradius, full);
  draw_ellipse_curve(x, y, xradius, yradius, full);
}

void pieslice(int x, int y, int stangle, int endangle, int radius) {
  draw_pie(x, y, stangle, endangle, radius, aspect_radius(radius));
}

void sector(int x, int y, int stangle, int endangle, int xradius, int yradius) {
  draw_pie(x, y, stangle, endangle, xradius, yradius);
}

// The seed must lie inside the clip rectangle; a seed of the border colour fills nothing.
void floodfill(int x, int y, int border) {
  Rect clip = clip_rect();
  long sx = long(x) + g.view.left, sy = long(y) + g.view.top;
  if (!inside(clip, sx, sy) || active_page()[sy * k_screen_width + sx] == (border & 15)) return;
  static std::vector<Span> spans;
  spans.clear();
  flood_region(clip, int(sx), int(sy), border & 15, spans);
  for (const Span& s : spans) write_fill_span(clip, s.y, s.x0, s.x1);
}

void circle(int x, int y, int radius) {
  draw_ellipse_curve(x, y, radius, aspect_radius(radius), make_wedge(0, 360, radius, radius));
}

void arc(int x, int y, int stangle, int endangle, int radius) {
  long ry = aspect_radius(radius);
  draw_ellipse_curve(x, y, radius, ry, make_wedge(stangle, endangle, radius, ry));
}

void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
  draw_ellipse_curve(x, y, xradius, yradius, make_wedge(stangle, endangle, xradius, yradius));
}

void putpixel(int x, int y, int color) {
  Rect clip = clip_rect();
  long ax = long(x) + g.view.left, ay = long(y) + g.view.top;
  if (inside(clip, ax, ay))
    active_page()[ay * k_screen_width + ax] = static_cast<uint8_t>(color & 15);
}

unsigned getpixel(int x, int y) {
  long ax = long(x) + g.view.left, ay = long(y) + g.view.top;
  if (ax < 0 || ay < 0 || ax >= k_screen_width || ay >= k_screen_height) return 0;
  return active_page()[ay * k_screen_width + ax];
}

void outtext(const char* text) {
  draw_text(g.cpx, g.cpy, text);
  if (g.horiz == LEFT_TEXT && g.direction == HORIZ_DIR) g.cpx += textwidth(text);
}

void outtextxy(int x, int y, const char* text) { draw_text(x, y, text); }

int textwidth(const char* text) {
  if (g.font == DEFAULT_FONT) return static_cast<int>(8 * bitmap_size() * std::strlen(text));
  return static_cast<int>(std::floor(stroke_units(text) * stroke_scale().sx + 0.5));
}

int textheight(const char*) {
  if (g.font == DEFAULT_FONT) return 8 * bitmap_size();
  return stroke_scale().m.baseline + 1;
}

unsigned imagesize(int left, int top, int right, int bottom) {
  long w = std::labs(long(right) - left) + 1, h = std::labs(long(bottom) - top) + 1;
  long size = 6 + 4 * h * ((w + 7) / 8);
  return size >= 0xFFFF ? 0xFFFF : static_cast<unsigned>(size);
}

// Pixels beyond the screen read as 0.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  long w = long(right) - left + 1, h = long(bottom) - top + 1, row_bytes = (w + 7) / 8;
  uint8_t* out = static_cast<uint8_t*>(bitmap);
  out[0] = static_cast<uint8_t>((w - 1) & 0xFF);
  out[1] = static_cast<uint8_t>((w - 1) >> 8);
  out[2] = static_cast<uint8_t>((h - 1) & 0xFF);
  out[3] = static_cast<uint8_t>((h - 1) >> 8);
  uint8_t* planes = out + 4;
  std::vector<uint8_t> pixels(size_t(row_bytes) * 8);
  for (long row = 0; row < h; row++) {
    copy_screen_row(pixels, long(left) + g.view.left, long(top) + g.view.top + row, w);
    uint8_t* rp = planes + row * 4 * row_bytes;
    for (long byte = 0; byte < row_bytes; byte++) {
      uint64_t eight;
      std::memcpy(&eight, &pixels[byte * 8], sizeof eight);
      for (int plane = 0; plane < 4; plane++)
        rp[plane * row_bytes + byte] = pack_plane(eight, 3 - plane);
    }
  }
  planes[4 * h * row_bytes] = 0;
  planes[4 * h * row_bytes + 1] = 0;
}

void putimage(int left, int top, const void* bitmap, int op) {
  const uint8_t* image = static_cast<const uint8_t*>(bitmap);
  ImageHeader hd = image_header(image);
  const uint8_t* planes = image + 4;
  Rect clip = clip_rect();
  long x0 = long(left) + g.view.left;
  long from = std::max(0L, clip.left - x0), to = std::min(hd.width - 1, clip.right - x0);
  if (from > to) return;
  std::vector<uint8_t> pixels(size_t(hd.row_bytes) * 8);
  for (long row = 0; row < hd.height; row++) {
    long y = long(top) + g.view.top + row;
    if (y < clip.top || y > clip.bottom) continue;
    const uint8_t* rp = planes + row * 4 * hd.row_bytes;
    for (long byte = 0; byte < hd.row_bytes; byte++) {
      uint64_t eight = 0;
      for (int plane = 0; plane < 4; plane++)
        eight |= g_spread.bits[rp[plane * hd.row_bytes + byte]] << (3 - plane);
      std::memcpy(&pixels[byte * 8], &eight, sizeof eight);
    }
    put_row(active_page() + y * k_screen_width + x0 + from, pixels.data() + from, to - from + 1,
            op);
  }
}

int putimage_checked(int left, int top, const void* bitmap, size_t size, int op) {
  if (!bitmap || size < 4) return 0;
  ImageHeader hd = image_header(static_cast<const uint8_t*>(bitmap));
  if (size < static_cast<size_t>(4 + 4 * hd.height * hd.row_bytes)) return 0;
  putimage(left, top, bitmap, op);
  return 1;
}

void setactivepage(int page) {
  if (page >= 0 && page < k_page_count) g.active = page;
}

void setvisualpage(int page) {
  if (page >= 0 && page < k_page_count) g.visual = page;
}

int getactivepage() { return g.active; }
int getvisualpage() { return g.visual; }

const uint8_t* page_pixels(int page) {
  return g.pages[page >= 0 && page < k_page_count ? page : 0];
}

uint32_t ega_rgb(int value) {
  auto channel = [value](int primary, int secondary) {
    return uint32_t(((value >> primary) & 1) * 0xAA + ((value >> secondary) & 1) * 0x55);
  };
  return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

}  // namespace gfx
