/*
 * Scripts mouse and key events in virtual time, lets the menu code consume them, and checks what
 * was picked, what was drawn and whether the screen came back. The fixture prepares a laid-out
 * menu bar with its buffers over a picture and a status bar. Tests either queue a whole gesture
 * through run, which ends in menubar_run, or call the open, highlight and close functions
 * directly. They share the global menubar table, which menubar_reset returns to its starting
 * state. A derived fixture records help topics and message boxes to test the help mode in the same
 * way.
 */
#include "ui/menubar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "images/resource.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input_wait.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "render/status_bar.h"
#include "render/toolbox.h"
#include "support/golden.h"
#include "ui/help_hook.h"
#include "ui/toolkit_fixture.h"

namespace ui {
namespace {

const std::filesystem::path k_resources = std::filesystem::path(CANVORA_DATA_DIR) / "CANVORA.RES";

// A pointer step of a scripted interaction: move there, then hold on.
struct Step {
  int x, y;
};

class MenubarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit_test::fresh_toolkit();
    ASSERT_EQ(platform::mouse_reset(), 1);
    // The reset undoes marks and labels left in the shared table, but it also drops the layout, so
    // menu_layout has to come after it.
    menubar_reset();
    menu_layout();
    ASSERT_EQ(menubar_alloc(), 1);
    FILE* f = std::fopen(k_resources.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The image goes into a slot of the shared resource table, which is why TearDown frees it.
    ASSERT_NE(resource_load(f, "CANVORA.RES", "CHECKMARK", &resource_images.image[res::CHECKMARK]),
              nullptr);
    std::fclose(f);
    // The editor's screen: a picture with the status bar over it, which every interaction
    // refreshes at its end.
    toolkit_test::random_picture(18);
    reset_drawing_state();
    overlays_reset();
    RefreshStatusBar();
  }
  void TearDown() override {
    resource_free(res::CHECKMARK);
    // The argument is the zero-based number of the request that is to fail, so -1 matches none and
    // a forced failure does not reach the next test.
    menubar_fail_allocation(-1);
    menubar_free();
  }

  // Presses the right button at the first step (the caller of menubar_run has seen it go
  // down), visits the other steps one at a time (step_ms apart in virtual time, longer than a
  // look at a pointer that stays put), releases and runs the interaction.
  int run(const std::vector<Step>& steps, int& menu, int& item, int step_ms = 5) {
    platform::headless_move(steps[0].x, steps[0].y);
    platform::headless_buttons(platform::k_button_right);
    EXPECT_EQ(platform::mouse_right_down(), 1);
    for (size_t i = 1; i < steps.size(); ++i)
      platform::headless_move(steps[i].x, steps[i].y, step_ms);
    // The release follows the last move by another step: with three steps at 5 ms the moves come
    // after 5 and 10 ms and the release after 15.
    platform::headless_buttons(0, step_ms);
    // No menu or item has the index -7, so a caller can tell whether menubar_run wrote its
    // results.
    menu = item = -7;
    return menubar_run(menu, item);
  }
};

// The centre of an item's row in a drop-down.
Step on_item(int menu, int item) {
  // Rows are the character height plus 4 pixels, and the first begins one pixel below the top of
  // the box. For item 1 of Project that gives y = 16 + 12 + 7 = 35, inside its rows 29 to 40. The
  // boxes must have been laid out before this is called.
  const MenuTitle& m = menubar[menu];
  return {m.drop_box[0] + 20, m.drop_box[1] + item * (menu_char_height() + 4) + 7};
}
// Ten pixels into the title and y 5, well within the bar's rows 0 to 15.
Step on_title(int menu) { return {menubar[menu].title_box[0] + 10, 5}; }

TEST_F(MenubarTest, LayoutPlacesTitlesSideBySideAndDropDownsUnderThem) {
  struct Row {
    int menu;
    int16_t title[4], drop[4];
  };
  // Boxes are left, top, right, bottom, with the edges included. A title begins one pixel after
  // its neighbour ends, as Misc does at 72 after 71, and a drop-down shares its title's left edge.
  // A drop-down's height is 12 pixels a row plus 8: Project's 19 rows give 228 + 8 = 236, from 16
  // down to 252.
  const Row rows[] = {
      {menu_project, {0, 0, 71, 15}, {0, 16, 215, 252}},
      {menu_misc, {72, 0, 119, 15}, {72, 16, 327, 120}},
      {menu_modes, {120, 0, 175, 15}, {120, 16, 319, 300}},
      {menu_options, {176, 0, 247, 15}, {176, 16, 423, 348}},
      {menu_fill, {248, 0, 295, 15}, {248, 16, 495, 156}},
      {menu_fonts, {296, 0, 351, 15}, {296, 16, 503, 180}},
      {menu_mouse, {352, 0, 407, 15}, {352, 16, 575, 120}},
      {menu_windows, {408, 0, 479, 15}, {408, 16, 623, 144}},
  };
  EXPECT_EQ(menu_char_width(), 8);
  EXPECT_EQ(menu_char_height(), 8);
  for (const Row& r : rows) {
    SCOPED_TRACE(menubar[r.menu].title);
    const MenuTitle& m = menubar[r.menu];
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(m.title_box[i], r.title[i]) << "title box " << i;
      EXPECT_EQ(m.drop_box[i], r.drop[i]) << "drop-down box " << i;
    }
    EXPECT_EQ(m.dropped, 0);
  }
  // The Project menu spans its 25-character label plus 15 pixels.
  EXPECT_EQ(menubar[menu_project].width, 25);
}

