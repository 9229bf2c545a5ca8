#pragma once
// Runs one of the built programs through the shell and collects what it printed, for tests
// that check a program from the outside.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test_support {

struct ProcessResult {
  int exit_code;    // -1 when the program did not exit normally
  std::string out;  // stdout, and stderr too unless the command redirects it
};

// Runs a shell command line with stderr joined to stdout.
inline ProcessResult run_command(const std::string& command) {
  std::string cmd = command + " 2>&1";
  ProcessResult r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs "<build dir>/<program> <args>" with stderr joined to stdout.
inline ProcessResult run_program(const std::string& program, const std::string& args) {
  return run_command(std::string(CANVORA_BINARY_DIR) + "/" + program + " " + args);
}

}  // namespace test_support
