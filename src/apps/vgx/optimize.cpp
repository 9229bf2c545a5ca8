/*
 * Loads one scene file, optimizes the global Scene in place with messages sent to stdout, and
 * saves the result only when -o is given.
 */
#include <cstdio>
#include <string>

#include "apps/vgx/verbs.h"
#include "platform/message_hook.h"
#include "scene/optimizer.h"
#include "scene/scene.h"
#include "script/writer.h"

namespace vgx {

namespace {

constexpr OptionSpec k_options[] = {{"-o", true}};

void box_to_stdout(int /*topic*/, const char* text) { std::printf("%s\n", text); }

}  // namespace

int run_optimize(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, k_options, args, error)) return usage_error("optimize", error);
  if (args.positional.size() != 1) return usage_error("optimize", "optimize takes one FILE");
  // Checked before loading, so a bad output name fails before any work is done.
  if (args.has("-o") && !names_a_file(args.value("-o")))
    return usage_error("optimize", "-o names no file");
  if (int code = load_input(args.positional[0]); code != exit_ok) return code;
  platform::MessageOutput old = platform::set_message_output({box_to_stdout, nullptr, nullptr});
  optimize_scene(&Scene, 0);
  // Restored before saving, so that messages from the save go to the previous output.
  platform::set_message_output(old);
  if (!args.has("-o")) return exit_ok;
  wrap_width = 0;
  return save_scene_to(args.value("-o").c_str()) ? exit_ok : exit_problem;
}

}  // namespace vgx
