/*
 * Checks the table of mouse regions both through replayed mouse area objects and through direct
 * calls. Replay turns each object into an entry with its own copy of the command, up to 128
 * entries, and can outline it on the page when show_fields is set. Adding returns the index of the
 * new entry, and clearing empties the whole table. The table is shared state, so the tests begin
 * by resetting the world.
 */
#include <gtest/gtest.h>

#include "support/replay_fixture.h"

namespace {

using namespace test_support;

// The sixth and seventh values become the entry's invert and reset fields, here 0 and 1.
void add_region(int x0, int y0, int x1, int y1, const char* command = "CMD") {
  add_object(kind_mouse_area, {0, x0, y0, x1, y1, 0, 1, 0, 0}, command);
}

TEST(ReplayRegion, EntriesTakeTheCornersAsStoredAndCopyTheCommand) {
  reset_replay_world();
  add_region(40, 50, 10, 20, "FIRST");                        // not normalised
  add_object(kind_mouse_area, {77, 1, 2, 3, 4, 1, 0, 0, 0});  // no text; #0 is not consulted
  ReplayScene(0);
  ASSERT_EQ(mouse_regions.count, 2);
  const MouseRegion& a = mouse_regions.entries[0];
  EXPECT_EQ(a.x0, 40);
  EXPECT_EQ(a.y0, 50);
  EXPECT_EQ(a.x1, 10);
  EXPECT_EQ(a.y1, 20);
  EXPECT_EQ(a.invert, 0);
  EXPECT_EQ(a.reset, 1);
  EXPECT_EQ(a.is_button, 0);
  EXPECT_EQ(a.hotkey, 0);
  EXPECT_EQ(a.group, 0);
  EXPECT_STREQ(a.command, "FIRST");
  // The command is a copy, independent of the object.
  EXPECT_NE(a.command, static_cast<SceneObject*>(Scene.head->payload)->text);
  // An object without text gives an empty command and not a null one, so a reader may treat it as
  // a string.
  EXPECT_STREQ(mouse_regions.entries[1].command, "");
  EXPECT_EQ(mouse_regions.entries[1].invert, 1);
}

TEST(ReplayRegion, RegionsBeyondTheHundredAndTwentyEighthAreDroppedSilently) {
  reset_replay_world();
  for (int i = 0; i < 130; ++i) add_region(i, 0, i, 5);
  ReplayScene(0);
  EXPECT_EQ(mouse_regions.count, k_max_mouse_regions);
  // Entry 127 still holds the 128th region, so the two extra ones were dropped and did not
  // overwrite the end of the table.
  EXPECT_EQ(mouse_regions.entries[127].x0, 127);
  EXPECT_TRUE(shown_messages().empty());
}

TEST(ReplayRegion, ShowFieldsOutlinesInDottedXorAndKillFieldsRemovesThem) {
  reset_replay_world();
  show_fields = 1;
  add_object(kind_color, {4});
  add_region(10, 10, 50, 30);
  add_region(100, 100, 140, 120);
  add_object(kind_line, {0, 200, 20, 200});  // drawn in the drawing colour after the outline
  ReplayScene(0);
  // Dotted (0xCCCC) in yellow: about half of each edge, nothing inside.
  EXPECT_NEAR(count_colour(11, 10, 49, 10, 14), 19, 3);
  EXPECT_NEAR(count_colour(10, 11, 10, 29, 14), 9, 3);
  EXPECT_NEAR(count_colour(101, 120, 139, 120, 14), 19, 3);
  EXPECT_EQ(count_lit(11, 11, 49, 29), 0);
  // The line has colour 4 and not yellow, so drawing the outlines put the scene's colour back.
  EXPECT_EQ(pixel(10, 200), 4u);

  // "1K" draws every outline once more, which removes them, and empties the table.
  reset_replay_world();
  show_fields = 1;
  add_object(kind_color, {4});
  add_region(10, 10, 50, 30);
  add_region(100, 100, 140, 120);
  add_bare_object(kind_kill_fields);
  ReplayScene(0);
  EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
  EXPECT_EQ(mouse_regions.count, 0);
  // show_fields is a global, so it is switched off again for the tests that follow.
  show_fields = 0;
}

TEST(MouseRegions, ClearFreesEveryEntry) {
  reset_replay_world();
  for (int i = 0; i < 3; ++i) {
    MouseRegion r{};
    r.x0 = int16_t(i);
    r.command = copy_region_command("X");
    EXPECT_EQ(mouse_region_add(r), i);
  }
  ClearMouseRegions();
  EXPECT_EQ(mouse_regions.count, 0);
  for (int i = 0; i < 3; ++i) {
    // A cleared entry keeps no pointer to the command that was released, so nothing can reach or
    // free it twice.
    EXPECT_EQ(mouse_regions.entries[i].command, nullptr);
    EXPECT_EQ(mouse_regions.entries[i].x0, 0);
  }
}

TEST(MouseRegions, AddRefusesWhenFull) {
  reset_replay_world();
  // Indexes are handed out in order, 0 to 127; the next call returns -1 and leaves the count
  // alone.
  for (int i = 0; i < k_max_mouse_regions; ++i) ASSERT_EQ(mouse_region_add(MouseRegion{}), i);
  MouseRegion extra{};
  extra.command = copy_region_command("lost");
  EXPECT_EQ(mouse_region_add(extra), -1);
  EXPECT_EQ(mouse_regions.count, k_max_mouse_regions);
  ClearMouseRegions();
}

}  // namespace
