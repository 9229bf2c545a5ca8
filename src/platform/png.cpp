#include "platform/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <string>

#include "platform/dos_files.h"
#include "platform/frame.h"
#include "platform/graphics.h"

namespace platform {
namespace {

// The name each PNG save's temporary file begins with, beside the target.
constexpr const char* k_png_temp_prefix = "TEMPPNG$.!!!";

// What one PNG holds: its header and its rows, each row_bytes long.
struct PngPicture {
  int width = 0, height = 0;
  int color_type = PNG_COLOR_TYPE_PALETTE;
  const uint8_t* rows = nullptr;
  size_t row_bytes = 0;
  const png_color* palette = nullptr;  // for a palette picture
  int palette_size = 0;
};

// Where the encoder writes, and the error number of the write that failed (0 while none has).
struct PngStream {
  FILE* file = nullptr;
  int error = 0;
};

void write_bytes(png_structp png, png_bytep data, size_t size) {
  PngStream& stream = *static_cast<PngStream*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, size, stream.file) == size) return;
  stream.error = errno ? errno : EIO;
  png_error(png, "write failed");
}

void flush_bytes(png_structp png) {
  PngStream& stream = *static_cast<PngStream*>(png_get_io_ptr(png));
  if (std::fflush(stream.file) == 0) return;
  stream.error = errno ? errno : EIO;
  png_error(png, "write failed");
}

// The failure is told by the caller with the file's name, never on stderr by the library.
[[noreturn]] void on_png_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_png_warning(png_structp, png_const_charp) {}

// Encodes picture into stream.file; 1, or 0 with errno the failure's. The stream lives in the
// caller's frame, so what the write callbacks record survives the jump back here.
int encode_png(const PngPicture& picture, PngStream& stream) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    errno = ENOMEM;
    return 0;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    errno = stream.error ? stream.error : EIO;
    return 0;
  }
  png_set_write_fn(png, &stream, write_bytes, flush_bytes);
  // Screens are mostly runs of a few colours: the fastest deflate level, unfiltered, is nearly
  // as small as the default and several times quicker, which matters for whole-command timing.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
               picture.color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (picture.palette) png_set_PLTE(png, info, picture.palette, picture.palette_size);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; y++)
    png_write_row(png, picture.rows + size_t(y) * picture.row_bytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return 1;
}

// Saves picture as path the way every file is saved: a temporary file of its own beside the
// target, which replaces the target only once it is complete.
int save_png(const char* path, const PngPicture& picture, std::string& why) {
  DosSaveTarget target;
  if (!host_save_target(path, target, why)) return 0;
  PngStream stream;
  int saved = dos_save_file(target, k_png_temp_prefix, "wb", [&](FILE* file) {
    stream.file = file;
    return encode_png(picture, stream);
  });
  if (!saved) why = dos_error_text(errno);
  return saved;
}

}  // namespace

int png_write_page(const char* path, int page, std::string& why) {
  return png_write_page_indexed(path, page, 1, why);
}

int png_write_page_indexed(const char* path, int page, int scale, std::string& why) {
  if (scale < 1 || scale > 64) {
    why = "scale out of range";
    return 0;
  }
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
  PngPicture picture{width,         height, PNG_COLOR_TYPE_PALETTE, src,
                     size_t(width), colors, gfx::k_palette_size};
  return save_png(path, picture, why);
}

int png_write_rgb(const char* path, const uint32_t* pixels, int width, int height,
                  std::string& why) {
  if (width <= 0 || height <= 0) {
    why = "no pixels";
    return 0;
  }
  std::vector<uint8_t> rows(size_t(width) * height * 3);
  for (size_t i = 0; i < size_t(width) * height; i++) {
    rows[3 * i] = uint8_t(pixels[i] >> 16);
    rows[3 * i + 1] = uint8_t(pixels[i] >> 8);
    rows[3 * i + 2] = uint8_t(pixels[i]);
  }
  PngPicture picture{width, height, PNG_COLOR_TYPE_RGB, rows.data(), size_t(width) * 3};
  return save_png(path, picture, why);
}

int png_write_page_scaled(const char* path, int page, int width, int height, std::string& why) {
  if (width <= 0 || height <= 0) {
    why = "no pixels";
    return 0;
  }
  gfx::palettetype pal;
  gfx::getpalette(&pal);
  uint32_t palette_rgb[16];
  for (int i = 0; i < 16; ++i) palette_rgb[i] = gfx::ega_rgb(pal.colors[i] & 63);
  std::vector<uint32_t> picture(size_t(k_frame_width) * k_frame_height);
  frame_to_rgb(gfx::page_pixels(page), palette_rgb, picture.data());
  std::vector<uint32_t> out(size_t(width) * height);
  frame_resample(picture.data(), k_frame_width, k_frame_height, out.data(), width, height);
  return png_write_rgb(path, out.data(), width, height, why);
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
