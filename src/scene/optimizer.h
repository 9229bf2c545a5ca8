#pragma once
// The scene optimizer: removes attribute commands that no later object depends on, and
// repeated attribute commands that set what is already set, without changing the picture.

#include <cstdint>

#include "scene/scene.h"

// What the editor shows around an optimization that removes something (the "Now optimizing
// your Scene." window, then the redraw); null members do nothing. Installed by the toolkit.
struct OptimizerHooks {
  void (*first_removal)();  // before the first command is removed
  void (*finished)();       // after the last scan, when something was removed
  void (*redraw)();         // interactive entry, after its message, when something was removed
};
extern OptimizerHooks optimizer_hooks;

// Scans made by the last optimize_scene: every scan counts, the last fruitless one of each
// phase included (a scene with nothing to remove takes 2).
extern int optimizer_passes;

// Optimizes list and returns the number of commands removed. With silent 0 it is the
// interactive command: an empty list gives "There is no Scene to optimize", the result is
// shown ("The scene is already optimized" or the counted message). With silent set it shows
// nothing. scene_modified is not touched.
int32_t optimize_scene(LinkedList* list, int silent);
