#include "platform/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>

#include "platform/frame.h"
#include "platform/graphics.h"

namespace platform {
namespace {

// Owns the open file and the libpng write structures of one PNG being written. The picture goes
// to a temporary file beside the target, which replaces the target only once it is complete, so
// a failed write (a full disk, a bad folder) never leaves a half picture in place of an old one.
struct PngWriter {
  std::string temp_path;
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
    if (!temp_path.empty()) std::remove(temp_path.c_str());
  }
  // Closes the file and moves it over target; 1 on success.
  int commit(const char* target) {
    int closed = std::fclose(file) == 0;
    file = nullptr;
    if (!closed || std::rename(temp_path.c_str(), target) != 0) return 0;
    temp_path.clear();
    return 1;
  }
};

// Writes rows (each row_bytes long) with the header set by set_header; 1 on success.
template <typename SetHeader>
int write_png(const char* path, int height, const uint8_t* rows, size_t row_bytes,
              SetHeader set_header) {
  PngWriter w;
  w.temp_path = std::string(path) + ".partial";
  w.file = std::fopen(w.temp_path.c_str(), "wb");
  if (!w.file) {
    w.temp_path.clear();
    return 0;
  }
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!w.png) return 0;
  w.info = png_create_info_struct(w.png);
  if (!w.info) return 0;
  if (setjmp(png_jmpbuf(w.png))) return 0;
  png_init_io(w.png, w.file);
  // Screens are mostly runs of a few colours: the fastest deflate level, unfiltered, is nearly
  // as small as the default and several times quicker, which matters for whole-command timing.
  png_set_compression_level(w.png, 1);
  png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  set_header(w.png, w.info);
  png_write_info(w.png, w.info);
  for (int y = 0; y < height; y++) png_write_row(w.png, rows + y * row_bytes);
  png_write_end(w.png, w.info);
  if (std::fflush(w.file) != 0) return 0;
  return w.commit(path);
}

}  // namespace

int png_write_page(const char* path, int page) { return png_write_page_indexed(path, page, 1); }

int png_write_page_indexed(const char* path, int page, int scale) {
  if (scale < 1 || scale > 64) return 0;
  gfx::palettetype pal;
  gfx::getpalette(&pal);
  png_color colors[gfx::k_palette_size];
  for (int i = 0; i < gfx::k_palette_size; i++) {
    uint32_t rgb = gfx::ega_rgb(pal.colors[i]);
    colors[i] = {png_byte(rgb >> 16), png_byte(rgb >> 8), png_byte(rgb)};
  }
  const int width = gfx::k_screen_width * scale, height = gfx::k_screen_height * scale;
  const uint8_t* src = gfx::page_pixels(page);
  std::vector<uint8_t> scaled;
  if (scale > 1) {
    scaled.resize(size_t(width) * height);
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        scaled[size_t(y) * width + x] = src[(y / scale) * gfx::k_screen_width + x / scale];
    src = scaled.data();
  }
  return write_png(path, height, src, size_t(width), [&](png_structp png, png_infop info) {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colors, gfx::k_palette_size);
  });
}

int png_write_rgb(const char* path, const uint32_t* pixels, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  std::vector<uint8_t> rows(size_t(width) * height * 3);
  for (size_t i = 0; i < size_t(width) * height; i++) {
    rows[3 * i] = uint8_t(pixels[i] >> 16);
    rows[3 * i + 1] = uint8_t(pixels[i] >> 8);
    rows[3 * i + 2] = uint8_t(pixels[i]);
  }
  return write_png(
      path, height, rows.data(), size_t(width) * 3, [&](png_structp png, png_infop info) {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      });
}

int png_write_page_scaled(const char* path, int page, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  gfx::palettetype pal;
  gfx::getpalette(&pal);
  uint32_t palette_rgb[16];
  for (int i = 0; i < 16; ++i) palette_rgb[i] = gfx::ega_rgb(pal.colors[i] & 63);
  std::vector<uint32_t> picture(size_t(k_frame_width) * k_frame_height);
  frame_to_rgb(gfx::page_pixels(page), palette_rgb, picture.data());
  std::vector<uint32_t> out(size_t(width) * height);
  frame_resample(picture.data(), k_frame_width, k_frame_height, out.data(), width, height);
  return png_write_rgb(path, out.data(), width, height);
}

int png_read_indexed(const char* path, IndexedImage& image) {
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path)) return 0;
  if (!(img.format & PNG_FORMAT_FLAG_COLORMAP)) {
    png_image_free(&img);
    return 0;
  }
  img.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<uint8_t> colormap(PNG_IMAGE_COLORMAP_SIZE(img));
  image.width = int(img.width);
  image.height = int(img.height);
  image.pixels.assign(PNG_IMAGE_SIZE(img), 0);
  if (!png_image_finish_read(&img, nullptr, image.pixels.data(), 0, colormap.data())) {
    png_image_free(&img);
    return 0;
  }
  image.palette.clear();
  for (size_t i = 0; i + 2 < colormap.size() && i / 3 < img.colormap_entries; i += 3) {
    image.palette.push_back(uint32_t(colormap[i]) << 16 | uint32_t(colormap[i + 1]) << 8 |
                            colormap[i + 2]);
  }
  return 1;
}

}  // namespace platform
