/*
 * Sends a help topic to the installed hook, or to a plain window when there is none.
 * show_help_topic is the entry; its fallback, show_help_text, opens help_text_window, waits for a
 * key or click and closes the window again. The text comes from the registered source, split_lines
 * cuts it to size, and the window is measured from the resulting lines. The hook and the source
 * are two globals that may be set in either order; with no source the plain window only beeps.
 */
#include "ui/help_hook.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "ui/draw.h"
#include "ui/window.h"

namespace ui {

namespace {

constexpr int k_max_columns = 74;  // with the margins, the width of the screen
constexpr int k_max_lines = 30;
constexpr int k_line_height = 10;
constexpr int k_margin_x = 20;
constexpr int k_margin_y = 16;

HelpHook g_help_hook = nullptr;
HelpTextSource g_help_text_source = nullptr;

// The text's lines, a carriage return and line feed pair ending one line; each line cut to what
// the window can hold, and no more lines than fit on the screen.
std::vector<std::string> split_lines(const char* text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* p = text;; ++p) {
    if (*p && *p != '\n' && *p != '\r') {
      // Characters past column 74 are dropped, not wrapped onto a new line.
      if (int(line.size()) < k_max_columns) line += *p;
      continue;
    }
    if (*p == '\r' && p[1] == '\n') ++p;
    lines.push_back(line);
    line.clear();
    // The terminating NUL has just stored its line too, so an unfinished last line is kept and an
    // empty text still gives one line.
    if (!*p || int(lines.size()) == k_max_lines) break;
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

void set_help_hook(HelpHook hook) { g_help_hook = hook; }

void set_help_text_source(HelpTextSource source) { g_help_text_source = source; }

int show_help_topic(int topic) {
  if (topic <= 0) {
    platform::beep_error();
    return 0;
  }
  (g_help_hook ? g_help_hook : show_help_text)(topic);
  return 1;
}

void show_help_text(int topic) {
  Window* window = help_text_window(topic);
  if (!window) return;
  platform::wait_click_or_key();
  window_close(window);
}

Window* help_text_window(int topic) {
  const char* text = g_help_text_source ? g_help_text_source(topic) : nullptr;
  if (!text) {
    platform::beep_error();
    return nullptr;
  }
  const std::vector<std::string> lines = split_lines(text);
  size_t columns = 0;
  for (const std::string& line : lines) columns = std::max(columns, line.size());
  const ToolkitDrawing& t = g_toolkit_drawing;
  const int width = std::max(int(columns) * t.char_width + 2 * k_margin_x, 120);
  // Three lines take 3 * 10 + 2 * 16 + 5 = 67 pixels; the last 5 are the extra gap under the
  // title.
  const int height = int(lines.size()) * k_line_height + 2 * k_margin_y + k_line_height / 2;
  const int x = (gfx::getmaxx() + 1 - width) / 2, y = (gfx::getmaxy() + 1 - height) / 2;
  Window* window = window_open(x, y, width, height, 0, 7, window_style_box);
  if (!window) {
    platform::beep_error();
    return nullptr;
  }
  platform::mouse_off();
  const SurfaceAttributes saved = surface_attributes_enter();
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  int line_y = y + k_margin_y;
  for (size_t i = 0; i < lines.size(); ++i) {
    gfx::setcolor(i == 0 ? 1 : 0);  // the title in blue
    gfx::outtextxy(x + k_margin_x, line_y, lines[i].c_str());
    line_y += k_line_height + (i == 0 ? k_line_height / 2 : 0);
  }
  surface_attributes_leave(saved);
  platform::mouse_on();
  return window;
}

}  // namespace ui
