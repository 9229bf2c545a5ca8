#pragma once
// A work folder for the editor: a fresh scratch folder with the directory layout start-up
// checks, and the editor run in it through vgx play or as canvora itself.

#include <filesystem>
#include <string>

#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace test_support {

inline constexpr const char* k_directory_layout[] = {"VGX",      "ICONS", "CSPRITES", "PATTERNS",
                                                     "PALETTES", "DOC",   "BUTTONS",  "GRIDS"};

struct WorkFolder {
  ScratchDir scratch;

  WorkFolder() {
    for (const char* d : k_directory_layout)
      std::filesystem::create_directory(std::filesystem::path(scratch.root) / d);
  }

  // vgx play of script (kept beside the folder, so that it is not among the files the editor
  // sees) with the play options and then "--" and the editor's arguments.
  ProcessResult play(const std::string& script, const std::string& editor_args,
                     const std::string& options = "--log -") const {
    const std::string path = scratch.root + ".play";
    scratch.put("../" + std::filesystem::path(path).filename().string(), script);
    ProcessResult r = run_program(
        "vgx", "play " + path + " --dir " + scratch.root + " " + options + " -- " + editor_args);
    std::filesystem::remove(path);
    return r;
  }

  // canvora in a window nobody sees, with no terminal to answer from.
  ProcessResult canvora(const std::string& args) const {
    return run_command("cd " + scratch.root + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                       CANVORA_BINARY_DIR + "/canvora " + args + " </dev/null");
  }

  bool has(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(scratch.root) / name);
  }

  std::string path(const std::string& rel) const {
    return (std::filesystem::path(scratch.root) / rel).string();
  }
};

}  // namespace test_support
