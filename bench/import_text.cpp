// Import Text of a 256-line file into a full-screen rectangle in the small font: the file read,
// its lines wrapped, the block drawn and appended to the scene.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "render/drawing_state.h"
#include "scene/scene.h"
#include "tools/text_tools.h"

namespace {

// 256 lines of prose, each wider than the screen.
std::string make_file() {
  char tmpl[] = "/tmp/canvora_bench_import_XXXXXX";
  const int fd = mkstemp(tmpl);
  if (fd < 0) return {};
  FILE* f = fdopen(fd, "wb");
  for (int i = 0; i < 256; ++i)
    std::fprintf(f, "Line %d of the imported text, long enough that the wrap has work to do on "
                    "every one of them: words, more words - and a full stop.\r\n", i);
  std::fclose(f);
  return tmpl;
}

void import_full_screen(benchmark::State& state) {
  const std::string path = make_file();
  gfx::initgraph();
  reset_drawing_state();
  drawing_state.font = gfx::SMALL_FONT;
  drawing_state.char_size = 1;
  for (auto _ : state) {
    if (!ImportText(path.c_str(), 0, 0, 639, 349)) state.SkipWithError("nothing imported");
    state.PauseTiming();
    gfx::cleardevice();
    scene_clear();
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
}
BENCHMARK(import_full_screen)->Unit(benchmark::kMillisecond);

}  // namespace
