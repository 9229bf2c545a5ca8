#pragma once
// Pictures of the resource images for a person to review: one image enlarged, or a sheet of all
// 118 with their names. The images are drawn by the graphics surface's own putimage, so the
// pictures show exactly what the program will show.

#include <cstdint>
#include <cstdio>
#include <vector>

namespace ui {

// An RGB picture: width x height pixels of 0xRRGGBB, row-major.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Draws one stored image enlarged scale times (1-16) in the default palette. Returns 1, or 0
// when the image does not fit on the screen. Uses (and clears) page 0 of the surface.
int resource_picture(const uint8_t* image, int scale, RgbPicture& out);

// Every image of file (opened under path) at 3x in file order with its name beneath, in rows of
// at most 1280 pixels. Uses (and clears) page 0 of the surface. Returns 1, or 0 after a failed
// load was reported (out is then left empty).
int resource_sheet(FILE* file, const char* path, RgbPicture& out);

}  // namespace ui