TEST_F(MenubarTest, HitTests) {
  struct TitleCase {
    int x, y, want;
  };
  // Both edges belong to a title, so x 71 is still Project and 72 is already Misc. Beyond the last
  // title, below the bar and left of the screen the answer is -1.
  for (const TitleCase& c : {TitleCase{0, 0, menu_project},
                             {71, 15, menu_project},
                             {72, 0, menu_misc},
                             {479, 15, menu_windows},
                             {480, 0, -1},
                             {0, 16, -1},
                             {-1, 5, -1}}) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(menu_title_at(c.x, c.y), c.want);
  }
  // An item hit has three kinds of answer: the row, -2 for a spot inside the box with nothing to
  // pick, and -1 for a point outside it or a menu that does not exist. In Project, y 244 gives
  // (244 - 17) / 12 = 18, the last row, while 245 gives 19 and so falls into the margin below the
  // rows.
  struct ItemCase {
    int menu, x, y, want;
  };
  // Project: rows of 12 pixels from y 17; row 2 is a separator; the box ends at (215, 252).
  for (const ItemCase& c : {ItemCase{menu_project, 0, 16, -2},
                            {menu_project, 5, 17, 0},
                            {menu_project, 5, 28, 0},
                            {menu_project, 215, 29, 1},
                            {menu_project, 5, 41, -2},
                            {menu_project, 5, 233, 18},
                            {menu_project, 5, 244, 18},
                            {menu_project, 5, 245, -2},
                            {menu_project, 215, 252, -2},
                            {menu_project, 216, 20, -1},
                            {menu_project, 5, 253, -1},
                            {menu_project, 5, 15, -1},
                            {menu_fonts, 300, 29, 1},
                            {menu_fonts, 300, 17, 0},
                            {9, 5, 20, -1},
                            {-1, 5, 20, -1}}) {
    SCOPED_TRACE(::testing::Message() << c.menu << ": " << c.x << ", " << c.y);
    EXPECT_EQ(menu_item_at(c.menu, c.x, c.y), c.want);
  }
  // The flag is read at the time of the hit test, so disabling a row needs no new layout. Row 0
  // answered 0 above and now counts as nothing to pick.
  menubar[menu_project].items[project_menu::about].disabled = 1;
  EXPECT_EQ(menu_item_at(menu_project, 5, 20), -2);
}

