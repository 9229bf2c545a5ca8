/*
 * Loads one scene file and prints its objects to stdout in list order. An object comes out either
 * as its description or, with --values, as its numbers. The play verb writes its scene files
 * through values_line too, so a change to that format changes both outputs.
 */
#include <cstdio>
#include <string>

#include "apps/vgx/verbs.h"
#include "objedit/describe.h"
#include "platform/cp437.h"
#include "scene/scene.h"

namespace vgx {

// Kind 3 with values 10 and 20 and text "Hi" gives "3 2 10 20", a tab, "Hi" and a newline. With
// null values the count is still printed, but no numbers follow it.
std::string values_line(const SceneObject* object) {
  std::string line = std::to_string(object->kind) + " " + std::to_string(object->count);
  for (int i = 0; object->values && i < object->count; ++i)
    line += " " + std::to_string(object->values[i]);
  if (object->text) line += std::string("\t") + object->text;
  line += '\n';
  return line;
}

namespace {

constexpr OptionSpec k_options[] = {{"--raw", false}, {"--values", false}};

}  // namespace

int run_list(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, k_options, args, error)) return usage_error("list", error);
  if (args.positional.size() != 1) return usage_error("list", "list takes one FILE");
  if (args.has("--raw") && args.has("--values"))
    return usage_error("list", "--raw and --values exclude each other");
  // Buttons are described under the button style the replay leaves, as the editor's lister does.
  if (int code = load_and_show(args.positional[0], RenderOptions{0, 0, 0, 1, 0}); code != exit_ok)
    return code;
  for (ListNode* node = Scene.head; node; node = node->next) {
    const SceneObject* object = static_cast<const SceneObject*>(node->payload);
    if (args.has("--values")) {
      const std::string line = values_line(object);
      std::fwrite(line.data(), 1, line.size(), stdout);
      continue;
    }
    std::string text = Describe(object);
    // The description is in code page 437; --raw passes its bytes on unconverted.
    if (!args.has("--raw")) text = platform::cp437_to_utf8(text);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return exit_ok;
}

}  // namespace vgx
