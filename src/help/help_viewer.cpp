/*
 * Runs a modal loop that shows one help topic after another until a step yields a code of 0 or
 * below instead of a topic number. run_viewer saves the mouse and page state, calls show_screen
 * for each topic and restores everything at the end. show_screen draws the message and then waits
 * in screen_input, whose helpers turn a key or click into the next topic. The Viewer struct is
 * shared by all these steps: drawing fills its links, and input reads them, so a screen must be
 * drawn before its input runs. The history is trimmed when a topic is shown and grows when a link
 * is followed.
 */
#include "help/help_viewer.h"

#include <cctype>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/toolkit_state.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/window.h"

namespace {

constexpr int k_light_grey = 7;
constexpr int k_dark_grey = 8;
constexpr int k_white = 15;
constexpr int k_black = 0;
constexpr int k_blue = 1;
constexpr int k_title_y = 30;
constexpr int k_text_x = 17;
constexpr int k_first_line_y = 49;
constexpr int k_line_step = 8;
constexpr int k_text_bottom_margin = 36;  // lines stop this far above the bottom row
constexpr int k_button_row = -37;         // above the bottom row

constexpr int k_scan_b = 48, k_scan_c = 46, k_scan_o = 24, k_scan_space = 57;

// The box is in screen pixels: y2 is the baseline the text was drawn at, y1 lies one text height
// above it, and x2 is where the next span starts.
struct HelpLink {
  std::string text;  // upper-cased
  int target;
  int x1, y1, x2, y2;
};

// The field highlighted is an index into links, or -1 while none is inverted. It must be reset
// whenever links is cleared, because highlight() uses it to find the link to turn back.
struct Viewer {
  int history[help_history_size];
  int history_count;
  std::vector<HelpLink> links;
  int highlighted;
  bool back_shown;
  ui::Window* area;  // the whole screen: where the buttons are placed and hit-tested
};

// Guards against a second viewer started while one is running; both would draw on the same page
// and save each other's mouse state.
bool g_viewer_open = false;

// --- History ----------------------------------------------------------------------------------

void history_push(Viewer& v, int topic) {
  // A topic already in the list keeps its old place: pushing 5 onto 3, 5, 7 changes nothing.
  for (int i = 0; i < v.history_count; ++i)
    if (v.history[i] == topic) return;
  // A full history drops its oldest entry, so BACK loses the far end and not the latest steps.
  if (v.history_count == help_history_size) {
    for (int i = 1; i < help_history_size; ++i) v.history[i - 1] = v.history[i];
    --v.history_count;
  }
  v.history[v.history_count++] = topic;
}

void history_restart(Viewer& v, int topic) {
  v.history_count = 0;
  history_push(v, topic);
}

// A loop of links can leave the screen being shown on top of the history; BACK to it would show
// the same screen again, so it is dropped on arrival.
void history_drop_current(Viewer& v, int topic) {
  while (v.history_count > 0 && v.history[v.history_count - 1] == topic) --v.history_count;
}

// --- Drawing ----------------------------------------------------------------------------------

void draw_frame() {
  const int mx = gfx::getmaxx(), my = gfx::getmaxy();
  ui::draw_zoom_box(mx / 2, my / 2, 0, 0, mx, my, 1);
  gfx::setfillstyle(gfx::SOLID_FILL, k_light_grey);
  gfx::bar(0, 0, mx, my);
  ui::draw_raised(7, 6, mx - 7, my - 6, 7, 6);
  ui::draw_etched(11, 9, mx - 11, my - 9);
  ui::draw_raised(21, 16, mx - 21, 33, 4, 3);
}

void line_in(int colour, int x1, int y1, int x2, int y2) {
  gfx::setcolor(colour);
  gfx::line(x1, y1, x2, y2);
}

// The six values are kind, size, then the two corners. Horizontal thickness h is 1.4 times the
// vertical s in whole pixels, so s = 5 gives h = 7 and s = 3 gives h = 4. An unknown kind draws
// nothing.
void draw_decoration(const int v[6]) {
  const int t = v[0], s = v[1], x1 = v[2], y1 = v[3], x2 = v[4], y2 = v[5];
  const int h = s * 14 / 10;
  gfx::setcolor(k_black);
  switch (t) {
    case 0:
      gfx::rectangle(x1, y1, x2, y2);
      gfx::rectangle(x1 + h, y1 + s, x2 - h, y2 - s);
      break;
    case 1:
      gfx::rectangle(x1, y1, x2, y2);
      gfx::line(x2 + 1, y1 + 1, x2 + 1, y2 + 1);
      gfx::line(x2 + 2, y1 + 1, x2 + 2, y2 + 1);
      gfx::line(x1 + 1, y2 + 1, x2 + 2, y2 + 1);
      break;
    case 2:
      ui::draw_raised(x1, y1, x2, y2, h, s);
      break;
    case 3:
      ui::draw_raised(x1, y1, x2, y2, h, s);
      ui::draw_edge_sunken(x1, y1, x2, y2);
      break;
    case 4:
      ui::draw_etched(x1, y1, x2, y2);
      break;
    case 5:
      line_in(k_dark_grey, x1, y1, x2, y2);
      line_in(k_white, x1, y1 + 1, x2, y2 + 1);
      break;
    case 6:
      gfx::setlinestyle(gfx::SOLID_LINE, 0, s);
      gfx::line(x1, y1, x2, y2);
      // The line style stays in force in the graphics library, so the normal width is put back
      // before anything else is drawn.
      gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
      break;
    default:
      break;
  }
}

std::string upper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Draws one text line from x = 17 at baseline y and records its links.
void draw_line(Viewer& v, std::string_view line, int y) {
  int x = k_text_x;
  for (const HelpSpan& span : help_parse_line(line)) {
    if (span.kind == HelpSpan::decoration) {
      draw_decoration(span.values);
      continue;
    }
    // Blue needs a closed link. One left open on its line is drawn in black, yet it is still
    // recorded below and can be followed.
    const bool link = span.kind == HelpSpan::topic_link;
    gfx::setcolor(link && span.closed ? k_blue : k_black);
    gfx::outtextxy(x, y, span.text.c_str());
    const int width = gfx::textwidth(span.text.c_str());
    if (link) {
      // Past the limit the text still appears and x still advances, but the link is not recorded
      // and cannot be selected; the beep marks it.
      if (int(v.links.size()) < help_max_screen_links)
        v.links.push_back({upper(span.text), span.target, x, y - gfx::textheight(span.text.c_str()),
                           x + width, y});
      else
        platform::beep_short();
    }
    x += width;
  }
}

// Draws the label twice, in black and then one pixel up and left in colours 14 and 15, which
// leaves a shadow. With getmaxx() 639 and a label 200 wide, x is (639 - 200 - 14) / 2 + 1 = 213.
// The label colours are shared state and are set to 0 and 1 afterwards.
void draw_title(const std::string& title) {
  const int x = (gfx::getmaxx() - ui::label_text_width(title.c_str()) - 14) / 2 + 1;
  ui::set_label_colours(k_black, k_black);
  ui::draw_hot_label(x, k_title_y, title.c_str());
  ui::set_label_colours(14, 15);
  ui::draw_hot_label(x - 1, k_title_y - 1, title.c_str());
  ui::set_label_colours(0, 1);
}

// The title and the lines that fit above the buttons; false when the message is unreadable.
bool draw_text(Viewer& v, int topic) {
  const char* text = help_load_message(topic);
  if (!text) return false;
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
  std::string title;
  std::vector<std::string_view> lines;
  // A message that cannot be split still counts as shown: the frame stays without text or links,
  // and the caller adds the buttons so the user can go on.
  if (!help_split_message(text, title, lines)) {
    platform::beep_short();
    platform::note_message_shown("help", topic, "");
    return true;
  }
  platform::note_message_shown("help", topic, title.c_str());
  draw_title(title);
  int y = k_first_line_y;
  for (std::string_view line : lines) {
    // Lines beyond the margin are dropped, not scrolled. With getmaxy() 349 the limit is 313, so
    // baselines run from 49 to 305, which is 33 lines.
    if (y >= gfx::getmaxy() - k_text_bottom_margin) break;
    draw_line(v, line, y);
    y += k_line_step;
  }
  return true;
}

// XOR with 15 is its own inverse, so a second call on the same link restores it. The pointer is
// hidden meanwhile, or its own pixels would be inverted and then written back wrongly.
void invert_link(const HelpLink& l) {
  platform::mouse_off();
  for (int y = l.y1; y <= l.y2 - 1; ++y)
    for (int x = l.x1 - 2; x <= l.x2; ++x) gfx::putpixel(x, y, int(gfx::getpixel(x, y) ^ 15));
  platform::mouse_on();
}

// The index must already lie within links. Asking for the current link returns early, since
// inverting it again would remove the highlight.
void highlight(Viewer& v, int index) {
  if (v.links.empty() || index == v.highlighted) return;
  if (v.highlighted >= 0) invert_link(v.links[size_t(v.highlighted)]);
  v.highlighted = index;
  invert_link(v.links[size_t(index)]);
}

// --- Buttons ----------------------------------------------------------------------------------

enum ButtonRow { contents_button, cancel_button, back_button, button_count };

ui::Control text_button(int x, const char* label, int scan) {
  return ui::plain_button(x, k_button_row, label, 0, scan, 0);
}

struct Buttons {
  ui::Control controls[button_count];
  int count;
};

// The order of the controls must match ButtonRow, because press_button reads the polled index as
// one of its values. Without BACK the count is 2, which keeps index 2 out of the poll.
Buttons make_buttons(bool back_shown) {
  if (back_shown)
    return {{text_button(101, "C~O~NTENTS", k_scan_o), text_button(274, " ~C~ANCEL ", k_scan_c),
             text_button(449, "  ~B~ACK  ", k_scan_b)},
            3};
  return {{text_button(158, "C~O~NTENTS", k_scan_o), text_button(390, " ~C~ANCEL ", k_scan_c)},
          2};
}

// --- Moving the highlight -----------------------------------------------------------------------

bool overlap_x(const HelpLink& a, const HelpLink& b) { return a.x1 < b.x2 && b.x1 < a.x2; }
// Accepts links on the same line or lower, not only those on the same line; left works the same
// way. Above and below instead need the two boxes to share some columns.
bool is_right_of(const HelpLink& l, const HelpLink& h) { return l.x1 >= h.x2 && l.y1 >= h.y1; }
bool is_left_of(const HelpLink& l, const HelpLink& h) { return l.x2 <= h.x1 && l.y1 >= h.y1; }
bool is_above(const HelpLink& l, const HelpLink& h) { return overlap_x(l, h) && l.y2 <= h.y1; }
bool is_below(const HelpLink& l, const HelpLink& h) { return overlap_x(l, h) && l.y1 >= h.y2; }

using Relation = bool (*)(const HelpLink& link, const HelpLink& highlighted);

// One search: the relation, and whether the links after the current one come first (+1) or
// those before it (-1).
struct Search {
  Relation relation;
  int direction;
};

constexpr Search k_right_of{is_right_of, 1}, k_below{is_below, 1};
constexpr Search k_left_of{is_left_of, -1}, k_above{is_above, -1};

// An arrow key: two searches, a third unless the highlight is on the end it would wrap past,
// else the next (+1) or previous (-1) link.
struct ArrowRule {
  int scan;
  Search first, second, third;
  int step;
};

constexpr ArrowRule k_arrow_rules[] = {
    {platform::k_scan_right, k_right_of, k_below, k_above, 1},
    {platform::k_scan_left, k_left_of, k_above, k_below, -1},
    {platform::k_scan_up, k_above, k_left_of, k_right_of, -1},
    {platform::k_scan_down, k_below, k_right_of, k_left_of, 1},
};

// The remainder of a negative number is negative in C++, hence the added count: wrap(-1, 5) gives
// 4. The count must not be 0.
int wrap(int index, int count) { return (index % count + count) % count; }

// The nearest link in the search's order that stands in its relation to link current, or -1.
int find_link(const Viewer& v, int current, const Search& s) {
  // Visits every other link once, going round the ends: with 4 links, current 2 and direction 1
  // the order is 3, 0, 1. Nearest means first in this order, not the shortest distance on screen.
  const int n = int(v.links.size());
  for (int k = 1; k < n; ++k) {
    const int i = wrap(current + s.direction * k, n);
    if (s.relation(v.links[size_t(i)], v.links[size_t(current)])) return i;
  }
  return -1;
}

// Example: three links of equal width stand in one column and Down is pressed on the last. Nothing
// is below or to the right, the third search is skipped at the end, and wrap(2 + 1, 3) moves to
// link 0. There must be at least one link.
int arrow_target(const Viewer& v, const ArrowRule& r) {
  const int current = v.highlighted, n = int(v.links.size());
  int found = find_link(v, current, r.first);
  if (found < 0) found = find_link(v, current, r.second);
  const bool at_end = r.step > 0 ? current == n - 1 : current == 0;
  if (found < 0 && !at_end) found = find_link(v, current, r.third);
  return found >= 0 ? found : wrap(current + r.step, n);
}

// --- Input ------------------------------------------------------------------------------------

constexpr int k_close = 0;   // the viewer closes with its animation
// Topics that can be shown are above 0, so these codes travel in the same int as the next topic.
constexpr int k_stay = -1;   // the same screen takes more input
constexpr int k_leave = -2;  // the viewer ends at once

// The history must not be empty. Callers get here through BACK or through Enter with back_shown
// set, and show_screen sets that flag only when entries remain.
int take_back(Viewer& v) {
  const int topic = v.history[v.history_count - 1];
  --v.history_count;
  return topic;
}

// Remembers the screen being left, not the target. The contents topic needs no push, because
// show_screen has already restarted the history with it.
int follow(Viewer& v, int current, const HelpLink& link) {
  if (current > help_topic_contents) history_push(v, current);
  return link.target;
}

int press_button(Viewer& v, int index) {
  switch (index) {
    case contents_button:
      return help_topic_contents;
    case back_button:
      return take_back(v);
    default:
      return k_close;
  }
}

// On a screen without links Enter acts as BACK, or as CONTENTS where there is no BACK.
int take_enter(Viewer& v, int current) {
  if (!v.links.empty()) return follow(v, current, v.links[size_t(v.highlighted)]);
  if (v.back_shown) return take_back(v);
  return help_topic_contents;
}

int move_highlight(Viewer& v, int index) {
  if (v.links.empty()) {
    platform::beep_short();
    return k_stay;
  }
  highlight(v, wrap(index, int(v.links.size())));
  return k_stay;
}

int take_key(Viewer& v, int current, uint16_t key) {
  // The BIOS key word holds the scan code in its high byte and the character in the low byte.
  const int scan = key >> 8, ch = key & 0xFF;
  if (ch == platform::k_char_escape || scan == platform::k_scan_escape) return k_close;
  if (scan == platform::k_scan_enter || scan == k_scan_space) return take_enter(v, current);
  if (scan == platform::k_scan_tab) {
    // Shift-Tab arrives from the BIOS with character 0; the shift state covers a Tab that arrives
    // with its usual character.
    const bool backwards = ch == 0 || platform::key_shift_down();
    return move_highlight(v, v.highlighted + (backwards ? -1 : 1));
  }
  // The keypad shares scan codes with the arrows. A character of 0 or 0xE0 means a cursor key,
  // while scan 77 with character 54 is the digit 6 and ends in the beep.
  const bool cursor = ch == 0 || ch == 0xE0;
  for (const ArrowRule& r : k_arrow_rules) {
    if (scan != r.scan || !cursor) continue;
    // Without links arrow_target would divide by zero in wrap, so move_highlight is left to beep.
    if (v.links.empty()) return move_highlight(v, 0);
    return move_highlight(v, arrow_target(v, r));
  }
  platform::beep_short();
  return k_stay;
}

// B counts only while BACK is on the screen; otherwise it goes to take_key and beeps like other
// unused keys.
bool is_button_key(const Viewer& v, int scan) {
  return scan == k_scan_o || scan == k_scan_c || (scan == k_scan_b && v.back_shown);
}

// Uses the same left margin of 2 pixels as invert_link, so the highlighted area is also the area
// that can be clicked.
int link_at(const Viewer& v, int x, int y) {
  for (size_t i = 0; i < v.links.size(); ++i) {
    const HelpLink& l = v.links[i];
    if (x >= l.x1 - 2 && x <= l.x2 && y >= l.y1 && y <= l.y2) return int(i);
  }
  return -1;
}

// Buttons are tried first. For links the pointer is read again after the release, so the place
// where the button comes up decides, and the user can still slide off a link.
int take_click(Viewer& v, int current, Buttons& b, int x, int y) {
  const int index = ui::dialog_poll(v.area, x, y, b.count, b.controls);
  if (index >= 0) return press_button(v, index);
  platform::wait_left_release();
  platform::mouse_read(x, y);
  const int link = link_at(v, x, y);
  if (link < 0) {
    platform::beep_short();
    return k_stay;
  }
  return follow(v, current, v.links[size_t(link)]);
}

// Waits for input on the screen of topic current; returns the next topic, k_close or k_leave.
int screen_input(Viewer& v, int current, Buttons& b) {
  platform::mouse_on();
  for (;;) {
    if (platform::close_requested()) return k_close;
    int x = -1, y = -1;
    int next = k_stay;
    if (platform::mouse_read(x, y) & platform::k_button_left) {
      next = take_click(v, current, b, x, y);
    } else if (const uint16_t key = platform::bios_key_waiting()) {
      // A button key is offered to dialog_poll first. Other keys, and one that dialog_poll turns
      // down, are read from the queue and handed to take_key.
      const int index = is_button_key(v, key >> 8)
                            ? ui::dialog_poll(v.area, -1, -1, b.count, b.controls)
                            : -1;
      if (index >= 0)
        next = press_button(v, index);
      else
        next = take_key(v, current, platform::bios_key_read());
    } else if (platform::input_over()) {
      return k_close;
    } else {
      platform::wait_idle();
    }
    if (next != k_stay) return next;
  }
}

// --- The screen loop --------------------------------------------------------------------------

// Draws the screen of topic a and runs its input; returns the next topic, k_close or k_leave.
int show_screen(Viewer& v, int a, bool first) {
  // The order matters: the current topic is dropped first, contents then restarts the list with
  // itself, and only the trimmed list decides whether BACK appears. Example: at 5 with history 3,
  // 5, 7 a link to 7 pushes nothing, since 5 is present. Arriving at 7 drops the 7 on top, and
  // BACK then leads to 5.
  history_drop_current(v, a);
  if (a == help_topic_contents) history_restart(v, a);
  v.back_shown = a != help_topic_contents && !first && v.history_count > 0;
  v.links.clear();
  v.highlighted = -1;
  HelpFile* file = help_file();
  // Tested before any drawing; the highest topic is message_count - 1. k_leave makes run_viewer
  // skip the closing animation.
  if (!file || a >= file->message_count) {
    platform::msg_box(help_topic_no_screen, "Can't view Help screen #%d!", a);
    return k_leave;
  }
  platform::mouse_off();
  draw_frame();
  if (!draw_text(v, a)) return k_close;
  Buttons b = make_buttons(v.back_shown);
  ui::dialog_draw(v.area, b.count, b.controls);
  if (!v.links.empty()) highlight(v, 0);
  return screen_input(v, a, b);
}

struct Saved {
  int limits[4];
  int shown;
  int mouse_allowed;
};

// Saves the mouse state before changing it; leave() needs the result and the same in_place value.
Saved enter(bool in_place) {
  Saved s{};
  platform::mouse_get_limits(s.limits[0], s.limits[1], s.limits[2], s.limits[3]);
  s.shown = platform::mouse_shown();
  s.mouse_allowed = platform::g_toolkit.mouse_allowed;
  platform::mouse_set_limits(0, 0, gfx::getmaxx(), gfx::getmaxy() + 1);
  platform::g_toolkit.mouse_allowed = 1;
  platform::mouse_off();
  if (in_place) {
    gfx::clearviewport();
    return s;
  }
  // Page 1 is cleared while still hidden and only then displayed, so its old contents do not flash
  // up.
  gfx::setactivepage(1);
  gfx::cleardevice();
  gfx::setvisualpage(1);
  platform::mouse_set_page(1);
  return s;
}

void leave(const Saved& s, bool in_place) {
  platform::g_toolkit.mouse_allowed = int16_t(s.mouse_allowed);
  platform::mouse_off();
  if (in_place) {
    gfx::clearviewport();
  } else {
    platform::mouse_set_page(0);
    gfx::setactivepage(0);
    gfx::setvisualpage(0);
  }
  // A negative first limit is taken to mean that no limits were set, so the full range is restored
  // instead of the saved numbers.
  if (s.limits[0] < 0)
    platform::mouse_full_limits();
  else
    platform::mouse_set_limits(s.limits[0], s.limits[1], s.limits[2], s.limits[3]);
  platform::mouse_show(s.shown);
}

void run_viewer(int topic, bool in_place) {
  // Topic 0 passes this test, but the loop below does not run for it; only the closing animation
  // is drawn.
  if (topic < 0) return;
  if (g_viewer_open) {
    platform::beep_error();
    return;
  }
  g_viewer_open = true;
  const Saved saved = enter(in_place);
  const ui::SurfaceAttributes attributes = ui::surface_attributes_enter();
  Viewer v{};
  v.area = ui::window_create(0, 0, gfx::getmaxx() + 1, gfx::getmaxy() + 1, k_light_grey,
                             k_light_grey, ui::window_no_background);
  history_restart(v, topic);
  int a = topic;
  bool first = true;
  // When the window cannot be created the loop is skipped, yet the code below it still runs, so
  // page, mouse, attributes and the open flag are always put back.
  while (v.area && a > 0) {
    a = show_screen(v, a, first);
    first = false;
  }
  if (a == k_close || !v.area) {
    const int mx = gfx::getmaxx(), my = gfx::getmaxy();
    ui::draw_zoom_box(mx / 2, my / 2, 0, 0, mx, my, 0);
  }
  ui::window_free(v.area);
  ui::surface_attributes_leave(attributes);
  leave(saved, in_place);
  g_viewer_open = false;
}

}  // namespace

void help_show(int topic) { run_viewer(topic, false); }

void help_show_in_place(int topic) { run_viewer(topic, true); }

void help_viewer_install() { ui::set_help_hook(help_show); }
