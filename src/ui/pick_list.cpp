/*
 * Shows a scrolling list in a window, with a scroll bar and optional buttons, and returns the
 * payload of the row the user picked. Creating a list works out its geometry and creates the
 * window; running it recounts the items, draws everything and loops over mouse and keyboard until
 * a row, a button, Escape or the end of input stops it. Rows and thumb are drawn from one shared
 * position: the top index, its node and the thumb offset. After items are added or removed,
 * pick_list_recount has to come before any drawing, because the remembered top node may be gone.
 * Live lists stay linked so that they can be freed together.
 */
#include "ui/pick_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "images/resource.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/toolkit_state.h"
#include "ui/background.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/modal_input.h"
#include "ui/window.h"

namespace ui {

namespace {

PickList* g_newest_list;  // the lists alive, newest first, linked by older

constexpr int k_box_size = 12;  // the up and down boxes and the scroll bar's width
constexpr int k_min_thumb = 8;
constexpr int k_repeat_delay_ms = 250;  // a held arrow box scrolls again after this
constexpr int k_repeat_ms = 50;         // and then once per this

// A list shorter than the box gives 0 instead of a negative index, which also keeps the clamps to
// 0..last_top valid.
int32_t last_top(const PickList& list) { return std::max<int32_t>(0, list.total - list.rows); }

// Up, Down, PgUp and PgDn are told from keypad digits with Num Lock on as the other cursor
// keys are: by their character.
bool cursor_key(int scan, int ch, int want_scan, char digit) {
  return scan == want_scan && ch != digit;
}

}  // namespace

// The thumb takes the share of the track that the visible rows take of the list, in whole percent.
// With a track of 96, 40 items and 10 rows, 30 * 100 / 40 is 75 percent out of view, so the thumb
// gets 25 percent, 24 pixels.
int pick_thumb_size(int track, int total, int rows) {
  if (track <= 0) return 0;
  if (total <= rows) return track;
  int share = track * (100 - (total - rows) * 100 / total) / 100;
  // With 1000 items and 10 rows the share rounds down to 0 on a track of 96, so k_min_thumb keeps
  // something to grab. On a track shorter than that the lower bound becomes the track itself,
  // since std::clamp needs low <= high.
  return std::clamp(share, std::min(k_min_thumb, track), track);
}

// Sets rows and track, which pick_list_recount needs, so it has to run first. Returns false when
// not even one row or one character fits.
int pick_list_layout(PickList& list) {
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  list.row_height = int16_t(gfx::textheight("W") + 4);
  list.char_width = int16_t(gfx::textwidth("W"));
  list.box_x1 = int16_t(list.x + list.left);
  list.box_y1 = int16_t(list.y + list.top + 2);
  list.bar_x = int16_t(list.x + list.width - list.right);
  // Only whole rows count. With height 200, top 30, bottom 40 and row_height 12, 128 / 12 gives 10
  // rows, less reserved_rows.
  list.rows =
      int16_t((list.height - list.bottom - list.top - 2) / list.row_height - list.reserved_rows);
  list.box_y2 = int16_t(list.box_y1 + list.rows * list.row_height);
  // The 20 leaves 10 pixels on each side of the text; draw_row starts it at box_x1 + 10.
  list.chars = int16_t((list.width - list.right - list.left - 20) / list.char_width);
  list.track = int16_t(std::max(0, list.rows * list.row_height - 2 * k_box_size));
  return list.rows >= 1 && list.chars >= 1 && list.bar_x > list.box_x1;
}

namespace {

// The node of row index, walked to from the nearest of the top row, the head and the tail: a
// page of a long list costs a page of steps.
ListNode* node_at(const PickList& list, int32_t index) {
  if (!list.items || index < 0 || index >= list.total) return nullptr;
  ListNode* node = list.items->head;
  int32_t at = 0;
  if (list.total - 1 - index < index) node = list.items->tail, at = list.total - 1;
  // Valid only while top_index is the index of top_node. Among 1000 items, index 510 with the top
  // row at 500 costs 10 steps instead of 489 from the tail.
  if (list.top_node && std::abs(index - list.top_index) < std::abs(index - at))
    node = list.top_node, at = list.top_index;
  for (; node && at < index; ++at) node = node->next;
  for (; node && at > index; --at) node = node->prev;
  return node;
}

}  // namespace

// Clamps the index, so callers may pass one past either end. Draws nothing; the caller redraws.
void pick_list_scroll_to(PickList& list, int32_t index) {
  const int32_t top = std::clamp<int32_t>(index, 0, last_top(list));
  // node_at measures from the old top_index, so the node must be found before top_index changes.
  list.top_node = node_at(list, top);
  list.top_index = top;
  list.thumb_pos = int16_t(list.can_scroll ? int(list.top_index * list.ratio) : 0);
}

// The steps build on each other: total decides can_scroll and thumb_size, these give ratio, and
// the final scroll needs all of them. The old top row is kept if it is still in range, otherwise
// the list moves to its last page.
void pick_list_recount(PickList& list) {
  list.top_node = nullptr;  // the items may have changed under it
  list.total = list.items ? int32_t(list_count(list.items)) : 0;
  list.can_scroll = list.total > list.rows;
  list.thumb_size = int16_t(pick_thumb_size(list.track, list.total, list.rows));
  // Pixels of thumb travel per row. With a track of 96, a thumb of 24, 40 items and 10 rows, 72 /
  // 30 is 2.4, so top row 10 puts the thumb at 24.
  list.ratio =
      list.can_scroll ? double(list.track - list.thumb_size) / (list.total - list.rows) : 0.0;
  pick_list_scroll_to(list, list.top_index);
}

// Moves the position but neither draws nor reads the key. The result tells the caller which redraw
// is enough: one row, a page or nothing.
PickKeyResult pick_list_scroll_key(PickList& list, int scan, int ch) {
  using platform::key_is_end;
  using platform::key_is_home;
  if (scan == platform::k_scan_f1) return PickKeyResult::help;
  const bool home = key_is_home(scan, ch), end = key_is_end(scan, ch);
  const bool up = cursor_key(scan, ch, platform::k_scan_up, '8');
  const bool down = cursor_key(scan, ch, platform::k_scan_down, '2');
  const bool page_up = cursor_key(scan, ch, platform::k_scan_page_up, '9');
  const bool page_down = cursor_key(scan, ch, platform::k_scan_page_down, '3');
  const bool toward_top = home || up || page_up;
  if (!toward_top && !(end || down || page_down)) return PickKeyResult::not_mine;
  const int32_t bound = toward_top ? 0 : last_top(list);
  if (!list.can_scroll || list.top_index == bound) return PickKeyResult::refused;
  if (up || down) {
    pick_list_scroll_to(list, list.top_index + (up ? -1 : 1));
    return up ? PickKeyResult::row_up : PickKeyResult::row_down;
  }
  // Home and End keep bound as their target. A page step may overshoot, and pick_list_scroll_to
  // cuts it back.
  int32_t target = bound;
  if (page_up) target = list.top_index - list.rows;
  if (page_down) target = list.top_index + list.rows;
  pick_list_scroll_to(list, target);
  return PickKeyResult::page;
}

// A row is reported by its place in the box, not its index in the list, and it may lie below the
// last item; the caller has to check for a node.
PickHit pick_list_hit(const PickList& list, int x, int y) {
  const int y1 = list.box_y1, y2 = list.box_y2;
  if (y < y1 || y > y2) return {PickHitKind::none, -1};
  if (x >= list.bar_x && x < list.bar_x + k_box_size) {
    if (y < y1 + k_box_size) return {PickHitKind::up_box, -1};
    if (y > y2 - k_box_size) return {PickHitKind::down_box, -1};
    const int thumb_top = y1 + k_box_size + list.thumb_pos;
    if (y < thumb_top) return {PickHitKind::track_above, -1};
    if (y > thumb_top + list.thumb_size) return {PickHitKind::track_below, -1};
    return {PickHitKind::thumb, -1};
  }
  if (x < list.box_x1 || x >= list.bar_x) return {PickHitKind::none, -1};
  // The lines between rows lie at y1 + k x row height; row k is below its line.
  if ((y - y1) % list.row_height == 0) return {PickHitKind::separator, -1};
  // With y1 at 100 and row_height 12, y 101 to 111 give row 0 and 113 gives row 1. The bottom edge
  // y2 falls on a separator, so the result stays below rows.
  return {PickHitKind::row, (y - y1 - 1) / list.row_height};
}

// dy counts from the start of the drag, not from the previous call, so rounding does not build up.
// Returns 1 only when the top row changed.
int pick_list_drag_thumb(PickList& list, int start_pos, int dy) {
  if (!list.can_scroll) return 0;
  const int pos = std::clamp(start_pos + dy, 0, list.track - list.thumb_size);
  const int32_t before = list.top_index;
  // Undoes ratio, rounding to the nearest row: at 2.4 pixels per row, position 25 gives row 10 and
  // 26 gives row 11.
  const int32_t index = std::clamp<int32_t>(int32_t(pos / list.ratio + 0.5), 0, last_top(list));
  list.top_node = node_at(list, index);
  list.top_index = index;
  // Keeps the thumb under the pointer instead of snapping it to the row: 25 stays 25, where
  // pick_list_scroll_to would put row 10 at 24.
  list.thumb_pos = int16_t(pos);
  return index != before;
}

// --- Drawing ---------------------------------------------------------------------------------

namespace {

int row_top(const PickList& list, int row) { return list.box_y1 + 1 + row * list.row_height; }

void default_row_painter(int chars, const char* text, int x, int y) {
  char line[256];
  std::snprintf(line, sizeof line, "%-*.*s", chars, chars, text);
  gfx::setcolor(0);
  gfx::outtextxy(x, y, line);
}

void draw_row(const PickList& list, int row, const ListNode* node) {
  const int top = row_top(list, row);
  gfx::setfillstyle(gfx::SOLID_FILL, 7);
  // Fills row_height - 1 lines, ending just above the next separator, so the lines from draw_frame
  // survive a row redraw.
  gfx::bar(list.box_x1 + 1, top, list.bar_x - 1, top + list.row_height - 2);
  if (!node) return;
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  const char* text = static_cast<const char*>(node->payload);
  PickRowPainter paint = list.row_painter ? list.row_painter : default_row_painter;
  paint(list.chars, text ? text : "", list.box_x1 + 10, top + 2);
}

// Erases the whole track before drawing, which removes the thumb's old place. At the end of its
// travel the thumb's bottom edge lands on box_y2 - k_box_size, the last line erased.
void draw_thumb(const PickList& list) {
  const int sx = list.bar_x, y1 = list.box_y1 + k_box_size;
  gfx::setfillstyle(gfx::SOLID_FILL, 7);
  gfx::bar(sx + 1, y1, sx + k_box_size - 2, list.box_y2 - k_box_size);
  if (list.thumb_size <= 0) return;
  const int top = y1 + list.thumb_pos, bottom = top + list.thumb_size;
  gfx::setcolor(15);
  gfx::line(sx + 1, top, sx + k_box_size - 2, top);
  gfx::line(sx + 1, top, sx + 1, bottom);
  gfx::setcolor(8);
  gfx::line(sx + 1, bottom, sx + k_box_size - 2, bottom);
  gfx::line(sx + k_box_size - 2, top, sx + k_box_size - 2, bottom);
}

void draw_frame(const PickList& list) {
  const int x1 = list.box_x1, y1 = list.box_y1, y2 = list.box_y2, sx = list.bar_x;
  const int sx2 = sx + k_box_size - 1;
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  draw_framed_bar(x1, y1, sx - 1, y2, 0, 7, gfx::SOLID_FILL);
  draw_framed_bar(sx, y1, sx2, y2, 0, 7, gfx::SOLID_FILL);
  draw_sunken(x1, y1, sx2, y2, 4, 3);
  gfx::setcolor(0);
  gfx::rectangle(sx, y1, sx2, y1 + k_box_size - 1);
  gfx::rectangle(sx, y2 - k_box_size + 1, sx2, y2);
  gfx::rectangle(sx, y1 + k_box_size - 1, sx2, y2 - k_box_size + 1);
  if (const uint8_t* up = resource_images.image[res::PICK_UP_ARROW])
    gfx::putimage(sx + 1, y1 + 1, up, gfx::COPY_PUT);
  if (const uint8_t* down = resource_images.image[res::PICK_DOWN_ARROW])
    gfx::putimage(sx + 1, y2 - 10, down, gfx::COPY_PUT);
  gfx::setcolor(0);
  for (int row = 1; row < list.rows; row++) {
    const int y = y1 + row * list.row_height;
    gfx::line(x1 + 1, y, sx - 1, y);
  }
}

// One row further toward the end (down) or the top: the other rows move by one row through
// api_clipbuf, the row that comes into view is drawn.
void draw_scrolled_row(PickList& list, bool down) {
  const int x1 = list.box_x1 + 1, x2 = list.bar_x - 1, rh = list.row_height;
  const int y1 = list.box_y1 + 1, y2 = list.box_y2 - 1;
  // Redraws all rows when the area is too large to copy, when there is no other row to move, or
  // when there is no copy buffer.
  if (gfx::imagesize(x1, y1, x2, y2 - rh) > k_screen_copy_limit || list.rows < 2 || !api_clipbuf) {
    pick_list_draw_rows(list);
    return;
  }
  platform::mouse_off();
  if (down) {
    screen_copy(x1, y1 + rh, x2, y2, x1, y1);
    // The position has already moved when this runs, so the row coming into view is rows - 1 nodes
    // after the new top_node.
    draw_row(list, list.rows - 1, list_nth(list.top_node, uint32_t(list.rows - 1)));
  } else {
    screen_copy(x1, y1, x2, y2 - rh, x1, y1 + rh);
    draw_row(list, 0, list.top_node);
  }
  draw_thumb(list);
  platform::mouse_on();
}

enum class RunState { going, done };

// Control 0 ends the run and control 1 cancels it. For the others the hook decides: 1 or 3 ends
// the run, 2 says the items changed and need a recount and redraw, and any other answer carries
// on.
RunState control_activated(PickList& list, int index) {
  if (index == 0) return RunState::done;
  if (index == 1) {
    list.cancelled = 1;
    return RunState::done;
  }
  const int answer = list.button_hook ? list.button_hook(&list, index) : 0;
  if (answer == 1 || answer == 3) return RunState::done;
  if (answer == 2) {
    pick_list_recount(list);
    pick_list_draw_rows(list);
  }
  return RunState::going;
}

// The key has only been peeked at, so each path must see that it leaves the queue, or the run loop
// would meet it again.
RunState key_waiting(PickList& list, uint16_t key) {
  const int scan = key >> 8, ch = key & 0xFF;
  if (ch == platform::k_char_escape) {
    platform::bios_key_read();
    list.cancelled = 1;
    return RunState::done;
  }
  const int32_t before = list.top_index;
  const PickKeyResult result = pick_list_scroll_key(list, scan, ch);
  if (result == PickKeyResult::not_mine) {
    const int index = dialog_poll(list.window, -1, -1, list.control_count, list.controls);
    if (index >= 0) return control_activated(list, index);
    // If the same key is still waiting after dialog_poll, no control took it; it is dropped with a
    // beep.
    if (platform::bios_key_waiting() == key) {
      platform::bios_key_read();
      platform::beep_short();
    }
    return RunState::going;
  }
  platform::bios_key_read();
  if (result == PickKeyResult::help) show_help_topic(list.help_topic);
  if (result == PickKeyResult::refused) platform::beep_short();
  if (result == PickKeyResult::row_up || result == PickKeyResult::row_down)
    draw_scrolled_row(list, list.top_index > before);
  if (result == PickKeyResult::page) pick_list_draw_rows(list);
  return RunState::going;
}

// An arrow box: one row at once, more while the button is held.
void hold_arrow_box(PickList& list, bool down) {
  int wait = k_repeat_delay_ms;
  do {
    const int32_t before = list.top_index;
    pick_list_scroll_to(list, list.top_index + (down ? 1 : -1));
    // At either end the clamp leaves top_index unchanged, and the repeat stops.
    if (list.top_index == before) break;
    draw_scrolled_row(list, down);
    platform::time_wait_ms(wait);
    wait = k_repeat_ms;
  } while (platform::mouse_left_down() && !platform::input_over());
  platform::wait_left_release();
}

void drag_thumb(PickList& list, int start_y) {
  const int start_pos = list.thumb_pos;
  const PointerLimits limits = pointer_limits();
  // The pointer may move only as far as the thumb can.
  const int top = start_y - start_pos, bottom = top + list.track - list.thumb_size;
  // With start_y 150, start_pos 24, a track of 96 and a thumb of 24, the pointer may move from 126
  // to 198, which is thumb position 0 to 72.
  platform::mouse_set_limits(list.bar_x, top, list.bar_x + k_box_size - 1, bottom);
  bool moved = false;
  int last_y = start_y;
  while (platform::mouse_left_down() && !platform::input_over()) {
    const int y = platform::mouse_y();
    if (y == last_y) continue;
    last_y = y;
    const int32_t before = list.top_index;
    pick_list_drag_thumb(list, start_pos, y - start_y);
    moved = moved || list.top_index != before;
    platform::mouse_off();
    draw_thumb(list);
    platform::mouse_on();
  }
  set_pointer_limits(limits);
  // Only the thumb follows the pointer during the drag; the rows are redrawn once at the end.
  if (moved) pick_list_draw_rows(list);
}

// A press on a row; done when it picked the row.
RunState pick_row(PickList& list) {
  // The row is taken where the button is released, not where it was pressed, so sliding off the
  // rows before letting go picks nothing.
  platform::wait_left_release();
  const PickHit hit = pick_list_hit(list, platform::mouse_x(), platform::mouse_y());
  if (hit.kind != PickHitKind::row) return RunState::going;
  ListNode* node = list.top_node ? list_nth(list.top_node, uint32_t(hit.row)) : nullptr;
  if (!node) {
    platform::beep_short();
    return RunState::going;
  }
  if (list.click_hook) {
    const int answer = list.click_hook(&list, node);
    if (answer == 2) {
      pick_list_recount(list);
      pick_list_draw_rows(list);
    }
    // Only answer 1 picks the row. The hook must then leave node alive, because its payload is
    // read below.
    if (answer != 1) return RunState::going;
  } else if (list.flags & pick_flag_no_row_pick) {
    return RunState::going;
  }
  list.chosen = node->payload;
  return RunState::done;
}

// Controls are tried before the list's own areas, so a control lying over the list wins the press.
RunState left_pressed(PickList& list, int x, int y) {
  const int index = dialog_poll(list.window, x, y, list.control_count, list.controls);
  if (index >= 0) return control_activated(list, index);
  const PickHit hit = pick_list_hit(list, x, y);
  switch (hit.kind) {
    case PickHitKind::up_box:
    case PickHitKind::down_box:
      hold_arrow_box(list, hit.kind == PickHitKind::down_box);
      return RunState::going;
    case PickHitKind::track_above:
    case PickHitKind::track_below:
      pick_list_scroll_to(
          list, list.top_index + (hit.kind == PickHitKind::track_below ? 1 : -1) * list.rows);
      pick_list_draw_rows(list);
      platform::wait_left_release();
      return RunState::going;
    case PickHitKind::thumb:
      drag_thumb(list, y);
      return RunState::going;
    case PickHitKind::row:
      return pick_row(list);
    default:
      // Waiting for the release keeps one press from being handled again on every pass of the run
      // loop.
      platform::wait_left_release();
      return RunState::going;
  }
}

void draw_whole_list(PickList& list) {
  platform::mouse_off();
  // pick_list_draw_rows ends with mouse_on while the controls are still to be drawn, so
  // mouse_allowed stays 0 until the whole picture is finished.
  platform::g_toolkit.mouse_allowed = 0;
  window_draw(list.window);
  platform::mouse_off();
  draw_frame(list);
  pick_list_draw_rows(list);
  dialog_draw(list.window, list.control_count, list.controls);
  platform::g_toolkit.mouse_allowed = 1;
  platform::mouse_on();
}

}  // namespace

// Starts at top_node and follows next. Once the nodes run out, the remaining rows are drawn blank,
// which clears text left from a longer list.
void pick_list_draw_rows(PickList& list) {
  platform::mouse_off();
  const SurfaceAttributes saved = surface_attributes_enter();
  const ListNode* node = list.top_node;
  for (int row = 0; row < list.rows; row++) {
    draw_row(list, row, node);
    if (node) node = node->next;
  }
  draw_thumb(list);
  surface_attributes_leave(saved);
  platform::mouse_on();
}

PickList* pick_list_create(int x, int y, int width, int height, int left, int top, int right,
                           int bottom, int reserved_rows, LinkedList* items, uint16_t flags,
                           PickRowPainter row_painter, PickClickHook click_hook, Control* controls,
                           int control_count, PickButtonHook button_hook, int help_topic) {
  auto* list = static_cast<PickList*>(store_alloc(sizeof(PickList)));
  if (!list) {
    report_no_memory(0, "Pick-List");
    return nullptr;
  }
  *list = PickList{};
  list->x = int16_t(x), list->y = int16_t(y), list->width = int16_t(width);
  list->height = int16_t(height), list->left = int16_t(left), list->top = int16_t(top);
  list->right = int16_t(right), list->bottom = int16_t(bottom);
  list->reserved_rows = int16_t(reserved_rows);
  list->items = items;
  list->flags = flags;
  list->row_painter = row_painter;
  list->click_hook = click_hook;
  list->controls = controls;
  list->control_count = int16_t(control_count);
  list->button_hook = button_hook;
  list->help_topic = int16_t(help_topic);
  // A failed layout creates no window and so takes the same way out as a failed window_create:
  // beep, free, null.
  if (pick_list_layout(*list)) list->window = window_create(x, y, width, height, 0, 7, window_zoom);
  if (!list->window) {
    platform::beep_error();
    store_free(list);
    return nullptr;
  }
  list->older = g_newest_list;
  g_newest_list = list;
  pick_list_recount(*list);
  return list;
}

// Recounts on entry because the items may have changed since the last run. Cancelling leaves
// chosen as it was, null unless a hook set it, so cancelled is what tells a cancel from a button
// that ended the run.
void* pick_list_run(PickList* list) {
  if (!list) return nullptr;
  list->cancelled = 0;
  list->chosen = nullptr;
  pick_list_recount(*list);
  const SurfaceAttributes saved = surface_attributes_enter();
  draw_whole_list(*list);
  RunState state = RunState::going;
  while (state == RunState::going) {
    int x, y;
    if (platform::mouse_read(x, y) & platform::k_button_left) {
      state = left_pressed(*list, x, y);
    } else if (const uint16_t key = platform::bios_key_waiting()) {
      state = key_waiting(*list, key);
    } else if (platform::input_over()) {
      // With no more input to come, the loop would never end, so this counts as a cancel.
      list->cancelled = 1;
      state = RunState::done;
    }
  }
  window_restore(list->window);
  surface_attributes_leave(saved);
  return list->chosen;
}

// Accepts null. Frees the window and the list record, but not the items or controls, which the
// caller passed in.
void pick_list_free(PickList* list) {
  if (!list) return;
  // Walking the links rather than the lists lets the newest list and one further down be unlinked
  // by the same assignment.
  for (PickList** link = &g_newest_list; *link; link = &(*link)->older) {
    if (*link != list) continue;
    *link = list->older;
    break;
  }
  window_free(list->window);
  store_free(list);
}

// Each call unlinks the head, so the loop ends when none are left; pointers to these lists are
// invalid afterwards.
void pick_list_free_all() {
  while (g_newest_list) pick_list_free(g_newest_list);
}

}  // namespace ui
