#pragma once
// PNG files of the graphics surface's pages (libpng).
#include <cstdint>
#include <vector>

namespace platform {

// Writes page 0 or 1 as an 8-bit palette PNG of 640 x 350 with the surface's current palette.
// Returns 1, or 0 when the file cannot be written.
int png_write_page(const char* path, int page);

// The same with every pixel repeated scale times across and down (1-64). Returns 1 or 0.
int png_write_page_indexed(const char* path, int page, int scale);

// Writes page 0 or 1 as an RGB PNG stretched to width x height by area (frame_resample), for
// example 640 x 480 for the 4:3 shape of a monitor. Returns 1 or 0.
int png_write_page_scaled(const char* path, int page, int width, int height);

// Writes width x height pixels of 0xRRGGBB, row-major. Returns 1 or 0.
int png_write_rgb(const char* path, const uint32_t* pixels, int width, int height);

// An indexed picture read back from a palette PNG of 8 bits or fewer per pixel.
struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;    // palette indices, row-major
  std::vector<uint32_t> palette;  // 0xRRGGBB per entry
};

// Reads a palette PNG. Returns 1, or 0 when the file is missing or is not a palette PNG.
int png_read_indexed(const char* path, IndexedImage& image);

}  // namespace platform
