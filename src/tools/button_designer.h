#pragma once
// The button style designer: a dialog of check boxes, radio images, colour buttons and number
// entries that edits a ButtonStyle, loads and saves it as a .BUT file (the 50-byte record,
// 16-bit values little-endian, the reserved bytes zero) and restores the default style.

#include <cstddef>
#include <cstdint>

#include "elements/button_style.h"

inline constexpr size_t k_button_file_size = sizeof(ButtonStyle);  // 50

// Runs the designer on record. menu_flag 1: record is the current style (Mouse menu, Alt-T,
// toolbox); OK appends a "1B" when no style is defined or the record changed, and chooses the
// Button tool's handler again when that tool is current. menu_flag 0: a "1B" object's values
// (editor menu); nothing is appended. The record changes only on OK. Returns 1 when the dialog
// closed, 0 when it could not open (images missing: topic 645; no window).
int RunDesigner(ButtonStyle* record, int menu_flag);

// Asks for a .BUT file in the button style directories and reads its first 50 bytes into
// record. 1 when read; 0 when cancelled or after reporting why (record untouched).
int LoadStyleFile(ButtonStyle* record);

// Asks for a file name in the button style directories (".BUT" added to a bare name; an
// existing file only after the overwrite question) and writes record there whole or not at all.
// 1 when written; 0 when cancelled or after reporting why.
int SaveStyleFile(const ButtonStyle& record);

// The .BUT bytes of a record, and the record of 50 bytes: 0 when a value lies outside the
// range of its "1B" field (out untouched).
void button_style_to_bytes(const ButtonStyle& record, uint8_t bytes[k_button_file_size]);
int button_style_from_bytes(const uint8_t bytes[k_button_file_size], ButtonStyle& out);

// The "Button Designer" command (Alt-T, Mouse menu, toolbox) on the current style.
void button_designer_command();

// Forgets the last .BUT file named and the selector's folder (start of a run).
void button_designer_reset();
