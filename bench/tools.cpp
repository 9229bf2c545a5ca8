// The drawing tools: one rubber-band step (erase the old preview, draw the new) of full-screen
// shapes, the commit of a full-screen flood fill, and Undo of the last object of a 2,000-object
// scene with its full redraw.

#include <benchmark/benchmark.h>

#include "platform/graphics.h"
#include "render/drawing_state.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "tools/drawing_tools.h"
#include "tools/tool_framework.h"
#include "tools/undo.h"
#include "workload.h"

namespace {

using Handler = void (*)(int, int, int, int, int);

// Each step erases the preview to one end point and draws it to the next, one pixel apart, as a
// drag over the whole screen does: the line and the rectangle from corner to corner, the
// circle and the ellipse from the centre to the largest ones the screen holds.
void rubber_band_step(benchmark::State& state, Handler handler, int x0, int y0, int x1, int y1) {
  gfx::initgraph();
  rubber_band_pen();
  int x = x1, y = y1;
  handler(x0, y0, x, y, 0);
  for (auto _ : state) {
    handler(x0, y0, x, y, 0);
    x = x == x1 ? x1 - 1 : x1;
    y = y == y1 ? y1 - 1 : y1;
    handler(x0, y0, x, y, 0);
  }
}
void line_step(benchmark::State& s) { rubber_band_step(s, line_tool, 0, 0, 639, 349); }
void rectangle_step(benchmark::State& s) { rubber_band_step(s, rectangle_tool, 0, 0, 639, 349); }
void circle_step(benchmark::State& s) { rubber_band_step(s, circle_tool, 320, 175, 545, 175); }
void ellipse_step(benchmark::State& s) { rubber_band_step(s, ellipse_tool, 320, 175, 639, 349); }
BENCHMARK(line_step)->Unit(benchmark::kMicrosecond);
BENCHMARK(rectangle_step)->Unit(benchmark::kMicrosecond);
BENCHMARK(circle_step)->Unit(benchmark::kMicrosecond);
BENCHMARK(ellipse_step)->Unit(benchmark::kMicrosecond);

// The commit of the Flood Fill tool on an empty screen: the "F" appended and the whole screen
// filled. The screen is cleared between commits, outside the timing.
void flood_fill_commit(benchmark::State& state) {
  gfx::initgraph();
  scene_clear();
  reset_drawing_state();
  drawing_state.border_colour = 15;
  drawing_state.fill_colour = 4;
  for (auto _ : state) {
    flood_fill_tool(320, 175, 320, 175, 1);
    state.PauseTiming();
    gfx::cleardevice();
    scene_clear();
    state.ResumeTiming();
  }
}
BENCHMARK(flood_fill_commit)->Unit(benchmark::kMillisecond);

// Undo of the last object: the tail goes and the whole scene is replayed. A line is appended
// again between the runs, outside the timing.
void undo_last_object(benchmark::State& state) {
  gfx::initgraph();
  if (!load_mix(2000)) {
    state.SkipWithError("could not make or read the workload with bench/mix.py");
    return;
  }
  const int16_t line[4] = {0, 0, 639, 349};
  for (auto _ : state) {
    state.PauseTiming();
    scene_add(kind_line, 4, line);
    state.ResumeTiming();
    undo_last();
  }
  state.counters["objects"] = double(Scene.count);
  scene_clear();
}
BENCHMARK(undo_last_object)->Unit(benchmark::kMillisecond);

}  // namespace
