#pragma once
// Showing a script without the editor around it, as vgx render does: a fresh editor state, the
// file loaded as start-up loads the file named on its command line, and start-up's first
// display of it, written out as a PNG.

#include <string>

#include "script/reader.h"

// What is drawn besides the scene, and how the picture is written.
struct RenderOptions {
  int fields;   // outline the mouse regions (Show Fields)
  int borders;  // frame the text window (Show Borders)
  int points;   // mark the invisible points (Show Invisible Points)
  int scale;    // every pixel repeated scale times, 1-8 (larger pictures need too much memory)
  int aspect;   // stretched to the 4:3 shape of a monitor, written as RGB
};

// The state start-up begins from: a cleared surface with the default palette, the drawing
// state reset, no clipboard, no regions, no button style, no text block and an empty Scene.
void reset_editor_state();

// Start-up's first display: the Scene replayed as it stands (no redraw bracket, so the drawing
// state keeps what the scene leaves), then the text window frame when borders is set.
void show_first_display(const RenderOptions& options);

// Writes the visual page to path: palette indices with the palette the replay left, or RGB
// when aspect is set. Returns 1, or 0 with the reason in why.
int write_visual_page(const char* path, const RenderOptions& options, std::string& why);
