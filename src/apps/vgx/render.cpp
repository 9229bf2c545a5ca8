// vgx render: replays a script as the editor's first display after start-up and writes the
// screen as a PNG.

#include <cstdio>
#include <string>

#include "apps/vgx/render_file.h"
#include "apps/vgx/verbs.h"
#include "script/reader.h"
#include "shell/directories.h"

namespace vgx {

namespace {

constexpr OptionSpec k_options[] = {{"--scale", true},
                                    {"--aspect", false},
                                    {"--fields", false},
                                    {"--borders", false},
                                    {"--points", false}};

}  // namespace

int load_and_show(const std::string& path, const RenderOptions& options) {
  reset_editor_state();
  clear_directory_config();
  if (read_directory_config() != 0) {
    std::fprintf(stderr, "vgx: CANVORA.DIR in the current directory cannot be used\n");
    return exit_usage;
  }
  if (int code = load_input(path); code != exit_ok) return code;
  apply_followed_state(reader.follow);
  show_first_display(options);
  return exit_ok;
}

int run_render(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, k_options, args, error)) return usage_error("render", error);
  if (args.positional.size() != 2) return usage_error("render", "render takes FILE and OUT.png");
  long scale = 1;
  if (args.has("--scale") && !parse_int(args.value("--scale"), 1, 8, scale))
    return usage_error("render", "--scale takes a whole number from 1 to 8");
  RenderOptions options{args.has("--fields"), args.has("--borders"), args.has("--points"),
                        int(scale), args.has("--aspect")};

  if (int code = load_and_show(args.positional[0], options); code != exit_ok) return code;
  if (!write_visual_page(args.positional[1].c_str(), options)) {
    std::fprintf(stderr, "vgx: cannot write %s\n", args.positional[1].c_str());
    return exit_usage;
  }
  return exit_ok;
}

}  // namespace vgx
