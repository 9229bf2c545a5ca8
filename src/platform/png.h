#pragma once
// PNG files of the graphics surface's pages (libpng).
//
// Paths are host paths. A PNG is saved as every file is (see dos_save_file): into a temporary
// file of its own beside the target, named "TEMPPNG$.!!!" and six random characters, which
// replaces the target only once complete, so saves at once to one name each leave a whole
// picture and a failure leaves the old file as it was. The target must be a regular file or a
// link to one (saving through the link replaces the file it names, keeping its permissions)
// that the user may write. On failure why receives the reason ("not a regular file",
// "Permission denied", "File too large").
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes page 0 or 1 as an 8-bit palette PNG of 640 x 350 with the surface's current palette.
// Returns 1, or 0 with the reason in why.
int png_write_page(const char* path, int page, std::string& why);

// The same with every pixel repeated scale times across and down (1-64). Returns 1 or 0.
int png_write_page_indexed(const char* path, int page, int scale, std::string& why);

// Writes page 0 or 1 as an RGB PNG stretched to width x height by area (frame_resample), for
// example 640 x 480 for the 4:3 shape of a monitor. Returns 1 or 0.
int png_write_page_scaled(const char* path, int page, int width, int height, std::string& why);

// Writes width x height pixels of 0xRRGGBB, row-major. Returns 1 or 0.
int png_write_rgb(const char* path, const uint32_t* pixels, int width, int height,
                  std::string& why);

// An indexed picture read back from a palette PNG of 8 bits or fewer per pixel.
struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;    // palette indices, row-major
  std::vector<uint32_t> palette;  // 0xRRGGBB per entry
};

// Reads a palette PNG. Returns 1, or 0 when the file is missing or is not a palette PNG.
int png_read_indexed(const char* path, IndexedImage& image);

}  // namespace platform
