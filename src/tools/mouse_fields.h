#pragma once
// The Mouse Field tool and the Mouse menu's field commands: regions made by dragging, the count
// in use, the outlines switched on and off, and the regions taken out of the scene.

// The Mouse Field tool's DragTool handler: the preview is the rectangle; the commit refuses a
// rectangle whose press or release corner lies inside a region, asks the host command and the
// flags, appends a "1M" and fills the next table entry (the last one switches to Line).
void mouse_field_tool(int x0, int y0, int x1, int y1, int commit);

// Field Info: the number of table entries in use, buttons included.
void field_info();

// Show Fields: inverts ShowFields and draws every region's outline once (on or off).
void toggle_show_fields();

// Draws every entry's RegionOutline once, the overlays taken off the screen meanwhile.
void outline_all_regions();

// Kill Fields: either appends "1K", or strips every "1M" (and the "1U" drawn under a style with
// Mouse Area) from the scene after confirm_discard returned 1, then redraws.
void kill_fields(int (*confirm_discard)());

// Edit Field: picks regions with the left button until Escape and asks their host command and
// flags again, updating the entry and the "1M" whose region number is the entry's index.
// Buttons' regions are refused.
void FieldEditMode();
