// The object lister over a large scene on the headless backend: opening it (window, rows,
// controls, closed again by a queued Escape), scrolling one page with its row painter, and the
// whole-scene redraw that follows an edit.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "objedit/lister.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/toolkit_state.h"
#include "render/renderer.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "ui/background.h"
#include "ui/draw.h"
#include "ui/pick_list.h"

namespace {

void fresh_screen() {
  gfx::initgraph();
  platform::headless_install();
  platform::toolkit_state_reset();
  ui::toolkit_drawing_reset();
  ui::clipbuf_create();
}

// n objects cycling through colours, lines, rectangles, circles, bars and texts.
void make_scene(int n) {
  scene_clear();
  for (int i = 0; i < n; ++i) {
    const int16_t a = int16_t(i % 600), b = int16_t(i % 330);
    const int16_t box[4] = {a, b, int16_t(a + 30), int16_t(b + 15)};
    switch (i % 6) {
      case 0: {
        const int16_t colour[1] = {int16_t(i % 16)};
        scene_add(kind_color, 1, colour);
        break;
      }
      case 1:
        scene_add(kind_line, 4, box);
        break;
      case 2:
        scene_add(kind_rectangle, 4, box);
        break;
      case 3: {
        const int16_t circle[3] = {int16_t(a + 20), int16_t(b + 10), 9};
        scene_add(kind_circle, 3, circle);
        break;
      }
      case 4:
        scene_add(kind_bar, 4, box);
        break;
      default:
        scene_add_command(kind_text_at, 2, box, "Sample text of a lister line");
        break;
    }
  }
}

void BM_ListerOpen100k(benchmark::State& state) {
  fresh_screen();
  make_scene(100000);
  for (auto _ : state) {
    platform::headless_key(platform::k_scan_escape, platform::k_char_escape);
    OpenLister();
  }
  scene_clear();
}
BENCHMARK(BM_ListerOpen100k)->Unit(benchmark::kMillisecond);

void paint(int chars, const char* payload, int x, int y) { lister_draw_row(chars, payload, x, y); }

// One page down and its redraw, from the middle of the list.
void BM_ListerPageDown100k(benchmark::State& state) {
  fresh_screen();
  make_scene(100000);
  ui::PickList* list =
      ui::pick_list_create(30, 30, 588, 220, 12, 24, 24, 44, 0, &Scene, ui::pick_flag_no_row_pick,
                           paint, nullptr, nullptr, 0, nullptr, 229);
  if (!list) {
    state.SkipWithError("no pick list");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ui::pick_list_scroll_to(*list, 50000);
    state.ResumeTiming();
    ui::pick_list_scroll_key(*list, platform::k_scan_page_down, 0);
    ui::pick_list_draw_rows(*list);
  }
  ui::pick_list_free(list);
  scene_clear();
}
BENCHMARK(BM_ListerPageDown100k)->Unit(benchmark::kMicrosecond);

// What an accepted edit costs: the whole scene redrawn.
void BM_RedrawAfterEdit2000(benchmark::State& state) {
  fresh_screen();
  make_scene(2000);
  for (auto _ : state) RedrawScene(0);
  scene_clear();
}
BENCHMARK(BM_RedrawAfterEdit2000)->Unit(benchmark::kMillisecond);

}  // namespace
