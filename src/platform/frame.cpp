#include "platform/frame.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {
namespace {

// The source pixels one output pixel of an axis covers, with the share of each overlap. In
// units of 1 / out source pixels, output i spans [i * in, (i + 1) * in) and source j spans
// [j * out, (j + 1) * out); each overlap's length over in is its weight, and they add up to 1.
struct AxisTaps {
  std::vector<int> first;  // per output pixel, its first entry in source and weight; one more
  std::vector<int> source;
  std::vector<float> weight;
};

AxisTaps area_taps(int in, int out) {
  AxisTaps taps;
  taps.first.reserve(size_t(out) + 1);
  for (long i = 0; i < out; ++i) {
    taps.first.push_back(int(taps.source.size()));
    const long lo = i * in, hi = lo + in;
    for (long j = lo / out; j < in && j * out < hi; ++j) {
      taps.source.push_back(int(j));
      taps.weight.push_back(float(std::min(hi, (j + 1) * out) - std::max(lo, j * out)) / in);
    }
  }
  taps.first.push_back(int(taps.source.size()));
  return taps;
}

constexpr int k_channel_shifts[] = {16, 8, 0};

}  // namespace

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

void frame_resample(const uint32_t* rgb, int width, int height, uint32_t* out, int out_width,
                    int out_height) {
  if (width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0) return;
  const AxisTaps rows = area_taps(height, out_height);
  const AxisTaps columns = area_taps(width, out_width);
  // One output row at the source width, its channels summed down the rows it covers.
  std::vector<float> sums(size_t(width) * 3);
  for (int y = 0; y < out_height; ++y) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (int t = rows.first[y]; t < rows.first[y + 1]; ++t) {
      const uint32_t* row = rgb + size_t(rows.source[t]) * width;
      const float w = rows.weight[t];
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c)
          sums[size_t(x) * 3 + c] += w * float((row[x] >> k_channel_shifts[c]) & 255);
    }
    uint32_t* line = out + size_t(y) * out_width;
    for (int x = 0; x < out_width; ++x) {
      uint32_t pixel = 0;
      for (int c = 0; c < 3; ++c) {
        float sum = 0.5f;
        for (int t = columns.first[x]; t < columns.first[x + 1]; ++t)
          sum += columns.weight[t] * sums[size_t(columns.source[t]) * 3 + c];
        pixel |= std::min(uint32_t(sum), 255u) << k_channel_shifts[c];
      }
      line[x] = pixel;
    }
  }
}

}  // namespace platform
