#pragma once
// The mixed workload of bench/mix.py, made and read into the Scene as vgx render reads a script.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/vgx/render_file.h"
#include "script/reader.h"
#include "shell/scene_files.h"

// Loads the workload of n primitives into the Scene and applies the state the reader followed;
// 0 when it could not be made or read.
inline int load_mix(int n) {
  const std::string path = "/tmp/canvora_bench_mix_" + std::to_string(n) + ".vgx";
  const std::string command = std::string("python3 ") + CANVORA_SHARED_DIR + "/bench/mix.py " +
                              std::to_string(n) + " " + path;
  if (std::system(command.c_str()) != 0) return 0;
  reset_editor_state();
  reader.follow = FollowedState{};
  const int loaded = load_script_file(path.c_str());
  std::remove(path.c_str());
  if (loaded != 1) return 0;
  apply_followed_state(reader.follow);
  return 1;
}
