/*
 * Keeps one global device state that the current backend fills and the toolkit's mouse and
 * keyboard calls read. Pointer reads and key tests run pump first, which lets the backend deliver
 * its events and then calls the hook, so the state is fresh when it is examined. Keys wait in a
 * ring buffer, each with the modifiers held at its press. An idle backend is current until
 * set_backend installs another, so the backend pointer is never null.
 */
#include "platform/backend.h"

#include <algorithm>

#include "platform/cursors.h"
#include "platform/speaker.h"

namespace platform {

DeviceState g_device{};

namespace {

constexpr int k_max_x = 639;
constexpr int k_max_y = 349;
constexpr int k_modifier_bits = 0x0F;  // both Shifts, Ctrl and Alt: the locks are not held

uint32_t idle_now() { return 0; }

// No window, no queue: nothing ever arrives, and waiting costs nothing.
int idle_input_ended() { return 1; }

constexpr Backend k_idle_backend = {"idle",   nullptr, nullptr,          nullptr,
                                    idle_now, nullptr, idle_input_ended, nullptr};

const Backend* g_backend = &k_idle_backend;
void (*g_pump_hook)() = nullptr;

// The hook runs second, so it sees what the backend has just brought in. Changing the backend
// leaves it installed.
void pump(int pointer_read) {
  if (g_backend->pump) g_backend->pump(pointer_read);
  if (g_pump_hook) g_pump_hook();
}

void speaker_tone(int hz, int ms) {
  if (g_backend->tone) g_backend->tone(hz, ms);
}

void speaker_silence(int ms) { time_wait_ms(ms); }

}  // namespace

void set_backend(const Backend* b) {
  // The old backend is shut down while it is still current. The whole state is cleared after that,
  // including driver_calls and close_requested, which device_reset alone leaves as they are.
  if (g_backend->shutdown) g_backend->shutdown();
  g_backend = b ? b : &k_idle_backend;
  g_device = DeviceState{};
  g_device.mouse_installed = b ? 1 : 0;
  device_reset();
  set_speaker_output({speaker_tone, speaker_silence});
}

const Backend& current_backend() { return *g_backend; }

void set_pump_hook(void (*hook)()) { g_pump_hook = hook; }

void device_reset() {
  g_device.min_x = 0;
  g_device.min_y = 0;
  g_device.max_x = k_max_x;
  g_device.max_y = k_max_y;
  g_device.x = (k_max_x + 1) / 2;
  g_device.y = (k_max_y + 1) / 2;
  g_device.buttons = 0;
  g_device.cursor_level = -1;
  g_device.cursor = ArrowCursor;
  g_device.cursor_page = 0;
  g_device.key_first = 0;
  g_device.key_count = 0;
  g_device.key_mods_seen = 0;
  g_device.shift = 0;
}

int device_push_key(int scan, int ch) {
  if (g_device.key_count == k_key_buffer_size) return 0;
  // The free slot follows the last waiting key: with key_first 30 and key_count 3 it is 33 % 32 =
  // 1. Scan 0x1E with character 0x61 is stored as 0x1E61.
  int slot = (g_device.key_first + g_device.key_count) % k_key_buffer_size;
  g_device.keys[slot] = uint16_t(((scan & 0xFF) << 8) | (ch & 0xFF));
  g_device.key_mods[slot] = uint8_t(g_device.shift & k_modifier_bits);
  ++g_device.key_count;
  return 1;
}

void device_set_pointer(int x, int y) {
  // std::clamp needs an upper bound that is not below the lower one, hence the inner max.
  g_device.x = std::clamp(x, g_device.min_x, std::max(g_device.min_x, g_device.max_x));
  g_device.y = std::clamp(y, g_device.min_y, std::max(g_device.min_y, g_device.max_y));
}

int driver_reset() {
  ++g_device.driver_calls[0];
  if (!g_device.mouse_installed) return 0;
  int keys_first = g_device.key_first, keys_count = g_device.key_count, shift = g_device.shift;
  int mods_seen = g_device.key_mods_seen;
  device_reset();
  // The keyboard is not the mouse driver's: a reset leaves waiting keys alone.
  g_device.key_first = keys_first;
  g_device.key_count = keys_count;
  g_device.key_mods_seen = mods_seen;
  g_device.shift = shift;
  return -1;
}

void driver_show() {
  ++g_device.driver_calls[1];
  // The counter stops at 0, so surplus shows are lost, while hides add up: two hides from 0 give
  // -2 and need two shows.
  if (g_device.mouse_installed && g_device.cursor_level < 0) ++g_device.cursor_level;
}

void driver_hide() {
  ++g_device.driver_calls[2];
  if (g_device.mouse_installed) --g_device.cursor_level;
}

int driver_read(int& x, int& y) {
  ++g_device.driver_calls[3];
  // Pumps even without a mouse, so a loop that polls the pointer still lets keys and a close
  // request arrive.
  pump(1);
  if (!g_device.mouse_installed) {
    x = y = 0;
    return 0;
  }
  x = g_device.x;
  y = g_device.y;
  if (g_device.buttons) g_device.key_mods_seen = 0;  // a click is an action of its own
  return g_device.buttons;
}

void driver_move(int x, int y) {
  ++g_device.driver_calls[4];
  if (!g_device.mouse_installed) return;
  device_set_pointer(x, y);
  if (g_backend->pointer_moved) g_backend->pointer_moved();
}

// The driver swaps a reversed range and keeps the pointer inside the new one.
void driver_x_limits(int lo, int hi) {
  ++g_device.driver_calls[7];
  if (!g_device.mouse_installed) return;
  g_device.min_x = std::min(lo, hi);
  g_device.max_x = std::max(lo, hi);
  // Setting the pointer to its own position pulls it inside the new range, without a pointer_moved
  // call.
  device_set_pointer(g_device.x, g_device.y);
}

void driver_y_limits(int lo, int hi) {
  ++g_device.driver_calls[8];
  if (!g_device.mouse_installed) return;
  g_device.min_y = std::min(lo, hi);
  g_device.max_y = std::max(lo, hi);
  device_set_pointer(g_device.x, g_device.y);
}

void driver_set_cursor(const CursorShape& shape) {
  ++g_device.driver_calls[9];
  if (g_device.mouse_installed) g_device.cursor = shape;
}

void driver_set_page(int page) {
  ++g_device.driver_calls[0x1D];
  if (g_device.mouse_installed) g_device.cursor_page = page;
}

int driver_pointer_visible() { return g_device.mouse_installed && g_device.cursor_level == 0; }

uint16_t bios_key_read() {
  pump(0);
  // Keys already waiting are delivered first; a close request or ended input stops the wait only
  // once the buffer is empty.
  while (g_device.key_count == 0) {
    if (g_device.close_requested || (g_backend->input_ended && g_backend->input_ended())) {
      g_device.key_mods_seen = 0;
      return 0;
    }
    pump(0);  // an idle pump waits for events itself, so this loop does not spin
  }
  uint16_t key = g_device.keys[g_device.key_first];
  g_device.key_mods_seen = g_device.key_mods[g_device.key_first];
  g_device.key_first = (g_device.key_first + 1) % k_key_buffer_size;
  --g_device.key_count;
  return key;
}

uint16_t bios_key_waiting() {
  pump(0);
  if (g_device.key_count == 0) {
    g_device.key_mods_seen = 0;
    return 0;
  }
  g_device.key_mods_seen = g_device.key_mods[g_device.key_first];
  return g_device.keys[g_device.key_first];
}

int bios_shift_state() {
  pump(0);
  // A Ctrl released before its key was taken still counts: live state 0 with key_mods_seen 4 gives
  // 4.
  return g_device.shift | g_device.key_mods_seen;
}

void time_wait_ms(int ms) {
  if (ms > 0 && g_backend->wait_ms) g_backend->wait_ms(ms);
  pump(0);
}

uint32_t time_now_ms() { return g_backend->now_ms(); }

int close_requested() { return g_device.close_requested; }

}  // namespace platform
