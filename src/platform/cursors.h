#pragma once
// The built-in pointer shapes and the watch animation shown while a directory is read.

#include "platform/backend.h"

namespace platform {

extern const CursorShape ArrowCursor;     // white arrow, tip at the hot spot 0, 0
extern const CursorShape WatchCursor[8];  // stopwatch, hand turning one eighth per frame
extern const CursorShape MoveCursor;      // four-way arrow, inverts the screen
extern const CursorShape SizeCursorWE;    // Edit Region handles 3 and 4
extern const CursorShape SizeCursorNESW;  // handles 2 and 5
extern const CursorShape SizeCursorNWSE;  // handles 0 and 7
extern const CursorShape SizeCursorNS;    // handles 1 and 6

// The watch frame to show while entry `entry` (counting from 1) of a listing is read: frame 0
// for the first 25 entries, one frame further after every 25, wrapping from 7 to 0.
int watch_frame_for_entry(long entry);

// Watch animation over a listing: begin sets frame 0, entry shows the frame for that entry
// (the driver is called only when the frame changes), end puts the arrow back.
void watch_begin();
void watch_entry(long entry);
void watch_end();

}  // namespace platform
