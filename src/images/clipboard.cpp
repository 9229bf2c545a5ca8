/*
 * Holds one captured image in a single heap block that captures, pastes and icon loads share. The
 * block is reused while it is large enough and replaced when it is not, so a pointer to its buffer
 * is valid only until the next reserve or destroy.
 */
#include "images/clipboard.h"

#include <cstdlib>

#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "scene/scene.h"

Clipboard clipboard;
int clipboard_replaying = 0;

namespace {
// Captures that reach this size cannot be held: the block size is a 16-bit count.
constexpr uint32_t k_capture_limit = 65500;

// Header words are stored low byte first: bytes 0x3F, 0x01 give 319, a width of 320.
int header_word(int offset) {
  return clipboard.buffer[offset] | (clipboard.buffer[offset + 1] << 8);
}
}  // namespace

int clipboard_reserve(uint32_t size) {
  if (clipboard.buffer && clipboard.capacity >= size) return 1;
  // The old block goes before the new one is requested, so both never need memory together.
  std::free(clipboard.buffer);
  clipboard.buffer = nullptr;
  clipboard.capacity = 0;
  clipboard.buffer = static_cast<uint8_t*>(std::malloc(size));
  if (!clipboard.buffer) return 0;
  // The capacity has 16 bits, so callers must keep size at or below 65535.
  clipboard.capacity = uint16_t(size);
  return 1;
}

int clipboard_width() { return clipboard.buffer ? header_word(0) + 1 : 0; }
int clipboard_height() { return clipboard.buffer ? header_word(2) + 1 : 0; }

int CaptureToClipboard(int x0, int y0, int x1, int y1) {
  const uint32_t size = gfx::imagesize(x0, y0, x1, y1);
  if (size == 0xFFFF || size >= k_capture_limit) {
    if (!clipboard_replaying) platform::msg_box(332, "Image too large for Clipboard");
    return 0;
  }
  if (clipboard.capacity < size && !clipboard_reserve(size)) {
    report_no_memory(long(size), "Clipboard");
    return 0;
  }
  gfx::getimage(x0, y0, x1, y1, clipboard.buffer);
  return 1;
}

int PasteClipboard(int x, int y, int mode) {
  if (clipboard.buffer) gfx::putimage(x, y, clipboard.buffer, mode);
  return 1;
}

int DestroyClipboard() {
  if (!clipboard.buffer) return 0;
  std::free(clipboard.buffer);
  clipboard.buffer = nullptr;
  clipboard.capacity = 0;
  return 1;
}
