#pragma once
// The backend without a display, for tests and scripted runs. Input comes from a queue the
// caller fills; time is virtual: waits and tones advance it without sleeping.
//
// Delivery: each queued event becomes due `delay_ms` after the one before it (after the
// current time for the first). Input calls deliver every due event in order, except that a
// button change is delivered only by a pointer read and ends that delivery, so that the
// program sees each press and each release. A poll that finds nothing due lets 1 ms pass.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Makes the headless backend current with an empty queue at virtual time 0, a mouse
// installed and the speaker routed to the tone log.
void headless_install();

void headless_key(int scan, int ch, int delay_ms = 0);  // a key press, with the shift state then
void headless_move(int x, int y, int delay_ms = 0);     // the pointer moves to x, y
void headless_buttons(int bits, int delay_ms = 0);      // the buttons held become bits
void headless_shift(int bits, int delay_ms = 0);        // the shift state becomes bits
void headless_close(int delay_ms = 0);                  // the user asks to close
void headless_set_mouse_installed(int installed);       // as if no driver answered

// Writes the visual page as a palette PNG (the pointer is not part of it). Returns 1, or 0 with
// the reason in why.
int headless_write_png(const char* path, std::string& why);

int headless_pending();    // events queued and not yet delivered
uint32_t headless_time();  // the virtual clock in milliseconds

// Tones played since install, in order: frequency and length.
struct ToneRecord {
  int hz;
  int ms;
};
const std::vector<ToneRecord>& headless_tones();

}  // namespace platform
