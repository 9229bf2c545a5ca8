#include "platform/input_wait.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform {

namespace {

void wait_left_released() {
  while (mouse_left_down() && !input_over()) {
  }
}

}  // namespace

int input_over() {
  if (close_requested()) return 1;
  const Backend& b = current_backend();
  return b.input_ended && b.input_ended();
}

int wait_click_or_key() {
  wait_left_released();  // a button still held from before is not a new click
  for (;;) {
    if (bios_key_waiting()) return key_read_upper();
    if (input_over()) return 1;
    if (mouse_left_down()) break;
  }
  wait_left_released();
  return close_requested() ? 1 : 0;
}

}  // namespace platform
