#pragma once
// Dialogs: a table of Control records inside a Window, drawn by one routine and hit-tested
// against the mouse and the keyboard by another. Each dialog polls in dialog_loop (or
// dialog_run) and acts on the index it gets back.
//
// A control's kind follows from what is set: active with an image is an image toggle; active
// with a label and no image a text button; active with neither a text field; inactive a static
// label. Control tables are plain arrays indexed from 0; give each one an enum naming its rows.

#include <cstdint>

#include "ui/window.h"

namespace ui {

// Called after an activation with the control's index and its new state.
using ControlAction = void (*)(int index, int state);
// A text field's per-key hook: buffer, cursor position, maximum length, scan code and character.
// Returns 0 handle the key, 1 accept, 2 cancel, 3 restart from the buffer, else ignore it.
using KeyFilter = int (*)(char* buffer, int cursor, int max_length, int scan, int ch);

// Control style bits.
inline constexpr uint16_t control_compact = 1;      // compact button (font 0 only)
inline constexpr uint16_t control_plain_label = 2;  // label drawn as it is, no hot letter
inline constexpr uint8_t k_no_frame = 0xFF;
inline constexpr int k_label_max = 63;  // characters of a label that are drawn

struct Control {
  int16_t x;             // 0 or more: from the window's left edge; negative: from its last column
  int16_t y;             // 0 or more: from the top edge; negative: from its last row
  uint16_t style;        // control_compact, control_plain_label
  const uint8_t* image;  // normal image (surface layout): makes the control an image toggle
  const uint8_t* toggled_image;  // null: the normal image drawn inverted when toggled
  int16_t font;                  // text button font; -1 is taken as 1
  int16_t size;                  // its character size
  const char* label;             // hot letter between two tildes
  int16_t field_length;          // text field: characters it holds
  char* field_buffer;            // text field: the caller's string, edited in place
  uint8_t state;                 // 0 normal, 1 toggled; flipped on every activation
  uint8_t latching;              // 1 the flipped state stays (check boxes, fields); 0 momentary
  uint8_t frame_colour;     // active: colour of a frame around it, k_no_frame none; static: text
  uint8_t active;           // 1 takes part in hit testing; 0 a static label
  ControlAction action;     // optional
  uint8_t hot_key;          // scan code that activates it, 0 none
  int16_t is_default;       // nonzero: Enter activates it
  int16_t takes_every_key;  // nonzero: any waiting key activates it and is left waiting
  int16_t help_topic;       // F1 while its field is edited, -1 none
  int16_t height, width;    // written by control_draw: the extent for hit testing
  KeyFilter key_filter;     // text field: optional
};

enum class ControlKind { static_label, image_toggle, text_button, text_field };
ControlKind control_kind(const Control& control);

// A text button without a frame or a help topic of its own: label in font (size 1) at (x, y),
// hot key scan (0 none), is_default 1 for the button Enter presses.
Control plain_button(int x, int y, const char* label, int font, int scan, int is_default);

// Where the control's top-left corner lies on the screen.
struct ScreenPoint {
  int x, y;
};
ScreenPoint control_position(const Window& window, const Control& control);

// Draws controls 0 to count - 1 in order as a whole dialog (text buttons get a sunken edge).
void dialog_draw(Window* window, int count, Control* controls);
// Draws one control, stores its width and height and returns the height. Nothing outside the
// window is drawn.
int control_draw(Window* window, int index, Control* controls);
// Hit-tests the waiting key and the pointer at (x, y) (-1, -1: the keyboard only) against the
// active controls and runs the first one activated. Returns its index, or -1 when none was
// (and at once, key left waiting, when F1 waits).
int dialog_poll(Window* window, int x, int y, int count, Control* controls);
// What a dialog's loop does with a waiting key that no control takes, so that it cannot stall
// the loop: reads it, or reads it and sounds beep_short.
enum class StrayKey { drop, beep };
// A dialog's own rule for a waiting key, asked before its controls: the index of the control it
// activated, or -1 to leave the key to them.
using DialogKeyRule = int (*)(Window* window, Control* controls, uint16_t key);
// The modal loop over dialog_poll: returns the index of the first control activated, or -1 on
// Escape, a close request or the end of input. F1 shows help_topic (-1: beep_error); rule (null:
// none) sees each other waiting key first; a key neither takes goes as stray says.
int dialog_loop(Window* window, int count, Control* controls, int help_topic, StrayKey stray,
                DialogKeyRule rule);
// dialog_loop dropping stray keys, without a rule of its own.
int dialog_run(Window* window, int count, Control* controls, int help_topic);

// The one-line editor behind text fields, registered by the text field module: x, y (first
// character, baseline), character class, auto-advance, no spare cell, empty allowed, buffer,
// maximum length, edit colours (text, back), final colours (text, back), key filter, help topic.
// Returns 1 accepted, 2 cancelled, -1 Tab, -2 Shift+Tab, -3 does not fit on the screen.
using TextFieldEditor = int (*)(int x, int y, int char_class, int auto_advance, int no_spare_cell,
                                int empty_allowed, char* buffer, int max_length, int edit_text,
                                int edit_back, int final_text, int final_back, KeyFilter filter,
                                int help_topic);
// Installs the editor text fields call; null: fields cannot be edited (treated as not fitting).
void set_text_field_editor(TextFieldEditor editor);

}  // namespace ui
