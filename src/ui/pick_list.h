#pragma once
// The pick list: a modal list of text rows in a window, with a scroll bar, the caller's
// controls in the margins, an optional row painter, click hook and button hook.
//
// The scrolling rules live in plain functions over the PickList record (pick_list_layout,
// pick_list_scroll_key, pick_list_hit, pick_list_drag_thumb), so that they can be checked
// without a screen; pick_list_run draws and polls around them.

#include <cstdint>

#include "scene/scene.h"
#include "ui/dialog.h"
#include "ui/window.h"

namespace ui {

struct PickList;

// Draws one row: (width in characters, row text, x, y of the text's top-left corner).
using PickRowPainter = void (*)(int chars, const char* text, int x, int y);
// Called with the clicked row's node: 1 accept it, 2 rebuild the list, anything else ignore.
using PickClickHook = int (*)(PickList* list, ListNode* node);
// Called with a control index of 2 and up: 1 or 3 close the list, 2 rebuild it, else go on.
using PickButtonHook = int (*)(PickList* list, int control);

inline constexpr uint16_t pick_flag_no_row_pick = 1;  // a click on a row picks only via the hook

struct PickList {
  // Given by the caller, in this order.
  int16_t x, y, width, height;                  // the window's outer rectangle
  int16_t left, top, right, bottom;             // margins between the window and the list box
  int16_t reserved_rows;                        // rows left out of the visible count
  LinkedList* items;                            // payloads are the row texts, in display order
  uint16_t flags;                               // pick_flag_no_row_pick
  PickRowPainter row_painter;                   // null: the text left-aligned, padded or cut
  PickClickHook click_hook;                     // null: a click on a row picks it
  Control* controls;                            // drawn in the margins; 0 done, 1 cancel
  int16_t control_count;
  PickButtonHook button_hook;                   // controls 2 and up
  int16_t help_topic;                           // shown by F1
  // Computed by pick_list_layout.
  int16_t row_height;                           // text height of "W" + 4
  int16_t char_width;                           // text width of "W"
  int16_t box_x1, box_y1, box_y2;               // the list box; rows start at box_y1 + 1
  int16_t bar_x;                                // left edge of the 12-pixel scroll bar
  int16_t rows;                                 // visible rows N
  int16_t chars;                                // characters per row
  int16_t track;                                // scroll track length in pixels
  // Running state, kept by pick_list_recount and the scrolling functions.
  int32_t total;                                // rows in items
  int32_t top_index;                            // index of the top visible row
  ListNode* top_node;                           // its node, null when the list is empty
  int16_t thumb_size, thumb_pos;                // thumb extent and offset within the track
  double ratio;                                 // (track - thumb) / (total - N)
  int16_t can_scroll;                           // total > N
  int16_t cancelled;                            // ended by control 1 or Escape
  void* chosen;                                 // payload of the picked row
  Window* window;
  PickList* older;                              // the list created before this one still alive
};

// Computes the geometry fields from the caller's fields and the default font. 0 when the list
// box holds no row or no character (the caller's rectangle is too small).
int pick_list_layout(PickList& list);

// Counts the items again, keeps the top row inside the list and sets the thumb from it.
void pick_list_recount(PickList& list);

// Thumb size for a track of track pixels showing rows of total: the whole track when everything
// fits, else its share of the track, at least 8 and at most the track.
int pick_thumb_size(int track, int total, int rows);

// Makes row index the top row (kept inside 0 .. total - N) and the thumb follow.
void pick_list_scroll_to(PickList& list, int32_t index);

// What a key did to the list.
enum class PickKeyResult {
  not_mine,     // not a list key: it goes to the controls
  help,         // F1
  row_up,       // scrolled one row toward the top
  row_down,     // scrolled one row toward the end
  page,         // Home, PgUp, End or PgDn moved the top row: every row is redrawn
  refused,      // a list key the list cannot act on now: beep_short
};
PickKeyResult pick_list_scroll_key(PickList& list, int scan, int ch);

// What lies under a point of the screen.
enum class PickHitKind { none, up_box, down_box, thumb, track_above, track_below, separator, row };
struct PickHit {
  PickHitKind kind;
  int row;  // visible row (0 .. N - 1) for kind row, else -1
};
PickHit pick_list_hit(const PickList& list, int x, int y);

// Moves the thumb to start_pos + dy (held inside the track) and the top row to match; returns 1
// when the top row changed.
int pick_list_drag_thumb(PickList& list, int start_pos, int dy);

// Makes a pick list of the given fields (the computed ones are filled in) and its window
// (style 1: zoom only). Null after report_no_memory for "Pick-List", or after beep_error when
// the rectangle holds no row or its window cannot be made.
PickList* pick_list_create(int x, int y, int width, int height, int left, int top, int right,
                           int bottom, int reserved_rows, LinkedList* items, uint16_t flags,
                           PickRowPainter row_painter, PickClickHook click_hook,
                           Control* controls, int control_count, PickButtonHook button_hook,
                           int help_topic);

// Draws the list and runs it until it ends, then puts the background back (so that the same
// list can run again). The chosen row's payload, or null when control 0, control 1, Escape or
// a hook ended it (or no more input can come); cancelled tells control 1 and Escape from
// control 0.
void* pick_list_run(PickList* list);

// Frees the list's window (pick_list_run has put its background back) and the record; the
// items stay with the caller.
void pick_list_free(PickList* list);

// Frees every list still alive (a run stopped while a list waited), before the windows go.
void pick_list_free_all();

// Redraws every visible row and the scroll bar (after the items changed).
void pick_list_draw_rows(PickList& list);

}  // namespace ui
