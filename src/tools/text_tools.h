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
