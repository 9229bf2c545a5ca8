#pragma once
// The Windows menu's interactive command: the text window placed and sized with a drag.

// Resize Text: the font size from a pick list, the window dragged out cell by cell over a grid,
// then Chop or Wrap; appends "w" when the rectangle changed. Escape at either question stops
// (after the drag the chosen font stays).
void resize_text_window();
