/*
 * Checks the integer geometry that places the 640 x 350 picture in a window and maps window pixels
 * back to surface pixels. A rectangle is held as x, y, width and height.
 */
#include <gtest/gtest.h>

#include "platform/sdl_backend.h"

namespace platform {
namespace {

TEST(SdlGeometryTest, PictureTakesTheLargestWholeScaleCentred) {
  struct Case {
    int w, h, aspect;
    int x, y, dw, dh;
  };
  // At 1919 x 1080 only a factor of 2 fits, leaving margins of 639 / 2 = 319 and 380 / 2 = 190. A
  // window too small for factor 1 gets a shrunken picture: 300 rows allow 300 * 640 / 350 = 548
  // columns.
  const Case cases[] = {
      {640, 350, 0, 0, 0, 640, 350},      {1280, 700, 0, 0, 0, 1280, 700},
      {1300, 800, 0, 10, 50, 1280, 700},  {1919, 1080, 0, 319, 190, 1280, 700},
      {1920, 1080, 0, 0, 15, 1920, 1050}, {1280, 960, 1, 0, 0, 1280, 960},
      {1400, 1000, 1, 60, 20, 1280, 960}, {640, 480, 1, 0, 0, 640, 480},
      {320, 400, 0, 0, 112, 320, 175},    {800, 300, 0, 126, 0, 548, 299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " aspect " << c.aspect);
    int dest[4];
    sdl_picture_rect(c.w, c.h, c.aspect, dest);
    EXPECT_EQ(dest[0], c.x);
    EXPECT_EQ(dest[1], c.y);
    EXPECT_EQ(dest[2], c.dw);
    EXPECT_EQ(dest[3], c.dh);
  }
}

TEST(SdlGeometryTest, WindowPixelsMapBackToSurfacePixels) {
  const int dest[4] = {10, 50, 1280, 700};  // double size, offset
  struct Case {
    int wx, wy, sx, sy;
  };
  // Points outside are not clamped. Window x 9 lies one pixel left of the picture and must give
  // -1, where truncating -1 / 2 would give 0.
  const Case cases[] = {{10, 50, 0, 0},        {11, 51, 0, 0},  {12, 52, 1, 1},
                        {1289, 749, 639, 349}, {9, 49, -1, -1}, {1290, 750, 640, 350}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wx << "," << c.wy);
    int sx, sy;
    sdl_window_to_surface(dest, c.wx, c.wy, sx, sy);
    EXPECT_EQ(sx, c.sx);
    EXPECT_EQ(sy, c.sy);
  }
  // In the 4:3 shape every surface row still gets its own window rows.
  const int tall[4] = {0, 0, 640, 480};
  // Rising from -1 by at most one at a time, the row can end at 349 only by passing through all
  // the surface rows.
  int last = -1;
  for (int wy = 0; wy < 480; ++wy) {
    int sx, sy;
    sdl_window_to_surface(tall, 0, wy, sx, sy);
    ASSERT_TRUE(sy == last || sy == last + 1) << wy;
    last = sy;
  }
  EXPECT_EQ(last, 349);
}

}  // namespace
}  // namespace platform
