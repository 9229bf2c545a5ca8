#include "shell/main_loop.h"

#include "platform/backend.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/toolkit_state.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "render/status_bar.h"
#include "render/toolbox.h"
#include "shell/key_dispatch.h"
#include "shell/recovery.h"
#include "styles/grid_snap.h"
#include "tools/text_tools.h"
#include "tools/tool_framework.h"
#include "ui/menubar.h"
#include "ui/text_field.h"

namespace shell {

namespace {

// Reads the waiting key, if any, and runs its command. Returns 1 when a key was read.
int key_pass() {
  last_key = {};
  if (!platform::bios_key_waiting()) return 0;
  const int shift = platform::key_shift_state();
  platform::key_read_upper();
  last_key = {platform::g_toolkit.last_key_char, platform::g_toolkit.last_key_scan, shift};
  dispatch_key(last_key.scan, last_key.ch, last_key.shift);
  return 1;
}

void confine_to_mouse_borders() {
  const MouseBorders& b = drawing_state.mouse_borders;
  platform::mouse_set_limits(b.left, b.top, b.right, b.bottom);
}

// A right press: the menubar over the whole screen, then the pick's command.
void menu_pass() {
  platform::mouse_full_limits();
  int menu = -1, item = -1;
  if (ui::menubar_run(menu, item)) dispatch_menu(menu, item);
  confine_to_mouse_borders();
}

// The mouse side of a pass: the menubar, the toolbox, else the current tool. Returns 1 when
// something happened.
int mouse_pass() {
  confine_to_mouse_borders();
  int x = 0, y = 0;
  const int buttons = platform::mouse_read(x, y);
  if (buttons & platform::k_button_right) {
    menu_pass();
    return 1;
  }
  if (buttons & platform::k_button_left) {
    int button = -1;
    const int taken = ToolboxClick(x, y, button);
    if (taken == toolbox_button) run_toolbox_button(button);
    if (taken) {
      // The close box hides the toolbox too; its menu item follows.
      ui::menu_check(ui::menu_options, ui::options_menu::toolbox, toolbox.visible);
      return 1;
    }
  }
  return RubberBandDriver(x, y, buttons);
}

}  // namespace

int main_loop_pass() {
  const int key = key_pass();
  const int mouse = mouse_pass();
  recovery_tick();
  if (platform::input_over() && !platform::bios_key_waiting()) return 0;
  if (!key && !mouse) platform::wait_idle();
  return 1;
}

void main_loop() {
  ui::g_text_field.alt_text_hook = alt_text_for_key;
  set_text_variable_hook(alt_text_for_key);
  set_drawing_refresh(RefreshStatusBar);
  set_redraw_overlays(overlays_after_redraw);
  set_redraw_grid(styles::grid_lines_for_redraw);
  set_grid_snap_hook(styles::snap_to_grid);
  while (main_loop_pass()) {
  }
}

}  // namespace shell
