#pragma once
// The replay side of the three screen areas of a script: the graphics viewport ("v", "E"), the
// text window ("w", "e", "*") and the text block of justified lines ("1T", "1t", "1E").

#include <string_view>

#include "render/drawing_state.h"

// The cell of a text window font index; out-of-range indexes use the 8 x 8 cell.
const TextWindowFont& text_window_font(int index);

// Sets the text window, current and emitted (the "w" replay and ResetWindows).
void set_text_window(const TextWindow& window);
// Sets the graphics viewport, current and emitted; the surface viewport is not touched.
void set_graphics_viewport(const GraphicsViewport& viewport);

// The block of justified text lines opened by "1T". Closed, its corners are -1.
struct TextBlock {
  int open;
  int x0, y0, x1, y1;
  int next_y;       // y of the next line
  int width;        // usable width, x1 - x0 - 4
  int height;       // y1 - y0 - 1
  int char_width;   // width of "W" in the block's font
  int char_height;  // height of "W" in the block's font
  int line_count;   // lines that fit: height / (char_height + 3); not enforced
};

extern TextBlock text_block;

// Show Borders: the text window frame is part of the screen while set.
extern int show_borders;

// Pixel rectangle of the current TextWindow, (x0 w, y0 h)-(x1 w + w - 1, y1 h + h - 1) with the
// cell corners put in order first.
struct PixelRect {
  int x0, y0, x1, y1;
};
PixelRect text_window_pixels();

// "E": clears the GraphicsViewport (its on-screen part, corners in either order) to 0 and puts
// the surface viewport back to the full screen.
void ClearGraphicsViewport();
// "e": the same for the text window's pixel rectangle.
void ClearTextWindow();
// "*": text window (0, 0)-(79, 42) in font 0 and viewport (0, 0)-(639, 349), current and
// emitted; then clears the new text window.
void ResetWindows();

// The marks beside r where its left or right side is off a whole byte of the screen: a line on
// the byte boundary joined to the corners, in the current pen.
void DrawByteAlignedMarks(const PixelRect& r);

// XOR frame of the text window (skipped for (0, 0)-(0, 0)); drawing it twice removes it.
void DrawTextWindowFrame();

// "1T": opens the block on the rectangle in the drawing state's font and size.
void OpenTextBlock(int x0, int y0, int x1, int y1);
// "1E": closes the block.
void CloseTextBlock();
// "1t": draws text (a single space when empty) as the block's next line, justified when
// justify is not 0. Works on the last stored position when no block is open.
void DrawTextBlockLine(std::string_view text, int justify);

// Draws text from (x, y) with the current text style; when justify is set and the text has at
// least two words (and does not start with a space) the slack up to width is spread over the
// gaps between words.
void DrawJustifiedLine(int x, int y, int width, int justify, std::string_view text);
