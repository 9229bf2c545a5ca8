#include "ui/pick_list.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace ui {

namespace {

constexpr int k_box_size = 12;  // the up and down boxes and the scroll bar's width
constexpr int k_min_thumb = 8;

int32_t last_top(const PickList& list) { return std::max<int32_t>(0, list.total - list.rows); }

// Up, Down, PgUp and PgDn are told from keypad digits with Num Lock on as the other cursor
// keys are: by their character.
bool cursor_key(int scan, int ch, int want_scan, char digit) {
  return scan == want_scan && ch != digit;
}

}  // namespace

int pick_thumb_size(int track, int total, int rows) {
  if (track <= 0) return 0;
  if (total <= rows) return track;
  int share = track * (100 - (total - rows) * 100 / total) / 100;
  return std::clamp(share, std::min(k_min_thumb, track), track);
}

int pick_list_layout(PickList& list) {
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  list.row_height = int16_t(gfx::textheight("W") + 4);
  list.char_width = int16_t(gfx::textwidth("W"));
  list.box_x1 = int16_t(list.x + list.left);
  list.box_y1 = int16_t(list.y + list.top + 2);
  list.bar_x = int16_t(list.x + list.width - list.right);
  list.rows = int16_t((list.height - list.bottom - list.top - 2) / list.row_height -
                      list.reserved_rows);
  list.box_y2 = int16_t(list.box_y1 + list.rows * list.row_height);
  list.chars = int16_t((list.width - list.right - list.left - 20) / list.char_width);
  list.track = int16_t(std::max(0, list.rows * list.row_height - 2 * k_box_size));
  return list.rows >= 1 && list.chars >= 1 && list.bar_x > list.box_x1;
}

void pick_list_scroll_to(PickList& list, int32_t index) {
  list.top_index = std::clamp<int32_t>(index, 0, last_top(list));
  list.top_node = list.items ? list_nth(list.items->head, uint32_t(list.top_index)) : nullptr;
  list.thumb_pos = int16_t(list.can_scroll ? int(list.top_index * list.ratio) : 0);
}

void pick_list_recount(PickList& list) {
  list.total = list.items ? int32_t(list_count(list.items)) : 0;
  list.can_scroll = list.total > list.rows;
  list.thumb_size = int16_t(pick_thumb_size(list.track, list.total, list.rows));
  list.ratio = list.can_scroll ? double(list.track - list.thumb_size) / (list.total - list.rows)
                               : 0.0;
  pick_list_scroll_to(list, list.top_index);
}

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
  int32_t target = bound;
  if (page_up) target = list.top_index - list.rows;
  if (page_down) target = list.top_index + list.rows;
  pick_list_scroll_to(list, target);
  return PickKeyResult::page;
}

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
  return {PickHitKind::row, (y - y1 - 1) / list.row_height};
}

int pick_list_drag_thumb(PickList& list, int start_pos, int dy) {
  if (!list.can_scroll) return 0;
  const int pos = std::clamp(start_pos + dy, 0, list.track - list.thumb_size);
  const int32_t before = list.top_index;
  const int32_t index = std::clamp<int32_t>(int32_t(pos / list.ratio + 0.5), 0, last_top(list));
  list.top_index = index;
  list.top_node = list_nth(list.items->head, uint32_t(index));
  list.thumb_pos = int16_t(pos);
  return index != before;
}

}  // namespace ui
