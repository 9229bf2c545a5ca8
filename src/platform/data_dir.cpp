/*
 * Follows the Linux /proc/self/exe link to the program and joins names onto its directory.
 */
#include "platform/data_dir.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string program_dir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "./";
  std::string dir = exe.parent_path().string();
  // A program directly under the root already has a parent ending in '/'.
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string data_file_path(const std::string& name) { return program_dir() + name; }

}  // namespace platform
