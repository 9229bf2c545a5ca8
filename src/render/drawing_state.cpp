/*
 * Keeps the user's drawing choices and turns them into two things: settings on the graphics
 * surface and attribute commands in the scene. The setters check a value, store it in
 * drawing_state and run the refresh hook. The apply functions copy drawing_state to the surface.
 * The emit functions compare it with emitted_state, which holds what the scene was last given, and
 * append commands only for the differences, with a changed text window going first. A reset marks
 * everything in emitted_state as not yet given, so the next emits write their attributes again.
 */
#include "render/drawing_state.h"

#include <cstring>

#include "platform/graphics.h"
#include "platform/mouse.h"
#include "scene/command_table.h"
#include "scene/scene.h"

// The index is the font number held in text_window.font and written to the scene, so the order
// must not change. The first two numbers are the cell's width and height on a 640 x 350 screen:
// 640 / 7 gives 91 columns and 350 / 14 gives 25 rows.
const TextWindowFont k_text_window_fonts[5] = {
    {8, 8, "~1~.  8x8  Font [default]  (80x43)", "8x8"},
    {7, 8, "~2~.  7x8  Micro-ANSI Font (91x43)", "7x8"},
    {8, 14, "~3~.  8x14 Font            (80x25)", "8x14"},
    {7, 14, "~4~.  7x14 Micro-ANSI Font (91x25)", "7x14"},
    {16, 14, "~5~. 16x14 Font            (40x25)", "16X14"},
};

namespace {

// Must agree with the palette in the initialiser of drawing_state, or the first
// restore_default_palette would find a difference at start-up.
constexpr uint8_t k_default_palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// While this is null the answer is 0, and changed text windows are written to the scene.
int (*g_no_text_window)() = nullptr;
void (*g_refresh)() = nullptr;

int no_text_window() { return g_no_text_window ? g_no_text_window() : 0; }

// Passes result through, so a setter can run the refresh and return in one statement.
int setter_done(int result) {
  if (g_refresh) g_refresh();
  return result;
}

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

// Stores value in field when it lies in low..high; runs the refresh either way.
int set_field(int16_t& field, int value, int low, int high) {
  // The check comes before the narrowing to int16_t: 65551 is refused rather than wrapping round
  // to 15. A refused value leaves the field as it was.
  if (!in_range(value, low, high)) return setter_done(0);
  field = int16_t(value);
  return setter_done(1);
}

// A font number outside the table counts as font 0, height 8.
int cell_height(int font) {
  return k_text_window_fonts[in_range(font, 0, 4) ? font : 0].cell_height;
}

int append(int kind, int count, const int16_t* values) { return scene_add(kind, count, values); }

// Appends one attribute command after the text window; 0 when either append fails.
int emit_after_window(int kind, int count, const int16_t* values) {
  // The && order puts the window command before the attribute. If only the attribute fails, the
  // window is already noted as emitted, so a retry appends the attribute alone.
  return emit_text_window() && append(kind, count, values);
}

}  // namespace

