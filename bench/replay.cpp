// The replay alone: ReplayScene over the mixed workload of bench/mix.py, read once into the
// Scene as vgx render reads it. Each iteration clears the page and replays every object.

#include <benchmark/benchmark.h>

#include "platform/graphics.h"
#include "render/renderer.h"
#include "scene/scene.h"
#include "workload.h"

namespace {

void replay_mix(benchmark::State& state) {
  if (!load_mix(int(state.range(0)))) {
    state.SkipWithError("could not make or read the workload with bench/mix.py");
    return;
  }
  for (auto _ : state) {
    gfx::cleardevice();
    ReplayScene(0);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * Scene.count);
  scene_clear();
}
BENCHMARK(replay_mix)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
