// vgx render: replays a script as the editor's first display after start-up and writes the
// screen as a PNG.

#include <cstdio>
#include <string>

#include "apps/vgx/render_file.h"
#include "apps/vgx/verbs.h"
#include "platform/cp437.h"
#include "platform/message_hook.h"
#include "render/renderer.h"
#include "script/reader.h"
#include "shell/directories.h"
#include "shell/scene_files.h"

namespace vgx {

namespace {

constexpr OptionSpec k_options[] = {{"--scale", true},
                                    {"--aspect", false},
                                    {"--fields", false},
                                    {"--borders", false},
                                    {"--points", false}};

// A message of the replay names the object (its place as vgx list counts it, and its command),
// which the editor's fixed texts leave out, and the detail the text gives.
void box_naming_the_object(int /*topic*/, const char* text) {
  std::string line = "vgx";
  if (const SceneObject* object = renderer.replay_object)
    line += ": object " + std::to_string(renderer.replay_number) + " (\"" +
            command_letters(object->kind) + "\")";
  std::string message = text;  // the program's own texts and names are code page 437
  if (*platform::message_detail()) message += std::string(" (") + platform::message_detail() + ")";
  std::fprintf(stderr, "%s: %s\n", line.c_str(), platform::cp437_to_utf8(message).c_str());
}

}  // namespace

int load_as_started(const std::string& path) {
  // The reader's messages reach the console whole (an installed output gets them cut to a
  // box's width); the replay's name the object they concern.
  platform::set_message_output({});
  reset_editor_state();
  clear_directory_config();
  if (read_directory_config() != 0) {
    std::fprintf(stderr, "vgx: CANVORA.DIR in the current directory cannot be used\n");
    return exit_usage;
  }
  if (int code = load_input(path); code != exit_ok) return code;
  platform::set_message_output({box_naming_the_object, nullptr, nullptr});
  apply_followed_state(reader.follow);
  return exit_ok;
}

int load_and_show(const std::string& path, const RenderOptions& options) {
  if (int code = load_as_started(path); code != exit_ok) return code;
  show_first_display(options);
  return exit_ok;
}

int run_render(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, k_options, args, error)) return usage_error("render", error);
  if (args.positional.size() != 2) return usage_error("render", "render takes FILE and OUT.png");
  if (!names_a_file(args.positional[1])) return usage_error("render", "OUT.png names no file");
  long scale = 1;
  if (args.has("--scale") && !parse_int(args.value("--scale"), 1, 8, scale))
    return usage_error("render", "--scale takes a whole number from 1 to 8");
  RenderOptions options{args.has("--fields"), args.has("--borders"), args.has("--points"),
                        int(scale), args.has("--aspect")};

  if (int code = load_and_show(args.positional[0], options); code != exit_ok) return code;
  std::string why;
  if (!write_visual_page(args.positional[1].c_str(), options, why)) {
    std::fprintf(stderr, "vgx: cannot write %s: %s\n", args.positional[1].c_str(), why.c_str());
    return exit_problem;
  }
  return exit_ok;
}

}  // namespace vgx
