// vgx view FILE [--scale N] [--aspect]: shows a script in a window as the editor first shows it
// after loading. F10 redraws, Shift-F10 redraws step by step, Escape or closing quits.

#include <cstdio>

#include "apps/vgx/render_file.h"
#include "apps/vgx/verbs.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl_backend.h"
#include "render/renderer.h"

namespace vgx {

namespace {

constexpr int k_scan_shift_f10 = platform::k_scan_shift_f1 + 9;

int step_wait() { return platform::wait_click_or_key(); }

// Runs until Escape or a close request.
void view_loop() {
  while (!platform::close_requested()) {
    if (platform::key_read_upper()) return;
    int scan = platform::g_toolkit.last_key_scan;
    if (scan == platform::k_scan_f10) RedrawScene(0);
    if (scan == k_scan_shift_f10) RedrawScene(1);
  }
}

}  // namespace

void reset_devices() {
  platform::toolkit_state_reset();
  platform::mouse_reset();
}

int open_window(std::string_view verb, const Args& args) {
  long scale = 0;
  if (args.has("--scale") && !parse_int(args.value("--scale"), 1, 8, scale))
    return usage_error(verb, "--scale takes a whole number from 1 to 8");
  // The devices come first, as in the editor's start-up, so that the first display can move
  // the pointer; the window stays hidden until something is drawn.
  platform::WindowOptions options{int(scale), args.has("--aspect") ? 1 : 0, 0};
  std::string error;
  if (!platform::sdl_install(options, error)) {
    std::fprintf(stderr, "vgx: %s\n", error.c_str());
    return exit_usage;
  }
  reset_devices();
  set_step_wait(step_wait);
  return exit_ok;
}

int run_view(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, k_window_options, args, error)) return usage_error("view", error);
  if (args.positional.size() != 1) return usage_error("view", "view takes one FILE");
  if (int code = open_window("view", args); code != exit_ok) return code;
  RenderOptions first_display{0, 0, 0, 1, 0};
  if (int code = load_and_show(args.positional[0], first_display); code != exit_ok) {
    platform::set_backend(nullptr);
    return code;
  }
  platform::mouse_on();
  view_loop();
  platform::set_backend(nullptr);
  return exit_ok;
}

}  // namespace vgx