TEST_F(MenubarTest, TablesAreConsistent) {
  for (int m = 0; m < menu_count; ++m) {
    const MenuTitle& t = menubar[m];
    SCOPED_TRACE(t.title);
    const size_t n = std::strlen(t.title);
    ASSERT_GE(n, 3u);
    // One blank on each side, no more and no fewer: the title boxes are as wide as the text, so
    // these blanks are the gap between neighbouring titles.
    EXPECT_EQ(t.title[0], ' ');
    EXPECT_EQ(t.title[n - 1], ' ');
    EXPECT_NE(t.title[1], ' ');
    EXPECT_NE(t.title[n - 2], ' ');
    EXPECT_EQ(t.check_column, m == menu_project ? 0 : 1);
    // The accelerators of one menu line up at its right edge.
    int accelerated_length = -1;
    for (const MenuItem& it : menu_items(m)) {
      EXPECT_EQ(it.separator != 0, it.label == nullptr);
      // In the starting table the separators are disabled and no other row is; a test that
      // disables an item changes this table.
      EXPECT_EQ(it.disabled, it.separator);
      if (!it.label) continue;
      SCOPED_TRACE(it.label);
      EXPECT_GT(it.help_topic, 0);
      const char* tilde = std::strchr(it.label, '~');
      if (!tilde) continue;
      EXPECT_EQ(std::strchr(tilde + 1, '~'), nullptr);
      // The tilde only marks where the accelerator begins and is not counted. "Paste Lock:     Off
      // ~Alt-K" has 28 characters and counts as 27. The first label with a tilde sets the length
      // that the others in its menu must match.
      const int length = int(std::strlen(it.label)) - 1;
      if (accelerated_length < 0) accelerated_length = length;
      EXPECT_EQ(length, accelerated_length);
    }
  }
  // A state label replaces its item without moving the accelerator.
  struct Variants {
    int item;
    std::vector<const char*> labels;
  };
  for (const Variants& v :
       {Variants{options_menu::paste_lock,
                 {std::begin(paste_lock_labels), std::end(paste_lock_labels)}},
        Variants{options_menu::clipboard_lock,
                 {std::begin(clipboard_lock_labels), std::end(clipboard_lock_labels)}},
        Variants{options_menu::draw_mode,
                 {std::begin(draw_mode_labels), std::end(draw_mode_labels)}}}) {
    const char* original = menubar[menu_options].items[v.item].label;
    for (const char* label : v.labels) {
      SCOPED_TRACE(label);
      // Equal length also keeps the drop-down's width valid, since the layout derives it from the
      // labels and is not repeated when a label changes.
      EXPECT_EQ(std::strlen(label), std::strlen(original));
      EXPECT_EQ(std::strchr(label, '~') - label, std::strchr(original, '~') - original);
    }
  }
  // Exactly one tool and one font size carry a mark at start.
  int modes_marks = 0, size_marks = 0;
  // All of Modes is counted, but in Fonts only the range from size_1 to size_10, so a mark on
  // another Fonts item would not disturb the result.
  for (const MenuItem& it : menu_items(menu_modes)) modes_marks += it.checked;
  for (int i = fonts_menu::size_1; i <= fonts_menu::size_10; ++i)
    size_marks += menu_checked(menu_fonts, i);
  EXPECT_EQ(modes_marks, 1);
  EXPECT_EQ(menu_checked(menu_modes, modes_menu::line), 1);
  EXPECT_EQ(size_marks, 1);
  EXPECT_EQ(menu_checked(menu_fonts, fonts_menu::size_1), 1);
}

TEST_F(MenubarTest, CheckMarksAndLabelsChangeAndResetBringsThemBack) {
  menu_clear_checks(menu_modes);
  menu_check(menu_modes, modes_menu::circle, 1);
  EXPECT_EQ(menu_checked(menu_modes, modes_menu::line), 0);
  EXPECT_EQ(menu_checked(menu_modes, modes_menu::circle), 1);
  menu_check(menu_options, options_menu::toolbox, 0);
  EXPECT_EQ(menu_checked(menu_options, options_menu::toolbox), 0);
  menu_set_label(menu_options, options_menu::paste_lock, paste_lock_labels[2]);
  EXPECT_STREQ(menubar[menu_options].items[options_menu::paste_lock].label, paste_lock_labels[2]);
  menu_set_label(menu_options, options_menu::paste_lock, nullptr);  // ignored
  EXPECT_STREQ(menubar[menu_options].items[options_menu::paste_lock].label, paste_lock_labels[2]);
  // Out of range: nothing happens, nothing reads as checked.
  menu_check(menu_modes, modes_menu::count, 1);
  menu_check(-1, 0, 1);
  menu_check(menu_count, 0, 1);
  EXPECT_EQ(menu_checked(menu_modes, -1), 0);
  EXPECT_EQ(menu_checked(menu_count, 0), 0);
  EXPECT_TRUE(menu_items(menu_count).empty());
  menu_clear_checks(-3);

  menubar_reset();
  EXPECT_EQ(menu_checked(menu_modes, modes_menu::line), 1);
  EXPECT_EQ(menu_checked(menu_modes, modes_menu::circle), 0);
  EXPECT_EQ(menu_checked(menu_options, options_menu::toolbox), 1);
  EXPECT_STREQ(menubar[menu_options].items[options_menu::paste_lock].label,
               "Paste Lock:     Off   ~Alt-K");
  // A width of -1 is the state before layout. After a reset the boxes must be laid out again,
  // either by menu_layout or by the first menubar_run.
  EXPECT_EQ(menubar[menu_options].width, -1);
}

