// vgx: works with VGX scripts without the editor. Each verb is one row of the table; the verbs
// call the editor's own reader, writer, optimizer and renderer.

#include <cstdio>
#include <string_view>

#include "apps/vgx/verbs.h"

namespace vgx {

namespace {
// main takes the first row whose name equals the typed verb exactly. usage_error prints a row's
// usage text straight after "vgx ", so that text has to begin with the verb's own name.
constexpr Verb k_verbs[] = {
    {"help", "help [TOPIC | --check] [--file HLP]",
     "list the verbs; print a help screen; check that every topic has one", run_help},
    {"list", "list [--raw | --values] FILE", "one line per object the editor loads from FILE",
     run_list},
    {"check", "check FILE", "report what reading FILE drops and what the editor will not draw",
     run_check},
    {"write", "write IN OUT [OPTIONS]", "load IN and save it as OUT with the output options",
     run_write},
    {"optimize", "optimize FILE [-o OUT]", "remove redundant commands; -o saves the result",
     run_optimize},
    {"res", "res list | sheet OUT.png | show NAME OUT.png",
     "resource images: list, draw all at 3x with names, or one (--scale N, --file RES)", run_res},
    {"render", "render FILE OUT.png [--scale N] [--aspect] [--fields] [--borders] [--points]",
     "replay FILE as the editor first shows it and write the screen as a PNG", run_render},
    {"view", "view FILE [--scale N] [--aspect]",
     "show FILE in a window; F10 redraws, Shift-F10 steps, Escape quits", run_view},
    {"try", "try FILE [--log LOG] [--scale N] [--aspect]",
     "use FILE's screen as a terminal's user: hover, click, hot keys; Escape quits", run_try},
    {"play",
     "play SCRIPT [--dir DIR] [--shots DIR] [--log FILE] [--timeout S] [--try FILE | -- ARGS...]",
     "run the editor with ARGS, or vgx try on FILE, on a script of keys, clicks, waits and shots",
     run_play},
};
}  // namespace

// The span points at the static table, so it stays valid for the whole run; usage_error searches
// it too.
std::span<const Verb> verb_table() { return k_verbs; }

}  // namespace vgx

int main(int argc, char** argv) {
  std::span<char* const> args(argv, size_t(argc));
  // This test guards args[1] and the subspan(2) below; with exactly two arguments the verb gets an
  // empty span.
  if (args.size() < 2) return vgx::usage_error("", "no verb given");
  std::string_view verb = args[1];
  // Only the first argument is mapped here: a --help after a verb goes to that verb's own parsing.
  if (verb == "--help" || verb == "-h") verb = "help";
  // For "vgx check a.vgx" run_check receives just "a.vgx", and its result becomes the exit status.
  for (const vgx::Verb& v : vgx::verb_table())
    if (v.name == verb) return v.run(args.subspan(2));
  std::string message = "unknown verb '" + std::string(verb) + "'";
  return vgx::usage_error("", message);
}
