#pragma once
// The picture a window shows: a page of colour indices through the palette, with the pointer
// drawn from its masks on top. The pointer never enters the pages themselves.

#include <cstdint>

#include "platform/backend.h"

namespace platform {

inline constexpr int k_frame_width = 640;
inline constexpr int k_frame_height = 350;

// Draws the pointer of device into indices (a copy of the shown page) when the driver shows
// it on `page`: where the screen mask bit is 0 the pixel becomes 0, then where the pointer
// bit is 1 it is inverted (index ^ 15). The shape's hot spot sits on the pointer position.
void frame_draw_pointer(uint8_t* indices, const DeviceState& device, int page);

// Turns indices into 0xRRGGBB pixels through palette_rgb (16 entries).
void frame_to_rgb(const uint8_t* indices, const uint32_t* palette_rgb, uint32_t* out);

// Resamples width x height 0xRRGGBB pixels to out_width x out_height by area: each output pixel
// is the mean of the source area it covers. Every source row and column weighs the same after
// any stretch, so one-pixel lines keep one weight; whole multiples repeat pixels exactly.
void frame_resample(const uint32_t* rgb, int width, int height, uint32_t* out, int out_width,
                    int out_height);

}  // namespace platform
