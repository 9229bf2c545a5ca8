#pragma once
// Giving the pointer its limits back when a picker that confined it ends. (Knowing when no more
// input can come, and waiting for the left button's release, are platform/input_wait.h.)

#include "platform/mouse.h"

namespace ui {

// The pointer's limits, put back when a picker that confined the pointer ends.
struct PointerLimits {
  int x1, y1, x2, y2;
};
inline PointerLimits pointer_limits() {
  PointerLimits l{};
  platform::mouse_get_limits(l.x1, l.y1, l.x2, l.y2);
  return l;
}
// Limits never set (the cache still at -1) are the whole screen.
inline void set_pointer_limits(const PointerLimits& l) {
  if (l.x1 < 0 || l.y1 < 0 || l.x2 < l.x1 || l.y2 < l.y1) {
    platform::mouse_full_limits();
  } else {
    platform::mouse_set_limits(l.x1, l.y1, l.x2, l.y2);
  }
}

}  // namespace ui
