#pragma once
// Where the program's data files (CANVORA.RES, CANVORA.HLP, the fonts) live: the directory
// that holds the running program, so that both programs find them from any working directory.

#include <string>

namespace platform {

// The directory of the running executable, with a trailing '/'; "./" when it cannot be told.
std::string program_dir();

// program_dir() joined with a data file's name.
std::string data_file_path(const std::string& name);

}  // namespace platform
