// The pick list's scrolling rules on the record alone: layout, thumb, keys, hit testing, drag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picker_fixture.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "scene/scene.h"
#include "ui/pick_list.h"

namespace {

using ui::PickHitKind;
using ui::PickKeyResult;
using ui::PickList;

// A list of count rows named "row 0", "row 1", ... laid out as the file selector's: 11 rows.
struct ListFixture : picker_test::Rows {
  PickList list{};

  // Fills in only the fields that layout reads and opens no window. Layout has to come before
  // recount, because the thumb depends on the rows and the track it works out. The tests call
  // gfx::initgraph before they build one. Since list.items points into this same object, a copy
  // would still refer to the original's items.
  explicit ListFixture(int count) : Rows(count) {
    list.x = 89, list.y = 15, list.width = 458, list.height = 295;
    list.left = 35, list.top = 24, list.right = 49, list.bottom = 7, list.reserved_rows = 10;
    list.items = &items;
    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(ui::pick_list_layout(list), 1);
    ui::pick_list_recount(list);
  }
};

// An empty list is enough, as the layout does not depend on the items. The box starts at x 89 + 35
// = 124, and the bar stands at 89 + 458 - 49 = 498. The track is the box height of 132 less the
// two arrow boxes of 12, so 108.
TEST(PickListLayout, FileSelectorGeometry) {
  gfx::initgraph();
  ListFixture f(0);
  const PickList& l = f.list;
  EXPECT_EQ(l.row_height, 12);
  EXPECT_EQ(l.char_width, 8);
  EXPECT_EQ(l.box_x1, 124);
  EXPECT_EQ(l.box_y1, 41);
  EXPECT_EQ(l.bar_x, 498);
  EXPECT_EQ(l.rows, 11);
  EXPECT_EQ(l.box_y2, 41 + 11 * 12);
  EXPECT_EQ(l.chars, (458 - 49 - 35 - 20) / 8);
  EXPECT_EQ(l.track, 11 * 12 - 24);
}

TEST(PickListLayout, RectangleWithoutRoomForARowIsRefused) {
  gfx::initgraph();
  PickList l{};
  l.x = 10, l.y = 10, l.width = 100, l.height = 30, l.top = 10, l.bottom = 10;  // 8 pixels for rows of 12
  // Zero is the refusal that callers must check; the record has no usable rows then.
  EXPECT_EQ(ui::pick_list_layout(l), 0);
}

// The size is the share shown, as a whole percentage, of the track. For 10000 items the share is
// 100 - 99 = 1 percent, or 1 pixel of 108, which is raised to 8. An empty list has to take the
// path where everything fits, or the division by the total would fail.
TEST(PickListThumb, SizeFollowsTheShareShown) {
  struct Case {
    int track, total, rows, size;
  };
  const Case cases[] = {
      {108, 0, 11, 108},    {108, 11, 11, 108}, {108, 5, 11, 108},  // everything fits
      {108, 22, 11, 54},    // half shown: 100 - 11 * 100 / 22 = 50 %
      {108, 12, 11, 99},    // 100 - 1 * 100 / 12 = 92 %, 108 * 92 / 100 = 99
      {108, 10000, 11, 8},  // a tiny share is held at 8
      {5, 100, 2, 5},       // a track shorter than 8 gives the whole track
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.track << " " << c.total << " " << c.rows);
    EXPECT_EQ(ui::pick_thumb_size(c.track, c.total, c.rows), c.size);
  }
}

