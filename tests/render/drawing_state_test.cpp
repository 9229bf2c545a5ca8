/*
 * Checks how the user's drawing choices become scene commands. Setters change drawing_state, and
 * the emit functions compare it with emitted_state and append a command for what differs, so a
 * scene carries an attribute only when it changes. Several tests therefore emit once to bring the
 * two states level and clear the scene before making the change under test. The remaining tests
 * cover saving and restoring around a redraw, resets, the palette and the state of the drawing
 * surface.
 */
#include "render/drawing_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "scene/command_table.h"
#include "scene/scene.h"

namespace {

// The scene as "kind:v0,v1,..." lines, easy to compare and to read in a failure.
std::vector<std::string> scene_lines() {
  // Walks the list in drawing order, so comparing the lines checks the order of the commands as
  // well as their values. An object without values gives just its kind and the colon.
  std::vector<std::string> out;
  for (ListNode* n = Scene.head; n; n = n->next) {
    const SceneObject* o = static_cast<const SceneObject*>(n->payload);
    std::string line = std::to_string(o->kind) + ":";
    for (int i = 0; i < o->count; i++) line += (i ? "," : "") + std::to_string(o->values[i]);
    out.push_back(line);
  }
  return out;
}

std::string cmd(int kind, const std::string& values) { return std::to_string(kind) + ":" + values; }

int g_no_text_window = 0;
// The drawing state takes the option through a function, so changing the flag in the middle of a
// test affects the next emission without installing anything again.
int read_no_text_window() { return g_no_text_window; }

// Scene, drawing state and surface are global, so a test starts from an empty scene and a reset
// state. Teardown also switches off forced allocation failures, which would otherwise make appends
// fail in later tests.
class DrawingStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::initgraph();
    scene_clear();
    scene_modified = 0;
    g_no_text_window = 0;
    set_no_text_window_source(read_no_text_window);
    reset_drawing_state();
  }
  void TearDown() override {
    set_no_text_window_source(nullptr);
    store_fail_allocation(-1);
    scene_clear();
  }
};

TEST_F(DrawingStateTest, FirstLineAfterAResetCarriesEveryAttributeInOrder) {
  // After a reset nothing counts as emitted, so even default values are written out.
  ASSERT_EQ(emit_line_attributes(), 1);
  const std::vector<std::string> expected = {cmd(kind_text_window, "0,36,79,42,1,0"),
                                             cmd(kind_color, "15"), cmd(kind_write_mode, "0"),
                                             cmd(kind_line_style, "0,0,1")};
  EXPECT_EQ(scene_lines(), expected);
  EXPECT_EQ(scene_modified, 1);
  ASSERT_EQ(emit_line_attributes(), 1);  // nothing differs any more
  EXPECT_EQ(scene_lines().size(), 4u);
}

TEST_F(DrawingStateTest, ColourChangedTwiceEmitsOnlyTheFinalColour) {
  emit_line_attributes();
  // Clearing the scene leaves emitted_state alone. Without that, the next emission would repeat
  // all the attributes and not just the colour.
  scene_clear();
  set_drawing_colour(4);
  set_drawing_colour(9);
  emit_line_attributes();
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_color, "9")});
  EXPECT_EQ(gfx::getcolor(), 9);
}

TEST_F(DrawingStateTest, LinePatternMattersOnlyForTheUserStyle) {
  emit_line_attributes();
  scene_clear();
  set_line_style(gfx::SOLID_LINE, 0x1234, 1);
  // A new pattern under the solid style makes no visible difference, so no command is due.
  emit_line_attributes();
  EXPECT_TRUE(scene_lines().empty());
  set_line_style(gfx::USERBIT_LINE, 0x1234, 1);
  emit_line_attributes();
  // The pattern is written in decimal: 0x1234 is 4660.
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_line_style, "4,4660,1")});
  scene_clear();
  set_line_style(gfx::USERBIT_LINE, 0xF0F0, 1);  // a new pattern under style 4 is emitted
  emit_line_attributes();
  // The pattern is stored as a signed 16 bit value, so 0xF0F0 = 61680 appears as 61680 - 65536 =
  // -3856.
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_line_style, "4,-3856,1")});
  scene_clear();
  set_line_style(gfx::DOTTED_LINE, 0xF0F0, 3);  // thickness changes too
  emit_line_attributes();
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_line_style, "1,-3856,3")});
}

