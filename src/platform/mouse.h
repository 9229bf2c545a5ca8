#pragma once
// The toolkit's mouse operations over the driver (platform/backend.h). While no mouse is
// present every call is skipped and reports zeros. Pointer coordinates are surface pixels.

#include "platform/backend.h"
#include "platform/toolkit_state.h"

namespace platform {

inline constexpr int k_button_left = 1;
inline constexpr int k_button_right = 2;
inline constexpr int k_button_middle = 4;

int mouse_reset();               // asks the driver; 1 and mouse_present set, or 0 and it cleared
int mouse_reset_if_present();    // mouse_reset while mouse_present is still 1, else 0
int mouse_on();                  // shows the pointer unless shown or not allowed; 1 if it acted
int mouse_off();                 // hides a shown pointer; 1 if it acted
int mouse_shown();               // toolkit_shown (0 without a mouse)
void mouse_show(int flag);       // mouse_on when flag is nonzero, else mouse_off
int mouse_read(int& x, int& y);  // position and button bits (0 left, 1 right, 2 middle)
int mouse_left_down();           // 1 while the left button is down
int mouse_right_down();          // 1 while the right button is down
int mouse_x();
int mouse_y();
void mouse_move_to(int x, int y);
// Horizontal range x1..x2, vertical y1..y2; a pair equal to the cached one is not sent again.
void mouse_set_limits(int x1, int y1, int x2, int y2);
void mouse_full_limits();                                   // the whole surface, 0..639 and 0..349
void mouse_get_limits(int& x1, int& y1, int& x2, int& y2);  // the cached limits
void mouse_set_cursor(const CursorShape& shape);
void mouse_set_page(int page);  // the display page the pointer is drawn on

}  // namespace platform
