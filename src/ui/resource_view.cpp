/*
 * Turns stored images into RGB pictures by drawing them on page 0 of the graphics surface and
 * copying the pixels back through the palette. A single image is simply enlarged, while the sheet
 * first loads and measures every image to lay out its rows, then draws each one with its name.
 * Both restart the surface with initgraph, so whatever was on it is lost.
 */
#include "ui/resource_view.h"

#include <algorithm>
#include <string>

#include "images/resource.h"
#include "platform/graphics.h"

namespace ui {

namespace {

constexpr int k_sheet_scale = 3;
constexpr int k_sheet_width = 1280;
constexpr int k_gap = 12;          // between cells and around the sheet
constexpr int k_name_height = 8;   // the default font
constexpr int k_sheet_ground = 1;  // blue: apart from the greys, black and white of the art
constexpr int k_name_colour = 15;

uint32_t rgb_of(int colour) {
  gfx::palettetype palette;
  gfx::getpalette(&palette);
  return gfx::ega_rgb(palette.colors[colour]);
}

// Copies the w x h corner of page 0 into out at (x, y), each pixel scale x scale.
void copy_corner(int w, int h, int scale, RgbPicture& out, int x, int y) {
  const uint8_t* page = gfx::page_pixels(0);
  for (int py = 0; py < h * scale; ++py)
    for (int px = 0; px < w * scale; ++px)
      out.pixels[size_t((y + py) * out.width + x + px)] =
          rgb_of(page[(py / scale) * gfx::k_screen_width + px / scale]);
}

void fill_page(int colour) {
  gfx::setfillstyle(gfx::SOLID_FILL, colour);
  gfx::bar(0, 0, gfx::k_screen_width - 1, gfx::k_screen_height - 1);
}

struct Cell {
  int x, y, w, h;  // w, h: the image's size in pixels
};

}  // namespace

int resource_picture(const uint8_t* image, int scale, RgbPicture& out) {
  int w = resource_width(image), h = resource_height(image);
  // Page 0 is the only source of pixels, so an image larger than the screen could not be copied
  // back whole.
  if (scale < 1 || scale > 16 || w > gfx::k_screen_width || h > gfx::k_screen_height) return 0;
  gfx::initgraph();
  gfx::putimage(0, 0, image, gfx::COPY_PUT);
  out = {w * scale, h * scale, std::vector<uint32_t>(size_t(w * scale * h * scale))};
  copy_corner(w, h, scale, out, 0, 0);
  return 1;
}

int resource_sheet(FILE* file, const char* path, RgbPicture& out) {
  std::vector<uint8_t*> images;
  std::vector<Cell> cells;
  int x = k_gap, y = k_gap, row_height = 0;
  for (const ResourceEntry& entry : ResourceDirectory) {
    uint8_t* image = resource_load(file, path, entry.name, nullptr);
    if (!image) {
      for (uint8_t* loaded : images) delete[] loaded;
      out = {};
      return 0;
    }
    images.push_back(image);
    int w = resource_width(image), h = resource_height(image);
    // A cell is as wide as the larger of picture and name: a 16-pixel image with a 10-letter name
    // needs max(48, 80) = 80.
    int cell_w = std::max(w * k_sheet_scale, int(8 * std::char_traits<char>::length(entry.name)));
    int cell_h = h * k_sheet_scale + 4 + k_name_height;
    // The right margin counts towards the width, so a cell ending beyond 1268 starts a new row.
    if (x + cell_w + k_gap > k_sheet_width) {
      x = k_gap;
      y += row_height + k_gap;
      row_height = 0;
    }
    cells.push_back({x, y, w, h});
    x += cell_w + k_gap;
    row_height = std::max(row_height, cell_h);
  }
  gfx::initgraph();
  // The sheet's height is known only now; row_height still holds the last row, which no wrap has
  // added to y.
  out = {k_sheet_width, y + row_height + k_gap, {}};
  out.pixels.assign(size_t(out.width * out.height), rgb_of(k_sheet_ground));
  // Images, cells and ResourceDirectory were filled in the same order, so one index serves all
  // three.
  for (size_t i = 0; i < images.size(); ++i) {
    const Cell& c = cells[i];
    const char* name = ResourceDirectory[i].name;
    fill_page(k_sheet_ground);
    gfx::putimage(0, 0, images[i], gfx::COPY_PUT);
    copy_corner(c.w, c.h, k_sheet_scale, out, c.x, c.y);
    // Wipes the image off the corner so that the name is copied on plain ground.
    fill_page(k_sheet_ground);
    gfx::setcolor(k_name_colour);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::outtextxy(0, 0, name);
    copy_corner(gfx::textwidth(name), k_name_height, 1, out, c.x, c.y + c.h * k_sheet_scale + 4);
    delete[] images[i];
  }
  return 1;
}

}  // namespace ui
