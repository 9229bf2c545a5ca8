// The menubar from the right-button press to the drawn pull-down, on the headless backend over
// a busy picture. MenuOpen times what happens before the menu can be seen (strip saved, bar
// drawn, title inverted, background saved, drop-down drawn); MenuInteraction the whole press,
// one pointer read on the title and the release, with the pixels put back.
#include <benchmark/benchmark.h>

#include <vector>

#include "images/resource.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/mouse.h"
#include "ui/menubar.h"

namespace {

// An image of the check mark's size stands in for it, so that no data file is needed.
std::vector<uint8_t> g_mark;

void set_up() {
  platform::headless_install();
  platform::toolkit_state_reset();
  platform::mouse_reset();
  gfx::initgraph();
  for (int y = 0; y <= gfx::getmaxy(); ++y)
    for (int x = 0; x <= gfx::getmaxx(); ++x) gfx::putpixel(x, y, (x * 7 + y * 3) % 16);
  g_mark.resize(gfx::imagesize(0, 0, 11, 8));
  gfx::getimage(0, 0, 11, 8, g_mark.data());
  ui::resource_images.image[ui::res::CHECKMARK] = g_mark.data();
  ui::menubar_reset();
  ui::menu_layout();
  ui::menubar_alloc();
}

void tear_down() {
  ui::resource_images.image[ui::res::CHECKMARK] = nullptr;
  ui::menubar_free();
}

void MenuOpen(benchmark::State& state) {
  set_up();
  const int menu = int(state.range(0));
  std::vector<uint8_t> strip(gfx::imagesize(0, 0, gfx::getmaxx(), ui::menu_char_height() + 8));
  for (auto _ : state) {
    gfx::getimage(0, 0, gfx::getmaxx(), ui::menu_char_height() + 8, strip.data());
    ui::menubar_draw();
    ui::menu_open(menu);
    benchmark::ClobberMemory();
    state.PauseTiming();
    ui::menu_close(menu);
    gfx::putimage(0, 0, strip.data(), gfx::COPY_PUT);
    state.ResumeTiming();
  }
  state.SetLabel(ui::menubar[menu].title);
  tear_down();
}
BENCHMARK(MenuOpen)->DenseRange(0, ui::menu_count - 1)->Unit(benchmark::kMicrosecond);

void MenuInteraction(benchmark::State& state) {
  set_up();
  const int menu = int(state.range(0));
  const int x = ui::menubar[menu].title_box[0] + 10;
  for (auto _ : state) {
    platform::headless_move(x, 5);
    platform::headless_buttons(platform::k_button_right);
    platform::mouse_right_down();
    platform::headless_move(x + 1, 5, 1);
    platform::headless_buttons(0, 1);
    int picked_menu, picked_item;
    benchmark::DoNotOptimize(ui::menubar_run(picked_menu, picked_item));
  }
  state.SetLabel(ui::menubar[menu].title);
  tear_down();
}
BENCHMARK(MenuInteraction)->DenseRange(0, ui::menu_count - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