// The start-up values: those of a reset, with the default palette.
DrawingState drawing_state = {15,
                              15,
                              15,
                              1,
                              {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                              0,
                              0,
                              0,
                              0,
                              1,
                              0,
                              1,
                              {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63},
                              {0, 36, 79, 42, 1, 0},
                              {0, 0, 639, 287},
                              {0, 639, 0, 349}};
// -1 lies outside the ranges the setters accept for colours, modes and styles, so the first emit
// of each finds a difference and appends its command.
EmittedState emitted_state = {-1,
                              -1,
                              -1,
                              -1,
                              -1,
                              -1,
                              -1,
                              {-1, -1, -1, -1, -1, -1, -1, -1},
                              -1,
                              -1,
                              {-1, -1, -1, -1, -1},
                              {-1, -1, -1, -1}};

void set_no_text_window_source(int (*read)()) { g_no_text_window = read; }

void reset_drawing_state() {
  DrawingState& d = drawing_state;
  // Read before text_window is overwritten below, because the viewport's bottom edge depends on
  // the font in use until now: height 8 gives 351 - 64 = 287, height 14 gives 351 - 112 = 239.
  int old_cell_height = cell_height(d.text_window.font);
  d.colour = int16_t(gfx::getmaxcolor());
  d.fill_colour = 15;
  d.border_colour = 15;
  d.fill_style = gfx::SOLID_FILL;
  std::memset(d.user_pattern, 0xFF, sizeof d.user_pattern);
  d.fill_toggle = 0;
  d.write_mode = gfx::COPY_PUT;
  d.line_style = gfx::SOLID_LINE;
  d.line_pattern = 0;
  d.thickness = gfx::NORM_WIDTH;
  d.font = gfx::DEFAULT_FONT;
  d.char_size = 1;
  d.text_window = {0, 36, 79, 42, 1, 0};
  d.viewport = {0, 0, 639, int16_t(351 - 8 * old_cell_height)};
  d.mouse_borders = {0, 639, 0, 349};
  std::memset(&emitted_state, 0xFF, sizeof emitted_state);  // every field -1
}

// The palette copy, text window and viewport are not part of the snapshot, so changes to them
// survive a save and restore.
DrawingSnapshot drawing_save() {
  const DrawingState& d = drawing_state;
  DrawingSnapshot s;
  s.colour = d.colour;
  s.fill_colour = d.fill_colour;
  s.border_colour = d.border_colour;
  s.fill_style = d.fill_style;
  std::memcpy(s.user_pattern, d.user_pattern, sizeof s.user_pattern);
  s.fill_toggle = d.fill_toggle;
  s.char_size = d.char_size;
  s.font = d.font;
  s.write_mode = d.write_mode;
  s.line_style = d.line_style;
  s.line_pattern = d.line_pattern;
  s.thickness = d.thickness;
  s.mouse_borders = d.mouse_borders;
  return s;
}

// Writes the fields directly, without range checks or the refresh. The surface and emitted_state
// stay as they are: an apply call is needed to show the restored values, and the next emit appends
// whatever now differs.
void drawing_restore(const DrawingSnapshot& s) {
  DrawingState& d = drawing_state;
  d.colour = s.colour;
  d.fill_colour = s.fill_colour;
  d.border_colour = s.border_colour;
  d.fill_style = s.fill_style;
  std::memcpy(d.user_pattern, s.user_pattern, sizeof d.user_pattern);
  d.fill_toggle = s.fill_toggle;
  d.char_size = s.char_size;
  d.font = s.font;
  d.write_mode = s.write_mode;
  d.line_style = s.line_style;
  d.line_pattern = s.line_pattern;
  d.thickness = s.thickness;
  d.mouse_borders = s.mouse_borders;
}

// The copy goes back with the surface, so that it never shows a palette the screen does not. The
// surface is checked too: a background colour ("b") changes its entry 0 and not the copy.
int restore_default_palette() {
  gfx::palettetype surface;
  gfx::getpalette(&surface);
  bool copy_default =
      std::memcmp(drawing_state.palette_copy, k_default_palette, sizeof k_default_palette) == 0;
  bool surface_default = gfx::getbkcolor() == 0;
  for (int i = 0; i < 16; i++)
    surface_default = surface_default && surface.colors[i] == k_default_palette[i];
  // Returns 0 only when both agree with the default; a difference in either one rewrites both and
  // returns 1.
  if (copy_default && surface_default) return 0;
  std::memcpy(drawing_state.palette_copy, k_default_palette, sizeof k_default_palette);
  for (int i = 0; i < 16; i++) gfx::setpalette(i, k_default_palette[i]);
  gfx::setbkcolor(0);
  return 1;
}

int set_drawing_colour(int colour) { return set_field(drawing_state.colour, colour, 0, 15); }

int set_fill_colour(int colour) { return set_field(drawing_state.fill_colour, colour, 0, 15); }

int set_border_colour(int colour) { return set_field(drawing_state.border_colour, colour, 0, 15); }

int set_fill_style(int style) {
  return set_field(drawing_state.fill_style, style, 0, gfx::USER_FILL);
}

int set_user_pattern(const uint8_t rows[8]) {
  std::memcpy(drawing_state.user_pattern, rows, sizeof drawing_state.user_pattern);
  return setter_done(1);
}

void toggle_fill() {
  // The ! keeps the flag at 0 or 1.
  drawing_state.fill_toggle = !drawing_state.fill_toggle;
  setter_done(1);
}

int set_write_mode(int mode) { return set_field(drawing_state.write_mode, mode, 0, 1); }

int set_line_style(int style, unsigned pattern, int thickness) {
  // Style and thickness are both checked before anything is stored, so a refused call never leaves
  // a half-changed line style.
  if (!in_range(style, 0, 4) || (thickness != 1 && thickness != 3)) return setter_done(0);
  drawing_state.line_style = int16_t(style);
  drawing_state.line_pattern = uint16_t(pattern);
  drawing_state.thickness = int16_t(thickness);
  return setter_done(1);
}

int set_font(int font) { return set_field(drawing_state.font, font, 0, 4); }

int set_char_size(int size) { return set_field(drawing_state.char_size, size, 1, 10); }

// Takes a character code: '7' gives size 7 and '0' gives 10. Other keys return 0 without running
// the refresh.
int set_char_size_key(int key) {
  if (!in_range(key, '0', '9')) return 0;
  return set_char_size(key == '0' ? 10 : key - '0');
}

void set_drawing_refresh(void (*refresh)()) { g_refresh = refresh; }

void apply_line_state() {
  const DrawingState& d = drawing_state;
  gfx::setcolor(d.colour);
  gfx::setwritemode(d.write_mode);
  gfx::settextstyle(d.font, gfx::HORIZ_DIR, d.char_size);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  gfx::setlinestyle(d.line_style, d.line_pattern, d.thickness);
}

void apply_fill_state() {
  const DrawingState& d = drawing_state;
  if (d.fill_style == gfx::USER_FILL) {
    gfx::setfillpattern(reinterpret_cast<const char*>(d.user_pattern), d.fill_colour);
  } else {
    gfx::setfillstyle(d.fill_style, d.fill_colour);
  }
}

void apply_all_state(int confine_mouse) {
  apply_line_state();
  apply_fill_state();
  if (confine_mouse) {
    const MouseBorders& b = drawing_state.mouse_borders;
    // The borders are held as left, right, top, bottom, but the limits are passed as left, top,
    // right, bottom.
    platform::mouse_set_limits(b.left, b.top, b.right, b.bottom);
  }
}

// Changes the surface only. The user's choices stay in drawing_state, and apply_line_state brings
// them back.
void reset_tool_state() {
  gfx::setwritemode(gfx::COPY_PUT);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

int emit_text_window() {
  const TextWindow& w = drawing_state.text_window;
  // Compared and copied as raw bytes, so the order and the int type must match
  // emitted_state.text_window.
  const int current[5] = {w.x0, w.y0, w.x1, w.y1, w.font};
  bool differs = std::memcmp(current, emitted_state.text_window, sizeof current) != 0;
  if (differs && !no_text_window()) {
    const int16_t values[6] = {w.x0, w.y0, w.x1, w.y1, 1, w.font};
    // On failure emitted_state is left alone, so the next emit tries the window again.
    if (!append(kind_text_window, 6, values)) return 0;
  }
  // Also reached when the no-text-window source suppressed the command; the window then counts as
  // emitted, and no command follows until it changes again.
  std::memcpy(emitted_state.text_window, current, sizeof current);
  const GraphicsViewport& v = drawing_state.viewport;
  const int viewport[4] = {v.x0, v.y0, v.x1, v.y1};
  std::memcpy(emitted_state.viewport, viewport, sizeof viewport);
  return 1;
}

namespace {

// Each emitted field is updated only after its append succeeds. If the colour goes in and the
// write mode fails, the next call skips the colour and resumes at the write mode.
int append_line_commands() {
  const DrawingState& d = drawing_state;
  EmittedState& e = emitted_state;
  if (d.colour != e.colour) {
    if (!emit_after_window(kind_color, 1, &d.colour)) return 0;
    e.colour = d.colour;
  }
  if (d.write_mode != e.write_mode) {
    if (!emit_after_window(kind_write_mode, 1, &d.write_mode)) return 0;
    e.write_mode = d.write_mode;
  }
  if (d.line_style != e.line_style || d.thickness != e.thickness ||
      d.line_pattern != e.line_pattern) {
    // The pattern only shows with style 4; a change of pattern alone under another style is noted
    // without a command.
    if (d.line_style == e.line_style && d.thickness == e.thickness &&
        d.line_style != gfx::USERBIT_LINE) {
      // Nothing is lost by this: a later switch to style 4 differs in style, so its command
      // carries the current pattern.
      e.line_pattern = d.line_pattern;
    } else {
      const int16_t values[3] = {d.line_style, int16_t(d.line_pattern), d.thickness};
      if (!emit_after_window(kind_line_style, 3, values)) return 0;
      e.line_style = d.line_style;
      e.line_pattern = d.line_pattern;
      e.thickness = d.thickness;
    }
  }
  return 1;
}

}  // namespace

// The surface takes the user's choices even when an append fails, so the shape drawn next shows
// them.
int emit_line_attributes() {
  int appended = append_line_commands();
  apply_line_state();
  return appended;
}

int emit_fill_attributes() {
  // Line attributes go first, and a failure there stops the fill command. That call also applies
  // the line state; the surface's fill is left to apply_fill_state.
  if (!emit_line_attributes()) return 0;
  const DrawingState& d = drawing_state;
  EmittedState& e = emitted_state;
  // The pattern counts only under the user fill. Editing it under another style appends nothing,
  // and choosing the user fill later differs in style and so sends all eight rows.
  bool user = d.fill_style == gfx::USER_FILL;
  bool same_pattern = true;
  for (int i = 0; i < 8; i++) same_pattern = same_pattern && e.user_pattern[i] == d.user_pattern[i];
  if (d.fill_style == e.fill_style && d.fill_colour == e.fill_colour && (!user || same_pattern))
    return 1;
  if (user) {
    int16_t values[9];
    for (int i = 0; i < 8; i++) values[i] = d.user_pattern[i];
    values[8] = d.fill_colour;
    if (!emit_after_window(kind_custom_fill, 9, values)) return 0;
    for (int i = 0; i < 8; i++) e.user_pattern[i] = d.user_pattern[i];
  } else {
    const int16_t values[2] = {d.fill_style, d.fill_colour};
    if (!emit_after_window(kind_fill_style, 2, values)) return 0;
  }
  e.fill_style = d.fill_style;
  e.fill_colour = d.fill_colour;
  return 1;
}

// The surface already has the new font when the append below runs, since emit_line_attributes
// applies the text style along with the line state.
int emit_font_attributes() {
  if (!emit_line_attributes()) return 0;
  const DrawingState& d = drawing_state;
  EmittedState& e = emitted_state;
  if (d.font == e.font && d.char_size == e.char_size) return 1;
  const int16_t values[5] = {d.font, 0, d.char_size, 0, 0};
  if (!emit_after_window(kind_font_style, 5, values)) return 0;
  e.font = d.font;
  e.char_size = d.char_size;
  return 1;
}
