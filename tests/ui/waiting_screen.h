#pragma once
// The screen as a modal piece shows it while it waits for input that never comes: the headless
// backend with its end-of-input check wrapped, so that the last wait before a loop gives up
// leaves a copy of the page behind.

#include <cstddef>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "ui/toolkit_fixture.h"

namespace toolkit_test {

inline Snapshot& waiting_screen() {
  static Snapshot screen;
  return screen;
}

inline int snapshot_then_end_input() {
  waiting_screen() = snapshot();
  return platform::headless_pending() == 0;
}

// Makes the wrapped headless backend current (call before queueing input).
inline void watch_waiting_screen() {
  platform::headless_install();
  static platform::Backend watching = platform::current_backend();
  watching.input_ended = snapshot_then_end_input;
  platform::set_backend(&watching);
  waiting_screen().clear();
}

// Puts the saved waiting screen back onto page 0, for a golden comparison.
inline void show_waiting_screen() {
  const Snapshot& s = waiting_screen();
  for (size_t i = 0; i < s.size(); ++i)
    gfx::putpixel(int(i % gfx::k_screen_width), int(i / gfx::k_screen_width), s[i]);
}

}  // namespace toolkit_test
