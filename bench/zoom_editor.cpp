// The zoom icon editor on its largest rectangle, 262 x 244 pixels (63,928 of the 64,000 it
// takes) shown at 2 x 1 on a screen of random pixels: one iteration opens it (copy, window,
// grid, swatches and image buttons), leaves it with nothing to read and writes the pixels back.
// The headless backend's waits cost no real time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "images/resource.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/toolkit_state.h"
#include "tools/zoom_editor.h"
#include "ui/background.h"
#include "ui/draw.h"

namespace {

// The built CANVORA.RES, so that the buttons are drawn as in the editor; false when it fails.
bool load_images() {
  const std::string path = (std::filesystem::path(CANVORA_DATA_DIR) / "CANVORA.RES").string();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  const int failed = ui::resource_load_all_from(file, path.c_str());
  std::fclose(file);
  return failed == 0;
}

void zoom_largest(benchmark::State& state) {
  gfx::initgraph();
  platform::headless_install();
  platform::toolkit_state_reset();
  ui::toolkit_drawing_reset();
  ui::clipbuf_create();
  if (!load_images()) {
    state.SkipWithError("CANVORA.RES did not load from " CANVORA_DATA_DIR);
    return;
  }
  std::mt19937 rng(5);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) gfx::putpixel(x, y, int(rng() % 16));
  for (auto _ : state) ZoomEditor(100, 50, 361, 293);
  state.counters["zx"] = last_zoom.zx;
  state.counters["zy"] = last_zoom.zy;
  ui::resource_free_all();
}
BENCHMARK(zoom_largest)->Unit(benchmark::kMillisecond);

}  // namespace