TEST_F(DrawingStateTest, NoTextWindowOptionSuppressesTheCommandButTracksTheWindow) {
  g_no_text_window = 1;
  emit_line_attributes();
  const std::vector<std::string> without_window = {cmd(kind_color, "15"), cmd(kind_write_mode, "0"),
                                                   cmd(kind_line_style, "0,0,1")};
  EXPECT_EQ(scene_lines(), without_window);
  // The window is recorded as emitted even though its command was held back. Turning the option
  // off later therefore adds no command until the window really changes.
  EXPECT_EQ(emitted_state.text_window[1], 36);
  g_no_text_window = 0;
  scene_clear();
  emit_text_window();  // the window did not change
  EXPECT_TRUE(scene_lines().empty());
  drawing_state.text_window.y0 = 30;
  emit_text_window();
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_text_window, "0,30,79,42,1,0")});
}

TEST_F(DrawingStateTest, TextWindowEmissionAlsoRecordsTheViewportWithoutEmittingIt) {
  drawing_state.viewport = {10, 20, 300, 200};
  drawing_state.text_window.font = 3;
  emit_text_window();
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_text_window, "0,36,79,42,1,3")});
  // The viewport is noted as x0, y0, x1, y1 with no command of its own.
  EXPECT_EQ(emitted_state.viewport[0], 10);
  EXPECT_EQ(emitted_state.viewport[3], 200);
  EXPECT_EQ(emitted_state.text_window[4], 3);
}

TEST_F(DrawingStateTest, FillAttributesEmitStyleOrPatternWhenTheyDiffer) {
  emit_fill_attributes();
  std::vector<std::string> lines = scene_lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], cmd(kind_fill_style, "1,15"));
  scene_clear();

  set_fill_style(gfx::HATCH_FILL);
  // The temporary vector is gone after this statement, so the call has to copy the eight rows; the
  // custom fill command further down depends on that copy.
  set_user_pattern(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}.data());  // unused by style 7
  emit_fill_attributes();
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_fill_style, "7,15")});
  scene_clear();

  set_fill_style(gfx::USER_FILL);
  set_fill_colour(3);
  emit_fill_attributes();
  // The user style uses a different command, which carries the eight pattern rows followed by the
  // colour and takes the place of the fill style command.
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_custom_fill, "1,2,3,4,5,6,7,8,3")});
  scene_clear();
  emit_fill_attributes();
  EXPECT_TRUE(scene_lines().empty());
  set_user_pattern(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 0x80}.data());
  emit_fill_attributes();  // same style and colour, another pattern
  // Pattern rows are unsigned bytes, so 0x80 appears as 128 and not as a negative number.
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_custom_fill, "1,2,3,4,5,6,7,128,3")});
}

TEST_F(DrawingStateTest, FontAttributesEmitFontAndSizeOnChange) {
  emit_line_attributes();
  scene_clear();
  emit_font_attributes();
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_font_style, "0,0,1,0,0")});
  scene_clear();
  set_font(gfx::GOTHIC_FONT);
  // The digit keys stand for sizes 1 to 10, with '0' for 10, which has no digit of its own.
  set_char_size_key('0');
  emit_font_attributes();
  EXPECT_EQ(scene_lines(), std::vector<std::string>{cmd(kind_font_style, "4,0,10,0,0")});
  gfx::textsettingstype t;
  gfx::gettextsettings(&t);
  EXPECT_EQ(t.font, gfx::GOTHIC_FONT);
  EXPECT_EQ(t.charsize, 10);
  EXPECT_EQ(t.vert, gfx::TOP_TEXT);
}

