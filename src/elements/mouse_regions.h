#pragma once
// The mouse regions and button regions of the scene, rebuilt by every replay.

#include <cstdint>

struct SceneObject;

inline constexpr int k_max_mouse_regions = 128;

// One clickable rectangle: a "1M" region or the region of a button.
struct MouseRegion {
  int16_t x0, y0, x1, y1;  // as stored by the object; buttons store them normalised
  int16_t invert;          // 1: the terminal inverts the area while it is clicked
  int16_t reset;           // 1: the terminal resets its windows after the click
  uint8_t is_button;       // 0 a "1M" region, 1 a button's region
  uint8_t hotkey;          // a button's hot key character, 0 for none
  int16_t group;           // a button's group number, 0 for regions
  uint8_t selected;        // 1 when a button is drawn pre-selected
  char* command;           // owned copy of the host command; null when it could not be copied
};

struct MouseRegionTable {
  MouseRegion entries[k_max_mouse_regions];
  int count;  // entries in use, 0-128, filled from index 0 upward
};

extern MouseRegionTable mouse_regions;

// ShowFields: region outlines are on screen while set (on at start).
extern int show_fields;

// Frees every command copy, zeroes the entries in use and sets the count to 0.
void ClearMouseRegions();

// Appends an entry, taking ownership of its command copy; returns its index, or -1 when the
// table is full (the command is then freed).
int mouse_region_add(const MouseRegion& entry);

// A heap copy of text for a region's command (malloc'd, freed by ClearMouseRegions), or null.
char* copy_region_command(const char* text);

// Draws the RegionOutline of a rectangle: XOR, colour 14, dotted; a second call removes it.
// Leaves the surface in COPY with a solid line; the caller restores its colour.
void draw_region_outline(int x0, int y0, int x1, int y1);

// Replay of a "1M" with 9 values while fewer than 128 entries exist: adds the region and,
// with ShowFields on, outlines it; restores the drawing colour.
void ReplayRegion(const SceneObject& object);

// Replay of "1K": removes the outlines (ShowFields on), then empties the table.
void ReplayKillFields();
