#include "ui/text_field.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/help_hook.h"

namespace ui {

TextFieldState g_text_field{1, nullptr};

void text_field_state_reset() { g_text_field = {1, nullptr}; }

namespace {

constexpr int k_char_backspace = 8;
constexpr int k_char_enter = 13;

struct Key {
  int scan, ch, shift;
};

// One edit in progress.
struct Editor {
  const TextFieldArgs& args;
  int cw, ch;              // the default font's cell, as the toolkit measured it
  int cells;               // width of the field in cells
  int length, cursor;
  std::string start_text;  // what Escape restores
  std::string hook_text;   // text of the Alt hook still to be typed
  size_t hook_next;
  int alt_waiting;         // a key was left waiting by the Alt rule
};

char* text(Editor& e) { return e.args.buffer; }
int cell_x(const Editor& e, int index) { return e.args.x + index * e.cw; }
int box_top(const Editor& e) { return e.args.y - e.ch - 2; }
int box_bottom(const Editor& e) { return e.args.y + 4; }

void select_text_style() {
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
}

void fill_box(int x1, int y1, int x2, int y2, int colour) {
  gfx::setfillstyle(gfx::SOLID_FILL, colour);
  gfx::bar(x1, y1, x2, y2);
}

// Redraws the cells from index onward with run, each cell on its own background; a partial
// redraw must not touch the neighbouring cells.
void draw_run(Editor& e, int index, const char* run, int colour, int back) {
  const int n = int(std::strlen(run));
  if (n == 0) return;
  fill_box(cell_x(e, index), box_top(e), cell_x(e, index + n) - 1, box_bottom(e), back);
  gfx::setcolor(colour);
  gfx::outtextxy(cell_x(e, index), e.args.y + 2, run);
}

// The whole field: the blank line with its margin of 5 pixels each side, then the text.
void draw_field(Editor& e, int colour, int back) {
  fill_box(e.args.x - 5, box_top(e), cell_x(e, e.cells) + 4, box_bottom(e), back);
  gfx::setcolor(colour);
  gfx::outtextxy(e.args.x, e.args.y + 2, text(e));
}

// The rest of the text from index, followed by a space over the cell it vacated.
void draw_rest(Editor& e, int index) {
  std::string rest = std::string(text(e) + index) + " ";
  draw_run(e, index, rest.c_str(), e.args.edit_text, e.args.edit_back);
}

// Inverts the cursor's pixels; doing it twice restores the screen. Insert mode covers the
// whole cell, overwrite mode a bar of three rows under it.
void toggle_cursor(Editor& e) {
  const int x1 = cell_x(e, e.cursor);
  const int y1 = g_text_field.insert_mode ? e.args.y - e.ch + 1 : e.args.y + 1;
  const int y2 = g_text_field.insert_mode ? e.args.y + 1 : e.args.y + 3;
  for (int y = y1; y <= y2; ++y) {
    if (y < 0 || y > gfx::getmaxy()) continue;
    for (int x = x1; x < x1 + e.cw; ++x) {
      if (x < 0 || x > gfx::getmaxx()) continue;
      gfx::putpixel(x, y, int(gfx::getmaxcolor() - gfx::getpixel(x, y)));
    }
  }
}

// The next key: from the hook's text, else from the keyboard. Returns 0 when no key can come
// any more (the window closes or the input has ended).
int next_key(Editor& e, Key& key) {
  if (e.hook_next < e.hook_text.size()) {
    key = {0, static_cast<unsigned char>(e.hook_text[e.hook_next++]), 0};
    return 1;
  }
  while (!platform::bios_key_waiting()) {
    if (platform::input_over()) return 0;
    platform::wait_idle();
  }
  const int shift = platform::bios_shift_state();
  // Without a hook an Alt key belongs to the caller: it stays waiting and ends the field.
  if (!g_text_field.alt_text_hook && (shift & platform::k_alt_mask)) {
    e.alt_waiting = 1;
    key = {platform::k_scan_enter, k_char_enter, shift};
    return 1;
  }
  const uint16_t code = platform::bios_key_read();
  key = {code >> 8, code & 0xFF, shift};
  return 1;
}

void start(Editor& e) {
  e.start_text = text(e);
  if (int(e.start_text.size()) > e.args.max_length) text(e)[e.args.max_length] = '\0';
  e.length = e.cursor = int(std::strlen(text(e)));
  e.hook_text.clear();
  e.hook_next = 0;
  platform::mouse_off();
  draw_field(e, e.args.edit_text, e.args.edit_back);
}

void restore_start_text(Editor& e) {
  std::memcpy(text(e), e.start_text.c_str(), e.start_text.size() + 1);
}

int finish(Editor& e, int result) {
  draw_field(e, e.args.final_text, e.args.final_back);
  platform::mouse_on();
  return result;
}

// Enter, Tab and a filter's accept: 0 when editing goes on.
int accept(Editor& e, const Key& key) {
  if (e.length == 0 && !e.args.empty_allowed) {
    if (e.alt_waiting) platform::bios_key_read();
    e.alt_waiting = 0;
    platform::beep_short();
    return 0;
  }
  if (key.scan != platform::k_scan_tab) return finish(e, k_field_accepted);
  return finish(e, (key.shift & platform::k_shift_mask) ? k_field_previous : k_field_next);
}

void backspace(Editor& e) {
  char* t = text(e);
  if (e.cursor == e.length) {
    fill_box(cell_x(e, e.cursor - 1), box_top(e), cell_x(e, e.cursor) - 1, box_bottom(e),
             e.args.edit_back);
    t[--e.length] = '\0';
    --e.cursor;
    return;
  }
  std::memmove(t + e.cursor - 1, t + e.cursor, size_t(e.length - e.cursor + 1));
  --e.length;
  --e.cursor;
  draw_rest(e, e.cursor);
}

void delete_under_cursor(Editor& e) {
  char* t = text(e);
  std::memmove(t + e.cursor, t + e.cursor + 1, size_t(e.length - e.cursor));
  --e.length;
  draw_rest(e, e.cursor);
}

// Left, Right, Home, End: 1 when the key was one of them.
int move_cursor(Editor& e, const Key& key) {
  int target;
  if (platform::key_is_left(key.scan, key.ch)) {
    target = e.cursor - 1;
  } else if (platform::key_is_right(key.scan, key.ch)) {
    target = e.cursor + 1;
  } else if (platform::key_is_home(key.scan, key.ch)) {
    target = 0;
  } else if (platform::key_is_end(key.scan, key.ch)) {
    target = e.length;
  } else {
    return 0;
  }
  if (target < 0 || target > e.length || target == e.cursor)
    platform::beep_short();
  else
    e.cursor = target;
  return 1;
}

int takes_character(const Editor& e, int ch) {
  if (e.args.char_class == k_field_any) return 1;
  if (e.args.char_class != k_field_digits) return 0;
  if (ch >= '0' && ch <= '9') return 1;
  platform::beep_short();
  return 0;
}

// A typed character: 1 when the field filled up with auto-advance on.
int type_character(Editor& e, int ch) {
  if (!takes_character(e, ch)) return 0;
  char* t = text(e);
  if (e.cursor >= e.args.max_length) {
    platform::beep_short();
    return 0;
  }
  if (!g_text_field.insert_mode || e.cursor == e.length) {
    t[e.cursor] = char(ch);
    if (e.cursor == e.length) t[++e.length] = '\0';
    const char cell[2] = {char(ch), '\0'};
    draw_run(e, e.cursor, cell, e.args.edit_text, e.args.edit_back);
  } else {
    if (e.length >= e.args.max_length) {
      platform::beep_short();
      return 0;
    }
    std::memmove(t + e.cursor + 1, t + e.cursor, size_t(e.length - e.cursor + 1));
    t[e.cursor] = char(ch);
    ++e.length;
    draw_run(e, e.cursor, t + e.cursor, e.args.edit_text, e.args.edit_back);
  }
  ++e.cursor;
  return e.args.auto_advance && e.cursor == e.args.max_length;
}

// The Alt hook's text for key, queued to be typed; 1 when the hook took the key.
int offer_to_hook(Editor& e, const Key& key) {
  if (!g_text_field.alt_text_hook) return 0;
  const char* typed = g_text_field.alt_text_hook(key.ch, key.scan, key.shift);
  if (!typed) return 0;
  if (int(std::strlen(typed)) > e.args.max_length - e.length) {
    platform::msg_box(-1, "Text too wide to fit");
    select_text_style();
    return 1;
  }
  e.hook_text = typed;
  e.hook_next = 0;
  return 1;
}

void show_help(const Editor& e) {
  show_help_topic(e.args.help_topic);
  select_text_style();
}

enum class Step { go_on, finished, restart };

// One key of the loop, the cursor removed. Sets result when the edit ends.
Step handle_key(Editor& e, const Key& key, int& result) {
  if (key.scan == platform::k_scan_f1) {
    show_help(e);
    return Step::go_on;
  }
  if (key.ch == k_char_backspace) {
    if (e.cursor > 0) {
      backspace(e);
    } else if (e.args.auto_advance) {
      platform::mouse_on();
      result = k_field_previous;
      return Step::finished;
    } else {
      platform::beep_short();
    }
    return Step::go_on;
  }
  if (key.scan == platform::k_scan_tab || key.scan == platform::k_scan_enter) {
    result = accept(e, key);
    return result ? Step::finished : Step::go_on;
  }
  if (move_cursor(e, key)) return Step::go_on;
  if (platform::key_is_insert(key.scan, key.ch)) {
    g_text_field.insert_mode = !g_text_field.insert_mode;
    return Step::go_on;
  }
  if (platform::key_is_delete(key.scan, key.ch)) {
    if (e.cursor < e.length)
      delete_under_cursor(e);
    else
      platform::beep_short();
    return Step::go_on;
  }
  if (key.ch == platform::k_char_escape) {
    restore_start_text(e);
    result = finish(e, k_field_cancelled);
    return Step::finished;
  }
  if (e.args.key_filter) {
    switch (e.args.key_filter(text(e), e.cursor, e.args.max_length, key.scan, key.ch)) {
      case k_filter_normal:
        break;
      case k_filter_accept:
        result = accept(e, key);
        return result ? Step::finished : Step::go_on;
      case k_filter_cancel:
        restore_start_text(e);
        result = finish(e, k_field_cancelled);
        return Step::finished;
      case k_filter_restart:
        return Step::restart;
      default:
        return Step::go_on;
    }
  }
  if (offer_to_hook(e, key)) return Step::go_on;
  if (key.ch > 0) {
    if (type_character(e, key.ch)) {
      result = finish(e, k_field_accepted);
      return Step::finished;
    }
    return Step::go_on;
  }
  platform::beep_short();
  return Step::go_on;
}

int field_fits(const TextFieldArgs& a, int cw) {
  if (!a.buffer || a.max_length < 0) return 0;
  if (a.max_length + (a.no_spare_cell ? 0 : 1) > k_field_max_cells) return 0;
  return a.x + a.max_length * cw <= gfx::getmaxx();
}

// The dialog module's form of the editor: the arguments one by one.
int edit_for_dialog(int x, int y, int char_class, int auto_advance, int no_spare_cell,
                    int empty_allowed, char* buffer, int max_length, int edit_text, int edit_back,
                    int final_text, int final_back, KeyFilter filter, int help_topic) {
  return text_field_edit({x, y, char_class, auto_advance, no_spare_cell, empty_allowed, buffer,
                          max_length, edit_text, edit_back, final_text, final_back, filter,
                          help_topic});
}

}  // namespace

void text_fields_install() { set_text_field_editor(edit_for_dialog); }

int text_field_edit(const TextFieldArgs& args) {
  const SurfaceAttributes saved = surface_attributes_enter();
  select_text_style();
  const int cw = g_toolkit_drawing.char_width;
  if (!field_fits(args, cw)) {
    surface_attributes_leave(saved);
    return k_field_no_room;
  }
  const int cells = args.max_length + (args.no_spare_cell ? 0 : 1);
  Editor e{args, cw, g_toolkit_drawing.char_height, cells, 0, 0, {}, {}, 0, 0};
  start(e);
  int result = 0;
  for (;;) {
    toggle_cursor(e);
    Key key;
    const int got = next_key(e, key);
    toggle_cursor(e);
    if (!got) {
      restore_start_text(e);
      result = finish(e, k_field_cancelled);
      break;
    }
    const Step step = handle_key(e, key, result);
    if (step == Step::finished) break;
    if (step == Step::restart) start(e);
  }
  surface_attributes_leave(saved);
  return result;
}

}  // namespace ui
