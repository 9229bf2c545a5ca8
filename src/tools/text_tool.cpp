#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "render/drawing_state.h"
#include "render/toolbox.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "tools/text_tools.h"
#include "tools/tool_framework.h"
#include "ui/help_hook.h"
#include "ui/message_box.h"

namespace {

constexpr int k_topic_text = 88;
constexpr int k_scan_alt_v = 47;
constexpr int k_hover_colour = 13;
constexpr int k_caret_colour = 8;

ui::AltTextHook g_variable_hook = nullptr;

struct Point {
  int x, y;
};

// One typed character with the screen that lay under it.
struct TypedChar {
  char ch;
  int x, y, width;
  std::vector<uint8_t> under;
};

struct TextLine {
  Point start, write;
  int cw, ch;  // the character box: "W" in the current font and size
  std::vector<TypedChar> typed;
};

// An XOR rectangle of the character box at p: a second call takes it off again.
void xor_box(Point p, int cw, int ch, int colour) {
  platform::mouse_off();
  gfx::setwritemode(gfx::XOR_PUT);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  gfx::setcolor(colour);
  gfx::rectangle(p.x, p.y, p.x + cw - 1, p.y + ch - 1);
  apply_line_state();
  platform::mouse_on();
}

void caret(const TextLine& line) { xor_box(line.write, line.cw, line.ch, k_caret_colour); }

int in_visible_toolbox(Point p) {
  return toolbox.on_screen && p.x >= toolbox.left && p.x <= toolbox.left + k_toolbox_width &&
         p.y >= toolbox.top && p.y <= toolbox.top + k_toolbox_height;
}

// The hover box follows the pointer until something happens. Returns 1 with the press point in
// p when a left press (outside the toolbox) was released, 0 when the pass belongs to the main
// loop again (a key, a right press, a press on the toolbox, the end of input).
int hover(Point& p, int cw, int ch) {
  ReadSnappedMouse(p.x, p.y);
  xor_box(p, cw, ch, k_hover_colour);
  for (;;) {
    if (platform::bios_key_waiting() || platform::input_over()) break;
    Point n = p;
    const int buttons = ReadSnappedMouse(n.x, n.y);
    if (buttons & platform::k_button_right) break;
    if (buttons & platform::k_button_left) {
      if (in_visible_toolbox(n)) break;
      xor_box(p, cw, ch, k_hover_colour);
      p = n;
      platform::wait_left_release();
      return 1;
    }
    if (n.x == p.x && n.y == p.y) {
      platform::wait_idle();
      continue;
    }
    xor_box(p, cw, ch, k_hover_colour);
    p = n;
    xor_box(p, cw, ch, k_hover_colour);
  }
  xor_box(p, cw, ch, k_hover_colour);
  return 0;
}

void restore_last(TextLine& line) {
  const TypedChar& c = line.typed.back();
  platform::mouse_off();
  gfx::putimage(c.x, c.y, c.under.data(), gfx::COPY_PUT);
  platform::mouse_on();
  line.write.x -= c.width;
  line.typed.pop_back();
}

void restore_all(TextLine& line) {
  while (!line.typed.empty()) restore_last(line);
}

// Saves the area under the next character, draws it and advances. 0 when the area could not
// be kept (the line is then restored away).
int type_char(TextLine& line, char ch) {
  const char text[2] = {ch, 0};
  TypedChar c{ch, line.write.x, line.write.y, gfx::textwidth(text), {}};
  const int right = std::min(c.x + c.width, gfx::getmaxx());
  const int bottom = std::min(c.y + 2 * line.ch, gfx::getmaxy());
  const unsigned size = gfx::imagesize(c.x, c.y, right, bottom);
  if (size == 0xFFFF) {
    report_no_memory(long(size), "more text");
    restore_all(line);
    return 0;
  }
  c.under.resize(size);
  platform::mouse_off();
  gfx::getimage(c.x, c.y, right, bottom, c.under.data());
  apply_line_state();
  gfx::outtextxy(c.x, c.y, text);
  platform::mouse_on();
  line.write.x += c.width;
  line.typed.push_back(std::move(c));
  return 1;
}

// Appends the line's "@" and moves the pointer one line down when there is room.
void finish_line(TextLine& line) {
  if (line.typed.empty()) return;
  std::string text;
  for (const TypedChar& c : line.typed) text += c.ch;
  const int16_t at[2] = {int16_t(line.start.x), int16_t(line.start.y)};
  if (!emit_font_attributes() || !scene_add_command(kind_text_at, 2, at, text.c_str())) {
    report_no_memory(long(text.size()) + 16, "Text Object");
    return;
  }
  line.typed.clear();
  if (line.start.y + line.ch < gfx::getmaxy())
    platform::mouse_move_to(line.start.x, line.start.y + line.ch + 2);
}

// Feeds the text of a text variable as if typed, when it fits before the right edge.
void feed_variable(TextLine& line, int shift) {
  const char* text = g_variable_hook ? g_variable_hook(0, k_scan_alt_v, shift) : nullptr;
  if (!g_variable_hook) platform::beep_short();
  if (!text || !*text) return;
  if (line.write.x + gfx::textwidth(text) > gfx::getmaxx()) {
    ui::msg_box(0, "Cannot fit text variable into text line");
    return;
  }
  for (const char* c = text; *c; ++c)
    if (!type_char(line, *c)) return;
}

enum LineEnd { line_next, line_stop };

// One line from line.start: keys until Enter (line_next) or Escape, the right edge, the end of
// input (line_stop). The caret is off the screen when it returns.
LineEnd type_line(TextLine& line) {
  line.write = line.start;
  apply_line_state();
  caret(line);
  for (;;) {
    if (!platform::bios_key_waiting()) {
      if (platform::input_over()) {
        caret(line);
        restore_all(line);
        return line_stop;
      }
      platform::wait_idle();
      continue;
    }
    const int shift = platform::key_shift_state();
    const uint16_t key = platform::bios_key_read();
    const int scan = key >> 8, ch = key & 0xFF;
    caret(line);
    if (scan == platform::k_scan_f1 && ch == 0) {
      ui::show_help_topic(k_topic_text);
    } else if (scan == k_scan_alt_v && ch == 0 && (shift & platform::k_alt_mask)) {
      feed_variable(line, shift);
    } else if (scan == platform::k_scan_backspace) {
      if (line.typed.empty()) platform::beep_short();
      else restore_last(line);
    } else if (scan == platform::k_scan_escape || ch == platform::k_char_escape) {
      restore_all(line);
      return line_stop;
    } else if (scan == platform::k_scan_enter && (ch == '\r' || ch == '\n')) {
      finish_line(line);
      return line_next;
    } else if (ch >= 1 && ch <= 255) {
      if (!type_char(line, char(ch))) return line_stop;
    }
    if (line.write.x >= gfx::getmaxx()) {
      finish_line(line);
      return line_stop;
    }
    caret(line);
  }
}

// The end of every call: COPY, a solid thin line and the default justification again.
void end_call() {
  reset_tool_state();
  gfx::settextjustify(0, 0);
}

}  // namespace

void set_text_variable_hook(ui::AltTextHook hook) { g_variable_hook = hook; }

void text_tool() {
  apply_line_state();
  TextLine line{};
  line.cw = gfx::textwidth("W");
  line.ch = gfx::textheight("W");
  Point p{};
  const int pressed = driver_buttons(p.x, p.y) & platform::k_button_left;
  if (!pressed && !hover(p, line.cw, line.ch)) {
    end_call();
    return;
  }
  if (pressed) platform::wait_left_release();
  const int aside = overlays_aside();
  platform::mouse_move_to(p.x, p.y);
  line.start = p;
  while (type_line(line) == line_next) {
    ReadSnappedMouse(line.start.x, line.start.y);
    line.typed.clear();
  }
  end_call();
  platform::mouse_on();
  if (aside) overlays_back();
}
