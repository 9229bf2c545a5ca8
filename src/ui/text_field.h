#pragma once
// Text entry fields: the one-line editor behind every text field of a dialog, every text prompt
// and every name or number the user types. It edits the caller's string in place on the
// graphics screen in the default 8 x 8 font, with an inverted cursor, insert and overwrite
// modes, a character class per field, an optional key filter of the caller and an optional
// application-wide hook that turns special keys into typed text.

#include "ui/dialog.h"  // KeyFilter

namespace ui {

// Character classes: which typed characters a field takes.
inline constexpr int k_field_no_typing = 0;  // typed characters are ignored (any value but 1, 3)
inline constexpr int k_field_digits = 1;     // "0" to "9"; anything else beeps
inline constexpr int k_field_any = 3;  // every character with a nonzero code but CR, LF, Ctrl-Z

// How editing ended.
inline constexpr int k_field_accepted = 1;    // Enter, filter 1, Alt rule, or auto-advance
inline constexpr int k_field_cancelled = 2;   // Escape or filter 2; the start text is back
inline constexpr int k_field_next = -1;       // Tab; the edited text stays
inline constexpr int k_field_previous = -2;   // Shift+Tab, or Backspace at 0 with auto-advance
inline constexpr int k_field_no_room = -3;    // the field does not fit; nothing drawn or changed

// Key filter results.
inline constexpr int k_filter_normal = 0;   // handle the key as usual
inline constexpr int k_filter_accept = 1;   // as Enter
inline constexpr int k_filter_cancel = 2;   // as Escape
inline constexpr int k_filter_restart = 3;  // restart from the buffer; Escape restores that text

// The application's hook for special keys: the text to type for (ch, scan, shift), or null.
using AltTextHook = const char* (*)(int ch, int scan, int shift);

// The widest field (text plus its spare cell) the editor takes.
inline constexpr int k_field_max_cells = 79;

// The arguments of one edit, in the order the callers give them.
struct TextFieldArgs {
  int x, y;           // first character; y is the text baseline
  int char_class;     // k_field_any, k_field_digits, other: no typing
  int auto_advance;   // 1: ends by itself at the last position; Backspace at 0 gives previous
  int no_spare_cell;  // 0: the field is one cell wider than max_length for the cursor
  int empty_allowed;  // nonzero: Enter and Tab end editing on an empty text; 0: they beep
  char* buffer;       // the text, edited in place; holds at least max_length + 1 characters
  int max_length;     // characters the text may hold
  int edit_text, edit_back;    // colours while editing
  int final_text, final_back;  // colours the field is redrawn in when editing ends
  KeyFilter key_filter;        // per-key hook for keys the built-in ones leave; null: none
  int help_topic;              // shown by F1; -1 or 0: beep_error only
};

// The toolkit's text-field state, one instance for the whole run.
struct TextFieldState {
  int insert_mode;             // 1 insert, 0 overwrite; shared by every field, Ins toggles it
  AltTextHook alt_text_hook;   // set by the application, cleared by the file selector
};

extern TextFieldState g_text_field;

// The state at program start: insert mode, no hook.
void text_field_state_reset();

// Registers text_field_edit as the editor of dialog text fields; start-up calls it once.
void text_fields_install();

// Edits args.buffer until the user ends the edit; returns one of the k_field_ results. A start
// text longer than max_length is cut to max_length for editing; Escape gives the whole start
// text back.
int text_field_edit(const TextFieldArgs& args);

}  // namespace ui
