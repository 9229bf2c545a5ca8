// help_compiler OUTPUT SOURCE...: builds the help file from its text sources. Any screen the
// viewer could not show whole fails the build with its topic number.

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "help/help_compile.h"
#include "platform/dos_files.h"

namespace {

// Saves the help file as every file is saved, so a failed build leaves the old one whole.
// 1, or 0 with the reason in why.
int save_image(const char* path, const std::vector<uint8_t>& image, std::string& why) {
  platform::DosSaveTarget target;
  if (!platform::host_save_target(path, target, why)) return 0;
  auto write_image = [&](FILE* file) {
    return std::fwrite(image.data(), 1, image.size(), file) == image.size() ? 1 : 0;
  };
  if (platform::dos_save_file(target, "TEMPHLP$.!!!", "wb", write_image)) return 1;
  why = platform::dos_error_text(errno);
  return 0;
}

}  // namespace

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
  std::string why;
  if (!save_image(args[1], image, why)) {
    std::fprintf(stderr, "help_compiler: cannot write %s: %s\n", args[1], why.c_str());
    return 1;
  }
  return 0;
}
