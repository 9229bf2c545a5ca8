#pragma once
// Compares a page of the graphics surface with a golden PNG in tests/golden/.
//
// Regenerating is deliberate: run the test with CANVORA_UPDATE_GOLDEN=1 in the environment and the
// page is written as the new golden image. A failing comparison writes <name>-actual.png and
// <name>-diff.png (differing pixels in red over a dimmed picture) into golden-out/ of the build
// folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/png.h"

namespace test_support {

inline ::testing::AssertionResult page_matches_golden(const std::string& name, int page = 0) {
  const std::string golden = std::string(CANVORA_TEST_DIR) + "/golden/" + name + ".png";
  const char* update = std::getenv("CANVORA_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::string why;
    if (!platform::png_write_page(golden.c_str(), page, why))
      return ::testing::AssertionFailure() << "cannot write " << golden << ": " << why;
    return ::testing::AssertionSuccess() << "wrote " << golden;
  }
  platform::IndexedImage want;
  if (!platform::png_read_indexed(golden.c_str(), want)) {
    return ::testing::AssertionFailure()
           << "no golden image " << golden << " (CANVORA_UPDATE_GOLDEN=1 makes it)";
  }
  const int w = gfx::k_screen_width, h = gfx::k_screen_height;
  if (want.width != w || want.height != h)
    return ::testing::AssertionFailure() << golden << " is not 640 x 350";
  const uint8_t* got = gfx::page_pixels(page);
  long differing = 0, first = -1;
  std::vector<uint32_t> diff(size_t(w) * h);
  for (long i = 0; i < long(w) * h; i++) {
    uint32_t rgb = gfx::ega_rgb(gfx::getdefaultpalette()->colors[got[i] & 15]);
    diff[i] = (rgb >> 2) & 0x3F3F3F;
    if (got[i] == want.pixels[i]) continue;
    diff[i] = 0xFF0000;
    if (first < 0) first = i;
    differing++;
  }
  if (!differing) return ::testing::AssertionSuccess();
  const std::filesystem::path out_dir = std::filesystem::path(CANVORA_BINARY_DIR) / "golden-out";
  std::filesystem::create_directories(out_dir);
  const std::string actual = (out_dir / (name + "-actual.png")).string();
  const std::string diff_png = (out_dir / (name + "-diff.png")).string();
  std::string why;
  if (!platform::png_write_page(actual.c_str(), page, why) ||
      !platform::png_write_rgb(diff_png.c_str(), diff.data(), w, h, why))
    return ::testing::AssertionFailure()
           << name << ": " << differing << " pixels differ; cannot write the pictures: " << why;
  return ::testing::AssertionFailure()
         << name << ": " << differing << " pixels differ, the first at (" << first % w << ", "
         << first / w << "): " << int(got[first]) << " instead of " << int(want.pixels[first])
         << "; see " << actual << " and " << diff_png;
}

// Puts a shot of the play onto page 0 so that it compares with a golden picture.
inline ::testing::AssertionResult shot_matches(const std::string& file, const std::string& golden) {
  platform::IndexedImage shot;
  if (!platform::png_read_indexed(file.c_str(), shot) || shot.width != 640 || shot.height != 350)
    return ::testing::AssertionFailure() << "no shot " << file;
  gfx::initgraph();
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) gfx::putpixel(x, y, shot.pixels[size_t(y) * 640 + x]);
  return page_matches_golden(golden);
}

}  // namespace test_support
