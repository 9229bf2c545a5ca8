// vgx res: the resource images. "list" prints the directory with each image's extent as the
// file stores it; "sheet" and "show" draw the images for a person to look at.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/vgx/verbs.h"
#include "ui/resource.h"

namespace vgx {

namespace {

constexpr OptionSpec k_res_options[] = {{"--file", true}};

// A failed load has been reported on stderr; vgx ends as for unreadable input.
void exit_unreadable(int) { std::exit(exit_usage); }

// The file named by --file, else CANVORA.RES along the configuration search list.
FILE* open_resources(const Args& args) {
  std::string name = args.value("--file");
  FILE* f = name.empty() ? ui::resource_open_file() : std::fopen(name.c_str(), "rb");
  if (!f)
    std::fprintf(stderr, "vgx: cannot open %s\n", name.empty() ? "CANVORA.RES" : name.c_str());
  return f;
}

int list_resources(FILE* file) {
  std::printf("index name             width height  size offset\n");
  for (int i = 0; i < ui::resource_count; ++i) {
    const ui::ResourceEntry& entry = ui::ResourceDirectory[i];
    uint8_t* image = ui::resource_load(file, entry.name, nullptr);
    std::printf("%5d %-16s %5d %6d %5u %6u\n", i, entry.name, ui::resource_width(image),
                ui::resource_height(image), unsigned(entry.size), unsigned(entry.offset));
    delete[] image;
  }
  return exit_ok;
}

}  // namespace

int run_res(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, k_res_options, args, error)) return usage_error("res", error);
  if (args.positional.empty()) return usage_error("res", "no action given");
  const std::string& action = args.positional[0];
  if (action != "list") return usage_error("res", "unknown action '" + action + "'");
  if (args.positional.size() != 1) return usage_error("res", "list takes no arguments");
  ui::set_resource_exit_hook(exit_unreadable);
  FILE* file = open_resources(args);
  if (!file) return exit_usage;
  int rc = list_resources(file);
  std::fclose(file);
  return rc;
}

}  // namespace vgx
