#include "ui/message_box.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/text_field.h"

namespace ui {

bool graphics_active = false;

namespace {

constexpr int k_box_colour = 7;  // frame and fill of every box
constexpr int k_text_colour = 0;
constexpr int k_text_baseline = 38;  // below the window's top
constexpr int k_button_row = -45;    // above the window's bottom
constexpr int k_widest_text = 60;    // characters of a message or question a box shows

constexpr const char* k_label_ok = "  ~O~K  ";
constexpr const char* k_label_help = " ~H~ELP ";
constexpr const char* k_label_yes = " ~Y~ES  ";
constexpr const char* k_label_no = "  ~N~O  ";

// The console colours of the text-mode error screens.
constexpr int k_console_label = 12;
constexpr int k_console_message = 14;
constexpr int k_console_detail = 7;

int cw() { return g_toolkit_drawing.char_width; }
int ch() { return g_toolkit_drawing.char_height; }

// A button of the row near the bottom: font 1 size 1, no frame, no help of its own.
Control text_button(int x, const char* label, int scan, int is_default) {
  return plain_button(x, k_button_row, label, 1, scan, is_default);
}

int button_width(const char* label) { return label_extent(label ? label : "", 1, 1).width; }

// The text a box shows: at most 60 characters on one line. Messages written for the console
// end in a line break, which the box must not draw as a glyph; inner breaks become spaces.
std::string box_text(const char* text) {
  std::string line = text ? text : "";
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return line.substr(0, k_widest_text);
}

Window* open_box(int x, int y, int width, int height) {
  Window* w = window_open(x, y, width, height, k_box_colour, k_box_colour, window_style_box);
  if (!w) platform::beep_error();
  return w;
}

// The text centred across the window, its baseline 38 pixels below the top.
void draw_centred_text(const Window& w, const std::string& text) {
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
  gfx::setcolor(k_text_colour);
  gfx::outtextxy(w.x + (w.width - gfx::textwidth(text.c_str())) / 2, w.y + k_text_baseline,
                 text.c_str());
}

// Runs the two buttons until one ends the box: its index, or -1 for Escape (and for the end of
// input). A press of the HELP button (help_index, -1 for none) shows the topic and goes on.
int run_buttons(Window* w, Control* buttons, int help_index, int topic) {
  dialog_draw(w, 2, buttons);
  for (;;) {
    const int index = dialog_run(w, 2, buttons, topic);
    if (index < 0 || index != help_index) return index;
    show_help_topic(topic);
  }
}

void console_bell() { std::fputc(7, stderr); }

void console_in(int colour, const std::string& text) {
  platform::console_set_color(colour);
  platform::console_write(stderr, text);
}

void console_wait() {
  console_in(k_console_detail, "Hit any key to quit: ");
  std::fflush(stderr);
  platform::console_wait_key();
  console_in(k_console_detail, "\n\n");
}

void console_error(const char* text) {
  console_bell();
  console_in(k_console_label, "\nERROR: ");
  console_in(k_console_message, text);
  console_in(k_console_detail, "\n\n");
  console_wait();
}

void console_sys_error(const char* text, const char* system_text) {
  console_bell();
  console_in(k_console_label, "\nERROR:   ");
  console_in(k_console_message, std::string(text) + "\n");
  if (*system_text) {  // a failure without an error number has no system text to show
    console_in(k_console_label, "\nMESSAGE: ");
    console_in(k_console_detail, std::string(system_text) + "\n");
  }
  console_in(k_console_detail, "\n");
  console_wait();
}

platform::MessageOutput g_console;

// Boxes open over boxes (a message while a box opens, or from its help); beyond this depth the
// message goes to the console, so that a failure that repeats on every opening cannot recurse
// without end.
constexpr int k_deepest_box = 4;
int g_box_depth = 0;

void box_output(int topic, const char* text) {
  if (!graphics_active || g_box_depth >= k_deepest_box) {
    g_console.box(topic, text);
    return;
  }
  ++g_box_depth;
  message_box_show(topic, text);
  --g_box_depth;
}

void error_output(const char* text) {
  if (graphics_active)
    platform::msg_box(k_topic_error, "ERROR: %s", text);
  else
    console_error(text);
}

void sys_error_output(const char* text, const char* system_text) {
  if (graphics_active)
    platform::msg_box(k_topic_sys_error, "ERROR: %s", text);
  else
    console_sys_error(text, system_text);
}

int edit_in_prompt(int x, int y, char* buffer, int max_length, int topic) {
  return text_field_edit({x, y, k_field_any, 0, 0, 1, buffer, max_length, 0, k_box_colour, 0,
                          k_box_colour, nullptr, topic});
}

}  // namespace

void message_boxes_install() {
  g_console = platform::message_output_console();
  platform::set_message_output({box_output, error_output, sys_error_output});
}

int message_box_show(int topic, const char* message) {
  const std::string text = box_text(message);
  platform::note_message_shown("message", topic, text.c_str());
  const SurfaceAttributes saved = surface_attributes_enter();
  const int wo = button_width(k_label_ok), wh = button_width(k_label_help);
  int w = cw() * (std::max(int(text.size()), 20) + 8);
  const int h = 12 * ch();
  w = std::max(w, topic == k_topic_no_help ? wo + 40 : wo + wh + 60);
  const int x0 = (gfx::getmaxx() - w - 14) / 2, y0 = (gfx::getmaxy() - (h + 12)) / 2;
  Window* win = open_box(x0 - 7, y0 - 6, w + 14, h + 12);
  if (win) {
    platform::mouse_off();
    draw_centred_text(*win, text);
    enum { ok_button, help_button };
    const int g = (w - wo - wh) / 3;
    Control buttons[2] = {text_button(g + 7, k_label_ok, k_scan_ok, 1),
                          text_button(w - wh - g + 4, k_label_help, k_scan_help, 0)};
    if (topic == k_topic_no_help) {
      buttons[ok_button].x = int16_t((w - wo) / 2 + 7);
      dialog_draw(win, 1, buttons);
      dialog_run(win, 1, buttons, topic);
    } else {
      run_buttons(win, buttons, help_button, topic);
    }
    window_close(win);
  }
  surface_attributes_leave(saved);
  return 0;
}

int ask_choice(int x, int y, const char* question, const char* label1, const char* label2,
               int scan1, int scan2, int default_button, int topic) {
  const std::string text = box_text(question);
  platform::note_message_shown("question", topic, text.c_str());
  const SurfaceAttributes saved = surface_attributes_enter();
  const int w1 = button_width(label1), w2 = button_width(label2);
  const int w = std::max(cw() * (std::max(int(text.size()), 20) + 8), w1 + w2 + 60);
  const int h = 12 * ch();
  int answer = -1;
  Window* win = open_box(x - 7, y - 6, w + 14, h + 12);
  if (win) {
    platform::mouse_off();
    draw_centred_text(*win, text);
    const int g = (w - w1 - w2) / 3;
    Control buttons[2] = {text_button(g + 7, label1 ? label1 : "", scan1, default_button == 0),
                          text_button(w - w2 - g + 4, label2 ? label2 : "", scan2,
                                      default_button == 1)};
    answer = run_buttons(win, buttons, -1, topic);
    window_close(win);
  }
  surface_attributes_leave(saved);
  return answer;
}

int ask_yes_no(int x, int y, const char* question, int default_button, int topic) {
  const int index = ask_choice(x, y, question, k_label_yes, k_label_no, k_scan_yes, k_scan_no,
                               default_button, topic);
  return index < 0 ? -1 : index == 0 ? 1 : 0;
}

int prompt_text(int x, int y, char* buffer, int max_length, const char* message, int topic) {
  if (!buffer) return 0;
  const std::string text = box_text(message);
  platform::note_message_shown("prompt", topic, text.c_str());
  const SurfaceAttributes saved = surface_attributes_enter();
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  const int n = std::clamp(max_length, 0, k_field_max_cells);
  const int mw = gfx::textwidth(text.c_str()), mh = gfx::textheight(text.c_str());
  int g, h;
  if (!text.empty()) {
    h = 7 * mh;
    g = int(text.size()) < n ? (n + 8) * cw() : mw + 8 * cw();
  } else {
    // Four lines, not three: at three the field's edge would stick out above the window by a
    // pixel, which closing the window would leave behind.
    h = 4 * gfx::textheight("W");
    g = (n + 7) * cw();
  }
  int accepted = 0;
  Window* win = open_box(x - 7, y - 6, g + 14, h + 12);
  if (win) {
    platform::mouse_off();
    const int f = cw() / 2;
    if (!text.empty())
      draw_text_box(x + (g - mw) / 2 - f, y + (mh * 5) / 2 - 4, k_text_colour, k_box_colour,
                    text.c_str());
    const int m = n * cw();
    const int fx = x + (g - m) / 2 - f, fy = y + h - (3 * ch()) / 2;
    draw_raised(fx - 5, fy - ch() - 7, fx + m + 12, fy + ch() - 9, 4, 3);
    draw_edge_sunken(fx - 9, fy - ch() - 10, fx + m + 16, fy + ch() - 6);
    const int result = edit_in_prompt(fx, fy - 5, buffer, max_length, topic);
    // A field that could not be edited was not accepted either.
    accepted = result != k_field_cancelled && result != k_field_no_room;
    window_close(win);
  }
  surface_attributes_leave(saved);
  return accepted;
}

Window* info_window(int frame_colour, int fill_colour, int colour1, int colour2, int x, int y,
                    const char* line1, const char* line2) {
  // Lines are cut so that the box stays on the screen.
  constexpr int k_widest_line = 70;
  auto padded = [](const char* line) {
    return line ? ("    " + std::string(line) + "    ").substr(0, k_widest_line) : std::string();
  };
  const std::string p1 = padded(line1), p2 = padded(line2);
  const int longest = int(std::max(p1.size(), p2.size()));
  const int w = (longest + 8) * cw();
  const int h = ch() * (line2 ? 7 : 5);
  if (x == -1) x = (gfx::getmaxx() - w) / 2;
  if (y == -1) y = (gfx::getmaxy() - h) / 2;
  const SurfaceAttributes saved = surface_attributes_enter();
  Window* win = window_open(x - 7, y - 6, w + 14, h + 12, frame_colour, fill_colour,
                            window_style_box);
  if (!win) {
    platform::beep_error();
  } else {
    platform::mouse_off();
    if (line1 && *line1)
      draw_text_box(x + ((longest - int(p1.size())) / 2 + 4) * cw(), y + 2 * ch() + 3, colour1,
                    fill_colour, p1.c_str());
    if (line2 && *line2)
      draw_text_box(x + ((longest - int(p2.size())) / 2 + 4) * cw(), y + 4 * ch() + 7, colour2,
                    fill_colour, p2.c_str());
    platform::mouse_on();
  }
  surface_attributes_leave(saved);
  return win;
}

}  // namespace ui
