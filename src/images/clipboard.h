#pragma once
// The clipboard: one screen image in the surface's getimage layout, filled by "1C" replays,
// icon loads and Autoclip buttons.

#include <cstdint>

struct Clipboard {
  uint8_t* buffer;    // owned image (width - 1, height - 1, planes); null when there is none
  uint16_t capacity;  // size of the block in bytes, 0 without block; only ever grows or is freed
};

extern Clipboard clipboard;

// Set while a scene replay runs: a capture too large for the clipboard then stays silent.
extern int clipboard_replaying;

// Makes the block at least size bytes, replacing a smaller one (its image is lost then).
// Returns 1, or 0 when the allocation failed and the clipboard is left empty.
int clipboard_reserve(uint32_t size);

// Width and height of the clipboard image (header words plus 1); 0, 0 without a clipboard.
int clipboard_width();
int clipboard_height();

// Captures the rectangle; 1 when the clipboard holds its image, 0 otherwise (too large:
// topic 332 unless replaying; no memory: report_no_memory "Clipboard").
int CaptureToClipboard(int x0, int y0, int x1, int y1);

// Puts the clipboard at (x, y) with putimage operation mode; nothing without a clipboard.
// Returns 1.
int PasteClipboard(int x, int y, int mode);

// Frees the clipboard; 1 when there was one, 0 otherwise.
int DestroyClipboard();
