// help_compiler OUTPUT SOURCE...: builds the help file from its text sources. Any screen the
// viewer could not show whole fails the build with its topic number.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "help/help_compile.h"

int main(int argc, char** argv) {
  std::span<char* const> args(argv, size_t(argc));
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: help_compiler OUTPUT SOURCE...\n");
    return 2;
  }
  std::vector<HelpSource> screens;
  for (char* const path : args.subspan(2)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "help_compiler: cannot read %s\n", path);
      return 2;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!help_read_source(text, path, screens, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  if (!help_build_messages(screens, messages, errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "help: %s\n", e.c_str());
    return 1;
  }
  std::vector<uint8_t> image = help_file_image(messages);
  std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "help_compiler: cannot write %s\n", args[1]);
    std::remove(args[1]);
    return 2;
  }
  return 0;
}