TEST_F(DrawingStateTest, FailedAppendLeavesTheAttributeToBeEmittedAgain) {
  emit_line_attributes();
  scene_clear();
  set_drawing_colour(2);
  set_line_style(gfx::DASHED_LINE, 0, 3);
  // Puts the surface out of step with the user's colour, so that reading 2 afterwards proves that
  // the failed emission still set the surface.
  gfx::setcolor(9);
  // Makes the next allocation fail, which is the one for the colour command; -1 turns the failure
  // off again.
  store_fail_allocation(0);
  EXPECT_EQ(emit_line_attributes(), 0);
  store_fail_allocation(-1);
  EXPECT_EQ(emitted_state.colour, 15);
  // The shape the tool draws next still shows the user's choices.
  EXPECT_EQ(gfx::getcolor(), 2);
  gfx::linesettingstype l;
  gfx::getlinesettings(&l);
  EXPECT_EQ(l.linestyle, gfx::DASHED_LINE);
  EXPECT_EQ(l.thickness, 3);
  // The retry has to produce both commands, so neither the colour nor the line style may have been
  // recorded as emitted.
  emit_line_attributes();
  const std::vector<std::string> expected = {cmd(kind_color, "2"), cmd(kind_line_style, "3,0,3")};
  EXPECT_EQ(scene_lines(), expected);
}

TEST_F(DrawingStateTest, RedrawBracketRestoresTheUsersChoicesButNotTheEmittedState) {
  set_drawing_colour(3);
  set_fill_colour(4);
  set_border_colour(5);
  set_fill_style(gfx::USER_FILL);
  set_user_pattern(std::vector<uint8_t>{9, 9, 9, 9, 9, 9, 9, 9}.data());
  toggle_fill();
  set_char_size(6);
  set_font(2);
  set_write_mode(1);
  set_line_style(4, 0xAAAA, 3);
  drawing_state.mouse_borders = {5, 600, 6, 300};
  // A redraw saves the choices, resets, replays the scene and restores. The reset is needed
  // because the replay has to start from the defaults and not from what the user last picked.
  DrawingSnapshot saved = drawing_save();
  reset_drawing_state();
  EXPECT_EQ(drawing_state.colour, 15);
  EXPECT_EQ(drawing_state.fill_toggle, 0);
  EXPECT_EQ(drawing_state.user_pattern[0], 0xFF);
  // The replay establishes a colour and a window.
  drawing_state.colour = 7;
  drawing_state.text_window = {1, 2, 3, 4, 1, 0};
  // Makes emitted_state hold colour 7, as the replayed scene would leave it.
  emit_line_attributes();
  drawing_restore(saved);
  const DrawingState& d = drawing_state;
  EXPECT_EQ(d.colour, 3);
  EXPECT_EQ(d.fill_colour, 4);
  EXPECT_EQ(d.border_colour, 5);
  EXPECT_EQ(d.fill_style, 12);
  EXPECT_EQ(d.user_pattern[7], 9);
  EXPECT_EQ(d.fill_toggle, 1);
  EXPECT_EQ(d.char_size, 6);
  EXPECT_EQ(d.font, 2);
  EXPECT_EQ(d.write_mode, 1);
  EXPECT_EQ(d.line_pattern, 0xAAAA);
  EXPECT_EQ(d.thickness, 3);
  EXPECT_EQ(d.mouse_borders.right, 600);
  // Because the scene ends in colour 7 and the user has 3, the next emission sees a difference and
  // writes the colour. Restoring emitted_state as well would hide it.
  EXPECT_EQ(emitted_state.colour, 7);  // the scene's end state stays
  // The text window is not among the restored choices: it keeps the value the replay gave it.
  EXPECT_EQ(d.text_window.x1, 3);
}

TEST_F(DrawingStateTest, ResetSizesTheViewportByThePreviousTextWindowFont) {
  struct Case {
    int font, bottom;
  };
  const Case cases[] = {{0, 287}, {1, 287}, {2, 239}, {4, 239}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "text window font " << c.font);
    // The reset reads this font to size the viewport and then sets it to 0, so each case has to
    // set it again.
    drawing_state.text_window.font = int16_t(c.font);
    reset_drawing_state();
    EXPECT_EQ(drawing_state.viewport.y1, c.bottom);
    EXPECT_EQ(drawing_state.viewport.x1, 639);
    EXPECT_EQ(drawing_state.text_window.font, 0);
  }
}

