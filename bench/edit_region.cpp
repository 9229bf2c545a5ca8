// The Edit Region tool on the 2,000-object mixed workload: one drag step of a moved or
// stretched object as the tool finishes it (the object changed, the full redraw, the selection
// box drawn again), and the search for the object nearest to a click.

#include <benchmark/benchmark.h>

#include "objedit/edit_region.h"
#include "platform/graphics.h"
#include "render/renderer.h"
#include "scene/scene.h"
#include "workload.h"

namespace {

// The object in the middle of the scene that has points.
ListNode* middle_object_with_points() {
  ListNode* n = list_nth(Scene.head, Scene.count / 2);
  while (n && !object_point_count(*static_cast<SceneObject*>(n->payload))) n = n->next;
  return n;
}

void move_step_redraw(benchmark::State& state) {
  if (!load_mix(int(state.range(0)))) {
    state.SkipWithError("could not make or read the workload with bench/mix.py");
    return;
  }
  ListNode* node = middle_object_with_points();
  if (!node) {
    state.SkipWithError("the workload has no object with points");
    return;
  }
  SceneObject& object = *static_cast<SceneObject*>(node->payload);
  int dx = 1;
  for (auto _ : state) {
    move_object(object, dx, dx);
    dx = -dx;
    RedrawScene(0);
    const EditBox box = ObjectBox(node);
    SelectionBox(object, box, box_degenerate(box));
  }
  scene_clear();
}
BENCHMARK(move_step_redraw)->Arg(2000)->Unit(benchmark::kMillisecond);

void nearest_object(benchmark::State& state) {
  if (!load_mix(int(state.range(0)))) {
    state.SkipWithError("could not make or read the workload with bench/mix.py");
    return;
  }
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindNearestObject(x, 175, Scene.head));
    x = (x + 97) % 640;
  }
  scene_clear();
}
BENCHMARK(nearest_object)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