// With 30 items and 11 rows the highest top row is 19, so PgDn from 15 stops there instead of
// reaching 26, and PgUp from 5 stops at 0. A key that could not move the list is refused, while
// one that does not belong to the list is reported as not_mine for others to handle.
TEST(PickListKeys, TableOfLengthPositionKey) {
  gfx::initgraph();
  constexpr int home = platform::k_scan_home, end = platform::k_scan_end;
  constexpr int up = platform::k_scan_up, down = platform::k_scan_down;
  constexpr int pgup = platform::k_scan_page_up, pgdn = platform::k_scan_page_down;
  struct Case {
    int length, position, scan, ch;
    PickKeyResult result;
    int after;
  };
  const Case cases[] = {
      // Fewer items than rows: every scrolling key is refused.
      {5, 0, down, 0, PickKeyResult::refused, 0},
      {5, 0, pgdn, 0, PickKeyResult::refused, 0},
      {5, 0, end, 0, PickKeyResult::refused, 0},
      {5, 0, home, 0, PickKeyResult::refused, 0},
      {11, 0, down, 0, PickKeyResult::refused, 0},
      // At the top.
      {30, 0, up, 0, PickKeyResult::refused, 0},
      {30, 0, home, 0, PickKeyResult::refused, 0},
      {30, 0, pgup, 0, PickKeyResult::refused, 0},
      {30, 0, down, 0, PickKeyResult::row_down, 1},
      {30, 0, pgdn, 0, PickKeyResult::page, 11},
      {30, 0, end, 0, PickKeyResult::page, 19},
      // In the middle; pages stop at the ends.
      {30, 5, up, 0, PickKeyResult::row_up, 4},
      {30, 5, pgup, 0, PickKeyResult::page, 0},
      {30, 15, pgup, 0, PickKeyResult::page, 4},
      {30, 15, pgdn, 0, PickKeyResult::page, 19},
      {30, 5, home, 0, PickKeyResult::page, 0},
      // On the last page.
      {30, 19, down, 0, PickKeyResult::refused, 19},
      {30, 19, pgdn, 0, PickKeyResult::refused, 19},
      {30, 19, end, 0, PickKeyResult::refused, 19},
      {30, 19, up, 0, PickKeyResult::row_up, 18},
      // Keypad digits with Num Lock on are characters, not list keys.
      {30, 5, up, '8', PickKeyResult::not_mine, 5},
      {30, 5, home, '7', PickKeyResult::not_mine, 5},
      {30, 5, pgdn, '3', PickKeyResult::not_mine, 5},
      {30, 5, 0x1E, 'a', PickKeyResult::not_mine, 5},
      {30, 5, platform::k_scan_f1, 0, PickKeyResult::help, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " at " << c.position << " scan "
                                    << c.scan << " ch " << c.ch);
    ListFixture f(c.length);
    ui::pick_list_scroll_to(f.list, c.position);
    EXPECT_EQ(ui::pick_list_scroll_key(f.list, c.scan, c.ch), c.result);
    EXPECT_EQ(f.list.top_index, c.after);
    // The node is followed on the next line, so a null must end the test here.
    ASSERT_NE(f.list.top_node, nullptr);
    // The top row is kept both as an index and as a node; comparing the text shows that the two
    // moved together.
    EXPECT_EQ(static_cast<char*>(f.list.top_node->payload), f.texts[c.after]);
    // The thumb follows the top row through ratio, cut down to whole pixels, and this must hold
    // for refused keys too.
    EXPECT_EQ(f.list.thumb_pos, int(c.after * f.list.ratio));
  }
}

