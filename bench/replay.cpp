// The replay alone: ReplayScene over the mixed workload of bench/mix.py, read once into the
// Scene as vgx render reads it. Each iteration clears the page and replays every object.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/vgx/render_file.h"
#include "platform/graphics.h"
#include "render/renderer.h"
#include "scene/scene.h"
#include "script/reader.h"

namespace {

// Loads the workload of n primitives into the Scene; 0 when it could not be made or read.
int load_mix(int n) {
  const std::string path = "/tmp/canvora_bench_replay_" + std::to_string(n) + ".vgx";
  const std::string command = std::string("python3 ") + CANVORA_SHARED_DIR + "/bench/mix.py " +
                              std::to_string(n) + " " + path;
  if (std::system(command.c_str()) != 0) return 0;
  reset_editor_state();
  reader.follow = FollowedState{};
  const int loaded = load_script_file(path.c_str());
  std::remove(path.c_str());
  if (loaded != 1) return 0;
  apply_followed_state(reader.follow);
  return 1;
}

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
