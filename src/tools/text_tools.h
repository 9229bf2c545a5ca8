#pragma once
// The Text tool: lines typed at the pointer, one "@" object per line in the current font, size
// and colour, the screen under each character saved so that Backspace and Escape restore it.

#include "ui/text_field.h"

// The PollingTool handler: the hover box until a key, a right press or a left click; after the
// click, lines typed from the press point until Escape or the right edge of the screen.
void text_tool();

// Where Alt-V in the Text tool gets the text of a text variable (the text fields' hook; null
// text for nothing). Without a hook Alt-V gives the short beep.
void set_text_variable_hook(ui::AltTextHook hook);

#include <string>
#include <vector>

// --- Import Text

// The most lines an import keeps, and the longest line read (the rest of a longer line is read
// as the next line).
inline constexpr int k_import_capacity = 256;
inline constexpr int k_import_line_length = 4095;

// One line of the import table; wrapped is set on lines the wrap created or changed.
struct ImportLine {
  std::string text;
  bool wrapped;
};

// The DragTool handler: the rectangle as preview; the commit asks for a text file and imports it.
void import_text_tool(int x0, int y0, int x1, int y1, int commit);

// Reads the text file at dos_path into the rectangle as a "1T" block of justified "1t" lines,
// drawn as the replay draws them. 1 when objects were added; failures show their message.
int ImportText(const char* dos_path, int x0, int y0, int x1, int y1);

// Wraps the first count lines of table (the rest dropped) to width pixels in the current text
// style, never holding more than capacity lines: short lines take words from the next, long
// ones are cut at a space (inside a word longer than the width). Double quotes become
// apostrophes. Returns the new line count, or 0 when a line cannot be cut (a character wider
// than the width).
int WordWrap(int width, int count, int capacity, std::vector<ImportLine>& table);
