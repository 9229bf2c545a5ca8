/*
 * Loads a script into an emptied Scene with fresh setup and follow state, and maps the reader's
 * result to an exit code.
 */
#include <cerrno>
#include <cstdio>

#include "apps/vgx/verbs.h"
#include "platform/dos_files.h"
#include "scene/scene.h"
#include "script/output_options.h"
#include "script/reader.h"

namespace vgx {

int load_input(const std::string& path) {
  scene_clear();
  setup = SetupRecord{};
  reader.follow = FollowedState{};
  int loaded = load_script_file(path.c_str());
  if (loaded == read_done) return exit_ok;
  if (loaded == read_out_of_memory) return exit_problem;
  // The message reads errno, so no other call may come between it and the load.
  if (loaded == read_not_opened)
    std::fprintf(stderr, "vgx: cannot open %s: %s\n", path.c_str(),
                 platform::dos_error_text(errno));
  return exit_usage;
}

}  // namespace vgx
