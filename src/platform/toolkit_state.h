#pragma once
// The toolkit's record of the mouse and keyboard: one instance for the whole program.

#include <cstdint>

namespace platform {

struct ToolkitState {
  int16_t mouse_present;  // 1 until mouse_reset finds no driver; every mouse call skips while 0
  int16_t driver_shown;   // the driver was told to show the pointer (and not yet to hide it)
  int16_t toolkit_shown;  // set by mouse_on, cleared by mouse_off: a flag, not a counter
  int16_t mouse_allowed;  // while 0 mouse_on does nothing (the text field editor owns the screen)
  int16_t limit_min_x, limit_min_y, limit_max_x, limit_max_y;  // last limits sent, -1 = none yet
  int16_t last_key_scan;  // last key seen by key_read_upper, -1 = none
  int16_t last_key_char;  // its character (letters upper-cased), -1 = none
};

extern ToolkitState g_toolkit;

// The state at program start: mouse present until asked, nothing shown, mouse allowed, no
// limits cached, no key seen.
void toolkit_state_reset();

}  // namespace platform
