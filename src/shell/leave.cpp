/*
 * Both ways out end in a throw of ProgramExit, so the stack unwinds and destructors run on the way
 * to the catch. leave_program goes in a fixed order: graphics down, text console cleared, then
 * colours and text.
 */
#include "shell/leave.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "ui/message_box.h"

namespace {

constexpr int k_yellow = 14;
constexpr int k_white = 15;
constexpr int k_grey = 7;

void close_graphics() {
  platform::mouse_off();
  // clearviewport clears just the current viewport, so it is first widened to the whole surface.
  gfx::setviewport(0, 0, gfx::getmaxx(), gfx::getmaxy(), 1);
  gfx::clearviewport();
  ui::graphics_active = false;
}

}  // namespace

void print_banner() {
  platform::console_set_color(k_yellow);
  // %-7.7s pads or cuts the version to seven characters; "1.50.00" fits exactly.
  platform::console_printf(stdout, "\nCANVORA.EXE v%-7.7s - ", program_version);
  platform::console_set_color(k_white);
  platform::console_write(stdout, "A graphical Script Language Paint Program/Editor.\n\r");
  platform::console_set_color(k_grey);
}

void leave_program(int code) {
  if (ui::graphics_active) close_graphics();
  platform::console_clear(stdout);
  platform::console_set_background(0);
  platform::console_set_color(k_grey);
  platform::console_write(stdout, "\n\r");
  if (code == 0) {
    platform::console_set_color(k_white);
    platform::console_write(stdout, "\n\rThank you for using ");
    platform::console_set_color(k_yellow);
    platform::console_write(stdout, "Canvora\n\r\n\r");
    platform::console_set_color(k_grey);
  }
  throw ProgramExit{code};
}

void end_program_now(int code) { throw ProgramExit{code}; }
