// Every action of the replay table, each through ReplayScene on a scene of a few objects.

#include <gtest/gtest.h>

#include <functional>

#include "support/replay_fixture.h"

namespace {

using namespace test_support;

// One row of the table below. Building and checking are separate functions because the replay runs
// between them; they share no variables and meet only through the scene and the global drawing
// state.
struct ActionCase {
  const char* name;
  std::function<void()> build;  // appends the objects
  std::function<void()> check;  // runs after ReplayScene(0)
};

// Style 1 is the solid fill, so each pixel of a filled area takes the colour and the counts in the
// checks can be exact.
void solid_fill(int colour) { add_object(kind_fill_style, {1, colour}); }

// The table is built on the first call and then kept. Its order carries no meaning, as each case
// starts from a reset world. Where a check expects a toggle or a cleared area, the build first
// sets up the opposite state, so that an action doing nothing would fail.
const std::vector<ActionCase>& action_cases() {
  static const std::vector<ActionCase> cases = {
      {"E clears only the graphics viewport",
       [] {
         solid_fill(15);
         add_object(kind_bar, {0, 0, 100, 100});
         add_object(kind_viewport, {10, 10, 20, 20});
         add_bare_object(kind_erase_view);
       },
       [] {
         // The viewport includes both its corners, so (10, 10) and (20, 20) are cleared and the
         // neighbours at x 9 and x 21 keep the white bar.
         EXPECT_EQ(pixel(10, 10), 0u);
         EXPECT_EQ(pixel(20, 20), 0u);
         EXPECT_EQ(pixel(9, 10), 15u);
         EXPECT_EQ(pixel(21, 20), 15u);
         gfx::viewporttype vp;
         gfx::getviewsettings(&vp);
         // Clearing sets the surface's viewport for a moment; it must be the full screen again, or
         // the objects that follow would be clipped.
         EXPECT_EQ(vp.right, 639);
         EXPECT_EQ(vp.bottom, 349);
       }},
      {"e clears the text window's cells",
       [] {
         solid_fill(15);
         add_object(kind_bar, {0, 0, 100, 100});
         add_object(kind_text_window, {1, 1, 2, 2, 1, 0});
         add_bare_object(kind_erase_text);
       },
       [] {
         // Cells are 8 x 8 pixels, so cells 1 to 2 cover pixels 1 x 8 = 8 to 2 x 8 + 7 = 23 in
         // both directions. The three points below lie just outside and stay white.
         EXPECT_EQ(count_lit(8, 8, 23, 23), 0);
         EXPECT_EQ(pixel(7, 8), 15u);
         EXPECT_EQ(pixel(24, 23), 15u);
         EXPECT_EQ(pixel(8, 24), 15u);
       }},
      {"c sets the drawing and emitted colour",
       [] {
         add_object(kind_color, {4});
         add_object(kind_line, {0, 5, 10, 5});
       },
       [] {
         EXPECT_EQ(pixel(0, 5), 4u);
         EXPECT_EQ(drawing_state.colour, 4);
         EXPECT_EQ(emitted_state.colour, 4);
       }},
      {"b copies a palette entry into entry 0", [] { add_object(kind_background, {1}); },
       [] {
         gfx::palettetype pal;
         gfx::getpalette(&pal);
         // Entry 1 of the default palette holds the value 1, which is what entry 0 now shows.
         EXPECT_EQ(pal.colors[0], 1);
       }},
      {"m moves the current position and is an invisible point",
       [] {
         add_object(kind_move, {100, 50});
         add_object(kind_text_at, {0, 0}, "x");  // keeps the CP
         add_text_object("W");
       },
       [] {
         // Text placed at its own point does not move the current position, so the W lands at
         // (100, 50) and not beside the x at the origin.
         EXPECT_GT(count_lit(100, 50, 107, 57), 0);
         EXPECT_EQ(count_lit(90, 40, 99, 70), 0);
         EXPECT_TRUE(renderer.has_invisible_points);
       }},
      {"T draws at the current position from its top and leaves bottom justification",
       [] {
         add_object(kind_move, {200, 100});
         add_text_object("WW");
       },
       [] {
         // Two characters of the 8 x 8 font cover x 200 to 215 and y 100 to 107. The band above
         // stays dark, which shows that the text hangs down from the point.
         EXPECT_GT(count_lit(200, 100, 215, 107), 0);
         EXPECT_EQ(count_lit(200, 92, 215, 99), 0);
         gfx::textsettingstype t;
         gfx::gettextsettings(&t);
         EXPECT_EQ(t.horiz, 0);
         // 0 is bottom justification. Drawing from the top needs another setting, so the action
         // must put this one back afterwards.
         EXPECT_EQ(t.vert, 0);
         // The current position moves on by the width of the text, 200 + 2 x 8 = 216.
         EXPECT_EQ(gfx::getx(), 216);
       }},
      {"Y sets font and size, both",
       [] {
         add_object(kind_font_style, {0, 0, 2, 0, 0});
         add_object(kind_text_at, {0, 0}, "W");
       },
       [] {
         EXPECT_EQ(drawing_state.font, 0);
         EXPECT_EQ(drawing_state.char_size, 2);
         EXPECT_EQ(emitted_state.char_size, 2);
         EXPECT_GT(count_lit(8, 8, 15, 15), 0);  // a size-2 glyph reaches past 8 x 8
       }},
      {"y sets the user character size for size 0",
       [] {
         add_object(kind_font_size, {3, 1, 3, 1});
         // Size 0 selects the user character size, here 3/1 in width and height. It applies to
         // stroked fonts such as font 1, not to the bitmap font 0.
         add_object(kind_font_style, {1, 0, 0, 0, 0});
         add_object(kind_text_at, {0, 0}, "W");
       },
       [] {
         gfx::settextstyle(1, 0, 0);
         // Measures the letter at normal scale to get a limit that does not depend on the font's
         // exact widths: at three times the width, the drawn W must have pixels beyond twice that
         // measure.
         gfx::setusercharsize(1, 1, 1, 1);
         const int one = gfx::textwidth("W");
         gfx::setusercharsize(3, 1, 3, 1);
         EXPECT_GT(gfx::textwidth("W"), 2 * one);
         EXPECT_GT(count_lit(2 * one, 0, 639, 100), 0);
       }},
      {"w stores the text window, both, and draws nothing",
       [] {
         add_object(kind_text_window, {2, 3, 40, 20, 0, 2});
       },
       [] {
         const TextWindow& w = drawing_state.text_window;
         EXPECT_EQ(w.x0, 2);
         EXPECT_EQ(w.y1, 20);
         EXPECT_EQ(w.wrap, 0);
         EXPECT_EQ(w.font, 2);
         // The emitted window has no entry for the wrap flag: index 4 already holds the font, 2
         // here, while the wrap value was 0.
         EXPECT_EQ(emitted_state.text_window[4], 2);
         EXPECT_EQ(count_lit(0, 0, 639, 349), 0);
       }},
      {"v stores the viewport, both; the surface keeps the full screen",
       [] {
         add_object(kind_viewport, {5, 6, 300, 200});
         add_object(kind_line, {0, 0, 639, 0});
       },
       [] {
         EXPECT_EQ(drawing_state.viewport.x1, 300);
         EXPECT_EQ(emitted_state.viewport[1], 6);
         // x = 639 lies far outside the stored viewport, which ends at 300, so the viewport is
         // recorded but does not clip what is drawn.
         EXPECT_EQ(pixel(639, 0), 15u);
       }},
      {"L draws both end points",
       [] {
         add_object(kind_line, {10, 20, 30, 40});
       },
       [] {
         EXPECT_EQ(pixel(10, 20), 15u);
         EXPECT_EQ(pixel(30, 40), 15u);
         EXPECT_EQ(pixel(20, 30), 15u);
       }},
      {"R outlines and turns the fill toggle off",
       [] {
         // The bar turns the fill toggle on first, so the 0 in the check can only come from the
         // rectangle.
         add_object(kind_bar, {0, 0, 1, 1});
         add_object(kind_rectangle, {10, 10, 20, 30});
       },
       [] {
         EXPECT_EQ(pixel(10, 10), 15u);
         EXPECT_EQ(pixel(20, 30), 15u);
         EXPECT_EQ(pixel(15, 20), 0u);
         EXPECT_EQ(drawing_state.fill_toggle, 0);
       }},
      {"C draws a circle with its vertical radius corrected",
       [] {
         add_object(kind_circle, {100, 100, 40});
       },
       [] {
         EXPECT_EQ(pixel(140, 100), 15u);
         EXPECT_EQ(pixel(100, 100 - 31), 15u);  // trunc(40 x 0.775)
         EXPECT_EQ(pixel(100, 100), 0u);
         EXPECT_TRUE(renderer.has_invisible_points);
       }},
      {"A draws the arc between its angles",
       [] {
         add_object(kind_arc, {100, 100, 0, 90, 40});
       },
       [] {
         // Angles run counterclockwise from the right: 0 is (140, 100) and 90 is the top, at 100 -
         // 31 = 69 with the same vertical correction as a circle. The left and bottom points lie
         // outside the arc.
         EXPECT_EQ(pixel(140, 100), 15u);
         EXPECT_EQ(pixel(100, 69), 15u);
         EXPECT_EQ(pixel(60, 100), 0u);
         EXPECT_EQ(pixel(100, 131), 0u);
       }},
      {"O draws an ellipse arc and turns the fill toggle off",
       [] {
         add_object(kind_bar, {0, 0, 1, 1});
         add_object(kind_oval, {200, 100, 0, 360, 50, 20});
       },
       [] {
         EXPECT_EQ(pixel(250, 100), 15u);
         EXPECT_EQ(pixel(150, 100), 15u);
         // Both radii are given, so the vertical one is used uncorrected: 100 - 20 = 80.
         EXPECT_EQ(pixel(200, 80), 15u);
         EXPECT_EQ(drawing_state.fill_toggle, 0);
       }},
      {"P closes the polygon from its vertex count",
       [] {
         add_object(kind_polygon, {3, 10, 10, 50, 10, 50, 50});
       },
       [] {
         EXPECT_EQ(pixel(30, 10), 15u);
         EXPECT_EQ(pixel(50, 30), 15u);
         EXPECT_EQ(pixel(30, 30), 15u);  // the implied closing edge
       }},
      {"B fills and turns the fill toggle on",
       [] {
         solid_fill(5);
         add_object(kind_bar, {10, 10, 20, 20});
       },
       [] {
         // Both corners belong to the bar: 11 x 11 = 121 pixels.
         EXPECT_EQ(count_colour(10, 10, 20, 20, 5), 121);
         EXPECT_EQ(pixel(21, 15), 0u);
         EXPECT_EQ(drawing_state.fill_toggle, 1);
       }},
      {"F floods up to the border colour",
       [] {
         add_object(kind_rectangle, {10, 10, 30, 30});
         solid_fill(2);
         add_object(kind_flood_fill, {20, 20, 15});
       },
       [] {
         // The outline at 10 and 30 is the border and keeps its colour, so the fill covers 11 to
         // 29, which is 19 pixels each way.
         EXPECT_EQ(count_colour(11, 11, 29, 29, 2), 19 * 19);
         EXPECT_EQ(pixel(40, 40), 0u);
         EXPECT_TRUE(renderer.has_invisible_points);
       }},
      {"W switches to XOR, both",
       [] {
         add_object(kind_write_mode, {1});
         add_object(kind_line, {0, 0, 20, 0});
         add_object(kind_line, {10, 0, 30, 0});
       },
       [] {
         // The lines overlap from x 10 to 20. There 15 ^ 15 = 0 turns the pixels off, while the
         // parts covered once stay white.
         EXPECT_EQ(pixel(5, 0), 15u);
         EXPECT_EQ(pixel(15, 0), 0u);
         EXPECT_EQ(pixel(25, 0), 15u);
         EXPECT_EQ(drawing_state.write_mode, 1);
         EXPECT_EQ(emitted_state.write_mode, 1);
       }},
      {"o fills an ellipse and turns the fill toggle on",
       [] {
         solid_fill(6);
         add_object(kind_filled_oval, {100, 100, 30, 10});
       },
       [] {
         EXPECT_EQ(pixel(100, 100), 6u);
         EXPECT_EQ(pixel(100, 120), 0u);
         EXPECT_EQ(drawing_state.fill_toggle, 1);
       }},
      {"S sets fill style and colour, both",
       [] {
         add_object(kind_fill_style, {2, 3});
         add_object(kind_bar, {0, 0, 7, 7});
       },
       [] {
         // LINE_FILL rows FF FF 00 00 ...
         EXPECT_EQ(pixel(0, 0), 3u);
         EXPECT_EQ(pixel(0, 2), 0u);
         EXPECT_EQ(drawing_state.fill_style, 2);
         EXPECT_EQ(emitted_state.fill_colour, 3);
       }},
      {"s sets the user pattern from the low bytes, style 12, both",
       [] {
         // Only the low byte of each row counts: 0x1F0 becomes 0xF0, whose highest bit is the
         // leftmost pixel, so x 0 to 3 are lit and x 4 to 7 dark. The ninth value is the colour.
         add_object(kind_custom_fill, {0x1F0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 9});
         add_object(kind_bar, {0, 0, 7, 7});
       },
       [] {
         EXPECT_EQ(pixel(0, 0), 9u);  // 0xF0: left half lit
         EXPECT_EQ(pixel(4, 0), 0u);
         EXPECT_EQ(pixel(0, 1), 0u);
         EXPECT_EQ(pixel(7, 2), 9u);
         EXPECT_EQ(drawing_state.fill_style, 12);
         EXPECT_EQ(drawing_state.user_pattern[0], 0xF0);
         EXPECT_EQ(emitted_state.user_pattern[2], 0xFF);
       }},
      {"p fills the polygon and turns the fill toggle on",
       [] {
         solid_fill(4);
         add_object(kind_filled_polygon, {4, 10, 10, 50, 10, 50, 50, 10, 50});
       },
       [] {
         EXPECT_EQ(pixel(30, 30), 4u);
         EXPECT_EQ(pixel(10, 10), 15u);  // outline in the drawing colour
         EXPECT_EQ(drawing_state.fill_toggle, 1);
       }},
      {"= sets the line style, both",
       [] {
         // Objects store signed 16-bit values and 0xF0F0 is above 32767, so the pattern has to be
         // read back as unsigned; the last check would fail on a sign-extended value.
         add_object(kind_line_style, {4, 0xF0F0, 1});
         add_object(kind_line, {0, 0, 15, 0});
       },
       [] {
         EXPECT_EQ(count_lit(0, 0, 3, 0), 4);
         EXPECT_EQ(count_lit(4, 0, 7, 0), 0);
         EXPECT_EQ(drawing_state.line_style, 4);
         EXPECT_EQ(emitted_state.line_pattern, 0xF0F0);
       }},
      {"X puts a pixel in the drawing colour",
       [] {
         add_object(kind_color, {12});
         add_object(kind_pixel, {33, 44});
       },
       [] { EXPECT_EQ(pixel(33, 44), 12u); }},
      {"Q sets all sixteen palette entries and the copy",
       [] {
         // A palette object needs all sixteen values. As with the fill pattern the low byte is
         // taken, so 0x108 gives 8; 63 is the highest of the 64 EGA colours.
         add_object(kind_palette, {0, 0x108, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 63});
       },
       [] {
         gfx::palettetype pal;
         gfx::getpalette(&pal);
         EXPECT_EQ(pal.colors[1], 8);
         EXPECT_EQ(pal.colors[15], 63);
         EXPECT_EQ(drawing_state.palette_copy[1], 8);
       }},
      {"@ draws at its point from the top",
       [] {
         add_object(kind_text_at, {300, 200}, "W");
       },
       [] {
         EXPECT_GT(count_lit(300, 200, 307, 207), 0);
         // The ten rows above the point stay dark, so the text hangs from its point here too,
         // whatever justification is in force outside the action.
         EXPECT_EQ(count_lit(300, 190, 307, 199), 0);
       }},
      {"1M enters a region",
       [] {
         // The first value is not a coordinate: the corners follow it as x0, y0, x1, y1, and the 1
         // after them is the invert flag.
         add_object(kind_mouse_area, {0, 10, 20, 30, 40, 1, 0, 0, 0}, "GO");
       },
       [] {
         ASSERT_EQ(mouse_regions.count, 1);
         const MouseRegion& r = mouse_regions.entries[0];
         EXPECT_EQ(r.x0, 10);
         EXPECT_EQ(r.y1, 40);
         EXPECT_EQ(r.invert, 1);
         EXPECT_STREQ(r.command, "GO");
         EXPECT_EQ(count_lit(0, 0, 639, 349), 0);  // Show Fields is off
       }},
      {"1C and 1P copy a picture",
       [] {
         add_object(kind_color, {3});
         add_object(kind_line, {0, 0, 4, 4});
         add_object(kind_clip_capture, {0, 0, 4, 4, 0});
         add_object(kind_clip_paste, {100, 100, 0, 0});
       },
       [] {
         for (int i = 0; i <= 4; ++i) EXPECT_EQ(pixel(100 + i, 100 + i), 3u) << i;
         // The capture takes the whole rectangle, dark pixels included. Its corners 0 and 4 both
         // count, which gives the width of 5 checked below.
         EXPECT_EQ(pixel(101, 100), 0u);
         EXPECT_EQ(clipboard_width(), 5);
         EXPECT_TRUE(renderer.has_invisible_points);
       }},
      {"1K empties the region table",
       [] {
         add_object(kind_mouse_area, {0, 10, 20, 30, 40, 0, 0, 0, 0}, "A");
         add_bare_object(kind_kill_fields);
         // Added after the kill, so it is entered into an empty table and takes place 0. If the
         // table were emptied at the end of the replay instead, the count would be 0.
         add_object(kind_mouse_area, {1, 50, 50, 60, 60, 0, 0, 0, 0}, "B");
       },
       [] {
         ASSERT_EQ(mouse_regions.count, 1);
         EXPECT_STREQ(mouse_regions.entries[0].command, "B");
       }},
      {"1T, 1t and 1E draw block lines below each other",
       [] {
         add_object(kind_text_block, {100, 100, 300, 200, 0, 0});
         add_object(kind_text_block_line, {0}, "W");
         add_object(kind_text_block_line, {0}, "W");
         add_bare_object(kind_text_block_end);
       },
       [] {
         // Text starts 4 pixels right of and 2 below the block's corner (100, 100). The second
         // line follows 8 + 3 = 11 pixels further down, at y = 113.
         EXPECT_GT(count_lit(104, 102, 111, 109), 0);
         EXPECT_GT(count_lit(104, 113, 111, 120), 0);  // next line 8 + 3 lower
         EXPECT_EQ(text_block.open, 0);
         // The end command closes the block and marks its corner with -1, so nothing of this block
         // carries over to a later one.
         EXPECT_EQ(text_block.x0, -1);
       }},
      {"* resets both windows and clears the new text window",
       [] {
         solid_fill(15);
         add_object(kind_bar, {0, 0, 639, 349});
         add_object(kind_text_window, {2, 3, 40, 20, 1, 2});
         add_object(kind_viewport, {5, 6, 300, 200});
         add_bare_object(kind_reset_windows);
       },
       [] {
         EXPECT_EQ(count_lit(0, 0, 639, 343), 0);
         // The default text window has rows 0 to 42, and 43 x 8 = 344. The last 6 pixel rows lie
         // below it and stay white, so the action clears the text window and not the whole screen.
         EXPECT_EQ(count_colour(0, 344, 639, 349, 15), 640 * 6);
         EXPECT_EQ(drawing_state.text_window.x1, 79);
         EXPECT_EQ(drawing_state.text_window.y1, 42);
         EXPECT_EQ(drawing_state.text_window.font, 0);
         EXPECT_EQ(emitted_state.viewport[2], 639);
         EXPECT_EQ(emitted_state.viewport[3], 349);
       }},
      {"x draws a closed outline and leaves the fill toggle",
       [] {
         // Turns the fill toggle on, well away from the outline; unlike a rectangle, the pencil
         // shape must leave it at 1.
         add_object(kind_bar, {600, 0, 601, 1});
         add_object(kind_pencil, {3, 10, 10, 50, 10, 50, 50});
       },
       [] {
         EXPECT_EQ(pixel(30, 30), 15u);
         EXPECT_EQ(drawing_state.fill_toggle, 1);
       }},
      {"1B defines the button style from its first fourteen values",
       [] {
         add_object(kind_button_style,
                    {60, 20, 2, 0x0100, 0, 15, 0, 15, 8, 7, 3, 0, 14, 7, 99, 99, 99});
       },
       [] {
         EXPECT_TRUE(button_style_defined);
         EXPECT_EQ(button_style.width, 60);
         // Comes from the fourteenth value, the last one that is read. The 99s behind it must not
         // get into the style, so reserved stays 0.
         EXPECT_EQ(button_style.corners, 7);
         EXPECT_EQ(button_style.reserved[0], 0);
       }},
      {"Z draws the Bezier curve in the drawing colour",
       [] {
         add_object(kind_color, {10});
         add_object(kind_bezier, {10, 100, 50, 10, 150, 10, 200, 100, 30});
       },
       [] {
         EXPECT_EQ(pixel(10, 100), 10u);
         EXPECT_EQ(pixel(200, 100), 10u);
         // Halfway along, the curve is at about (101, 33), the weighted mean of the four points
         // with weights 1, 3, 3, 1 over 8, so this box has to contain part of it.
         EXPECT_GT(count_colour(60, 0, 150, 60, 10), 0);
         // Equal counts mean that no lit pixel has a colour other than 10.
         EXPECT_EQ(count_lit(0, 0, 639, 349), count_colour(0, 0, 639, 349, 10));
       }},
      {"V draws an elliptic arc",
       [] {
         add_object(kind_elliptic_arc, {200, 100, 0, 180, 50, 20});
       },
       [] {
         EXPECT_EQ(pixel(250, 100), 15u);
         EXPECT_EQ(pixel(200, 80), 15u);
         EXPECT_EQ(pixel(200, 120), 0u);
       }},
      {"I fills a pie slice",
       [] {
         solid_fill(2);
         add_object(kind_pie_slice, {100, 100, 0, 90, 40});
       },
       [] {
         // 0 to 90 degrees is the upper right quarter, so a point up and right of the centre is
         // filled and its mirror image down and left is not.
         EXPECT_EQ(pixel(110, 95), 2u);
         EXPECT_EQ(pixel(90, 105), 0u);
       }},
      {"i fills an elliptic sector",
       [] {
         solid_fill(2);
         add_object(kind_oval_pie_slice, {100, 100, 180, 270, 60, 30});
       },
       [] {
         // 180 to 270 degrees is the lower left quarter, the opposite of the pie slice above, and
         // the tested points are swapped to match.
         EXPECT_EQ(pixel(85, 105), 2u);
         EXPECT_EQ(pixel(115, 95), 0u);
       }},
      {"1U draws a plain button under the style",
       [] {
         add_object(kind_button_style, {0, 0, 2, 0x0100, 0, 15, 0, 15, 8, 7, 0, 0, 14, 7, 0, 0, 0});
         // The parts between the separators are empty, so no icon or label covers the face and its
         // pixels can be counted.
         add_object(kind_button, {10, 10, 110, 40, 0, 0, 0}, "<><>");
       },
       [] {
         // The second corner of a button is not part of its face: x runs from 10 to 109 and y from
         // 10 to 39, which makes 100 x 30 pixels in surface colour 7.
         EXPECT_EQ(count_colour(10, 10, 109, 39, 7), 100 * 30);
         EXPECT_EQ(pixel(110, 40), 0u);
       }},
      {"a sets one palette entry and its copy",
       [] {
         add_object(kind_set_one_color, {3, 0x13F});
       },
       [] {
         gfx::palettetype pal;
         gfx::getpalette(&pal);
         // Low byte again: 0x13F & 0xFF = 0x3F = 63, in the palette and in the copy alike.
         EXPECT_EQ(pal.colors[3], 63);
         EXPECT_EQ(drawing_state.palette_copy[3], 63);
       }},
  };
  return cases;
}

TEST(ReplayActions, EveryActionOfTheTable) {
  for (const ActionCase& c : action_cases()) {
    SCOPED_TRACE(c.name);
    reset_replay_world();
    c.build();
    ReplayScene(0);
    // A failed ASSERT inside a check returns from that function alone, so the loop goes on with
    // the next case, and the trace names the one that failed.
    c.check();
  }
}

}  // namespace
