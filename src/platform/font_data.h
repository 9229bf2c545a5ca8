#pragma once
// Font tables of the graphics surface, generated at build time from the Debian font packages
// (assets/fonts/make_fonts.py) and compiled into the library, so no font file is looked up at run
// time.
#include <cstdint>

namespace gfx::fontdata {

// Font 0: 256 glyphs in code page 437 order, 8 rows each, top row first, leftmost pixel in bit 7.
extern const uint8_t k_bitmap_font[256][8];

// One vertex of a stroked glyph in font units (y grows downward, the baseline is at y = 9,
// the top of capitals at y = -12 and the bottom of descenders at y = 16).
struct StrokePoint {
  int8_t x, y;
  int8_t pen;  // 0 moves to the point, 1 draws a line to it from the previous vertex
};

// A stroked glyph: its horizontal extent (the advance is right - left) and its vertices.
struct StrokeGlyph {
  int8_t left, right;
  uint16_t first, count;  // range in the font's point array
};

struct StrokeFont {
  const StrokeGlyph* glyphs;  // codes 32-127
  const StrokePoint* points;
};

// Fonts 1-4: triplex, small, sans-serif, gothic (index = font - 1).
extern const StrokeFont k_stroke_fonts[4];

// Pixel glyphs that stand in for the small font's strokes at its smallest sizes, where strokes
// would run together (assets/fonts/small_pixels.txt). Each glyph is centred in its stroked
// advance, so widths stay those of the strokes.
struct PixelFont {
  uint8_t first_size, last_size;  // the character sizes it serves
  int8_t top;                     // row of the text box its first row lies on
  uint8_t rows;                   // rows per glyph
  const uint8_t* widths;          // codes 32-127, pixels
  const uint8_t* bits;            // rows bytes per glyph, top row first, leftmost pixel in bit 7
};

// The small font at sizes 2-3 and at size 4.
extern const PixelFont k_small_pixel_fonts[2];

}  // namespace gfx::fontdata
