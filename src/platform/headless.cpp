/*
 * Feeds the program scripted input and a virtual millisecond clock. The queueing functions stamp
 * each event with an absolute due time through push, and headless_pump later moves due events into
 * the device state. The clock advances only through waits, tones and pumps that deliver nothing,
 * so a run does not depend on real time. All state sits in g_headless, which headless_install
 * replaces, so events must be queued after it.
 */
#include "platform/headless.h"

#include <deque>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/png.h"

namespace platform {

namespace {

enum class EventKind { key, move, buttons, shift, close };

struct InputEvent {
  EventKind kind;
  int a, b;
  uint32_t due;
};

// A button change not yet seen by a pointer read is delivered anyway after this long, so that
// a loop that reads only keys is never held up by a click queued before its key.
constexpr uint32_t k_button_patience_ms = 100;

struct HeadlessState {
  std::deque<InputEvent> queue;
  uint32_t now;
  uint32_t last_due;
  std::vector<ToneRecord> tones;
};

HeadlessState g_headless;

// Due times never decrease along the queue, so the pump need only look at the front. With the
// clock at 50 and nothing queued, delays of 10 and 20 give 60 and 80; a negative delay counts as
// 0.
void push(EventKind kind, int a, int b, int delay_ms) {
  uint32_t base = g_headless.queue.empty() ? g_headless.now : g_headless.last_due;
  if (base < g_headless.now) base = g_headless.now;
  g_headless.last_due = base + uint32_t(delay_ms > 0 ? delay_ms : 0);
  g_headless.queue.push_back({kind, a, b, g_headless.last_due});
}

// Applies one event; returns 0 when it must wait (a full keyboard buffer).
int apply(const InputEvent& e) {
  switch (e.kind) {
    case EventKind::key:
      return device_push_key(e.a, e.b);
    case EventKind::move:
      device_set_pointer(e.a, e.b);
      return 1;
    case EventKind::buttons:
      g_device.buttons = g_device.mouse_installed ? e.a : 0;
      return 1;
    case EventKind::shift:
      g_device.shift = e.a;
      return 1;
    case EventKind::close:
      g_device.close_requested = 1;
      return 1;
  }
  return 1;
}

void headless_pump(int pointer_read) {
  int delivered = 0;
  while (!g_headless.queue.empty() && g_headless.queue.front().due <= g_headless.now) {
    const InputEvent& e = g_headless.queue.front();
    // Kept apart because pop_front ends the life of e.
    bool button = e.kind == EventKind::buttons;
    // A button change due at 40 holds back everything behind it until a pointer read, or until the
    // clock reaches 140.
    if (button && !pointer_read && g_headless.now - e.due < k_button_patience_ms) break;
    if (!apply(e)) break;
    g_headless.queue.pop_front();
    ++delivered;
    if (button) break;
  }
  // A blocked event also counts as nothing delivered, so a loop that only polls still moves the
  // clock towards the next due time.
  if (!delivered) ++g_headless.now;
}

void headless_wait(int ms) { g_headless.now += uint32_t(ms); }

void headless_tone(int hz, int ms) {
  g_headless.tones.push_back({hz, ms});
  g_headless.now += uint32_t(ms);
}

uint32_t headless_now() { return g_headless.now; }

// True once the last event is delivered, even if its key still sits unread in the keyboard buffer.
int headless_input_ended() { return g_headless.queue.empty(); }

constexpr Backend k_headless = {"headless",   headless_pump, headless_wait,        headless_tone,
                                headless_now, nullptr,       headless_input_ended, nullptr};

}  // namespace

void headless_install() {
  g_headless = HeadlessState{};
  set_backend(&k_headless);
}

void headless_key(int scan, int ch, int delay_ms) { push(EventKind::key, scan, ch, delay_ms); }
void headless_move(int x, int y, int delay_ms) { push(EventKind::move, x, y, delay_ms); }
void headless_buttons(int bits, int delay_ms) { push(EventKind::buttons, bits, 0, delay_ms); }
void headless_shift(int bits, int delay_ms) { push(EventKind::shift, bits, 0, delay_ms); }
void headless_close(int delay_ms) { push(EventKind::close, 0, 0, delay_ms); }
void headless_set_mouse_installed(int installed) { g_device.mouse_installed = installed ? 1 : 0; }

int headless_write_png(const char* path, std::string& why) {
  return png_write_page(path, gfx::getvisualpage(), why);
}

int headless_pending() { return int(g_headless.queue.size()); }
uint32_t headless_time() { return g_headless.now; }
const std::vector<ToneRecord>& headless_tones() { return g_headless.tones; }

}  // namespace platform
