#pragma once
// What the modal loops of the pickers share: knowing when no more input can come, so that a
// loop ends instead of waiting for ever, waiting for the left button's release, and giving the
// pointer its limits back.

#include "platform/backend.h"
#include "platform/mouse.h"

namespace ui {

// 1 when the window is being closed or the backend can deliver no further input: a modal loop
// then ends as if cancelled.
inline int modal_input_over() {
  if (platform::close_requested()) return 1;
  const platform::Backend& b = platform::current_backend();
  return b.input_ended && b.input_ended() ? 1 : 0;
}

// Waits until the left button is up (or no more input can come).
inline void wait_left_release() {
  while (platform::mouse_left_down() && !modal_input_over()) {
  }
}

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
