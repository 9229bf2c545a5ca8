#pragma once
// The devices behind the toolkit's mouse, keyboard and speaker operations: a mouse driver with
// its pointer, limits, shape and display page, a BIOS keyboard buffer of (scan code,
// character) pairs, the shift state, tones, waits and time. One backend is current at a time:
// the window backend feeds these from real events, the headless backend from a test queue.

#include <cstdint>

namespace platform {

// A pointer shape as the driver's graphics-cursor call takes it. Each row is one word, most
// significant bit the leftmost pixel. The driver ANDs the screen mask into the picture and
// then XORs the pointer mask: 1/0 keeps the pixel, 0/0 black, 0/1 white, 1/1 inverts.
struct CursorShape {
  int16_t hot_x;
  int16_t hot_y;
  uint16_t screen[16];
  uint16_t pointer[16];
};

inline constexpr int k_key_buffer_size =
    32;  // keys beyond this are dropped, as a full BIOS buffer does

// What the devices hold. One instance; backends write it, the driver and BIOS calls read it.
struct DeviceState {
  int mouse_installed;             // 1 when a pointing device answers the reset call
  int x, y;                        // pointer position in surface pixels, always inside the limits
  int buttons;                     // bit 0 left, bit 1 right, bit 2 middle
  int min_x, min_y, max_x, max_y;  // pointer limits
  int cursor_level;  // driver's show counter: the pointer is drawn while it is 0, starts at -1
  CursorShape cursor;
  int cursor_page;                      // display page the pointer is drawn on
  uint16_t keys[k_key_buffer_size];     // waiting keys, scan code high byte, character low byte
  uint8_t key_mods[k_key_buffer_size];  // the Shift, Ctrl and Alt bits held as each was pressed
  int key_first, key_count;
  int key_mods_seen;      // mods of the key last found or read; 0 after an empty buffer or a click
  int shift;              // bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, 4-7 lock states
  int close_requested;    // the user asked to close the window
  long driver_calls[32];  // mouse driver calls by function number, for tests and diagnostics
};

extern DeviceState g_device;

// The operations a backend supplies. Null members do nothing.
struct Backend {
  const char* name;
  void (*pump)(int pointer_read);  // bring pending input into g_device and present a changed frame;
                                   // pointer_read is 1 when the caller reads the pointer next
  void (*wait_ms)(int ms);         // let ms milliseconds pass, input still flowing
  void (*tone)(int hz, int ms);    // sound hz for ms milliseconds, returning when it has ended
  uint32_t (*now_ms)();            // milliseconds since the backend started
  void (*pointer_moved)();         // the program moved the pointer (driver function 4)
  int (*input_ended)();            // 1 when no further input can ever arrive
  void (*shutdown)();              // release the backend's resources
};

// Makes b current (its pump, waits, tones and time), resets g_device to a freshly installed
// driver with an empty keyboard buffer, and routes the speaker sounds to b->tone and
// b->wait_ms. Null b installs the idle backend: no input, no mouse, time stands still.
void set_backend(const Backend* b);
const Backend& current_backend();

// Puts g_device back to its start: pointer centred and hidden, full limits, arrow shape, page
// 0, no buttons, no keys, no shift. mouse_installed is left alone.
void device_reset();

// Appends a key to the keyboard buffer with the Shift, Ctrl and Alt bits of g_device.shift,
// which a backend brings up to the moment of the press first. Returns 1, or 0 when full.
int device_push_key(int scan, int ch);
// Moves the pointer to (x, y), held inside the limits.
void device_set_pointer(int x, int y);

// The mouse driver's functions, as the toolkit calls them. Each counts itself in
// g_device.driver_calls; without an installed device they return zeros.
int driver_reset();                                // 0: -1 when installed (and resets), else 0
void driver_show();                                // 1
void driver_hide();                                // 2
int driver_read(int& x, int& y);                   // 3: position and button bits
void driver_move(int x, int y);                    // 4
void driver_x_limits(int lo, int hi);              // 7
void driver_y_limits(int lo, int hi);              // 8
void driver_set_cursor(const CursorShape& shape);  // 9
void driver_set_page(int page);                    // 1Dh
int driver_pointer_visible();                      // 1 while the driver draws the pointer

// The BIOS keyboard service. Keys are (scan << 8) | character.
//
// A modifier pressed and let go before the program takes its key (a quick Alt-X during a slow
// redraw) must still count, so the shift state is the live one with the modifiers of the key
// the program last found waiting or read: it reads the state just before reading a key it
// found waiting, or while handling one it read. That key's modifiers stop counting when a
// waiting test finds the buffer empty or a pointer read finds a button pressed, so that a
// click reads the live state; a later key's modifiers take their place when it is found or
// read.
uint16_t bios_key_read();     // waits for a key and removes it; 0 when closing or input has ended
uint16_t bios_key_waiting();  // the waiting key without removing it, 0 when none
int bios_shift_state();       // shift bits as in DeviceState::shift, with the key's modifiers

// A routine run after every pump, so wherever the program waits for input; null for none. The
// shell ends the editor from there once a signal asked it to.
void set_pump_hook(void (*hook)());

void time_wait_ms(int ms);  // waits with input flowing and frames presented
uint32_t time_now_ms();     // the backend's clock
int close_requested();      // 1 once the user asked to close the window

}  // namespace platform