TEST(PickListHit, PointsOfTheBoxAndTheBar) {
  gfx::initgraph();
  ListFixture f(30);
  // Scrolled away from the top on purpose: the rows expected below are still 0, 1 and 10, because
  // a hit gives the row on the screen and not the item in the list.
  ui::pick_list_scroll_to(f.list, 10);
  const PickList& l = f.list;
  const int y1 = l.box_y1, sx = l.bar_x + 5, thumb_top = y1 + 12 + l.thumb_pos;
  // With the thumb at the very top there would be no track above it, and the track_above point in
  // the table would hit the thumb.
  ASSERT_GT(l.thumb_pos, 0);
  struct Case {
    int x, y;
    PickHitKind kind;
    int row;
  };
  // Points come in pairs on both sides of an edge. The thumb includes the pixel at thumb_top +
  // thumb_size, and the track starts again one below it. Separators lie at multiples of 12 from
  // the top of the box, so offset 11 is still row 0, 12 is a line and 13 is row 1.
  const Case cases[] = {
      {sx, y1, PickHitKind::up_box, -1},
      {sx, y1 + 11, PickHitKind::up_box, -1},
      {sx, y1 + 12, PickHitKind::track_above, -1},
      {sx, thumb_top, PickHitKind::thumb, -1},
      {sx, thumb_top + l.thumb_size, PickHitKind::thumb, -1},
      {sx, thumb_top + l.thumb_size + 1, PickHitKind::track_below, -1},
      {sx, l.box_y2 - 11, PickHitKind::down_box, -1},
      {sx, l.box_y2, PickHitKind::down_box, -1},
      {l.box_x1, y1 + 1, PickHitKind::row, 0},
      {l.box_x1 + 50, y1 + 11, PickHitKind::row, 0},
      {l.box_x1 + 50, y1 + 12, PickHitKind::separator, -1},
      {l.box_x1 + 50, y1 + 13, PickHitKind::row, 1},
      {l.bar_x - 1, l.box_y2 - 1, PickHitKind::row, 10},
      {l.box_x1 + 50, l.box_y2, PickHitKind::separator, -1},
      {l.box_x1 - 1, y1 + 5, PickHitKind::none, -1},
      {l.box_x1 + 50, y1 - 1, PickHitKind::none, -1},
      {l.box_x1 + 50, l.box_y2 + 1, PickHitKind::none, -1},
      {l.bar_x + 12, y1 + 5, PickHitKind::none, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ui::PickHit hit = ui::pick_list_hit(l, c.x, c.y);
    EXPECT_EQ(hit.kind, c.kind);
    EXPECT_EQ(hit.row, c.row);
  }
}

// The drag takes the thumb position at the press and the distance moved since, and returns 1 only
// when something changed. Distances far past the track must be held at its ends.
TEST(PickListDrag, ThumbStaysInTheTrackAndTheEndsShowExactly) {
  gfx::initgraph();
  // 12 is the shortest list that scrolls, by a single row. With 100000 items the thumb has its
  // least size of 8 and travels 100 pixels, so one pixel stands for about 1000 rows and both ends
  // still have to be exact.
  for (int length : {12, 30, 1000, 100000}) {
    SCOPED_TRACE(length);
    ListFixture f(length);
    PickList& l = f.list;
    const int last = length - l.rows;
    EXPECT_EQ(ui::pick_list_drag_thumb(l, 0, 10000), 1);
    EXPECT_EQ(l.thumb_pos, l.track - l.thumb_size);
    // Rounding on the way must not leave the final rows out of reach: the bottom of the track has
    // to mean the last possible top row.
    EXPECT_EQ(l.top_index, last);
    EXPECT_EQ(static_cast<char*>(l.top_node->payload), f.texts[last]);
    EXPECT_EQ(ui::pick_list_drag_thumb(l, l.thumb_pos, 5), 0);  // held at the bottom
    EXPECT_EQ(ui::pick_list_drag_thumb(l, l.thumb_pos, -10000), 1);
    EXPECT_EQ(l.thumb_pos, 0);
    EXPECT_EQ(l.top_index, 0);
    // Every thumb position gives a top row within the list, never decreasing.
    int32_t previous = 0;
    for (int pos = 0; pos <= l.track - l.thumb_size; pos++) {
      ui::pick_list_drag_thumb(l, pos, 0);
      ASSERT_GE(l.top_index, previous);
      ASSERT_LE(l.top_index, last);
      previous = l.top_index;
    }
  }
}

TEST(PickListDrag, WithoutScrollingNothingMoves) {
  gfx::initgraph();
  ListFixture f(4);
  EXPECT_EQ(ui::pick_list_drag_thumb(f.list, 0, 50), 0);
  EXPECT_EQ(f.list.thumb_pos, 0);
  // When all items fit, the thumb fills the track and has nowhere to go, so the drag returns 0.
  EXPECT_EQ(f.list.thumb_size, f.list.track);
}

TEST(PickListRecount, ShrunkListKeepsTheTopRowInside) {
  gfx::initgraph();
  ListFixture f(30);
  // Row 19 is the last possible top row for 30 items, and the loop below removes it along with
  // everything from row 15 on. The list's top node is then out of date until recount finds a new
  // one.
  ui::pick_list_scroll_to(f.list, 19);
  while (f.items.count > 15) list_remove(&f.items, f.items.tail, 0);
  ui::pick_list_recount(f.list);
  EXPECT_EQ(f.list.total, 15);
  // The top row is pulled back to the new last one, 15 - 11 = 4.
  EXPECT_EQ(f.list.top_index, 4);
  EXPECT_EQ(static_cast<char*>(f.list.top_node->payload), f.texts[4]);
  while (f.items.count) list_remove(&f.items, f.items.tail, 0);
  // With no items left there is no node to point at, so the top node has to become null instead of
  // keeping the last one removed.
  ui::pick_list_recount(f.list);
  EXPECT_EQ(f.list.top_index, 0);
  EXPECT_EQ(f.list.top_node, nullptr);
  EXPECT_EQ(f.list.can_scroll, 0);
}

}  // namespace
