#include "platform/input_wait.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform {

int input_over() {
  if (close_requested()) return 1;
  const Backend& b = current_backend();
  return b.input_ended && b.input_ended();
}


void wait_left_release() {
  while (mouse_left_down() && !input_over()) {
  }
}

void wait_idle() {
  // The pointer as the caller last read it: a change from it ends the wait.
  const int x0 = g_device.x, y0 = g_device.y, buttons0 = g_device.buttons;
  for (int ms = 0; ms < k_idle_wait_ms; ++ms) {
    if (bios_key_waiting() || input_over()) return;
    int x = 0, y = 0;
    if (mouse_read(x, y) != buttons0 || x != x0 || y != y0) return;
    time_wait_ms(1);
  }
}

int wait_click_or_key() {
  wait_left_release();  // a button still held from before is not a new click
  for (;;) {
    if (bios_key_waiting()) return key_read_upper();
    if (input_over()) return 1;
    if (mouse_left_down()) break;
  }
  wait_left_release();
  return close_requested() ? 1 : 0;
}

}  // namespace platform
