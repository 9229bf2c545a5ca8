#include "platform/frame.h"

namespace platform {

void frame_draw_pointer(uint8_t* indices, const DeviceState& device, int page) {
  if (!device.mouse_installed || device.cursor_level != 0 || device.cursor_page != page) return;
  int left = device.x - device.cursor.hot_x;
  int top = device.y - device.cursor.hot_y;
  for (int row = 0; row < 16; ++row) {
    int y = top + row;
    if (y < 0 || y >= k_frame_height) continue;
    for (int col = 0; col < 16; ++col) {
      int x = left + col;
      if (x < 0 || x >= k_frame_width) continue;
      int bit = 15 - col;
      uint8_t& p = indices[y * k_frame_width + x];
      if (!((device.cursor.screen[row] >> bit) & 1)) p = 0;
      if ((device.cursor.pointer[row] >> bit) & 1) p ^= 15;
    }
  }
}

void frame_to_rgb(const uint8_t* indices, const uint32_t* palette_rgb, uint32_t* out) {
  for (int i = 0; i < k_frame_width * k_frame_height; ++i) out[i] = palette_rgb[indices[i] & 15];
}

}  // namespace platform
