/*
 * Decodes images from the built CANVORA.RES into RGB pictures and compares chosen pixels, first
 * for one image enlarged by a given factor, then for the sheet that shows the file's images
 * together.
 */
#include "ui/resource_view.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "images/resource.h"
#include "platform/graphics.h"

namespace {

const std::filesystem::path k_built = std::filesystem::path(CANVORA_DATA_DIR) / "CANVORA.RES";

// Looks up the EGA colour number behind one of the 16 default palette entries, so colour must be 0
// to 15; 15 gives 63 and 6 gives 20.
uint32_t rgb(int colour) {
  constexpr int k_default[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  return gfx::ega_rgb(k_default[colour]);
}

TEST(ResourceView, PictureEnlargesEachPixelToASquare) {
  FILE* f = std::fopen(k_built.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  uint8_t* image = ui::resource_load(f, "CANVORA.RES", "CLOSEBOX", nullptr);
  std::fclose(f);
  ui::RgbPicture picture;
  ASSERT_EQ(ui::resource_picture(image, 2, picture), 1);
  EXPECT_EQ(picture.width, 18);
  EXPECT_EQ(picture.height, 14);
  // The close box: a black frame around a white inside.
  auto at = [&](int x, int y) { return picture.pixels[size_t(y * picture.width + x)]; };
  // At scale 2 the one-pixel frame covers 0 and 1 in each direction, so (1, 1) is still black and
  // (2, 2) is the first white.
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {17, 13}, {16, 0}}) EXPECT_EQ(at(x, y), rgb(0));
  for (auto [x, y] : {std::pair{2, 2}, {3, 3}, {15, 2}}) EXPECT_EQ(at(x, y), rgb(15));
  EXPECT_EQ(ui::resource_picture(image, 0, picture), 0);
  EXPECT_EQ(ui::resource_picture(image, 17, picture), 0);
  delete[] image;
}

TEST(ResourceView, SheetPlacesEveryImageAt3xOnItsGround) {
  FILE* f = std::fopen(k_built.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ui::RgbPicture sheet;
  ASSERT_EQ(ui::resource_sheet(f, "CANVORA.RES", sheet), 1);
  std::fclose(f);
  EXPECT_EQ(sheet.width, 1280);
  ASSERT_GT(sheet.height, 12 + 45);
  auto at = [&](int x, int y) { return sheet.pixels[size_t(y * sheet.width + x)]; };
  // SAVEREPL opens the sheet at (12, 12): its black outline, then its raised white edge.
  EXPECT_EQ(at(11, 11), rgb(1));
  // One image pixel is 3 wide here: the outline fills 12 to 14 and the edge starts at 15.
  EXPECT_EQ(at(12, 12), rgb(0));
  EXPECT_EQ(at(14, 14), rgb(0));
  EXPECT_EQ(at(15, 15), rgb(15));
}

}  // namespace
