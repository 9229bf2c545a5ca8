#pragma once
// How F1 and help buttons reach the help viewer. The viewer registers itself with set_help_hook;
// until it does, a topic's text is shown in a plain message window. The toolkit cannot read the
// help file itself (the help module sits beside it and uses its windows), so whoever opens the
// help file registers the reader of a topic's text with set_help_text_source.

#include "ui/window.h"

namespace ui {

using HelpHook = void (*)(int topic);
// Returns the text of topic (its first line the title), or null when there is none.
using HelpTextSource = const char* (*)(int topic);

// Installs the routine that shows help; null puts back the plain message window.
void set_help_hook(HelpHook hook);
// Installs the reader the plain message window takes its text from (null: none).
void set_help_text_source(HelpTextSource source);
// Shows topic through the hook. Topics of 0 or below have no help: beep_error, 0. Else 1.
int show_help_topic(int topic);
// The plain message window: help_text_window until a key or a click, then closed.
void show_help_text(int topic);
// Opens a window with the topic's title (in blue) and text, at most 30 lines of 74 characters,
// centred on the screen. Null after beep_error when the topic has no text or no window can be had.
Window* help_text_window(int topic);

}  // namespace ui
