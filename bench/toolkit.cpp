// Windows and dialogs on the headless backend: opening and closing with the background saved,
// with and without the zoom animation (whose waits cost no real time there), and drawing a
// dialog of 20 controls. Each iteration is one open and close, or one whole dialog drawn.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/toolkit_state.h"
#include "scene/scene.h"
#include "ui/background.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/window.h"

namespace {

void fresh_screen() {
  // In the editor the directory search lists hold store memory for the whole run; without a
  // block held, every close would hand the store's last slab back to the system.
  static void* held = store_alloc(16);
  benchmark::DoNotOptimize(held);
  gfx::initgraph();
  platform::headless_install();
  platform::toolkit_state_reset();
  ui::toolkit_drawing_reset();
  ui::clipbuf_create();
  std::mt19937 rng(3);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) gfx::putpixel(x, y, int(rng() % 16));
}

void open_close(benchmark::State& state, int x, int y, int width, int height, int style) {
  fresh_screen();
  for (auto _ : state) {
    ui::Window* w = ui::window_open(x, y, width, height, 0, 7, style);
    benchmark::DoNotOptimize(w);
    ui::window_close(w);
  }
}

void BM_FullScreenWindow(benchmark::State& state) {
  open_close(state, 0, 0, 640, 350, ui::window_outline | ui::window_raised_panel);
}
void BM_FullScreenWindowZoom(benchmark::State& state) {
  open_close(state, 0, 0, 640, 350, ui::window_style_box);
}
void BM_Dialog300x200(benchmark::State& state) {
  open_close(state, 170, 75, 300, 200, ui::window_outline | ui::window_raised_panel);
}
void BM_Dialog300x200Zoom(benchmark::State& state) {
  open_close(state, 170, 75, 300, 200, ui::window_style_box);
}
void BM_Dialog300x200TempFile(benchmark::State& state) {
  open_close(state, 170, 75, 300, 200, ui::window_style_box | ui::window_temp_file);
}

// Four rows of five controls: buttons, check images, fields and labels.
void BM_DrawDialog20Controls(benchmark::State& state) {
  fresh_screen();
  gfx::setfillstyle(gfx::SOLID_FILL, 4);
  gfx::bar(0, 0, 15, 11);
  std::vector<uint8_t> image(gfx::imagesize(0, 0, 15, 11));
  gfx::getimage(0, 0, 15, 11, image.data());
  static char buffers[5][12] = {"one", "two", "three", "four", "five"};
  std::vector<ui::Control> controls;
  for (int i = 0; i < 5; ++i) {
    const int16_t x = int16_t(20 + i * 110);
    controls.push_back({.x = x,
                        .y = 20,
                        .size = 1,
                        .label = " ~B~utton ",
                        .frame_colour = ui::k_no_frame,
                        .active = 1,
                        .is_default = int16_t(i == 0)});
    controls.push_back({.x = int16_t(x + 80),
                        .y = 60,
                        .image = image.data(),
                        .label = "~C~heck",
                        .latching = 1,
                        .frame_colour = ui::k_no_frame,
                        .active = 1});
    controls.push_back({.x = x,
                        .y = 90,
                        .field_length = 8,
                        .field_buffer = buffers[i],
                        .latching = 1,
                        .frame_colour = ui::k_no_frame,
                        .active = 1});
    controls.push_back({.x = x, .y = 130, .size = 1, .label = "A ~l~abel"});
  }
  ui::Window* w = ui::window_open(10, 40, 620, 200, 0, 7, ui::window_outline);
  for (auto _ : state) ui::dialog_draw(w, int(controls.size()), controls.data());
  ui::window_close(w);
}

BENCHMARK(BM_FullScreenWindow);
BENCHMARK(BM_FullScreenWindowZoom);
BENCHMARK(BM_Dialog300x200);
BENCHMARK(BM_Dialog300x200Zoom);
BENCHMARK(BM_Dialog300x200TempFile);
BENCHMARK(BM_DrawDialog20Controls);

}  // namespace