TEST_F(DrawingStateTest, DefaultPaletteComesBackBeforeAReplay) {
  // The result tells whether anything had to be changed; straight after a reset the palette is
  // already the default.
  EXPECT_EQ(restore_default_palette(), 0);
  // The copy and the surface are changed together, as a palette change by the user would leave
  // them, and both have to come back.
  drawing_state.palette_copy[3] = 63;
  gfx::setpalette(3, 63);
  EXPECT_EQ(restore_default_palette(), 1);
  gfx::palettetype pal;
  gfx::getpalette(&pal);
  EXPECT_EQ(pal.colors[3], 3);
  EXPECT_EQ(drawing_state.palette_copy[3], 3);
  // A background colour lives on the surface alone; once the "b" that set it is gone from the
  // scene, a redraw must not keep showing it.
  gfx::setbkcolor(4);
  EXPECT_EQ(restore_default_palette(), 1);
  gfx::getpalette(&pal);
  EXPECT_EQ(pal.colors[0], 0);
  EXPECT_EQ(gfx::getbkcolor(), 0);
  EXPECT_EQ(restore_default_palette(), 0);
}

TEST_F(DrawingStateTest, ApplyAndToolResetSetTheSurface) {
  set_line_style(gfx::USERBIT_LINE, 0x0F0F, 3);
  set_write_mode(1);
  set_fill_style(gfx::USER_FILL);
  set_fill_colour(6);
  set_user_pattern(std::vector<uint8_t>{0x81, 0, 0, 0, 0, 0, 0, 0x18}.data());
  // Sends the whole drawing state to the surface; the checks below read it back from there and not
  // from drawing_state.
  apply_all_state(0);
  gfx::linesettingstype l;
  gfx::getlinesettings(&l);
  EXPECT_EQ(l.linestyle, gfx::USERBIT_LINE);
  EXPECT_EQ(l.upattern, 0x0F0Fu);
  EXPECT_EQ(l.thickness, 3);
  gfx::fillsettingstype f;
  gfx::getfillsettings(&f);
  EXPECT_EQ(f.pattern, gfx::USER_FILL);
  EXPECT_EQ(f.color, 6);
  char rows[8];
  gfx::getfillpattern(rows);
  // Plain char may be signed, so the row is converted before the comparison.
  EXPECT_EQ(uint8_t(rows[7]), 0x18);
  // Affects the surface only as far as the next shape needs: a solid thin line in copy mode. In
  // the XOR mode set above, the second of the two identical lines would erase the pixel.
  reset_tool_state();
  gfx::getlinesettings(&l);
  EXPECT_EQ(l.linestyle, gfx::SOLID_LINE);
  EXPECT_EQ(l.thickness, 1);
  gfx::line(0, 0, 0, 0);  // COPY again: drawing twice keeps the pixel
  gfx::line(0, 0, 0, 0);
  EXPECT_EQ(gfx::getpixel(0, 0), 15u);
}

TEST_F(DrawingStateTest, SettersRefuseValuesOutOfRange) {
  // Most of these values lie one past the largest that is accepted, such as 16 for the colours 0
  // to 15. Thickness 2 is refused between the valid 1 and 3, and 'a' because it is not a digit.
  EXPECT_EQ(set_drawing_colour(16), 0);
  EXPECT_EQ(set_fill_style(13), 0);
  EXPECT_EQ(set_write_mode(2), 0);
  EXPECT_EQ(set_line_style(5, 0, 1), 0);
  EXPECT_EQ(set_line_style(0, 0, 2), 0);
  EXPECT_EQ(set_font(5), 0);
  EXPECT_EQ(set_char_size(11), 0);
  EXPECT_EQ(set_char_size_key('a'), 0);
  // A refused value leaves the earlier one in place.
  EXPECT_EQ(drawing_state.colour, 15);
  EXPECT_EQ(drawing_state.char_size, 1);
  EXPECT_EQ(set_char_size_key('7'), 1);
  EXPECT_EQ(drawing_state.char_size, 7);
  // Setters never append to the scene, not even when they succeed; commands appear only on
  // emission.
  EXPECT_TRUE(Scene.count == 0);
}

}  // namespace
