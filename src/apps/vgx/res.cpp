// vgx res: the resource images. "list" prints the directory with each image's extent as the
// file stores it; "sheet" draws every image at 3x with its name, "show" one image, as PNG files
// for a person to review.

#include <cerrno>
#include <cstdio>
#include <string>

#include "apps/vgx/verbs.h"
#include "images/resource.h"
#include "platform/dos_files.h"
#include "platform/png.h"
#include "ui/resource_view.h"

namespace vgx {

namespace {

constexpr OptionSpec k_res_options[] = {{"--file", true}, {"--scale", true}};

// The file named by --file, else CANVORA.RES along the configuration search list; path
// receives the name it was opened under.
FILE* open_resources(const Args& args, std::string& path) {
  path = args.value("--file");
  errno = 0;
  if (!path.empty()) {
    FILE* f = platform::host_fopen_regular(path, "rb");
    if (!f)
      std::fprintf(stderr, "vgx: cannot open %s: %s\n", path.c_str(),
                   platform::dos_error_text(errno));
    return f;
  }
  char found[256];
  FILE* f = ui::resource_open_file(found, sizeof found);
  if (!f)
    std::fprintf(stderr, "vgx: cannot open CANVORA.RES: %s\n", platform::dos_error_text(errno));
  path = found;
  return f;
}

// A failed load has been reported on stderr; vgx ends as for unreadable input.
int list_resources(FILE* file, const char* path) {
  std::printf("index name             width height  size offset\n");
  for (int i = 0; i < ui::resource_count; ++i) {
    const ui::ResourceEntry& entry = ui::ResourceDirectory[i];
    uint8_t* image = ui::resource_load(file, path, entry.name, nullptr);
    if (!image) return exit_usage;
    std::printf("%5d %-16s %5d %6d %5u %6u\n", i, entry.name, ui::resource_width(image),
                ui::resource_height(image), unsigned(entry.size), unsigned(entry.offset));
    delete[] image;
  }
  return exit_ok;
}

int write_picture(const ui::RgbPicture& picture, const std::string& path) {
  std::string why;
  if (platform::png_write_rgb(path.c_str(), picture.pixels.data(), picture.width, picture.height,
                              why))
    return exit_ok;
  std::fprintf(stderr, "vgx: cannot write %s: %s\n", path.c_str(), why.c_str());
  return exit_problem;
}

int sheet(FILE* file, const char* path, const std::string& out) {
  ui::RgbPicture picture;
  if (!ui::resource_sheet(file, path, picture)) return exit_usage;
  return write_picture(picture, out);
}

int show(FILE* file, const char* path, const std::string& name, long scale,
         const std::string& out) {
  if (ui::resource_find(name) < 0) {
    std::fprintf(stderr, "vgx: no resource image called '%s'\n", name.c_str());
    return exit_usage;
  }
  uint8_t* image = ui::resource_load(file, path, name.c_str(), nullptr);
  if (!image) return exit_usage;
  ui::RgbPicture picture;
  ui::resource_picture(image, int(scale), picture);
  delete[] image;
  return write_picture(picture, out);
}

}  // namespace

int run_res(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, k_res_options, args, error)) return usage_error("res", error);
  const std::vector<std::string>& pos = args.positional;
  std::string action = pos.empty() ? "" : pos[0];
  size_t wanted = action == "list" ? 1 : action == "sheet" ? 2 : action == "show" ? 3 : 0;
  if (!wanted) return usage_error("res", "expected list, sheet or show");
  if (pos.size() != wanted) return usage_error("res", "wrong number of arguments for " + action);
  if (action != "list" && !names_a_file(pos.back()))
    return usage_error("res", "OUT.png names no file");
  long scale = 3;
  if (args.has("--scale") && !parse_int(args.value("--scale"), 1, 16, scale))
    return usage_error("res", "--scale takes a whole number from 1 to 16");
  std::string path;
  FILE* file = open_resources(args, path);
  if (!file) return exit_usage;
  int rc = action == "list"    ? list_resources(file, path.c_str())
           : action == "sheet" ? sheet(file, path.c_str(), pos[1])
                               : show(file, path.c_str(), pos[1], scale, pos[2]);
  std::fclose(file);
  return rc;
}

}  // namespace vgx
