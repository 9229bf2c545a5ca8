#pragma once
// Saved window backgrounds and the scratch image buffer. What lies under a window is kept in
// four images, one per horizontal quarter of the window's part of the screen, on the heap; when
// the heap cannot hold them, in a temporary file moved through api_clipbuf. Temporary files live
// in a folder of the program's own under the system's temporary directory, never in the user's
// folder, and are removed when the window is restored and on every way out of the program.

#include <cstdint>

#include "ui/window.h"

namespace ui {

inline constexpr int k_clipbuf_size = 32767;
inline constexpr unsigned k_screen_copy_limit = 32000;

// The scratch image buffer ("Clip-Pane Buffer"): one image at a time, nothing kept in it
// between two operations. Null until clipbuf_create.
extern uint8_t* api_clipbuf;

// Allocates api_clipbuf once (start-up stops when this returns 0). A second call keeps the
// buffer and returns 1.
int clipbuf_create();

// Splits the window's on-screen part into quarters and allocates their images; when one fails,
// frees the rest and sets window_temp_file with a fresh name. With window_temp_file already set
// only the name is made. Returns 0 when a quarter is too large for one image.
int background_prepare(Window& window);
// Captures the quarters (pointer hidden by the caller), unless a background is already held.
// Failures are reported and leave nothing to restore.
void background_save(Window& window);
// Draws the quarters back in COPY mode, once per save (a window never drawn restores nothing);
// a temporary file is deleted afterwards in every case.
void background_restore(Window& window);
// Frees the quarter images (and deletes a temporary file still on disk).
void background_free(Window& window);

// Copies the rectangle (x1, y1, x2, y2) to (to_x, to_y) through api_clipbuf. Returns 1, or 0
// after "Image area for api_clipbuf too large" when the image would exceed 32,000 bytes.
int screen_copy(int x1, int y1, int x2, int y2, int to_x, int to_y);

// The folder temporary files go to, "" before the first one was made.
const char* background_temp_dir();
// Deletes every temporary file still on disk and the folder; the exit paths call it.
void background_remove_temp_files();

}  // namespace ui
