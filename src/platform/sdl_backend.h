#pragma once
// The window backend: an SDL2 window titled "Canvora" showing the graphics surface's visual
// page, with the program's own pointer, PC keys, and speaker tones as square waves.

#include <string>

namespace platform {

struct WindowOptions {
  int scale;       // initial window size as a multiple of 640 x 350 (1-8; 0: fit the desktop)
  int aspect;      // 1: show the picture in the 4:3 shape of a monitor
  int fullscreen;  // 1: start full screen (F11 toggles)
};

// Opens the window and makes it the current backend; the window shows once its first frame is
// presented. Returns 1, or 0 with a message in error when no window can be opened.
int sdl_install(const WindowOptions& options, std::string& error);

// Where a window pixel lands on the surface for a picture shown in dest (x, y, w, h): the
// surface pixel, which may lie outside 0..639 / 0..349 when the window pixel is off the picture.
void sdl_window_to_surface(const int dest[4], int wx, int wy, int& sx, int& sy);

// The rectangle (x, y, w, h) the picture takes in a window of w x h pixels: the largest whole
// multiple of 640 x 350 (or of 640 x 480 with aspect) that fits, centred; a window smaller
// than one multiple gets the largest rectangle of the same shape.
void sdl_picture_rect(int window_w, int window_h, int aspect, int dest[4]);

}  // namespace platform
