#pragma once
// The "Line Style Dialog": the line style (0-4), thickness (1 or 3) and 16-bit user line
// pattern of the drawing state. Nothing is added to the scene here; the next shape emits "="
// when needed.

namespace styles {

// The sample under (x, y): 1 with style and thickness set, 0 when (x, y) is on none.
int line_sample_at(int x, int y, int& style, int& thickness);
// The pattern button (bit) under (x, y), or -1.
int line_pattern_button_at(int x, int y);

// Updates the three values when the user accepts (a sample click takes all three, OK the
// pattern alone); 0 when its window cannot be opened, else 1.
int LineStyleDialog(int& style, int& thickness, unsigned& pattern);

// Line Pattern Editor (Ctrl-F7, the Options menu, the toolbox) on the drawing state.
void edit_line_style();

}  // namespace styles
