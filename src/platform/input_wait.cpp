#include "platform/input_wait.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform {

int input_wait_over() {
  if (close_requested()) return 1;
  const Backend& b = current_backend();
  return b.input_ended && b.input_ended();
}

// The text fields ask under this name.
int input_over() { return input_wait_over(); }

void wait_left_release() {
  while (mouse_left_down() && !input_wait_over()) {
  }
}

void wait_idle() {
  if (bios_key_waiting() || g_device.buttons) return;
  time_wait_ms(k_idle_wait_ms);
}

int wait_click_or_key() {
  wait_left_release();  // a button still held from before is not a new click
  for (;;) {
    if (bios_key_waiting()) return key_read_upper();
    if (input_wait_over()) return 1;
    if (mouse_left_down()) break;
  }
  wait_left_release();
  return close_requested() ? 1 : 0;
}

}  // namespace platform