TEST_F(MenubarTest, NavigationPicksWhatTheReleaseIsOver) {
  const MenuTitle& project = menubar[menu_project];
  struct Case {
    const char* what;
    std::vector<Step> steps;
    // Cases without a pick leave out menu and item; these are then zero and are not compared.
    int picked, menu, item;
  };
  // Some paths rest on the layout's numbers. The point (630, 29) is far to the right of Project's
  // edge at 215, yet system_info is picked, because the pointer is held in the box and y 29 is row
  // (29 - 17) / 12 = 1. Going up at x 100 reaches the Misc title, which spans 72 to 119, so Misc
  // replaces Project. At x 550 the bar has no title, as the last one ends at 479, so the release
  // there picks nothing. The point (100, 16) is Misc's border line, not a row.
  const Case cases[] = {
      {"first item", {on_title(menu_project), on_item(menu_project, 0)}, 1, menu_project, 0},
      {"last item",
       {on_title(menu_project), on_item(menu_project, project_menu::exit_editor)},
       1,
       menu_project,
       project_menu::exit_editor},
      {"separator", {on_title(menu_project), on_item(menu_project, project_menu::sep_1)}, 0},
      {"an item, then back onto its title",
       {on_title(menu_project), on_item(menu_project, 1), on_title(menu_project)},
       0},
      {"released on the title", {on_title(menu_modes)}, 0},
      {"no title pressed", {{600, 200}}, 0},
      {"outside every menu", {on_title(menu_misc), {100, 16}, {600, 300}}, 0},
      {"the top edge of a drop-down", {on_title(menu_misc), {100, 16}}, 0},
      {"sliding along the bar from Misc to Fonts",
       {on_title(menu_misc), on_title(menu_modes), on_title(menu_fonts),
        on_item(menu_fonts, fonts_menu::size_3)},
       1,
       menu_fonts,
       fonts_menu::size_3},
      {"leaving sideways, then onto another title",
       {on_title(menu_misc),
        on_title(menu_misc),
        {600, 200},
        on_title(menu_mouse),
        on_item(menu_mouse, 2)},
       1,
       menu_mouse,
       mouse_menu::show_fields},
      {"the pointer is held inside the drop-down",
       {on_title(menu_project), on_item(menu_project, 1), {630, 29}},
       1,
       menu_project,
       project_menu::system_info},
      {"from a drop-down up to the bar onto the next title",
       {on_title(menu_project), {100, 100}, {100, 0}, on_item(menu_misc, 0)},
       1,
       menu_misc,
       misc_menu::drawing_color},
      {"from an item up to the bar beside the titles",
       {on_title(menu_windows), on_item(menu_windows, 1), {550, 100}, {550, 5}},
       0},
      {"pressed beside the bar, then onto a title and an item",
       {{600, 5}, on_title(menu_options), on_item(menu_options, options_menu::undo)},
       1,
       menu_options,
       options_menu::undo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int menu, item;
    EXPECT_EQ(run(c.steps, menu, item), c.picked);
    if (c.picked) {
      EXPECT_EQ(menu, c.menu);
      EXPECT_EQ(item, c.item);
    } else {
      EXPECT_EQ(menu, -7);  // untouched without a pick
    }
    for (const MenuTitle& m : menubar) EXPECT_EQ(m.dropped, 0);
    int x1, y1, x2, y2;
    // An open drop-down narrows the mouse limits, so the full 640 by 350 screen must be free again
    // after each interaction. An event left in the queue would also spill into the next case.
    platform::mouse_get_limits(x1, y1, x2, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(x2, 639);
    EXPECT_EQ(y2, 349);
    EXPECT_EQ(platform::headless_pending(), 0);
  }
  // A disabled item cannot be picked.
  project.items[project_menu::new_scene].disabled = 1;
  int menu, item;
  EXPECT_EQ(
      run({on_title(menu_project), on_item(menu_project, project_menu::new_scene)}, menu, item), 0);
}

TEST_F(MenubarTest, KeysPressedWhileAMenuIsHeldAreLeftForTheMainLoop) {
  // The gesture is queued by hand because run has no place for a key between the last move and the
  // release.
  platform::headless_move(on_title(menu_modes).x, 5);
  platform::headless_buttons(platform::k_button_right);
  ASSERT_EQ(platform::mouse_right_down(), 1);
  platform::headless_move(on_item(menu_modes, 1).x, on_item(menu_modes, 1).y, 5);
  platform::headless_key(38, 'l', 5);  // L, the Line tool's accelerator
  platform::headless_buttons(0, 5);
  int menu, item;
  EXPECT_EQ(menubar_run(menu, item), 1);
  EXPECT_EQ(item, modes_menu::pixel);
  // The waiting key holds the scan code in the high byte and the character in the low one: 38 *
  // 256 + 108 = 9836. Had menubar_run taken the key, the main loop would never see it.
  EXPECT_EQ(platform::bios_key_waiting(), (38 << 8) | 'l');
}

TEST_F(MenubarTest, TheTitlesCanBeReachedWhateverTheMouseBorders) {
  // The Options title is aimed at (186, 5), above the upper limit of 100, so the pointer gets
  // there only if menubar_run lifts the limits first.
  platform::mouse_set_limits(100, 100, 400, 300);  // as the main loop confines to the borders
  int menu, item;
  EXPECT_EQ(run({{200, 200}, on_title(menu_options), on_item(menu_options, 2)}, menu, item), 1);
  EXPECT_EQ(menu, menu_options);
  EXPECT_EQ(item, options_menu::redraw_scene);
}

TEST_F(MenubarTest, LaidOutOnFirstUseWhenStartUpDidNot) {
  // With the layout gone, on_title and on_item have no boxes to work from, so the steps are plain
  // coordinates. They end at y 47, which is row (47 - 17) / 12 = 2 of Misc.
  menubar_reset();
  int menu, item;
  // The Misc title and its third row, where the layout puts them.
  EXPECT_EQ(run({{80, 5}, {80, 5}, {92, 47}}, menu, item), 1);
  EXPECT_EQ(menu, menu_misc);
  EXPECT_EQ(item, misc_menu::palette_editor);
}

TEST_F(MenubarTest, EveryPixelComesBackWhenTheMenuCloses) {
  // The Options drop-down reaches over the status bar.
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  // Every title and every row is visited in one held gesture. After a menu's rows the pointer goes
  // back up to the bar at its own title, since an open drop-down holds it sideways and the next
  // title can be reached only from there.
  std::vector<Step> steps = {on_title(menu_project)};
  for (int m = 0; m < menu_count; ++m) {
    steps.push_back(on_title(m));
    for (int i = 0; i < menubar[m].item_count; ++i) steps.push_back(on_item(m, i));
    steps.push_back({menubar[m].drop_box[0] + 20, 5});
  }
  // The loop leaves the pointer on the Windows title, so this step enters that drop-down once more
  // and gives the release something to pick.
  steps.push_back(on_item(menu_windows, windows_menu::zoom_last_icon));
  int menu, item;
  EXPECT_EQ(run(steps, menu, item), 1);
  EXPECT_EQ(menu, menu_windows);
  EXPECT_EQ(item, windows_menu::zoom_last_icon);
  EXPECT_TRUE(toolkit_test::screen_equals(before));
}

TEST_F(MenubarTest, TheSurfaceSettingsBelowStayAsTheyWere) {
  status_bar = {0, 0};  // a refreshed status bar would apply the drawing state
  // These values differ from a surface's usual defaults, so the checks below catch a plain reset
  // as well as settings left over from drawing the menu.
  gfx::setviewport(10, 20, 300, 200, 1);
  gfx::setcolor(13);
  gfx::setfillstyle(gfx::HATCH_FILL, 4);
  gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 3);
  gfx::settextjustify(gfx::CENTER_TEXT, gfx::TOP_TEXT);
  gfx::setlinestyle(gfx::DASHED_LINE, 0, gfx::THICK_WIDTH);
  // Set after the viewport, because in BGI a call to setviewport moves the current position back
  // to (0, 0).
  gfx::moveto(33, 44);
  int menu, item;
  EXPECT_EQ(
      run({on_title(menu_options), on_item(menu_options, 1), on_item(menu_options, 2)}, menu, item),
      1);
  gfx::viewporttype view;
  gfx::getviewsettings(&view);
  EXPECT_EQ(view.left, 10);
  EXPECT_EQ(view.bottom, 200);
  EXPECT_EQ(gfx::getcolor(), 13);
  gfx::fillsettingstype fill;
  gfx::getfillsettings(&fill);
  EXPECT_EQ(fill.pattern, gfx::HATCH_FILL);
  EXPECT_EQ(fill.color, 4);
  gfx::textsettingstype text;
  gfx::gettextsettings(&text);
  EXPECT_EQ(text.font, gfx::TRIPLEX_FONT);
  EXPECT_EQ(text.charsize, 3);
  EXPECT_EQ(text.horiz, gfx::CENTER_TEXT);
  gfx::linesettingstype line;
  gfx::getlinesettings(&line);
  EXPECT_EQ(line.linestyle, gfx::DASHED_LINE);
  EXPECT_EQ(line.thickness, gfx::THICK_WIDTH);
  EXPECT_EQ(gfx::getx(), 33);
  EXPECT_EQ(gfx::gety(), 44);
}

TEST_F(MenubarTest, SwappingMenusRestoresTheDrawingUnderTheFirst) {
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  menu_open(menu_misc);
  menu_toggle_highlight(menu_misc, misc_menu::palette_editor);
  // The row is still highlighted at this point. The close has to bring back the picture from under
  // the whole drop-down, not the menu as it looked before the highlight.
  menu_close(menu_misc);
  menu_open(menu_fonts);
  // Only the Fonts title and drop-down cover the picture now.
  const MenuTitle& fonts = menubar[menu_fonts];
  EXPECT_TRUE(toolkit_test::screen_equals_outside(before, fonts.title_box[0], 0, fonts.drop_box[2],
                                                  fonts.drop_box[3]));
  menu_close(menu_fonts);
  EXPECT_TRUE(toolkit_test::screen_equals(before));
}

TEST_F(MenubarTest, HighlightTwiceGivesThePixelsBack) {
  menubar_draw();
  menu_open(menu_options);
  const toolkit_test::Snapshot open = toolkit_test::snapshot();
  menu_toggle_highlight(menu_options, 0);
  // Row 0 starts one pixel lower than the others; rows end on the line above the next.
  const int16_t* b = menubar[menu_options].drop_box;
  auto pixel = [](int x, int y) { return gfx::getpixel(x, y); };
  // A snapshot is stored row by row, 640 pixels each, so (x, y) is at y * 640 + x. The highlight
  // turns a colour c into 15 - c, for example 4 into 11, and a second pass turns 11 back into 4.
  // The probes sit on both sides of its edges: it covers x from left + 3 to right - 3 and y from
  // top + 2 to top + 12, and the pixels just beyond stay as they were.
  EXPECT_EQ(pixel(b[0] + 3, b[1] + 1), open[size_t(b[1] + 1) * 640 + size_t(b[0] + 3)]);
  EXPECT_EQ(pixel(b[0] + 3, b[1] + 2), 15u - open[size_t(b[1] + 2) * 640 + size_t(b[0] + 3)]);
  EXPECT_EQ(pixel(b[2] - 3, b[1] + 12), 15u - open[size_t(b[1] + 12) * 640 + size_t(b[2] - 3)]);
  EXPECT_EQ(pixel(b[2] - 2, b[1] + 12), open[size_t(b[1] + 12) * 640 + size_t(b[2] - 2)]);
  EXPECT_EQ(pixel(b[0] + 3, b[1] + 13), open[size_t(b[1] + 13) * 640 + size_t(b[0] + 3)]);
  menu_toggle_highlight(menu_options, 0);
  EXPECT_TRUE(toolkit_test::screen_equals(open));
  menu_close(menu_options);
}

TEST_F(MenubarTest, EachPullDownLooksAsDesigned) {
  const char* names[menu_count] = {"menu_project", "menu_misc",  "menu_modes", "menu_options",
                                   "menu_fill",    "menu_fonts", "menu_mouse", "menu_windows"};
  // The marks and labels of a running editor, to show each kind of row.
  menu_check(menu_options, options_menu::grid_snap, 1);
  menu_set_label(menu_options, options_menu::paste_lock, paste_lock_labels[4]);
  menubar[menu_windows].items[windows_menu::clear_text].disabled = 1;
  for (int m = 0; m < menu_count; ++m) {
    SCOPED_TRACE(names[m]);
    // Each page starts from the same hatch instead of the fixture's picture, so that a golden
    // image shows one menu and nothing left by the one before.
    gfx::cleardevice();
    gfx::setfillstyle(gfx::XHATCH_FILL, 3);
    gfx::bar(0, 0, 639, 349);
    menubar_draw();
    menu_open(m);
    menu_toggle_highlight(m, m == menu_modes ? modes_menu::circle : 0);
    EXPECT_TRUE(test_support::page_matches_golden(names[m]));
    // The highlight is a toggle, so the same row has to be named again to take it off before the
    // menu closes.
    menu_toggle_highlight(m, m == menu_modes ? modes_menu::circle : 0);
    menu_close(m);
  }
}

TEST_F(MenubarTest, ShortMemoryBeepsAndShowsNoDropDown) {
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  // The title's highlight is the first buffer asked for, the drop-down's background the second.
  // A beep takes 150 ms of virtual time; the steps wait for it.
  const int after_beep = 200;
  // Just one request fails. With 1 the title's highlight gets its buffer and the drop-down's
  // background does not, so no drop-down opens and nothing can be picked. With 0, further down,
  // the highlight goes without and the drop-down still opens.
  menubar_fail_allocation(1);
  int menu, item;
  EXPECT_EQ(run({on_title(menu_fill), on_item(menu_fill, fill_menu::toggle_fill)}, menu, item,
                after_beep),
            0);
  // One tone for the whole gesture: the failed opening is not tried and announced again at each
  // look at the pointer.
  ASSERT_EQ(platform::headless_tones().size(), 1u);
  EXPECT_EQ(platform::headless_tones()[0].hz, 1000);
  EXPECT_EQ(platform::headless_tones()[0].ms, 75);
  EXPECT_TRUE(toolkit_test::screen_equals(before));

  // Without a highlight buffer the items are still picked.
  menubar_fail_allocation(0);
  EXPECT_EQ(run({on_title(menu_fill), on_item(menu_fill, fill_menu::toggle_fill)}, menu, item,
                after_beep),
            1);
  EXPECT_EQ(item, fill_menu::toggle_fill);
  EXPECT_TRUE(toolkit_test::screen_equals(before));
}

TEST_F(MenubarTest, InputThatEndsWhileHeldEndsTheInteraction) {
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  platform::headless_move(on_title(menu_modes).x, 5);
  platform::headless_buttons(platform::k_button_right);
  ASSERT_EQ(platform::mouse_right_down(), 1);
  // No release is queued after this move. Once the script runs out the button is still down, and
  // menubar_run has to give up without a pick and restore the screen instead of waiting for ever.
  platform::headless_move(on_item(menu_modes, 3).x, on_item(menu_modes, 3).y, 1);
  int menu = -7, item = -7;
  EXPECT_EQ(menubar_run(menu, item), 0);
  EXPECT_TRUE(toolkit_test::screen_equals(before));
}

// Help on menus, with the help viewer and the message boxes replaced by recorders.
std::vector<int> g_topics_shown;
// An entry is the topic number, a blank and the text, so one string comparison checks both. Like
// the topics, it is global because the recorders are lambdas without captures.
std::vector<std::string> g_boxes;

class HelpOnMenusTest : public MenubarTest {
 protected:
  void SetUp() override {
    // The base comes first, so that the zoom setting and the recorders are applied on top of the
    // fresh toolkit; TearDown removes them in the opposite order.
    MenubarTest::SetUp();
    // The zoom would let the virtual time of every queued event pass before the mode looks.
    g_toolkit_drawing.zoom_windows = 0;
    g_topics_shown.clear();
    g_boxes.clear();
    set_help_hook([](int topic) { g_topics_shown.push_back(topic); });
    platform::set_message_output(
        {[](int topic, const char* text) { g_boxes.push_back(std::to_string(topic) + " " + text); },
         nullptr, nullptr});
  }
  void TearDown() override {
    set_help_hook(nullptr);
    platform::set_message_output({});
    MenubarTest::TearDown();
  }
  // Input of the mode comes one event per idle wait of its loop.
  static constexpr int k_step_ms = 2 * platform::k_idle_wait_ms;
  // A right-button pick of (menu, item), as the user makes it in the mode.
  void queue_pick(int menu, int item) {
    // Unlike run, this only queues events, the press included, because the help mode has to notice
    // the press itself. The move comes before it so that the button goes down on the title.
    platform::headless_move(on_title(menu).x, on_title(menu).y, k_step_ms);
    platform::headless_buttons(platform::k_button_right, k_step_ms);
    platform::headless_move(on_item(menu, item).x, on_item(menu, item).y, k_step_ms);
    platform::headless_buttons(0, k_step_ms);
  }
  void queue_click(int x, int y) {
    platform::headless_move(x, y, k_step_ms);
    platform::headless_buttons(platform::k_button_left, k_step_ms);
    platform::headless_buttons(0, k_step_ms);
  }
  void queue_key(int scan, int ch) { platform::headless_key(scan, ch, k_step_ms); }
};

// F1 produces no character, so it is queued with its scan code and a character of 0.
constexpr int k_scan_escape = 1, k_char_escape = 27, k_scan_f1 = 59;

TEST_F(HelpOnMenusTest, PicksShowTheirTopicsUntilEscape) {
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  queue_pick(menu_fill, fill_menu::toggle_fill);
  queue_key(k_scan_f1, 0);  // the mode's own help
  queue_pick(menu_project, project_menu::help_on_menus);
  queue_pick(menu_modes, modes_menu::line);
  queue_key(k_scan_escape, k_char_escape);
  help_on_menus();
  // The topics arrive in the order of the queue: 243 for toggle_fill, 191 for F1, 202 for
  // help_on_menus and 211 for line. Picking help_on_menus inside the mode shows its topic like any
  // other item and does not start the mode a second time.
  EXPECT_EQ(g_topics_shown, (std::vector<int>{243, 191, 202, 211}));
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(platform::headless_pending(), 0);
  EXPECT_TRUE(toolkit_test::screen_equals(before));
}

TEST_F(HelpOnMenusTest, AnItemWithoutTopicSaysSo) {
  // Labelled items in the starting table have a topic above 0, so the case without help has to be
  // made here.
  menubar[menu_windows].items[windows_menu::resize_text].help_topic = -1;
  queue_pick(menu_windows, windows_menu::resize_text);
  queue_pick(menu_windows, windows_menu::sep_1);  // nothing picked, nothing shown
  queue_key(k_scan_escape, k_char_escape);
  help_on_menus();
  EXPECT_TRUE(g_topics_shown.empty());
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"385 No Help Available on that option"}));
}

TEST_F(HelpOnMenusTest, AClickInsideTheWindowEndsTheModeAndOneOutsideDoesNot) {
  const toolkit_test::Snapshot before = toolkit_test::snapshot();
  // F1 serves as a probe after each click. The first one shows topic 191, so the mode outlived the
  // click at (20, 300); the second stays in the queue as the one pending event, so the click at
  // (300, 160) ended it.
  queue_click(20, 300);
  queue_key(k_scan_f1, 0);
  queue_click(300, 160);
  queue_key(k_scan_f1, 0);  // after the mode: left waiting
  help_on_menus();
  EXPECT_EQ(g_topics_shown, (std::vector<int>{191}));
  EXPECT_EQ(platform::headless_pending(), 1);
  EXPECT_TRUE(toolkit_test::screen_equals(before));
}

}  // namespace
}  // namespace ui
