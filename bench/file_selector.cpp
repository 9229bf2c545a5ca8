// The file selector on a folder of 10,000 files: opening it (the listing read, sorted and
// drawn, then closed by a queued Escape) and scrolling its list by one page.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/toolkit_state.h"
#include "scene/scene.h"
#include "ui/background.h"
#include "ui/draw.h"
#include "ui/file_listing.h"
#include "ui/file_selector.h"
#include "ui/pick_list.h"

namespace {

// Fills a temporary folder with scripts and times two uses of the selector on it. Both benchmarks
// take the path from big_folder(), which builds the folder on its first call, and run
// fresh_toolkit() before touching the ui code. One drives the complete dialog through queued
// input; the other works on a pick list laid directly over the listing.
constexpr int k_files = 10000;

// A folder of k_files scripts, made once, removed at exit.
const std::string& big_folder() {
  static std::string root = [] {
    char tmpl[] = "/tmp/canvora_bench_files_XXXXXX";
    if (!mkdtemp(tmpl)) return std::string();
    for (int i = 0; i < k_files; i++) {
      char name[32];
      // 7919 and 10000 share no factor, so the names stay distinct but come out of order: i = 0,
      // 1, 2, 3 give 0, 7919, 5838, 3757.
      std::snprintf(name, sizeof name, "/F%07d.VGX", (i * 7919) % k_files);
      if (FILE* f = std::fopen((std::string(tmpl) + name).c_str(), "wb")) std::fclose(f);
    }
    return std::string(tmpl);
  }();
  // Initialised after root and so destroyed before it, while the path can still be read.
  static const struct Remover {
    ~Remover() {
      if (!root.empty()) std::filesystem::remove_all(root);
    }
  } remover;
  return root;
}

void fresh_toolkit() {
  gfx::initgraph();
  platform::headless_install();
  platform::toolkit_state_reset();
  ui::toolkit_drawing_reset();
  ui::clipbuf_create();
}

void BM_OpenFileSelector(benchmark::State& state) {
  const std::string& root = big_folder();
  fresh_toolkit();
  ui::FileDialog dialog;
  const int count = ui::file_dialog_init(dialog, ui::k_file_titles[0], true);
  char dir[ui::k_file_buffer_size], pattern[40] = "*.VGX", name[ui::k_file_buffer_size] = "";
  for (auto _ : state) {
    // The call gets dir as a writable buffer, so it is filled again for each pass.
    std::snprintf(dir, sizeof dir, "%s", root.c_str());
    platform::headless_key(platform::k_scan_escape, platform::k_char_escape, 0);
    benchmark::DoNotOptimize(
        ui::file_select(0, count, dialog.controls, 0, 40, dir, pattern, name));
  }
}
BENCHMARK(BM_OpenFileSelector)->Unit(benchmark::kMillisecond);

void BM_ScrollAPage(benchmark::State& state) {
  const std::string& root = big_folder();
  fresh_toolkit();
  LinkedList rows{};
  if (ui::file_listing_read(ui::file_search_spec(root, "*.VGX"), rows) != 1) {
    state.SkipWithError("cannot list the folder");
    return;
  }
  ui::PickList* list = ui::pick_list_create(89, 15, 458, 295, 35, 24, 49, 7, 10, &rows, 0,
                                            nullptr, nullptr, nullptr, 0, nullptr, 1);
  for (auto _ : state) {
    // Any result other than page sends the list back to row 0, so scrolling can go on for as many
    // passes as the library asks for.
    if (ui::pick_list_scroll_key(*list, platform::k_scan_page_down, 0) !=
        ui::PickKeyResult::page)
      ui::pick_list_scroll_to(*list, 0);
    ui::pick_list_draw_rows(*list);
  }
  // The list was created over rows, so it is released before them.
  ui::pick_list_free(list);
  ui::file_listing_free(rows);
}
BENCHMARK(BM_ScrollAPage)->Unit(benchmark::kMicrosecond);

}  // namespace
