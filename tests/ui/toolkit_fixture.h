#pragma once
// What the toolkit tests share: a fresh surface and headless devices, random pictures to open
// windows over, and pixel-exact comparison of the screen with a snapshot.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/toolkit_state.h"
#include "scene/scene.h"
#include "ui/background.h"
#include "ui/draw.h"

namespace toolkit_test {

inline void fresh_toolkit() {
  gfx::initgraph();
  platform::headless_install();
  platform::toolkit_state_reset();
  ui::toolkit_drawing_reset();
  store_fail_allocation(-1);
  ui::clipbuf_create();
}

// Every pixel of page 0 a random colour.
inline void random_picture(unsigned seed) {
  std::mt19937 rng(seed);
  for (int y = 0; y < gfx::k_screen_height; ++y)
    for (int x = 0; x < gfx::k_screen_width; ++x) gfx::putpixel(x, y, int(rng() % 16));
}

using Snapshot = std::vector<uint8_t>;

inline Snapshot snapshot() {
  const uint8_t* p = gfx::page_pixels(0);
  return Snapshot(p, p + gfx::k_screen_width * gfx::k_screen_height);
}

// Success when the page equals the snapshot; otherwise names the first wrong pixel.
inline ::testing::AssertionResult screen_equals(const Snapshot& want) {
  const Snapshot got = snapshot();
  long differing = 0, first = -1;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    if (first < 0) first = long(i);
    ++differing;
  }
  if (!differing) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ, the first at (" << first % gfx::k_screen_width << ", "
         << first / gfx::k_screen_width << "): " << int(got[size_t(first)]) << " instead of "
         << int(want[size_t(first)]);
}

// Success when the page equals the snapshot outside the rectangle (edges included inside).
inline ::testing::AssertionResult screen_equals_outside(const Snapshot& want, int x1, int y1,
                                                        int x2, int y2) {
  const Snapshot got = snapshot();
  for (int y = 0; y < gfx::k_screen_height; ++y) {
    for (int x = 0; x < gfx::k_screen_width; ++x) {
      if (x >= x1 && x <= x2 && y >= y1 && y <= y2) continue;
      const size_t i = size_t(y) * gfx::k_screen_width + size_t(x);
      if (got[i] != want[i])
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") changed from "
                                             << int(want[i]) << " to " << int(got[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace toolkit_test
