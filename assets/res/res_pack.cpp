// res_pack: builds CANVORA.RES from the pixel-art sources. Each source holds images as
//   image NAME WIDTH HEIGHT
// followed by HEIGHT rows of WIDTH characters, one per pixel (the palette is below; lines
// starting with ';' are comments). Every entry of the resource directory must be drawn exactly
// once, at a size whose stored image has the entry's byte size; anything else fails the build.
//
// usage: res_pack OUT.RES ART.txt...

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "images/resource.h"

namespace {

// The character of each colour index 0-15, as the art sources use them.
constexpr char k_palette[] = "#bgcrmn.+BGCRMyo";
static_assert(sizeof k_palette == 17);

struct Art {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // colour indices, row-major
  std::string where;            // file:line of its header, for messages
};

int colour_of(char c) {
  const char* p = std::strchr(k_palette, c);
  return p && c ? int(p - k_palette) : -1;
}

int fail(const std::string& where, const std::string& message) {
  std::fprintf(stderr, "res_pack: %s: %s\n", where.c_str(), message.c_str());
  return 0;
}

// Reads every image of one source file into arts. Returns 1, or 0 after a message.
int read_source(const std::string& path, std::vector<Art>& arts) {
  std::ifstream in(path);
  if (!in) return fail(path, "cannot open");
  std::string line;
  int line_no = 0;
  Art* current = nullptr;
  int rows_left = 0;
  while (std::getline(in, line)) {
    ++line_no;
    std::string where = path + ":" + std::to_string(line_no);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (rows_left > 0) {
      if (int(line.size()) != current->width)
        return fail(where, current->name + ": row is " + std::to_string(line.size()) +
                               " pixels, not " + std::to_string(current->width));
      for (char c : line) {
        int colour = colour_of(c);
        if (colour < 0) return fail(where, std::string("unknown colour character '") + c + "'");
        current->pixels.push_back(uint8_t(colour));
      }
      --rows_left;
      continue;
    }
    if (line.empty() || line[0] == ';') continue;
    std::istringstream words(line);
    std::string keyword;
    Art art;
    words >> keyword >> art.name >> art.width >> art.height;
    if (keyword != "image" || !words || art.width < 1 || art.height < 1 || art.width > 640 ||
        art.height > 350)
      return fail(where, "expected \"image NAME WIDTH HEIGHT\"");
    art.where = where;
    arts.push_back(art);
    current = &arts.back();
    rows_left = art.height;
  }
  if (rows_left > 0) return fail(path, current->name + ": file ends inside the image");
  return 1;
}

// The image in the surface's layout: width - 1 and height - 1 as little-endian words, then per
// row four plane rows (intensity, red, green, blue), leftmost pixel in the high bit, then two
// zero bytes.
std::vector<uint8_t> encode(const Art& art) {
  int row_bytes = (art.width + 7) / 8;
  std::vector<uint8_t> out;
  auto word = [&](int v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
  };
  word(art.width - 1);
  word(art.height - 1);
  for (int y = 0; y < art.height; ++y)
    for (int plane = 3; plane >= 0; --plane)
      for (int b = 0; b < row_bytes; ++b) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          int x = b * 8 + bit;
          if (x < art.width && (art.pixels[size_t(y * art.width + x)] >> plane & 1))
            byte |= uint8_t(0x80 >> bit);
        }
        out.push_back(byte);
      }
  word(0);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: res_pack OUT.RES ART.txt...\n");
    return 2;
  }
  std::vector<Art> arts;
  for (int i = 2; i < argc; ++i)
    if (!read_source(argv[i], arts)) return 1;

  std::vector<uint8_t> file;
  int errors = 0;
  for (const ui::ResourceEntry& entry : ui::ResourceDirectory) {
    const Art* found = nullptr;
    for (const Art& art : arts) {
      if (art.name != entry.name) continue;
      if (found) errors += !fail(art.where, art.name + " is drawn twice");
      found = &art;
    }
    if (!found) {
      errors += !fail("directory", std::string(entry.name) + " is not drawn");
      continue;
    }
    std::vector<uint8_t> image = encode(*found);
    if (image.size() != entry.size) {
      errors += !fail(found->where, found->name + " is " + std::to_string(found->width) + " x " +
                                        std::to_string(found->height) + ", " +
                                        std::to_string(image.size()) + " bytes; its entry holds " +
                                        std::to_string(entry.size));
      continue;
    }
    file.insert(file.end(), image.begin(), image.end());
  }
  for (const Art& art : arts) {
    bool known = false;
    for (const ui::ResourceEntry& entry : ui::ResourceDirectory) known |= art.name == entry.name;
    if (!known) errors += !fail(art.where, art.name + " is not a resource name");
  }
  if (errors) return 1;
  if (file.size() != ui::resource_file_size)
    return fail(argv[1], "total size " + std::to_string(file.size())), 1;

  std::string tmp = std::string(argv[1]) + ".tmp";
  std::FILE* out = std::fopen(tmp.c_str(), "wb");
  if (!out) return fail(tmp, "cannot create"), 1;
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  ok = std::fclose(out) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), argv[1]) != 0) return fail(argv[1], "cannot write"), 1;
  return 0;
}
