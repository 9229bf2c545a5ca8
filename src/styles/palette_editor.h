#pragma once
// The palette editor: maps the 16 colour indices of the surface to any of the 64 EGA values
// and records the change in the scene ("a" per entry, "Q" for the whole palette). While it is
// open it borrows surface entries 1-6 and 9-14 to show colours; entries 0, 7, 8 and 15 draw the
// user interface and cannot be edited. .PAL files hold the 16 values, entry 0 first.

#include <cstdint>

namespace styles {

inline constexpr int k_palette_entries = 16;
inline constexpr int k_ega_values = 64;

// 1 for the entries the editor may change.
int palette_entry_editable(int entry);

// Appends what turns start into working: nothing when equal, "Q" with all 16 values when 8 or
// more entries differ, else one "a" (index, value) per differing entry in index order (after
// the text window). Returns the number of objects appended.
int append_palette_commands(const uint8_t start[k_palette_entries],
                            const uint8_t working[k_palette_entries]);

// The editor (Alt-P, the Misc menu, the toolbox): appends the palette commands on OK and
// redraws the scene on every exit.
void PaletteEditor();

// Reads name (current directory, else the palette search list) into working; 1 when 16 valid
// values were read, else 0 after the message and with working unchanged.
int LoadPalette(const char* name, uint8_t working[k_palette_entries]);
// Writes the 16 values as name; 1, or 0 after reporting the failure.
int SavePalette(const char* name, const uint8_t working[k_palette_entries]);

}  // namespace styles
