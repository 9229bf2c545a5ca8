#pragma once
// The drawing state: the attributes the user picks and the scene replay changes (DrawingState),
// and the attribute values the scene already establishes at its end (EmittedState). Choosing an
// attribute adds nothing to the scene; each tool calls an emit operation just before it appends its
// shape, and only the attributes that differ from the emitted ones are appended, in that order.
#include <cstdint>

// Cell geometry of the text window fonts (index 0-4), with their pick-list labels.
struct TextWindowFont {
  int16_t cell_width, cell_height;
  const char* label;
  const char* short_name;
};
extern const TextWindowFont k_text_window_fonts[5];

// The host text window, in character cells.
struct TextWindow {
  int16_t x0, y0, x1, y1;
  int16_t wrap;  // 0 chop long lines, 1 wrap them
  int16_t font;  // k_text_window_fonts index 0-4
};

// The script's graphics viewport, in pixels.
struct GraphicsViewport {
  int16_t x0, y0, x1, y1;
};

// The area the pointer is confined to while drawing.
struct MouseBorders {
  int16_t left, right, top, bottom;
};

struct DrawingState {
  int16_t colour;            // drawing colour 0-15
  int16_t fill_colour;       // 0-15
  int16_t border_colour;     // boundary colour of the Flood Fill tool, 0-15
  int16_t fill_style;        // 0-11 built-in, 12 the user pattern
  uint8_t user_pattern[8];   // one byte per row, top first
  int16_t fill_toggle;       // 1: Rectangle, Polygon, Circle and Ellipse draw filled
  int16_t write_mode;        // 0 COPY, 1 XOR
  int16_t line_style;        // 0-4
  uint16_t line_pattern;     // the 16-bit user line pattern (style 4)
  int16_t thickness;         // 1 or 3
  int16_t font;              // 0 default, 1 triplex, 2 small, 3 sans-serif, 4 gothic
  int16_t char_size;         // 1-10
  uint8_t palette_copy[16];  // EGA value per index, as the palette commands set it
  TextWindow text_window;
  GraphicsViewport viewport;
  MouseBorders mouse_borders;
};

// What the scene establishes so far; -1 in any field means no value yet.
struct EmittedState {
  int colour, write_mode, line_style, line_pattern, thickness, fill_style, fill_colour;
  int user_pattern[8];
  int font, char_size;
  int text_window[5];  // x0, y0, x1, y1, font index
  int viewport[4];     // x0, y0, x1, y1
};

extern DrawingState drawing_state;
extern EmittedState emitted_state;

// The "No Text Win." output option lives in the setup record; its owner installs a reader here.
// Without one the option reads as off.
void set_no_text_window_source(int (*read)());

// --- Reset and the redraw bracket
// ------------------------------------------------------------------

// The reset of start-up, New Scene and every replay: each DrawingState field but the palette copy
// to its reset value (the user pattern all FF; the graphics viewport from the text window font in
// use before the reset), and every EmittedState field -1, which no attribute value equals.
void reset_drawing_state();

// The user's choices that a replay must not change (the tool fields belong to the tool framework).
struct DrawingSnapshot {
  int16_t colour, fill_colour, border_colour, fill_style;
  uint8_t user_pattern[8];
  int16_t fill_toggle, char_size, font, write_mode;
  int16_t line_style;
  uint16_t line_pattern;
  int16_t thickness;
  MouseBorders mouse_borders;
};
DrawingSnapshot drawing_save();                      // before a replay
void drawing_restore(const DrawingSnapshot& saved);  // after it; emitted state, windows stay
// Before a replay: when the palette copy or the surface palette (background included) differs
// from the default palette, the copy, the surface palette (all 16 entries) and the background go
// back to the default. Returns 1 when it changed anything.
int restore_default_palette();

// --- Setters (the pickers and keys call these; none touches the scene)
// ------------------------------

// Each stores a value in range and returns 1, or returns 0 and changes nothing; then the installed
// refresh (the status bar) runs.
int set_drawing_colour(int colour);
int set_fill_colour(int colour);
int set_border_colour(int colour);
int set_fill_style(int style);
int set_user_pattern(const uint8_t rows[8]);
void toggle_fill();
int set_write_mode(int mode);
int set_line_style(int style, unsigned pattern, int thickness);
int set_font(int font);
int set_char_size(int size);
// The size keys: '1'-'9' give sizes 1-9 and '0' size 10. Returns 0 for any other key.
int set_char_size_key(int key);
// Installs what runs after every setter (the status bar); null for nothing.
void set_drawing_refresh(void (*refresh)());

// --- Apply operations (the surface only)
// ----------------------------------------------------------

// Colour, write mode, font (horizontal) and size, left-top justification, line style.
void apply_line_state();
// The fill pattern: the user pattern for style 12, else the built-in style, in the fill colour.
void apply_fill_state();
// Both; with confine_mouse, the pointer is also kept within the MouseBorders.
void apply_all_state(int confine_mouse = 1);
// Every tool after drawing: COPY and a solid, thin line.
void reset_tool_state();

// --- Emit operations (appends through scene_add)
// -----------------------------------------------------

// Each returns 1, or 0 when an append failed; a failed append leaves its attribute unemitted, so
// the next shape tries it again.
int emit_text_window();      // "w" when the window differs, unless "No Text Win." is on
int emit_line_attributes();  // "c", "W", "=" as needed, then apply_line_state
int emit_fill_attributes();  // the line attributes, then "S" or "s" as needed
int emit_font_attributes();  // the line attributes, then "Y" as needed
