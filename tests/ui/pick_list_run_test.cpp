// The pick list run by queued keys and mouse on the headless backend.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "picker_fixture.h"
#include "support/golden.h"
#include "ui/pick_list.h"

namespace {

using namespace picker_test;
using toolkit_test::random_picture;
using toolkit_test::screen_equals;
using toolkit_test::snapshot;

// Geometry of the lists below (the file selector's): rows of 12 from y 42, bar at x 498.
constexpr int k_row_x = 200, k_bar_x = 503;
// The box begins at y 41 with a border line, and the last 5 aims into the middle of the row: row 3
// gives 41 + 1 + 36 + 5 = 83.
int row_y(int row) { return 41 + 1 + row * 12 + 5; }
constexpr int k_down_box_y = 41 + 11 * 12 - 5;

// Builds the list with the geometry that the constants above rely on, so change both together. The
// list works on rows.items itself, so rows must outlive it, and the caller releases the result
// with pick_list_free.
ui::PickList* make_list(Rows& rows, uint16_t flags = 0, ui::PickClickHook hook = nullptr,
                        int help_topic = 9) {
  return ui::pick_list_create(89, 15, 458, 295, 35, 24, 49, 7, 10, &rows.items, flags, nullptr,
                              hook, nullptr, 0, nullptr, help_topic);
}

// The second move comes while the button is still down, which makes it a drag; the release is
// queued last and ends it.
void press_drag_release(int x, int y, int to_x, int to_y) {
  platform::headless_move(x, y, k_settle_ms);
  platform::headless_buttons(platform::k_button_left, 5);
  platform::headless_move(to_x, to_y, 5);
  platform::headless_buttons(0, 5);
}

int g_hook_answer = 0;
int g_hook_calls = 0;
Rows* g_hook_rows = nullptr;
// The answer and the row set come through globals, which the test fills before the run. With
// answer 2 the node is really removed first, so the list has to rebuild without touching it again.
int click_hook(ui::PickList*, ListNode* node) {
  g_hook_calls++;
  if (g_hook_answer == 2) list_remove(&g_hook_rows->items, node, 0);
  return g_hook_answer;
}

// Each case checks how the run ended and where the list stood. The row picked is the top row plus
// the row clicked: PgDn moves the top to 11, so row 3 there is item 14. End moves it to 30 - 11 =
// 19, so the last visible row, 10, is item 29.
TEST(PickListRun, KeysAndMouseOnATableOfCases) {
  constexpr int pgdn = platform::k_scan_page_down, end = platform::k_scan_end;
  constexpr int down = platform::k_scan_down;
  struct Case {
    const char* what;
    int length;
    uint16_t flags;
    std::function<void()> input;
    int chosen;     // row index, -1 none
    int cancelled;
    int top;        // top row when it ended
    int beeps;
  };
  // The comma operator runs the calls in a lambda from left to right, so they queue in the order
  // read. A click on a separator, y 41 + 24 = 65, is ignored in silence, while one below the last
  // item or a key without use costs a beep.
  const Case cases[] = {
      {"Escape", 30, 0, [] { escape(); }, -1, 1, 0, 0},
      {"no more input", 30, 0, [] {}, -1, 1, 0, 0},
      {"a row", 30, 0, [] { click(k_row_x, row_y(4)); }, 4, 0, 0, 0},
      {"Down twice, then a row", 30, 0, [] { key(down), key(down), click(k_row_x, row_y(0)); },
       2, 0, 2, 0},
      {"PgDn, then a row", 30, 0, [] { key(pgdn), click(k_row_x, row_y(3)); }, 14, 0, 11, 0},
      {"End, then the last row", 30, 0, [] { key(end), click(k_row_x, row_y(10)); }, 29, 0, 19,
       0},
      {"the down box twice", 30, 0,
       [] { click(k_bar_x, k_down_box_y), click(k_bar_x, k_down_box_y), click(k_row_x, row_y(0)); },
       2, 0, 2, 0},
      {"the up box at the top", 30, 0, [] { click(k_bar_x, 45), escape(); }, -1, 1, 0, 0},
      {"the track below the thumb", 30, 0,
       [] { click(k_bar_x, 160), click(k_row_x, row_y(0)); }, 11, 0, 11, 0},
      {"the thumb dragged to the bottom", 30, 0,
       [] { press_drag_release(k_bar_x, 60, k_bar_x, 349), click(k_row_x, row_y(0)); }, 19, 0,
       19, 0},
      {"a separator", 30, 0, [] { click(k_row_x, 41 + 24), escape(); }, -1, 1, 0, 0},
      {"below the last item", 5, 0, [] { click(k_row_x, row_y(8)), escape(); }, -1, 1, 0, 1},
      {"keys of a short list", 5, 0, [] { key(down), key(pgdn), escape(); }, -1, 1, 0, 2},
      {"a key for nobody", 30, 0, [] { key(0x10, 'q'), escape(); }, -1, 1, 0, 1},
      {"rows that do not pick", 30, ui::pick_flag_no_row_pick,
       [] { click(k_row_x, row_y(1)), escape(); }, -1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_pickers();
    random_picture(21);
    const toolkit_test::Snapshot before = snapshot();
    Rows rows(c.length);
    ui::PickList* list = make_list(rows, c.flags);
    ASSERT_NE(list, nullptr);
    // Input is queued before the run, which does not return until a row is picked or the list is
    // cancelled.
    c.input();
    void* chosen = ui::pick_list_run(list);
    // A cancelled run gives null, which the table expects as index -1.
    EXPECT_EQ(rows.index_of(chosen), c.chosen);
    EXPECT_EQ(list->cancelled, c.cancelled);
    EXPECT_EQ(list->top_index, c.top);
    EXPECT_EQ(short_beeps(), c.beeps);
    // The run itself takes the list off the screen; the record stays readable until
    // pick_list_free, which is why the checks can use it.
    EXPECT_TRUE(screen_equals(before));
    ui::pick_list_free(list);
  }
}

TEST(PickListRun, ClickHookDecides) {
  struct Case {
    int answer;
    int chosen;
    int calls;
    uint32_t left;
  };
  // 1 accepts; 0 ignores (Escape ends); 2 rebuilds after the hook removed the row.
  for (const Case& c : {Case{1, 3, 1, 30}, Case{0, -1, 1, 30}, Case{2, -1, 1, 29}}) {
    SCOPED_TRACE(c.answer);
    fresh_pickers();
    Rows rows(30);
    g_hook_rows = &rows;
    g_hook_answer = c.answer, g_hook_calls = 0;
    // Picking by row is turned off here, yet the hook is still asked about the click, and its
    // answer 1 alone makes row 3 the choice.
    ui::PickList* list = make_list(rows, ui::pick_flag_no_row_pick, click_hook);
    click(k_row_x, row_y(3));
    // Needed for the answers 0 and 2, which leave the list open; with answer 1 the run is over
    // before this key matters.
    escape();
    EXPECT_EQ(rows.index_of(ui::pick_list_run(list)), c.chosen);
    EXPECT_EQ(g_hook_calls, c.calls);
    EXPECT_EQ(rows.items.count, c.left);
    // After answer 2 the list must have counted its items again: 29, in step with the linked list.
    EXPECT_EQ(list->total, int(c.left));
    ui::pick_list_free(list);
  }
}

// Controls in the bottom margin: OK (default), CANCEL and a third button for the hook.
struct ButtonRow {
  // The negative y of the controls counts up from the bottom edge of the list, and k_button_y
  // below repeats that sum: 15 + 294 - 45 + 8 = 272, which is 8 pixels into the buttons.
  ui::Control controls[3];
  ButtonRow() {
    using ui::Control;
    controls[0] = Control{35, -45, 0, nullptr, nullptr, 1, 1, "  OK  ", 0, nullptr, 0, 0,
                          ui::k_no_frame, 1, nullptr, 0, 1, 0, -1, 0, 0, nullptr};
    controls[1] = Control{130, -45, 0, nullptr, nullptr, 1, 1, "CANCEL", 0, nullptr, 0, 0,
                          ui::k_no_frame, 1, nullptr, 0, 0, 0, -1, 0, 0, nullptr};
    // The value 0x32 is the scan code that presses this button from the keyboard; the case that
    // sends key(0x32, 'm') relies on it.
    controls[2] = Control{250, -45, 0, nullptr, nullptr, 1, 1, " MORE ", 0, nullptr, 0, 0,
                          ui::k_no_frame, 1, nullptr, 0x32, 0, 0, -1, 0, 0, nullptr};
  }
};
constexpr int k_button_y = 15 + 294 - 45 + 8;
// Mirrors the x values in ButtonRow plus 12 to land inside the button: the third one is clicked at
// 89 + 250 + 12 = 351.
int button_x(int index) { return 89 + (index == 0 ? 35 : index == 1 ? 130 : 250) + 12; }

int g_button_answer = 0;
int g_button_calls = 0;
std::vector<std::string> g_more_texts;
// Only the third button may arrive here, as the list deals with OK and CANCEL itself. Answer 0
// keeps the list open, 2 has it rebuild, and 1 and 3 close it without counting as cancelled.
int button_hook(ui::PickList* list, int index) {
  EXPECT_EQ(index, 2);
  g_button_calls++;
  if (g_button_answer == 2) {
    g_more_texts.push_back("more");
    list_append(list->items, g_more_texts.back().data());
  }
  return g_button_answer;
}

// The run returns null in all these cases because no row is picked, so cancelled is what tells OK
// from CANCEL.
TEST(PickListRun, ControlsAndTheButtonHook) {
  struct Case {
    const char* what;
    int answer;
    std::function<void()> input;
    int cancelled;
    int calls;
    int total;
  };
  const Case cases[] = {
      {"OK", 0, [] { click(button_x(0), k_button_y); }, 0, 0, 20},
      {"Enter is OK", 0, [] { enter(); }, 0, 0, 20},
      {"CANCEL", 0, [] { click(button_x(1), k_button_y); }, 1, 0, 20},
      {"the hook closes with 1", 1, [] { click(button_x(2), k_button_y); }, 0, 1, 20},
      {"the hook closes with 3", 3, [] { key(0x32, 'm'); }, 0, 1, 20},
      {"the hook goes on", 0, [] { click(button_x(2), k_button_y), escape(); }, 1, 1, 20},
      {"the hook rebuilds", 2, [] { click(button_x(2), k_button_y), escape(); }, 1, 1, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_pickers();
    random_picture(9);
    const toolkit_test::Snapshot before = snapshot();
    Rows rows(20);
    ButtonRow buttons;
    g_button_answer = c.answer, g_button_calls = 0;
    g_more_texts.clear();
    // The hook hands the list a pointer into a string of this vector. Without the reserve a
    // growing vector could move its strings and leave such pointers dangling.
    g_more_texts.reserve(4);
    ui::PickList* list =
        ui::pick_list_create(89, 15, 458, 295, 35, 24, 49, 7, 10, &rows.items, 0, nullptr,
                             nullptr, buttons.controls, 3, button_hook, 5);
    c.input();
    EXPECT_EQ(ui::pick_list_run(list), nullptr);
    EXPECT_EQ(list->cancelled, c.cancelled);
    EXPECT_EQ(g_button_calls, c.calls);
    EXPECT_EQ(list->total, c.total);
    EXPECT_TRUE(screen_equals(before));
    ui::pick_list_free(list);
  }
}

// Seven steps down and one up end at top row 6, with both scroll directions used on the way. The
// picture is taken in the help callback, because the list is on the screen only while it runs.
TEST(PickListRun, ScrollingRowByRowShowsWhatAFullRedrawShows) {
  fresh_pickers();
  Rows rows(40);
  ui::PickList* list = make_list(rows);
  toolkit_test::Snapshot scrolled;
  g_on_help = [&](int) { scrolled = snapshot(); };
  for (int i = 0; i < 7; i++) key(platform::k_scan_down);
  key(platform::k_scan_up);
  help();
  escape();
  ui::pick_list_run(list);
  // Proves that the help callback ran; otherwise two empty snapshots could compare equal at the
  // end.
  ASSERT_FALSE(scrolled.empty());
  // The same top row reached by one page step draws every row afresh.
  ui::pick_list_scroll_to(*list, 0);
  toolkit_test::Snapshot paged;
  g_on_help = [&](int) { paged = snapshot(); };
  key(platform::k_scan_page_down);
  // The page step leads from row 0 to row 11, and five steps up end at row 6 again, so both
  // pictures show the same rows.
  for (int i = 0; i < 5; i++) key(platform::k_scan_up);
  help();
  escape();
  ui::pick_list_run(list);
  EXPECT_EQ(list->top_index, 6);
  EXPECT_TRUE(paged == scrolled);
  ui::pick_list_free(list);
}

TEST(PickListRun, GoldenPicture) {
  fresh_pickers();
  gfx::setfillstyle(gfx::SOLID_FILL, 3);
  gfx::bar(0, 0, 639, 349);
  Rows rows(25);
  ui::PickList* list = make_list(rows, 0, nullptr, 17);
  int topic = 0;
  g_on_help = [&](int t) {
    topic = t;
    EXPECT_TRUE(test_support::page_matches_golden("pick_list"));
  };
  key(platform::k_scan_page_down);
  help();
  escape();
  ui::pick_list_run(list);
  // The picture is compared inside the callback, so this also guards against a run in which help
  // was never called and nothing was compared.
  EXPECT_EQ(topic, 17);
  ui::pick_list_free(list);
}

// Creation reports both failures by null: no memory for the first allocation, or no room for a
// row. Margins of 10 above and below leave at most 10 of the 30 pixels, less than the 12 a row
// takes.
TEST(PickListCreate, OutOfMemoryAndNoRoom) {
  fresh_pickers();
  Rows rows(3);
  store_fail_allocation(0);
  EXPECT_EQ(make_list(rows), nullptr);
  store_fail_allocation(-1);
  EXPECT_EQ(ui::pick_list_create(10, 10, 100, 30, 0, 10, 0, 10, 0, &rows.items, 0, nullptr,
                                 nullptr, nullptr, 0, nullptr, 1),
            nullptr);
  // Freeing null must do nothing, so a caller may pass on the result of a failed creation.
  ui::pick_list_free(nullptr);
}

}  // namespace
