#pragma once
// Pop-up windows: a rectangle painted over the picture whose background is saved when it is
// drawn and put back when it is closed. Windows nest and are closed in reverse order; each gives
// back exactly the pixels it covered. Coordinates are screen pixels.

#include <cstdint>

namespace ui {

// Style flags of a window.
inline constexpr uint16_t window_zoom = 0x01;           // zoom animation on open and close
inline constexpr uint16_t window_no_background = 0x02;  // neither save nor restore what is under
inline constexpr uint16_t window_outline = 0x04;       // black outline, left and right edge doubled
inline constexpr uint16_t window_raised_panel = 0x08;  // raised 3-D inner panel
inline constexpr uint16_t window_temp_file = 0x10;     // background in a temporary file
inline constexpr uint16_t window_etched = 0x20;        // etched inner frame
// What message boxes, prompts and most dialogs use.
inline constexpr uint16_t window_style_box = window_zoom | window_outline | window_raised_panel;

inline constexpr int k_window_slices = 4;
inline constexpr int k_temp_name_size = 13;

struct Window {
  int16_t x, y;                            // top-left corner
  int16_t width, height;                   // size in pixels, 1 or more
  int16_t frame_colour;                    // kept for the owner; the toolkit does not draw with it
  int16_t fill_colour;                     // colour of the body
  uint8_t* slice_images[k_window_slices];  // saved background per horizontal quarter, or null
  int16_t slice_rows[k_window_slices][2];  // first and last screen row of each quarter
  uint16_t slice_sizes[k_window_slices];   // byte size of each quarter's image
  int16_t slice_left, slice_right;   // the columns the quarters span: the window within the screen
  int16_t pointer_x, pointer_y;      // pointer position when drawn: where the zoom starts
  uint16_t style;                    // style flags above
  uint8_t background_held;           // 1 from a successful save until the restore
  char temp_name[k_temp_name_size];  // "TMP%05u.$$$" holding the background, "" when none
  Window* older;                     // the window created before this one that is still alive
};

// A new window (not drawn), its background store prepared unless window_no_background. Null when
// the record cannot be allocated, or the size is below 1 or beyond 32767 pixels.
Window* window_create(int x, int y, int width, int height, int frame_colour, int fill_colour,
                      int style);
// Hides the pointer, saves the background, notes the pointer position, zooms out, paints the
// body and decorations, shows the pointer.
void window_draw(Window* window);
// window_create, then window_draw; null when creation failed (callers beep_error and give up).
Window* window_open(int x, int y, int width, int height, int frame_colour, int fill_colour,
                    int style);
// Hides the pointer, puts the background back, zooms in, shows the pointer.
void window_restore(Window* window);
// window_restore, then frees the background store and the record. Returns 0; null is ignored.
int window_close(Window* window);

// Frees the background store and the record without touching the screen; null is ignored.
void window_free(Window* window);
// Frees every window not yet closed, newest first, without touching the screen: for a run that
// ends while windows are open (a fatal message, the end of scripted input).
void window_free_all();

// The window's last column and last row.
int window_right(const Window& window);
int window_bottom(const Window& window);

}  // namespace ui
