#pragma once
// The fill pattern editor: the user fill pattern (fill style 12) as an 8 x 8 grid of large
// cells beside a live sample, with mirror, transpose, invert and scroll operations, and .PAT
// files of its 8 bytes. A pattern is 8 bytes, row 0 first, the high bit the leftmost pixel.

#include <cstdint>

namespace styles {

using Pattern = uint8_t[8];

// The operations of the editor's buttons, in place.
void pattern_clear(Pattern p);
void pattern_reverse_x(Pattern p);               // mirror left-right
void pattern_reverse_y(Pattern p);               // mirror top-bottom
void pattern_transpose(Pattern p);               // cell (c, r) swaps with (r, c)
void pattern_invert(Pattern p);                  // every cell flips
void pattern_scroll(Pattern p, int dx, int dy);  // rotate by one cell: dx, dy each -1, 0 or 1

int pattern_cell(const Pattern p, int column, int row);
void pattern_set_cell(Pattern p, int column, int row, int value);

// The editor opened at (x, y) on pattern: 1 after OK (the grid stored into pattern; with select
// the fill style becomes 12 and the fill is applied), 0 after Cancel or Escape, -1 when its
// window cannot be opened (error beep).
int PatternEditor(int x, int y, Pattern pattern, int select);

// The file selector for a .PAT file, then its 8 bytes into pattern: 1 when read, else 0 after
// the message with pattern unchanged.
int LoadPattern(Pattern pattern);
// The file selector in save mode, then the 8 bytes written; 1, or 0 when cancelled or failed.
int SavePattern(const Pattern pattern);
// LoadPattern's reading of a chosen file.
int load_pattern_file(const char* name, Pattern pattern);

// Fill Pattern Editor (F4, the Fill menu, the toolbox), Load Pattern (Ctrl-F2) and Save
// Pattern (Ctrl-F3) on the user pattern.
void edit_user_pattern();
void load_user_pattern();
void save_user_pattern();

}  // namespace styles
