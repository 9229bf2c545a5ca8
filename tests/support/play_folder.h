#pragma once
// A work folder with the editor's directory layout, in which vgx play runs a script with its log
// on stdout and the editor started without the intro screen.

#include <filesystem>
#include <string>

#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace test_support {

struct PlayFolder {
  ScratchDir scratch;
  PlayFolder() {
    for (const char* d :
         {"VGX", "ICONS", "CSPRITES", "PATTERNS", "PALETTES", "DOC", "BUTTONS", "GRIDS"})
      std::filesystem::create_directory(std::filesystem::path(scratch.root) / d);
  }
  // args follow the editor's -n on its command line.
  ProcessResult play(const std::string& script, const std::string& args = "") const {
    const std::string path = scratch.put("play.txt", script);
    return run_program("vgx",
                       "play " + path + " --dir " + scratch.root + " --log - -- -n " + args);
  }
  std::string path(const std::string& rel) const {
    return (std::filesystem::path(scratch.root) / rel).string();
  }
};

}  // namespace test_support
