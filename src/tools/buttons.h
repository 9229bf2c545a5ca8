#pragma once
// The Button tool: the handler the button style calls for, and the questions that collect a
// button's hot key, label, host command and flags.

// Installs the Button tool's handler for the current style into current_tool: the icon one
// (User Icon), the sized one with the clipboard's size (Clipboard) or the style's size (both
// above 0), else the plain one.
void install_button_handler();

// 1 when the style can place buttons; a Clipboard style without a clipboard shows topic 644 and
// gives 0.
int clipboard_style_usable();

// The handler chosen again after the style changed under the current Button tool. A Clipboard
// style without a clipboard is refused as at selection (topic 644) and the Line tool takes over,
// since no handler can place such a button.
void rechoose_button_handler();

// The hot key question: the character (letters upper-cased), 0 for none, -1 when cancelled.
// Refuses keys without a character and hot keys a region already has, in either case.
int ask_hotkey();

// What ask_button_texts collects.
struct ButtonAnswers {
  int hotkey;  // 0 none
  int flags;   // bit 0 pre-selected, bit 1 default button
  char label[61];
  char command[61];
};
// The label, and with Mouse Area the hot key, host command and flags; 0 when cancelled.
int ask_button_texts(ButtonAnswers& answers);

// The plain button: a dragged rectangle.
void button_plain_tool(int x0, int y0, int x1, int y1, int commit);
// The sized and clipboard button: a fixed-size outline placed while the left button is held.
void button_sized_tool(int x0, int y0, int x1, int y1, int commit);
// The icon button: an icon file chosen from the icon directories, placed at the pointer; one
// button per selection, then the Line tool.
void button_icon_tool();
